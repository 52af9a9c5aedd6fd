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

// The start of a text that came from outside, fit to quote in a message: its first `width`
// characters, then "…" when it goes on. A control character, and a byte that is no UTF-8, become
// \xNN (\uNNNN for the controls above 7F), so that nothing raw reaches a terminal or a log.
std::string excerpt(std::string_view text, int width = 40);

}  // namespace rqau
