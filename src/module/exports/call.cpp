#include "module/exports/call.h"

#include <cstdio>
#include <cstdlib>

#include "platform/values/encoding.h"
#include "platform/values/text.h"
#include "suite/context.h"
#include "suite/error_manager.h"
#include "suite/process.h"

namespace rqau {

Process& host_process() {
    Process* process = Process::current();
    if (!process) {
        std::fputs("RQAU: el programa debe crear su rqau::Process antes de llamar al módulo\n",
                   stderr);
        std::abort();
    }
    return *process;
}

void call_exported(const std::function<void(Context&)>& procedure) {
    if (Context* ctx = Context::of_this_thread()) {
        run_guarded(*ctx, procedure);
    } else {
        Context own(host_process());
        run_guarded(own, procedure);
    }
}

std::string record_parameter(const char* bytes, std::size_t length) {
    return bytes ? std::string(bytes, length) : std::string();
}

std::string text_parameter(const char* bytes, std::size_t length) {
    return std::string(clip(from_windows_1252(record_parameter(bytes, length))));
}

}  // namespace rqau
