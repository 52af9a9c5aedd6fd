// Qt's own dialogs, as the program dresses them: in Spanish, with Colombian dates and numbers.
#include "desktop/dialogs.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <set>

#include "platform/os/file.h"
#include "platform/os/path.h"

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

}  // namespace
}  // namespace rqau::desktop
