// Windows-1252, the encoding of exchange files and parameter records: one byte a character.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

// A character that Windows-1252 lacks becomes '?'.
std::string to_windows_1252(std::string_view utf8);
// Every byte, NUL included, has a character, and to_windows_1252 gives the same bytes back.
std::string from_windows_1252(std::string_view bytes);

bool is_utf8(std::string_view bytes);

}  // namespace rqau
