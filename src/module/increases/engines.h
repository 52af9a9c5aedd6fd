// The engines of the increases from a text file, by oficio, by union relation and by category. Each
// takes its parameters from the globals that its window set, and the motive from the TMT buffer.
#pragma once

namespace rqau {

class Context;

void OIMPTXT(Context& ctx);
void OAUM_OFI(Context& ctx);
void OAUMRELS(Context& ctx);
void OAUM_CAT(Context& ctx);

}  // namespace rqau
