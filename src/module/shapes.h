// The signatures that the lines of procedures.def can name.
#pragma once

#include <string_view>

namespace rqau {

class Context;

namespace shape {

using Plain = void(Context&);
using Text = void(Context&, std::string_view);
using TwoTexts = void(Context&, std::string_view, std::string_view);
using TwoTextsToByte = int(Context&, std::string_view, std::string_view);
using TextAndTwoFlags = void(Context&, std::string_view, bool, bool);

// A parameter that is a packed record: its bytes arrive as the caller gave them, where a Text is
// converted from Windows-1252 and loses its trailing blanks.
using Record = Text;

}  // namespace shape
}  // namespace rqau
