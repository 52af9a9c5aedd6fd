#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "desktop/application.h"
#include "desktop/gui_thread.h"
#include "desktop/preview_window.h"
#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/print/report.h"
#include "support/company_aliases.h"
#include "support/held_company.h"
#include "support/other_program.h"
#include "support/process_locks.h"

namespace rqau::desktop {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

print::Document three_pages() {
    print::Report report({.area = {188, 1448, 8000, 9115},
                          .landscape = true,
                          .columns = {{"Nombre", 0, 900, "@s30"}, {"Valor", 1000, 500, "@n18.2"}}},
                         {});
    for (int row = 1; row <= 80; ++row) report.print_row({"Muñoz", 123'456'000.5 + row});
    return report.finish();
}

PreviewWindow* open_preview() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* preview = dynamic_cast<PreviewWindow*>(widget)) return preview;
    }
    return nullptr;
}

template <class Dialog>
Dialog* shown_dialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Opens the print dialog's own chooser of its file, lets `look` at it once it shows, and backs out
// of it.
void look_in_chooser(QPrintDialog& dialog, const std::function<void(QFileDialog&)>& look) {
    auto* looker = new QTimer(&dialog);
    looker->callOnTimeout([=] {
        auto* files = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (files == nullptr) return;
        looker->stop();
        look(*files);
        files->reject();
    });
    looker->start(1);
    dialog.findChild<QToolButton*>("fileBrowser")->click();
}

// Chooses the print dialog's last printer, which writes a PDF, and names its file.
void print_to_file(QPrintDialog& dialog, const std::string& path) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->count() - 1);
    dialog.findChild<QLineEdit*>("filename")->setText(QString::fromStdString(path));
}

// Its "Imprimir", which Qt's own test of the file follows.
QPushButton* print_button(QPrintDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            return qobject_cast<QPushButton*>(button);
        }
    }
    return nullptr;
}

// A message box over the dialog: the refusal of its file, or Qt's question.
QMessageBox* message_over(QWidget& dialog) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->parentWidget() == &dialog ? box : nullptr;
}

// The user of the print dialog, as soon as it shows: names `file` as its PDF and presses
// "Imprimir", or Enter in the name, once the timer's turn is done, since a question of Qt's waits
// in an event loop of its own, where a timer that is still running cannot fire. The message that
// then shows over the dialog goes to `answer`. A dialog that neither closes nor says anything
// after some thousands of turns is cancelled, and fails the test.
void name_and_press(QTimer& user, const std::string& file, bool enter,
                    const std::function<void(QPrintDialog&, QMessageBox&)>& answer) {
    user.callOnTimeout([&user, file, enter, answer, pressed = false, turns = 0]() mutable {
        auto* dialog = shown_dialog<QPrintDialog>();
        if (dialog == nullptr) return;
        if (QMessageBox* box = message_over(*dialog)) {
            user.stop();
            return answer(*dialog, *box);
        }
        if (std::exchange(pressed, true)) {
            if (++turns < 5000) return;
            ADD_FAILURE() << "the dialog neither closes nor says anything";
            user.stop();
            return dialog->reject();
        }
        print_to_file(*dialog, file);
        QTimer::singleShot(0, dialog, [dialog, enter] {
            if (enter) {
                QTest::keyClick(dialog->findChild<QLineEdit*>("filename"), Qt::Key_Return);
            } else {
                print_button(*dialog)->click();
            }
        });
    });
    user.start(1);
}

void trigger(const QString& text) {
    for (QAction* action : open_preview()->findChildren<QAction*>()) {
        if (action->text().remove('&') == text) return action->trigger();
    }
    ADD_FAILURE() << "no action " << text.toStdString();
}

class PrintOutputTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    Application application;
    print::Output& output = application.desktop().print_output();
    const print::Document document = three_pages();
    const os::TemporaryFolder folder;
};

TEST_F(PrintOutputTest, WritesAPdfInWhichAnotherProgramFindsEveryDigit) {
    const std::string pdf = folder.file("lista.pdf");
    application.run([&] { EXPECT_TRUE(output.print(document, {.file = pdf})); });

    const std::string text = test::output_of("pdftotext -layout " + pdf + " -");
    EXPECT_THAT(text, ContainsRegex("Muñoz +123,456,001.50"));
    EXPECT_THAT(text, HasSubstr("123,456,080.50"));
    const std::string info = test::output_of("pdfinfo " + pdf);
    EXPECT_THAT(info, ContainsRegex("Pages: +3\n"));
    EXPECT_THAT(info, HasSubstr("792 x 612 pts"));
}

TEST_F(PrintOutputTest, FailsWhenThePdfCannotBeWritten) {
    application.run([&] {
        EXPECT_THROW(output.print(document, {.file = folder.file("no/lista.pdf")}), Failure);
    });
}

TEST_F(PrintOutputTest, ReadsALogoOntoWhitePaperAndReducesIt) {
    QImage image(1000, 500, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    ASSERT_TRUE(image.save(QString::fromStdString(folder.file("logo.png"))));
    os::write_file(folder.file("roto.jpg"), "no es una imagen");

    const auto logo = output.read_logo(folder.file("logo.png"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->pixels, std::vector<std::uint8_t>(256 * 128 * 3, 0xFF));
    EXPECT_FALSE(output.read_logo(folder.file("roto.jpg")));
    os::write_file(folder.file("logo.jpg"), os::read_file(folder.file("logo.png")));
    const auto misnamed = output.read_logo(folder.file("logo.jpg"));
    ASSERT_TRUE(misnamed);
    EXPECT_EQ(misnamed->pixels, logo->pixels);
    ASSERT_EQ(mkfifo(folder.file("tubo.png").c_str(), 0600), 0);
    EXPECT_FALSE(output.read_logo(folder.file("tubo.png")));
    EXPECT_FALSE(output.read_logo("/dev/zero"));
}

// The dialog's PDF, the only choice where there is no printer, is proposed in the program folder
// and written there; the small dialog that looks for another name opens there, Colombian like the
// program's own. Where there is a printer, it stays the first choice.
TEST_F(PrintOutputTest, ThePrintDialogsPdfIsProposedInTheProgramFolder) {
    QFile file(QString::fromStdString(folder.file("un nombre de archivo bastante largo.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setFileTime(QDateTime(QDate(2026, 12, 21), QTime(14, 5)),
                     QFileDevice::FileModificationTime);
    file.close();

    QString proposed, opened, modified;
    int name_width = 0, date_width = 0, name_needs = 0, date_needs = 0;
    bool printer_first = false;
    QTimer user;
    user.callOnTimeout([&] {
        auto* dialog = shown_dialog<QPrintDialog>();
        if (dialog == nullptr) return;
        user.stop();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printer_first = printers->currentIndex() < printers->count() - 1;
        printers->setCurrentIndex(printers->count() - 1);
        proposed = dialog->findChild<QLineEdit*>("filename")->text();
        look_in_chooser(*dialog, [&](QFileDialog& files) {
            opened = files.directory().absolutePath();
            auto* view = files.findChild<QTreeView*>("treeView");
            const QAbstractItemModel& model = *view->model();
            if (QTest::qWaitFor([&] { return model.rowCount(view->rootIndex()) == 1; })) {
                modified = model.index(0, 3, view->rootIndex()).data().toString();
                const QFontMetrics metrics = view->fontMetrics();
                name_needs = metrics.horizontalAdvance(
                    model.index(0, 0, view->rootIndex()).data().toString());
                date_needs = metrics.horizontalAdvance(modified);
                name_width = view->header()->sectionSize(0);
                date_width = view->header()->sectionSize(3);
            }
        });
        dialog->accept();
    });
    user.start(1);
    application.run([&] { EXPECT_TRUE(output.print(document, {.folder = folder.path()})); });
    EXPECT_EQ(printer_first, !QPrinterInfo::availablePrinterNames().isEmpty());
    EXPECT_THAT(test::output_of("pdfinfo '" + proposed.toStdString() + "'"),
                ContainsRegex("Pages: +3\n"));

    const QString home = QString::fromStdString(folder.path());
    EXPECT_EQ(QFileInfo(proposed).absolutePath(), QFileInfo(home).absoluteFilePath());
    EXPECT_TRUE(proposed.endsWith(".pdf")) << proposed.toStdString();
    EXPECT_EQ(opened, QFileInfo(home).absoluteFilePath());
    EXPECT_THAT(modified.toStdString(), testing::StartsWith("21/12/26 2:05"));
    EXPECT_GT(name_width, name_needs);
    EXPECT_GT(date_width, date_needs);
}

// Qt writes the PDF itself, whether a report names it or the print dialog does, and the dialog
// looks for its name in a file dialog of its own: none of them opens a company's database, which a
// connection holds in the middle of a read, nor a side file of it.
TEST_F(PrintOutputTest, NoPdfIsWrittenOverTheCompanysFilesAndItsFolderIsShownUntouched) {
    const test::HeldCompany held(folder.file("empresa-01.db"));
    const std::string& company = held.path();
    const std::set<std::string>& locks = held.locks();
    ASSERT_THAT(locks, Not(testing::IsEmpty()));
    const os::TemporaryFolder others;
    const test::CompanyAliases aliases(company, others.path(), ".pdf");

    for (const std::string& alias : aliases.paths) {
        application.run([&] {
            EXPECT_THROW(output.print(document, {.file = alias}), os::GuardedFile) << alias;
        });

        // The dialog asks first whether to replace a file that is there.
        QTimer user;
        user.callOnTimeout([&] {
            if (auto* question = shown_dialog<QMessageBox>()) {
                return question->button(QMessageBox::Yes)->click();
            }
            auto* dialog = shown_dialog<QPrintDialog>();
            if (dialog == nullptr) return;
            print_to_file(*dialog, alias);
            dialog->accept();
        });
        user.start(1);
        application.run([&] {
            EXPECT_THROW(output.print(document, {.folder = others.path()}), os::GuardedFile)
                << alias;
        });
        EXPECT_EQ(test::process_locks(), locks) << alias;
    }

    // The dialog's own chooser, on the company's folder, for a second.
    bool shown = false;
    QTimer user;
    user.callOnTimeout([&] {
        auto* dialog = shown_dialog<QPrintDialog>();
        if (dialog == nullptr) return;
        user.stop();
        print_to_file(*dialog, company);
        look_in_chooser(*dialog, [&](QFileDialog& files) {
            auto* view = files.findChild<QTreeView*>("treeView");
            shown = QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; });
            QTest::qWait(1000);
            EXPECT_EQ(test::process_locks(), locks);
        });
        dialog->reject();
    });
    user.start(1);
    application.run([&] { EXPECT_FALSE(output.print(document, {.folder = others.path()})); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(test::process_locks(), locks);
}

// Qt's print dialog, pressed "Imprimir" or Enter, opens the file that it is to write to see whether
// it can (and makes it, then removes it, if it is not there), before it asks whether to replace it;
// closing that file would drop the locks on the company. So a name that leads to the company's
// files is refused first, as the file layer refuses it, and the dialog stays open for another.
TEST_F(PrintOutputTest, ThePrintDialogRefusesANameOfTheCompanysFilesBeforeQtTriesIt) {
    const test::HeldCompany company(folder.file("empresa-01.db"));
    ASSERT_THAT(company.locks(), Not(testing::IsEmpty()));
    const os::TemporaryFolder others;
    std::vector<std::string> names = test::CompanyAliases(company.path(), others.path(), "").paths;
    // Qt tries a name without a folder from the folder that the program runs in, and the printer
    // writes it in the user's home folder: that of the last name, and one from which the first
    // leads nowhere.
    names.push_back(std::filesystem::relative(company.path()).string());
    names.push_back("empresa-01.db");
    const QByteArray home = qgetenv("HOME");

    for (std::size_t one = 0; one < names.size(); ++one) {
        const std::string& name = names[one];
        qputenv("HOME", QByteArray::fromStdString(one + 1 < names.size()
                                                      ? others.file("1/2/3/4/5/6/7/8/9/10")
                                                      : folder.path()));
        const bool by_enter = one % 2 == 1;
        std::string told;
        bool still_open = false;
        bool typed_over = false;
        std::set<std::string> locks_told;
        QTimer user;
        name_and_press(user, name, by_enter, [&](QPrintDialog& dialog, QMessageBox& box) {
            told = box.text().toStdString();
            locks_told = test::process_locks();
            box.defaultButton()->click();
            still_open = dialog.isVisible();
            auto* file = dialog.findChild<QLineEdit*>("filename");
            typed_over = dialog.focusWidget() == file && file->selectedText() == file->text();
            dialog.reject();
        });
        application.run([&] { EXPECT_FALSE(output.print(document, {.folder = others.path()})); });
        EXPECT_THAT(told,
                    HasSubstr(": es un archivo de una empresa, que solo su base de datos abre"))
            << name;
        EXPECT_TRUE(still_open) << name;
        EXPECT_TRUE(typed_over) << name << ": the name is not chosen to be typed over";
        EXPECT_EQ(locks_told, company.locks()) << name;
        EXPECT_EQ(test::process_locks(), company.locks()) << name;
    }
    qputenv("HOME", home);
}

// Any other name goes on to Qt's own test and question.
TEST_F(PrintOutputTest, ThePrintDialogAsksAsQtDoesBeforeItReplacesAnotherFile) {
    const std::string pdf = folder.file("informe.pdf");
    os::write_file(pdf, "anterior");
    for (const bool replace : {false, true}) {
        std::string asked;
        QTimer user;
        name_and_press(user, pdf, false, [&](QPrintDialog& dialog, QMessageBox& box) {
            asked = box.text().toStdString();
            box.button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            if (!replace) dialog.reject();
        });
        bool printed = false;
        application.run([&] { printed = output.print(document, {.folder = folder.path()}); });
        EXPECT_THAT(asked, HasSubstr("informe.pdf ya existe."));
        EXPECT_EQ(printed, replace);
    }
    EXPECT_THAT(test::output_of("pdfinfo " + pdf), ContainsRegex("Pages: +3\n"));
}

// The entry of the print dialog's file completes the name from the folder typed: it tells the
// types of the files listed there by their names, and opens none.
TEST_F(PrintOutputTest, ThePrintDialogsCompletionOfANameOpensNoFileOfTheFolder) {
    const test::HeldCompany company(folder.file("empresa-01.db"));
    bool completed = false;
    QTimer user;
    user.callOnTimeout([&] {
        auto* dialog = shown_dialog<QPrintDialog>();
        if (dialog == nullptr) return;
        user.stop();
        print_to_file(*dialog, "");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        file->setFocus();
        // Typed as a user types, while the list loads the folders of the path one by one; the
        // last letter again, until the list has loaded the last folder.
        for (const QChar letter : QString::fromStdString(folder.file("empresa"))) {
            QTest::keyClicks(file, letter);
            QTest::qWait(10);
        }
        QAbstractItemView* list = file->completer()->popup();
        completed = QTest::qWaitFor([&] {
            if (list->isVisible() && list->model()->rowCount() == 3) return true;  // -wal, -shm
            QTest::keyClick(file, Qt::Key_Backspace);
            QTest::keyClicks(file, "a");
            return false;
        });
        // Each row's icon, drawn.
        QTest::qWait(500);
        EXPECT_EQ(test::process_locks(), company.locks());
        dialog->reject();
    });
    user.start(1);
    application.run([&] { EXPECT_FALSE(output.print(document, {.folder = folder.path()})); });
    EXPECT_TRUE(completed);
    EXPECT_EQ(test::process_locks(), company.locks());
}

TEST_F(PrintOutputTest, PreviewPagesZoomsAndRunsTheExtraActionOnTheCallersThread) {
    bool exported = false;
    QTimer user;
    user.callOnTimeout([&, paged = false]() mutable {
        if (open_preview() == nullptr) return;
        if (exported) return trigger("Imprimir");
        if (!std::exchange(paged, true)) {
            for (const char* action : {"Última", "Siguiente", "Anterior", "Acercar"})
                trigger(action);
            EXPECT_EQ(open_preview()->findChild<QSpinBox*>()->text(), "Página 2 de 3");
        }
        trigger("Exportacion");
    });
    user.start(1);

    print::PreviewSettings settings{.zoom = 100};
    application.run([&] {
        const auto caller = std::this_thread::get_id();
        const print::PreviewAction extra{"Exportacion", [&] {
                                             EXPECT_EQ(std::this_thread::get_id(), caller);
                                             post_to_gui([&] { exported = true; });
                                         }};
        EXPECT_TRUE(output.preview(document, {}, settings, extra));
        EXPECT_TRUE(output.print(document, {.file = folder.file("pedido.pdf")}));
    });
    EXPECT_EQ(settings.zoom, 125);
    EXPECT_EQ(open_preview(), nullptr);
}

// The preview stays on the screen behind the choice of printer, and is the same one after
// "Cancelar", as the report frame asks for them.
TEST_F(PrintOutputTest, ThePreviewStaysBehindTheChoiceOfPrinter) {
    QPointer<PreviewWindow> first;
    std::vector<bool> same_preview;
    std::vector<bool> preview_seen;
    QTimer user;
    user.callOnTimeout([&] {
        QPrintDialog* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) dialog = dialog ? dialog : dynamic_cast<QPrintDialog*>(widget);
        }
        if (dialog) {
            preview_seen.push_back(open_preview() && open_preview()->isVisible());
            return dialog->reject();
        }
        PreviewWindow* preview = open_preview();
        if (!preview || !preview->property("idle").toBool()) return;
        if (same_preview.empty()) first = preview;
        same_preview.push_back(preview == first);
        trigger(same_preview.size() < 3 ? "Imprimir" : "Salir");
    });
    user.start(1);

    print::PreviewSettings settings;
    int asked = 0;
    application.run([&] {
        while (output.preview(document, {}, settings, std::nullopt)) {
            ++asked;
            if (output.print(document, {})) break;
        }
    });
    EXPECT_EQ(asked, 2);
    EXPECT_THAT(preview_seen, testing::ElementsAre(true, true));
    // Deleted and made anew, it would have left the pointer null.
    EXPECT_THAT(same_preview, testing::ElementsAre(true, true, true));
    EXPECT_EQ(open_preview(), nullptr);
}

}  // namespace
}  // namespace rqau::desktop
