// How a window looks: what is wrong with it, and its picture for the documents.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace rqau::test {

// One line for each flaw that a user would meet: the window does not fit the screen or is taller
// than its contents, a text is cut, two controls have one accelerator, or Tab does not follow the
// order of reading.
std::vector<std::string> flaws_of(QWidget& window);

// Writes a PNG of the window under a plain title bar. Where it shows the folder `home`, the picture
// shows the program's usual one.
void save_picture(QWidget& window, const std::string& home, const std::string& file);

}  // namespace rqau::test
