// The names of files that the user types in Qt's own dialogs, checked before Qt tries them.
//
// Qt's print dialog, before it accepts a file to print to, opens that file to see whether it can
// write it, makes it if it is not there, and closes it, or removes what it made; the entry where
// the name is typed completes it from a list of the folders typed, which reads the first bytes of
// every file in them to tell its type. Closing a descriptor of a company's database or of a side
// file drops the locks that SQLite holds on it (platform/os/company_files.h). So the list tells
// types by name, and the name is refused before Qt sees it when the file layer would refuse it. A
// file dialog opens nothing to save, but where the program adds an ending to the name chosen, the
// question whether to replace the file is asked of the file that will be written.
#pragma once

class QFileDialog;
class QPrintDialog;
class QWidget;

namespace rqau::ui {
struct FileRequest;
}

namespace rqau::desktop {

// Once the dialog is made, and before it shows. A refused name is told as the file layer tells
// it, and the dialog stays open for another.
void guard_print_dialog(QPrintDialog& dialog);

// The file dialog of file_dialog(), with its title, before its modes are set. To save, it refuses
// the file that the program writes for the name chosen if that is a company's, or the program's
// own, and asks before replacing it as the request says.
QFileDialog* new_guarded_file_dialog(QWidget* parent, const ui::FileRequest& request);

}  // namespace rqau::desktop
