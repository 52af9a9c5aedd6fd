// Starts no program, and remembers each that it was asked for.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os/launcher.h"

namespace rqau::test {

class FakeLauncher : public os::Launcher {
public:
    using Command = std::vector<std::string>;  // the program, then its arguments

    // Set these before the procedure runs. `on_start` plays the program, on the starter's thread.
    os::Launch result = os::Launch::started;
    std::function<void(const Command&)> on_start;
    // When set, it is asked to start the program after all, and gives the result.
    os::Launcher* real = nullptr;

    std::vector<Command> commands() const {
        const std::lock_guard lock(mutex_);
        return commands_;
    }

    // The files handed to the desktop's opener, such as a run log that was shown.
    std::vector<std::string> opened() const {
        std::vector<std::string> files;
        for (const Command& command : commands()) {
            if (command.front() == kOpener) files.push_back(command.back());
        }
        return files;
    }

    os::Launch start_in(std::string_view folder, const std::string& program,
                        const std::vector<std::string>& arguments) override {
        Command command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        if (on_start) on_start(command);
        const std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
        return real ? real->start_in(folder, program, arguments) : result;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Command> commands_;
};

}  // namespace rqau::test
