// Qt's own dialogs, as the program dresses them: in Spanish, with Colombian dates and numbers.
#include "desktop/dialogs.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <fstream>
#include <set>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "support/process_locks.h"

namespace rqau::desktop {
namespace {

using namespace testing;

// Asked last, it hears every text that no catalogue of the program has in Spanish.
class Untranslated : public QTranslator {
public:
    Untranslated() {
        const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
        for (QTranslator* translator : installed) QApplication::removeTranslator(translator);
        QApplication::installTranslator(this);
        for (QTranslator* translator : installed) QApplication::installTranslator(translator);
        heard_.clear();  // asked while it was alone
    }
    ~Untranslated() override { QApplication::removeTranslator(this); }

    QString translate(const char* context, const char* source, const char*, int) const override {
        heard_.insert(std::string(context) + ": " + source);
        return {};
    }
    bool isEmpty() const override { return false; }
    const std::set<std::string>& heard() const { return heard_; }

private:
    mutable std::set<std::string> heard_;
};

class QtDialogTest : public Test {
protected:
    QtDialogTest() {
        os::create_folder(folder_.file("Nóminas"));
        QFile file(QString::fromStdString(folder_.file("un nombre de archivo bastante largo.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2'000, 'x'));
        file.flush();
        file.setFileTime(QDateTime(QDate(2026, 12, 21), QTime(14, 5)),
                         QFileDevice::FileModificationTime);
    }

    // The texts of its rows, by column, once they have been read.
    static std::vector<QStringList> rows_of(QFileDialog& dialog) {
        auto* view = dialog.findChild<QTreeView*>("treeView");
        QAbstractItemModel& model = *view->model();
        EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount(view->rootIndex()) == 2; }));
        std::vector<QStringList> rows;
        for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(view->rootIndex()); ++column) {
                cells << model.index(row, column, view->rootIndex()).data().toString();
            }
            rows.push_back(cells);
        }
        return rows;
    }

    os::TemporaryFolder folder_;
};

TEST_F(QtDialogTest, QtsOwnTextsAreAllInSpanish) {
    const Untranslated untranslated;
    std::unique_ptr<QFileDialog> files(new_file_dialog(
        nullptr, {"Choose a File", {{"All Files", "*.*"}}, folder_.path(), /*save=*/true}));
    files->show();
    rows_of(*files);
    for (QMenu* menu : files->findChildren<QMenu*>()) menu->popup({}), menu->hide();

    QPrinter printer;
    QPrintDialog print(&printer);
    print.show();
    for (QPushButton* button : print.findChildren<QPushButton*>()) {
        if (button->text().contains(">>")) button->click();  // the options
    }
    QApplication::processEvents();
    // The printer's properties wait for the user: the timer closes them.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    print.findChild<QPushButton*>("properties")->click();

    QLineEdit entry;
    delete entry.createStandardContextMenu();
    QPlainTextEdit memo;
    delete memo.createStandardContextMenu();
    QSpinBox spin;
    spin.show();
    QTimer::singleShot(0, [] { QApplication::activePopupWidget()->close(); });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {2, 2}, spin.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&spin, &menu);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No |
                           QMessageBox::Cancel);
    box.show();
    QCalendarWidget calendar;
    calendar.show();
    QApplication::processEvents();

    EXPECT_THAT(untranslated.heard(), IsEmpty());
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancelar");
}

TEST_F(QtDialogTest, TheFileDialogShowsColombianDatesAndSizesWhole) {
    std::unique_ptr<QFileDialog> dialog(new_file_dialog(nullptr, {.start = folder_.path()}));
    dialog->show();
    const std::vector<QStringList> rows = rows_of(*dialog);
    ASSERT_THAT(rows, SizeIs(2));
    EXPECT_EQ(rows[0][2], "Carpeta");
    const QStringList& file = rows[1];
    EXPECT_THAT(file[1].toStdString(), StartsWith("1,95 "));
    EXPECT_THAT(file[3].toStdString(), StartsWith("21/12/26 2:05"));

    const QTreeView& view = *dialog->findChild<QTreeView*>("treeView");
    const QFontMetrics metrics = view.fontMetrics();
    for (const int column : {0, 3}) {
        EXPECT_GT(view.header()->sectionSize(column), metrics.horizontalAdvance(file[column]))
            << file[column].toStdString();
    }
}

// Ours, to open and to save, and one such as Qt's own dialogs make, which the application dresses
// as it shows.
std::vector<std::function<QFileDialog*()>> file_dialogs(const std::string& folder) {
    const std::string file = folder + "/un nombre de archivo bastante largo.txt";
    return {
        [=] { return new_file_dialog(nullptr, {.start = file}); },
        [=] { return new_file_dialog(nullptr, {.start = folder + "/nuevo.txt", .save = true}); },
        [=] {
            auto* dialog =
                new QFileDialog(nullptr, "Imprimir en archivo", QString::fromStdString(folder));
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->selectFile("salida.pdf");
            return dialog;
        }};
}

// The name box and the list keep Enter for what Qt does with it there: a folder's name, or a folder
// in the list, opens the folder, and the file's name is taken.
TEST_F(QtDialogTest, EnterInTheFileDialogsNameAndListIsQts) {
    const QString nominas = QString::fromStdString(folder_.file("Nóminas"));
    for (const auto& make : file_dialogs(folder_.path())) {
        std::unique_ptr<QFileDialog> dialog(make());
        dialog->show();
        rows_of(*dialog);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        const QString given = name->text();
        name->setText("Nóminas");
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->directory().absolutePath(), nominas);

        dialog->setDirectory(QString::fromStdString(folder_.path()));
        rows_of(*dialog);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        if (!view->isVisible()) dialog->setViewMode(QFileDialog::Detail);
        view->setFocus();
        const QModelIndexList folders = view->model()->match(
            view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, "Nóminas");
        ASSERT_THAT(folders, SizeIs(1));
        view->setCurrentIndex(folders.front());
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->directory().absolutePath(), nominas);

        dialog->setDirectory(QString::fromStdString(folder_.path()));
        name->setText(given);
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
}

// A company's folder, with its database open in another connection's read, as the menu holds it
// while a window is open.
class CompanyFolderTest : public Test {
protected:
    CompanyFolderTest() {
        EXPECT_EQ(sqlite3_open(company_.c_str(), &database_), SQLITE_OK);
        for (const char* statement :
             {"PRAGMA journal_mode = WAL", "CREATE TABLE EMP (EMPLEADO TEXT)",
              "INSERT INTO EMP VALUES ('100')", "BEGIN", "SELECT COUNT(*) FROM EMP"}) {
            EXPECT_EQ(sqlite3_exec(database_, statement, nullptr, nullptr, nullptr), SQLITE_OK)
                << statement;
        }
        os::write_file(folder_.file("aumentos.txt"), "100 5%\r\n");
    }
    ~CompanyFolderTest() override {
        sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(database_);
    }

    // This process's locks on the database and its shared memory, as the kernel lists them.
    std::set<std::string> locks() const {
        std::set<std::string> files;
        for (const std::string& path : {company_, company_ + "-shm"}) {
            struct stat status {};
            EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
            files.insert(":" + std::to_string(status.st_ino));
        }
        std::set<std::string> held;
        for (const std::string& lock : test::process_locks()) {
            const std::string file = lock.substr(0, lock.rfind(' ', lock.rfind(' ') - 1));
            if (files.contains(file.substr(file.rfind(':')))) held.insert(lock);
        }
        return held;
    }

    // The names and types in the dialog's folder, once it has shown them whole for `seconds`.
    static std::vector<std::string> shown(QFileDialog& dialog, int seconds) {
        const QSignalSpy loaded(dialog.findChild<QFileSystemModel*>(),
                                &QFileSystemModel::directoryLoaded);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded.empty(); }));
        QTest::qWait(200 + seconds * 1000);
        auto* view = dialog.findChild<QTreeView*>("treeView");
        std::vector<std::string> names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
            names.push_back(
                (name.data().toString() + " | " + name.siblingAtColumn(2).data().toString())
                    .toStdString());
        }
        return names;
    }

    os::TemporaryFolder folder_;
    const std::string company_ = folder_.file("empresa-01.db");
    sqlite3* database_ = nullptr;
};

// Closing any descriptor of a file drops the process's locks on it. A dialog that opened the
// database to tell its type would leave it to another program to take for unused.
TEST_F(CompanyFolderTest, ShowingTheFolderLeavesTheLocksOnTheCompanyAsTheyWere) {
    const std::set<std::string> before = locks();
    ASSERT_THAT(before, Not(IsEmpty()));
    // Ours, and one such as Qt's own dialogs make, which comes with its file already selected.
    const std::function<QFileDialog*()> dialogs[] = {
        [&] { return new_file_dialog(nullptr, {.start = folder_.path()}); },
        [&] {
            auto* dialog = new QFileDialog(nullptr, "Imprimir en archivo",
                                           QString::fromStdString(folder_.path()));
            dialog->selectFile("empresa-01.db");
            return dialog;
        }};
    for (const auto& make : dialogs) {
        std::unique_ptr<QFileDialog> dialog(make());
        EXPECT_THAT(shown(*dialog, 2), Contains(StartsWith("empresa-01.db | ")));
        EXPECT_EQ(locks(), before);
        dialog.reset();
        QApplication::processEvents();
        EXPECT_EQ(locks(), before);
    }
}

TEST_F(CompanyFolderTest, TheDialogListsNoSideFileAndOffersNeitherToRenameNorToRemove) {
    os::write_file(company_ + "-journal", "");
    std::unique_ptr<QFileDialog> dialog(new_file_dialog(nullptr, {.start = company_}));
    const std::vector<std::string> names = shown(*dialog, 0);
    EXPECT_THAT(
        names, UnorderedElementsAre(StartsWith("aumentos.txt | "), StartsWith("empresa-01.db | ")));
    ASSERT_TRUE(os::file_exists(company_ + "-wal"));

    // The context menu's actions, as Qt names them: none may be taken, on a file or elsewhere.
    auto* view = dialog->findChild<QTreeView*>("treeView");
    view->setCurrentIndex(view->model()->index(1, 0, view->rootIndex()));
    for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
        auto* action = dialog->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << name;
        QTimer::singleShot(0, [] {
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        });
        const QPoint place = view->visualRect(view->currentIndex()).center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, place, view->mapToGlobal(place));
        QApplication::sendEvent(view->viewport(), &menu);
        EXPECT_FALSE(action->isEnabled()) << name;
    }
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_TRUE(os::file_exists(company_));
    EXPECT_TRUE(os::file_exists(folder_.file("aumentos.txt")));
}

}  // namespace
}  // namespace rqau::desktop
