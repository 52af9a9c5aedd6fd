// Keeps the stored owners (connection texts) of the companies unreadable without the office's key.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;
namespace os {
class Settings;
}

inline constexpr int kDecipher = 0;
inline constexpr int kEncipher = 1;

// Mode 0 turns a stored owner into its connection text; mode 1 does the reverse, and generates the
// key file if there is none yet. A blank text stays blank. Throws os::Error when the key is missing
// or is not the one that the text was stored with; the error never quotes the text.
std::string O_ENCRIPTA(Context& ctx, std::string_view text, int mode);
// The same for a host that has no company open yet.
std::string O_ENCRIPTA(const os::Settings& settings, std::string_view text, int mode);

// The setting ArchivoLlave of the section Seguridad, by default "rqau.key"; a relative name is
// beside the settings. An office that shares its companies shares this file.
std::string key_file(const os::Settings& settings);

}  // namespace rqau
