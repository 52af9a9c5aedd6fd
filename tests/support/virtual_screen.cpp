/*
 * Runs shell commands as child processes and waits for conditions by polling. The screen starts
 * its server as such a child, then polls a file until the display number is there; destroying the
 * child's object ends and reaps it.
 */
#include "support/virtual_screen.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/os/file.h"
#include "platform/values/text.h"

namespace rqau::test {

using namespace std::chrono_literals;

bool eventually(const std::function<bool()>& holds) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (!holds()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

Background::Background(const std::string& command) : pid_(::fork()) {
    // For a simple command, exec leaves no shell in between, so pid_ is the program that gets the
    // signals.
    if (pid_ != 0) return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execlp("sh", "sh", "-c", ("exec env " + command).c_str(), nullptr);
    ::_exit(127);
}

Background::~Background() {
    // A child already reaped has given up its pid, which another process may now hold.
    if (exit_code()) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::optional<int> Background::exit_code() {
    // A child can be reaped only once, so its code is kept; death by signal gives -1.
    if (int status = 0; !code_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return code_;
}

bool Background::asleep() const {
    std::error_code gone;
    for (const auto& thread :
         std::filesystem::directory_iterator(fmt::format("/proc/{}/task", pid_), gone)) {
        std::string status;
        std::getline(std::ifstream(thread.path() / "stat"), status);
        // The state follows the parenthesised name: "42 (sh) S" sleeps.
        if (contains(status, ") R") || contains(status, ") D")) return false;
    }
    return true;
}

namespace {

// The server writes the number that it took, which no other server has, once it is ready.
std::string started(const std::string& folder) {
    return fmt::format(
        "Xvfb -displayfd 1 -noreset -r -screen 0 1280x900x24 -fbdir '{}' >'{}' 2>/dev/null", folder,
        os::join_path(folder, "display"));
}

}  // namespace

VirtualScreen::VirtualScreen(const std::string& folder) : server_(started(folder)) {
    const std::string number = os::join_path(folder, "display");
    // The shell creates the file empty, so only the newline shows a whole number: "99\n" becomes
    // ":99".
    const bool ready = eventually(
        [&] { return os::file_exists(number) && os::read_file(number).ends_with('\n'); });
    EXPECT_TRUE(ready) << "Xvfb did not start";
    if (ready) display_ = ":" + split(os::read_file(number), '\n').front();
}

}  // namespace rqau::test
