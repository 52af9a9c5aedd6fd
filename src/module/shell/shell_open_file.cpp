/*
 * Opens a file through the process's launcher and turns a known failure code into a message with
 * the file's name.
 */
#include "module/shell/shell_open_file.h"

#include <string>
#include <utility>

#include "module/shell/messages.h"
#include "platform/os/launcher.h"
#include "platform/values/text.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau {
namespace {

constexpr int kNameWidth = 255;

// Keyed by the numeric value of os::Launch. The codes have gaps, so the table is searched and not
// indexed.
constexpr std::pair<int, std::string_view> kComplaints[] = {
    {0, "Out of memory or file is corrupt when running program"},
    {2, "File not found"},
    {3, "Path not found"},
    {5, "Sharing violation"},
    {6, "Data segment error"},
    {8, "Not enough memory to run program"},
    {10, "Incorrect Windows version"},
    {11, "Invalid program file.  Non Windows or corrupt .exe file"},
    {12, "Not a Windows program"},
    {13, "MS-DOS 4.0 program"},
    {14, "Unknown program type"},
    {15, "Can not run a real mode program"},
    {16, "This program is already running and can only have one instance running"},
    {19, "This is a compressed program file"},
    {20, "One or more run time libraries are missing or corrupt"},
    {21, "This program requires 32bit extension for Windows"},
    {31, "No program associated with this file"},
};

// Blank for success, and for a failure that has no text.
std::string_view complaint(os::Launch result) {
    for (const auto& [code, text] : kComplaints) {
        if (code == static_cast<int>(result)) return text;
    }
    return {};
}

}  // namespace

void ShellOpenFile(Context& ctx, std::string_view file_name) {
    const std::string_view name = clip(file_name);
    // The launcher gets at most 255 characters, while the message shows the whole clipped name.
    // Code 2, for example, gives "File not found", a line break and the name; code 7 is not in the
    // table, so nothing is said.
    const std::string_view text = complaint(ctx.process().launcher().open(cut(name, kNameWidth)));
    if (!text.empty()) shell::message(ctx, std::string(text).append("\r\n").append(name));
}

}  // namespace rqau
