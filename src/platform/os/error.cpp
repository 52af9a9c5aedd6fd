/*
 * Turns an errno value into a Spanish message: the constructor without a reason looks one up in
 * the table and delegates to the other, which formats the text.
 */
#include "platform/os/error.h"

#include <fmt/core.h>

#include <cerrno>
#include <system_error>

namespace rqau::os {
namespace {

constexpr std::pair<int, const char*> kReasons[] = {
    {ENOENT, "el archivo o su carpeta no existe"},
    {ENOTDIR, "la carpeta no existe"},
    {EISDIR, "es una carpeta"},
    {EEXIST, "ya existe"},
    {EACCES, "no hay permiso"},
    {EPERM, "no hay permiso"},
    {EROFS, "el disco es de solo lectura"},
    {ENOSPC, "el disco está lleno"},
    {EDQUOT, "se agotó la cuota de disco"},
    {EFBIG, "el archivo es demasiado grande"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
    {EIO, "error de lectura o escritura del disco"},
};

std::string reason_of(int code) {
    for (const auto& [known, reason] : kReasons) {
        if (known == code) return reason;
    }
    // A code that the table lacks, such as EBADF, gets the library's own text, which need not be
    // Spanish.
    return std::generic_category().message(code);
}

}  // namespace

Error::Error(std::string_view action, std::string path, int code)
    : Error(action, std::move(path), code, reason_of(code)) {}

Error::Error(std::string_view action, std::string path, int code, std::string reason)
    : Failure(fmt::format("No se pudo {} {}: {}", action, path, reason)),
      path_(std::move(path)),
      code_(code),
      reason_(std::move(reason)) {}

}  // namespace rqau::os
