// A page as a placeable Windows metafile (.wmf), which other programs can draw.
#pragma once

#include <string>

#include "platform/print/page.h"

namespace rqau::print {

// The bytes of the file. Text is in Windows-1252.
std::string metafile(const Document& document, const Page& page);

}  // namespace rqau::print
