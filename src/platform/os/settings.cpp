/*
 * Reads and changes an INI file through SimpleIni, keeping nothing between calls but the path. A
 * read loads the whole file into an IniFile and copies out what was asked. set() checks the names
 * and the value, locks the folder, loads, changes one entry and has write_file() replace the file,
 * so readers without a lock find the old file or the new one.
 */
#include "platform/os/settings.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/values/encoding.h"
#include "platform/values/number.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

constexpr std::string_view kSave = "guardar la configuración en";
// Far above what the companies, globals and previews of an office take.
constexpr std::size_t kLongestSettings = 4 * 1024 * 1024;

class IniFile : public CSimpleIniA {
public:
    explicit IniFile(const std::string& path) : CSimpleIniA(true) {
        SetSpaces(false);
        try {
            const OwnFileReading own(path);
            const std::string bytes = read_file(path, kLongestSettings);
            // Bytes that are not valid UTF-8 are taken for Windows-1252; the next set() then saves
            // the file as UTF-8.
            LoadData(is_utf8(bytes) ? bytes : from_windows_1252(bytes));
        } catch (const Error& error) {
            // A missing file leaves the object empty. Other failures must go on, or set() would
            // save a single entry over settings that it could not read.
            if (error.code() != ENOENT) throw;
        }
    }
};

// Keeps other writers out, in this process and others. The lock is on the folder because saving
// replaces the file; for that same reason readers need none.
class FolderLock {
public:
    // A flock() lock belongs to the opening, not to the process, so two threads that each open the
    // folder also hold each other out.
    explicit FolderLock(const std::string& path)
        : descriptor_(::open(native_path(folder_of(path)).c_str(), O_RDONLY | O_CLOEXEC)) {
        if (const int code = errno; descriptor_ < 0) throw Error(kSave, path, code);
        while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() { ::close(descriptor_); }
    // A copy would close the descriptor a second time.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor_;
};

void save(const IniFile& ini, const std::string& path) {
    std::string text;
    if (ini.Save(text) < 0) throw Error(kSave, path, ENOMEM);
    const OwnFileWriting own(path);
    write_file(path, text);
}

std::string tidy(std::string_view name) {
    return std::string(trim(name));
}

// The NUL is sought apart because a view made from a literal ends before it. It matters since
// SimpleIni gets its texts through c_str(), which would cut them there.
bool holds_any(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos ||
           text.find('\0') != std::string_view::npos;
}

std::vector<std::string> in_file_order(CSimpleIniA::TNamesDepend& entries) {
    entries.sort(CSimpleIniA::Entry::LoadOrder());
    // The entries point into the IniFile's memory, so the names are copied before it goes.
    std::vector<std::string> names;
    for (const auto& entry : entries) names.emplace_back(entry.pItem);
    return names;
}

}  // namespace

Settings::Settings(std::string_view path) : path_(path) {
    if (!is_blank(path)) guard_own_file(path);
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string_view otherwise) const {
    const IniFile ini(path_);
    // Null means a missing key; one with nothing after its "=" gives an empty text, not
    // `otherwise`.
    const char* value = ini.GetValue(tidy(section).c_str(), tidy(key).c_str());
    return std::string(value ? value : otherwise);
}

int Settings::get_int(std::string_view section, std::string_view key, int otherwise) const {
    return to_long(parse_number(get(section, key)).value_or(otherwise));
}

std::vector<std::string> Settings::sections() const {
    const IniFile ini(path_);
    CSimpleIniA::TNamesDepend entries;
    ini.GetAllSections(entries);
    return in_file_order(entries);
}

std::vector<std::string> Settings::keys(std::string_view section) const {
    const IniFile ini(path_);
    CSimpleIniA::TNamesDepend entries;
    ini.GetAllKeys(tidy(section).c_str(), entries);
    return in_file_order(entries);
}

void Settings::set(std::string_view section, std::string_view key, std::string_view value) const {
    // A "]" would end the section's name early, and a "=" the key. The key's first character is
    // tested after trimming, as tidy() drops leading blanks: " #A" would be stored as "#A" and
    // read back as a comment.
    if (holds_any(section, "]\r\n") || is_blank(key) || holds_any(key, "=\r\n") ||
        holds_any(trim(key).substr(0, 1), "[;#") || holds_any(value, "\r\n")) {
        throw Error(kSave, path_, EINVAL, "el nombre o el valor tiene caracteres no admitidos");
    }
    // Locked before loading: if two writers loaded the same file, the one that saved last would
    // undo the other's change.
    const FolderLock lock(path_);
    IniFile ini(path_);
    ini.SetValue(tidy(section).c_str(), tidy(key).c_str(), tidy(value).c_str());
    save(ini, path_);
}

}  // namespace rqau::os
