// Starting other programs: never through a shell, and without waiting for them to end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau::os {

// The numbers are the shell's results: above 32 is success. A host's own launcher may answer
// others.
enum class Launch {
    failed = 0,
    no_file = 2,    // the file to open is missing
    no_folder = 3,  // so is its folder
    denied = 5,
    no_memory = 8,
    bad_program = 11,
    no_program = 31,  // the program is not installed, or the desktop has none for the file
    started = 33,
};

// Tests put one of their own in its place. Any thread may use it.
class Launcher {
public:
    virtual ~Launcher() = default;

    // A program named without a folder is sought in PATH. Each argument reaches it as it stands.
    [[nodiscard]] Launch start(const std::string& program,
                               const std::vector<std::string>& arguments) {
        return start_in({}, program, arguments);
    }
    // The same, with `folder` as the program's working folder; blank for that of this process.
    [[nodiscard]] virtual Launch start_in(std::string_view folder, const std::string& program,
                                          const std::vector<std::string>& arguments) = 0;

    // Starts kOpener with the file's absolute path as its one argument.
    [[nodiscard]] Launch open(std::string_view path);

    static constexpr const char* kOpener = "xdg-open";
};

// The program runs in a session of its own, inherits no open file and may outlive this process.
// Only kOpener is waited for, three seconds at most, to learn whether it opened anything.
class SystemLauncher final : public Launcher {
public:
    Launch start_in(std::string_view folder, const std::string& program,
                    const std::vector<std::string>& arguments) override;
};

// The folder that holds the running program's own file.
std::string program_folder();

}  // namespace rqau::os
