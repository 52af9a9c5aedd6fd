/*
 * Takes a call from the host into a procedure: it finds or makes the thread's context, ties the
 * library to it and runs the procedure guarded. String parameters arrive as pointer and length.
 */
#include "module/exports/call.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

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
    // Its address lies inside this library, which is how keep_loaded can tell what must stay in
    // memory.
    static const char in_this_library = 0;
    std::optional<Context> own;
    Context* ctx = Context::of_this_thread();
    if (!ctx) ctx = &own.emplace(host_process());
    ctx->keep_loaded(&in_this_library);
    run_guarded(*ctx, procedure);
}

std::string record_parameter(const char* bytes, std::size_t length) {
    // A std::string must not be built from a null pointer, so null gives an empty text.
    return bytes ? std::string(bytes, length) : std::string();
}

std::string text_parameter(const char* bytes, std::size_t length) {
    return std::string(clip(from_windows_1252(record_parameter(bytes, length))));
}

}  // namespace rqau
