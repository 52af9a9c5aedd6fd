/*
 * Turns paths as people write them into the system's form, takes them apart, joins them and runs a
 * few file operations on them. native_path() is the gate: it refuses what objection() names and
 * swaps the separators, and the functions that touch the disk go through it. The existence tests
 * ask objection() first, so a bad path answers false there, while the others throw. join_path(),
 * folder_of() and file_name() work on the text alone and refuse nothing.
 */
#include "platform/os/path.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/os/error.h"
#include "platform/values/text.h"

namespace rqau::os {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparators = "/\\";

// Why the path cannot name anything here; null when it can.
const char* objection(std::string_view path) {
    if (is_blank(path)) return "falta el nombre";
    if (path.find('\0') != std::string_view::npos) return "el nombre no es válido";
    // Setting bit 0x20 folds capitals onto small letters: 'C' (0x43) becomes 'c' (0x63). The blank
    // test has to come first, as front() needs a character.
    const char first = static_cast<char>(path.front() | 0x20);
    if (first >= 'a' && first <= 'z' && path.substr(1, 1) == ":") return "la unidad no existe";
    return nullptr;
}

fs::file_type type_of(std::string_view path) {
    std::error_code ignored;
    return objection(path) ? fs::file_type::none : fs::status(native_path(path), ignored).type();
}

void check(const std::error_code& error, std::string_view action, std::string_view path) {
    if (error) throw Error(action, native_path(path), error.value());
}

}  // namespace

std::string native_path(std::string_view path) {
    if (const char* reason = objection(path)) {
        throw Error("usar la ruta", std::string(clip(path)), ENOENT, reason);
    }
    return replace_all(clip(path), "\\", "/");
}

// The normal form is made from the text alone, so the file need not exist and a link before ".."
// is not followed: with /srv as the working folder, "DATOS\..\X.DAT" gives "/srv/X.DAT".
std::string absolute_path(std::string_view path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(native_path(path), error);
    check(error, "usar la ruta", path);
    return absolute.lexically_normal();
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string path(clip(folder));
    if (!path.empty() && kSeparators.find(path.back()) == std::string_view::npos) path += '/';
    return path.append(clip(name));
}

std::string folder_of(std::string_view path) {
    const std::size_t last = path.find_last_of(kSeparators);
    if (last == std::string_view::npos) return ".";
    return last == 0 ? "/" : std::string(path.substr(0, last));
}

std::string file_name(std::string_view path) {
    // Without a separator npos + 1 wraps to 0, so the whole path is the name.
    return std::string(clip(path.substr(path.find_last_of(kSeparators) + 1)));
}

bool file_exists(std::string_view path) {
    // Links are followed, so one that leads nowhere counts as missing; a device or a pipe counts
    // as a file.
    const fs::file_type type = type_of(path);
    return type != fs::file_type::none && type != fs::file_type::not_found &&
           type != fs::file_type::directory;
}

bool folder_exists(std::string_view path) {
    return type_of(path) == fs::file_type::directory;
}

void create_folder(std::string_view path) {
    std::error_code error;
    fs::create_directories(native_path(path), error);
    check(error, "crear la carpeta", path);
}

bool remove_file(std::string_view path) {
    const std::string native = native_path(path);
    if (::unlink(native.c_str()) == 0) return true;
    const int code = errno;
    if (code == ENOENT) return false;
    throw Error("borrar el archivo", native, code);
}

void rename_file(std::string_view from, std::string_view to) {
    std::error_code error;
    fs::rename(native_path(from), native_path(to), error);
    check(error, "escribir el archivo", to);
}

long long file_size(std::string_view path) {
    std::error_code error;
    const auto size = fs::file_size(native_path(path), error);
    check(error, "leer el archivo", path);
    return static_cast<long long>(size);
}

}  // namespace rqau::os
