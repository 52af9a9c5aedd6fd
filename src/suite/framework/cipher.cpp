/*
 * Finds the key file that the settings name and seals or opens a text with it through
 * os::SecretBox. The form that takes a Context just hands over the settings of its process.
 */
#include "suite/framework/cipher.h"

#include <cerrno>

#include "platform/os/error.h"
#include "platform/os/path.h"
#include "platform/os/secret_box.h"
#include "platform/os/settings.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau {

std::string key_file(const os::Settings& settings) {
    std::string named = settings.get("Seguridad", "ArchivoLlave");
    if (named.starts_with('/')) return named;
    return os::join_path(os::folder_of(settings.path()), named.empty() ? "rqau.key" : named);
}

std::string O_ENCRIPTA(const os::Settings& settings, std::string_view text, int mode) {
    if (is_blank(text)) return {};
    const std::string path = key_file(settings);
    // Any mode but kDecipher seals, not just kEncipher.
    if (mode != kDecipher) return os::SecretBox(path).seal(text);
    if (auto plain = os::SecretBox(path, os::SecretBox::Missing::fail).open(clip(text))) {
        return *plain;
    }
    // An empty answer of open() becomes an error here, so that a caller cannot take a failed
    // opening for a blank text.
    throw os::Error("descifrar la conexión con la llave", path, EINVAL,
                    "fue guardada con otra llave o está dañada");
}

std::string O_ENCRIPTA(Context& ctx, std::string_view text, int mode) {
    return O_ENCRIPTA(ctx.process().INIMgr(), text, mode);
}

}  // namespace rqau
