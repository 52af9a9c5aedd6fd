#include "desktop/typed_names.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <string>

#include "desktop/dialogs.h"
#include "desktop/look.h"
#include "platform/os/company_files.h"

namespace rqau::desktop {
namespace {

// Told over the dialog, which stays open, with the name in its entry chosen to be typed over.
void tell(QDialog& dialog, const std::string& text, QLineEdit* entry) {
    QMessageBox* box = new_message_box(&dialog, ui::Icon::exclamation,
                                       dialog.windowTitle().toStdString(), qt_text(text));
    box->setDefaultButton(box->addButton(QMessageBox::Ok));
    QObject::connect(box, &QDialog::finished, &dialog, [box, entry] {
        box->deleteLater();
        if (entry == nullptr) return;
        entry->setFocus();
        entry->selectAll();
    });
    box->open();
}

// Whether the name that the print dialog is to write was refused, and told.
bool refuses_its_file(QPrintDialog& dialog) {
    auto* file = dialog.findChild<QLineEdit*>("filename");
    // The entry is enabled while the dialog is to write a file, and only then does Qt try it.
    if (file == nullptr || !file->isEnabled() || file->text().isEmpty()) return false;
    const QString typed = file->text();
    try {
        // Qt tries the name from the folder that the program runs in; the printer then writes a
        // name without a folder in the user's home folder.
        os::refuse_guarded(typed.toStdString(), os::Access::write);
        os::refuse_guarded(QDir::home().absoluteFilePath(typed).toStdString(), os::Access::write);
    } catch (const os::Error& error) {
        tell(dialog, error.what(), file);
        return true;
    }
    return false;
}

}  // namespace

void guard_print_dialog(QPrintDialog& dialog) {
    for (QFileSystemModel* files : dialog.findChildren<QFileSystemModel*>()) {
        name_types_by_name(*files);
    }
    // Qt's own test of the file, which opens it, is the slot that the buttons' acceptance reaches.
    // Ours goes before it.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    if (buttons == nullptr ||
        !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields()))) {
        return;
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] {
        if (!refuses_its_file(dialog)) QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

}  // namespace rqau::desktop
