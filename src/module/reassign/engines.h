// The exported engines that this folder's windows call. Each takes its inputs from the globals,
// and reports its own failures; its source file says what it does.
#pragma once

namespace rqau {

class Context;

void OCMBNMN_N(Context& ctx);
void OCOPIAGR(Context& ctx);
void OPRIMLIQ(Context& ctx);

}  // namespace rqau
