// Turns the nesting of a window's controls into widgets and layouts.
#pragma once

#include <memory>
#include <vector>

#include "desktop/peer.h"

namespace rqau::desktop {

// One peer for each control of the host's view, in its order; null where a control has no widget.
// The first one's widget holds all the others.
std::vector<std::unique_ptr<Peer>> lay_out(PeerHost& host);

}  // namespace rqau::desktop
