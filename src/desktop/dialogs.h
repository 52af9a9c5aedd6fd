// The standard dialogs. Each is called on a procedure's thread, and blocks that thread alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

class QApplication;
class QFileDialog;
class QWidget;

namespace rqau::desktop {

ui::Answer message_dialog(const ui::Message& message);
bool halt_dialog(std::string_view text);
std::optional<std::string> file_dialog(const ui::FileRequest& request);
// The dialog that file_dialog() shows, not yet shown.
QFileDialog* new_file_dialog(QWidget* parent, const ui::FileRequest& request);
// The file dialogs that Qt's own dialogs open show their dates in Colombian and fit their columns,
// as ours do; and in every dialog Enter presses the small button that has the focus, and nothing
// while it is held down.
void dress_dialogs(QApplication& application);
std::optional<Date> calendar_dialog(Date date);
std::optional<int> popup_menu(const std::vector<std::string>& items);

}  // namespace rqau::desktop
