// Programs that run beside a test, among them an X server of the test's own.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace rqau::test {

// Only a fault runs into the limit. With five programs ready to run on each processor, under
// AddressSanitizer, a window took up to 4 s to appear and the screen up to 0.7 s to settle.
bool eventually(const std::function<bool()>& holds);

// A shell command that runs beside the test, and no longer than it.
class Background {
public:
    explicit Background(const std::string& command);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Nothing while it runs.
    std::optional<int> exit_code();
    // Whether all its threads wait for something. One that a loaded machine keeps waiting for a
    // processor or a disk does not.
    bool asleep() const;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
    std::optional<int> code_;
};

// A virtual X screen of 1280 × 900, for as long as it lives. Its number and its frame buffer, an X
// window dump named "Xvfb_screen0", are in `folder`.
class VirtualScreen {
public:
    explicit VirtualScreen(const std::string& folder);

    // As the variable DISPLAY takes it: ":99". Empty if the server did not start, which the test
    // has been told.
    const std::string& display() const { return display_; }
    const Background& server() const { return server_; }

private:
    Background server_;
    std::string display_;
};

}  // namespace rqau::test
