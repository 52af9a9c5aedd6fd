#include "desktop/typed_names.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <functional>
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

// "No", which stands out, unless the user answers "Sí".
void ask_to_replace(QDialog& dialog, const QString& file, const std::function<void()>& replace) {
    QMessageBox* box = new_message_box(
        &dialog, ui::Icon::question, dialog.windowTitle().toStdString(),
        "El archivo " + QFileInfo(file).fileName() + " ya existe.\n¿Desea reemplazarlo?");
    QAbstractButton* yes = box->addButton(QMessageBox::Yes);
    box->setDefaultButton(box->addButton(QMessageBox::No));
    box->setEscapeButton(QMessageBox::No);
    QObject::connect(box, &QDialog::finished, &dialog, [box, yes, replace] {
        box->deleteLater();
        if (box->clickedButton() == yes) replace();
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

class GuardedFileDialog : public QFileDialog {
public:
    GuardedFileDialog(QWidget* parent, const ui::FileRequest& request)
        : QFileDialog(parent, qt_text(request.title)),
          ending_(qt_text(request.ending)),
          stem_(request.stem),
          asked_later_(request.asked_later) {
        // Qt would ask about the name chosen: where the program writes another file, this dialog
        // asks about that one, or the program does.
        if (!ending_.isEmpty() || asked_later_) setOption(DontConfirmOverwrite);
    }

    void accept() override {
        const QString written = written_file();
        if (written.isEmpty()) return QFileDialog::accept();
        try {
            os::refuse_guarded(written.toStdString(), os::Access::write);
        } catch (const os::Error& error) {
            return tell(*this, error.what(), findChild<QLineEdit*>("fileNameEdit"));
        }
        if (ending_.isEmpty() || asked_later_ || !QFileInfo::exists(written)) {
            return QFileDialog::accept();
        }
        ask_to_replace(*this, written, [this] {
            QFileDialog::accept();
            // Closed as its question closes, the dialog leaves the keyboard to the window manager,
            // which most times gave it to the menu, where the Enter meant for the window that
            // opened the dialog opened another procedure. It goes back there, as when Qt asks.
            if (QWidget* owner = parentWidget(); owner != nullptr && owner->isVisible()) {
                owner->activateWindow();
            }
        });
    }

private:
    // The file that the program writes for the name chosen to save; none where the dialog is not
    // about to take a file to save, as when the name is a folder's, which it opens.
    QString written_file() const {
        if (acceptMode() != AcceptSave) return {};
        const QStringList files = selectedFiles();
        if (files.size() != 1 || QFileInfo(files.front()).isDir()) return {};
        QString written = files.front();
        if (stem_ || !written.endsWith(ending_, Qt::CaseInsensitive)) written += ending_;
        return written;
    }

    QString ending_;
    bool stem_;
    bool asked_later_;
};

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

QFileDialog* new_guarded_file_dialog(QWidget* parent, const ui::FileRequest& request) {
    return new GuardedFileDialog(parent, request);
}

}  // namespace rqau::desktop
