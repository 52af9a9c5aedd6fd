// The engines of the increases from a text file, by oficio, by union relation and by category. Each
// takes its parameters from the globals that its window set, and the motive from the TMT buffer.
#pragma once

namespace rqau {

class Context;
namespace shell {
class FailureWatch;
}

void OIMPTXT(Context& ctx);
void OAUM_OFI(Context& ctx);
void OAUMRELS(Context& ctx);
void OAUM_CAT(Context& ctx);

namespace increases {
// OIMPTXT for a window that has been watching for failures: after one, the import still runs but
// does not speak of success.
void import_text_file(Context& ctx, const shell::FailureWatch& since);
}  // namespace increases

}  // namespace rqau
