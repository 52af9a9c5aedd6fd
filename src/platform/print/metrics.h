// How much room a text takes, known without a screen: by the widths of Arial, which every report
// uses unless the user chooses another face. Texts are UTF-8; lengths are thousandths of an inch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/page.h"

namespace rqau::print {

int text_width(std::string_view text, const Font& font);
int line_height(const Font& font);

// The text, or as much of it as fits followed by an ellipsis.
std::string elide(std::string_view text, int width, const Font& font);

// Breaks at blanks, and inside a word only when it is wider than a line. Nothing is lost.
std::vector<std::string> wrap(std::string_view text, int width, const Font& font);

}  // namespace rqau::print
