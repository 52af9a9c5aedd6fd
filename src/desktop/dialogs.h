// The standard dialogs. Each is called on a procedure's thread, and blocks that thread alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

class QApplication;
class QDialog;
class QFileDialog;
class QFileSystemModel;
class QMessageBox;
class QString;
class QWidget;

namespace rqau::desktop {

ui::Answer message_dialog(const ui::Message& message);
bool halt_dialog(std::string_view text);
std::optional<std::string> file_dialog(const ui::FileRequest& request);
// The dialog that file_dialog() shows, not yet shown.
QFileDialog* new_file_dialog(QWidget* parent, const ui::FileRequest& request);
// Those that Qt's own dialogs open show their dates in Colombian and fit their columns, as ours do.
void dress_file_dialogs(QApplication& application);
// For one of Qt's own dialogs, once it has made its buttons: Enter presses the accept button of its
// button box wherever the focus is, and Space the button that has the focus, as in the program's
// own. Keys that a field or a list takes for itself stay theirs.
void keep_accept_default(QDialog& dialog);
std::optional<Date> calendar_dialog(Date date);
std::optional<int> popup_menu(const std::vector<std::string>& items);

// For the main thread's own checks inside Qt's dialogs: a message box as message_dialog() shows it,
// not yet shown.
QMessageBox* new_message_box(QWidget* parent, ui::Icon icon, std::string_view caption,
                             const QString& text);
// A file model of one of Qt's own widgets tells types and icons from names alone, as our dialogs'
// models do, and opens no file to see what it holds.
void name_types_by_name(QFileSystemModel& files);

}  // namespace rqau::desktop
