// The names of files that the user types in Qt's own dialogs, checked before Qt tries them.
//
// Qt's print dialog, before it accepts a file to print to, opens that file to see whether it can
// write it, makes it if it is not there, and closes it, or removes what it made; the entry where
// the name is typed completes it from a list of the folders typed, which reads the first bytes of
// every file in them to tell its type. Closing a descriptor of a company's database or of a side
// file drops the locks that SQLite holds on it (platform/os/company_files.h). So the list tells
// types by name, and the name is refused before Qt sees it when the file layer would refuse it.
#pragma once

class QPrintDialog;
class QWidget;

namespace rqau::desktop {

// Once the dialog is made, and before it shows. A refused name is told as the file layer tells
// it, and the dialog stays open for another.
void guard_print_dialog(QPrintDialog& dialog);

}  // namespace rqau::desktop
