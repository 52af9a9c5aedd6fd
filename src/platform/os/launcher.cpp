#include "platform/os/launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/os/error.h"
#include "platform/os/path.h"

namespace rqau::os {
namespace {

// Nobody waits for a started program, so each start collects the earlier ones that have ended.
void collect_ended(pid_t started) {
    static std::mutex mutex;
    static std::vector<pid_t> running;
    const std::lock_guard lock(mutex);
    std::erase_if(running, [](pid_t child) { return ::waitpid(child, nullptr, WNOHANG) != 0; });
    running.push_back(started);
}

// The opener says only by its exit code that it has no program for a file. On some desktops it
// lasts as long as the program that it started, so one that is still running has found it.
bool opener_gave_up(pid_t opener) {
    using namespace std::chrono_literals;
    const auto limit = std::chrono::steady_clock::now() + 3s;
    for (; std::chrono::steady_clock::now() < limit; std::this_thread::sleep_for(20ms)) {
        int status = 0;
        if (::waitpid(opener, &status, WNOHANG) != 0) return status != 0;
    }
    return false;
}

// Gives 0 or an errno value.
int spawn(pid_t& child, const std::string& folder, const std::vector<char*>& argv) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const int code = ::posix_spawnp(&child, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return code;
}

}  // namespace

Launch Launcher::open(std::string_view path) {
    if (file_exists(path) || folder_exists(path)) return start(kOpener, {absolute_path(path)});
    return folder_exists(folder_of(path)) ? Launch::no_file : Launch::no_folder;
}

Launch SystemLauncher::start_in(std::string_view folder, const std::string& program,
                                const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    try {
        words.push_back(native_path(program));
    } catch (const Error&) {
        return Launch::no_program;
    }
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int code = spawn(child, folder.empty() ? "" : native_path(folder), argv);
    if (code == ENOENT || code == ENOTDIR) return Launch::no_program;
    if (code == ENOMEM) return Launch::no_memory;
    if (code == ENOEXEC) return Launch::bad_program;
    if (code != 0) return code == EACCES ? Launch::denied : Launch::failed;
    if (program == kOpener && opener_gave_up(child)) return Launch::no_program;
    collect_ended(child);
    return Launch::started;
}

std::string program_folder() {
    std::error_code unknown;
    return folder_of(std::filesystem::read_symlink("/proc/self/exe", unknown).string());
}

}  // namespace rqau::os
