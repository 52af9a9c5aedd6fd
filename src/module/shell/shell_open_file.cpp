#include "module/shell/shell_open_file.h"

#include <string>

#include "module/shell/messages.h"
#include "platform/os/launcher.h"
#include "platform/values/text.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau {
namespace {

constexpr int kNameWidth = 255;

std::string_view complaint(os::Launch result) {
    switch (result) {
        case os::Launch::started:
            return {};
        case os::Launch::no_file:
            return "File not found";
        case os::Launch::no_folder:
            return "Path not found";
        case os::Launch::no_program:
            return "No program associated with this file";
        case os::Launch::denied:
            return "Sharing violation";
        case os::Launch::failed:
            break;
    }
    return "Out of memory or file is corrupt when running program";
}

}  // namespace

void ShellOpenFile(Context& ctx, std::string_view file_name) {
    const std::string_view name = clip(file_name);
    const std::string_view text = complaint(ctx.process().launcher().open(cut(name, kNameWidth)));
    if (!text.empty()) shell::message(ctx, std::string(text).append("\r\n").append(name));
}

}  // namespace rqau
