/*
 * Looks up the effective user in the system's accounts, for the name always, for the home folder
 * only when neither variable holds an absolute path.
 */
#include "platform/os/account.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/path.h"

namespace rqau::os {
namespace {

struct Account {
    std::string name;
    std::string home;
};

Account current_account() {
    passwd entry{};
    passwd* found = nullptr;
    char texts[16 * 1024];
    ::getpwuid_r(::geteuid(), &entry, texts, sizeof texts, &found);
    if (found == nullptr) return {std::to_string(::geteuid()), "."};
    // Both pointers lead into `texts`, so they are copied into strings before it goes.
    return {entry.pw_name, entry.pw_dir};
}

// Null unless the variable holds an absolute path.
const char* folder_in(const char* variable) {
    const char* folder = std::getenv(variable);
    return folder && folder[0] == '/' ? folder : nullptr;
}

}  // namespace

std::string user_name() {
    return current_account().name;
}

std::string user_data_folder() {
    // A relative value such as "data" counts as unset, and HOME is tried next.
    if (const char* data = folder_in("XDG_DATA_HOME")) return data;
    const char* home = folder_in("HOME");
    return join_path(home ? home : current_account().home, ".local/share");
}

}  // namespace rqau::os
