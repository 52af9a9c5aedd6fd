// The standard dialogs. Each is called on a procedure's thread, and blocks that thread alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

class QApplication;
class QFileDialog;
class QFileSystemModel;
class QKeyEvent;
class QMessageBox;
class QString;
class QWidget;

namespace rqau::desktop {

ui::Answer message_dialog(const ui::Message& message);
bool halt_dialog(std::string_view text);
std::optional<std::string> file_dialog(const ui::FileRequest& request);
// The dialog that file_dialog() shows, not yet shown.
QFileDialog* new_file_dialog(QWidget* parent, const ui::FileRequest& request);
// The file dialogs that Qt's own dialogs open show their dates in Colombian and fit their columns,
// as ours do; in every dialog Enter presses the small button that has the focus, and nothing while
// it is held down; and in every window Enter does what it does under Qt's own theme, also under
// GTK's, where a check box, a radio button, a list that drops down or a group's frame would take
// it.
void dress_dialogs(QApplication& application);
// Whether the key comes from one held down. Qt marks only some of the presses that a held key
// repeats: on X each comes after a release of the same instant, and Qt tells the pair only when
// both have reached it. The others are told here by that instant.
bool held_down(const QKeyEvent& key);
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
