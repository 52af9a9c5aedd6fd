// Every question that the program asks, its own and those of Qt's dialogs, answered with the keys
// that a clerk uses: Enter gives the question's default at the opening, and the button that has the
// focus once it has been moved, however it was moved; Space does the same, Escape backs out, and an
// accelerator presses its button. While a button has the focus, it alone looks like the default.
//
// The program's questions come down to a few shapes, and the table has one of each:
//
//     buttons          default    asked by
//     Aceptar          Aceptar    every message, notice and refusal
//     Aceptar, No      Aceptar    each confirmation: the purge of an active employee, the change of
//                                 a code to one that exists, the selection criteria of the increase
//                                 by parameters and of the mass retirement, the replaced concepts
//     Sí, Cancelar     Cancelar   the security of a procedure (Alt+F12), the times of a period
//     Sí, Cancelar     Sí         the update of the movements of a structure
//     Sí, No           Sí         the menu's search from the beginning
//     Sí, No           No         the removal of a record, the replacement of an exported file
//
// and the halt, the calendar, the file dialogs, the print dialog, the printer's properties, and the
// questions of the file dialog and the print dialog before a file is written over.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <thread>

#include "desktop/dialogs.h"
#include "desktop/gui_thread.h"
#include "desktop/qt_print_output.h"
#include "keys.h"
#include "platform/os/file.h"
#include "platform/print/report.h"

namespace rqau::desktop {
namespace {

using namespace testing;
using test::defaults_for_focus;
using test::drawn_defaults;
using test::name_of;
using test::reach;
using test::Way;

// A button, by the name that keys.h gives it, and what pressing it comes to.
struct Press {
    std::string button;
    std::string outcome;
};

struct Question {
    std::string name;
    // Asks it and waits for the answer, while `user` works on it once it is in front. Gives what
    // the program took for the answer.
    std::function<std::string(const std::function<void(QDialog&)>& user)> ask;
    // The first is the default.
    std::vector<Press> presses;
    std::string escape;
    // What it shows when a key leaves it open.
    std::function<std::string(QDialog&)> stays = [](QDialog&) { return "open"; };
};

void PrintTo(const Question& question, std::ostream* out) {
    *out << question.name;
}

QAbstractButton* button_of(QDialog& dialog, const std::string& name) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->window() == &dialog && button->isVisible() && name_of(*button) == name) {
            return button;
        }
    }
    return nullptr;
}

// Runs `wait`, which returns once the question has been answered, and has `user` work on the
// question once it is in front.
void on_front(const std::function<bool(QDialog&)>& is_question,
              const std::function<void(QDialog&)>& user, const std::function<void()>& wait) {
    bool seen = false;
    QTimer looker;
    looker.callOnTimeout([&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeWindow());
        if (dialog == nullptr || !dialog->isVisible() || !is_question(*dialog)) return;
        looker.stop();
        seen = true;
        user(*dialog);
    });
    looker.start(1);
    wait();
    EXPECT_TRUE(seen) << "the question never came in front";
}

// As a procedure asks: on a thread of its own, while the main thread shows the question.
void on_thread(const std::function<void()>& ask) {
    QEventLoop loop;
    std::thread procedure([&] {
        ask();
        post_to_gui([&] { loop.quit(); });
    });
    loop.exec();
    procedure.join();
}

template <class Dialog>
bool is_a(QDialog& dialog) {
    return qobject_cast<Dialog*>(&dialog) != nullptr;
}

std::string text_of(ui::Answer answer) {
    constexpr const char* kTexts[] = {"Aceptar", "Sí", "No", "Cancelar"};
    return kTexts[static_cast<int>(answer)];
}

Question message(std::string name, std::vector<ui::Answer> buttons, ui::Answer escape,
                 std::optional<ui::Answer> preset = {}) {
    Question question{.name = std::move(name), .escape = text_of(escape)};
    const ui::Answer first = preset.value_or(buttons.front());
    question.presses.push_back({text_of(first), text_of(first)});
    for (const ui::Answer answer : buttons) {
        if (answer != first) question.presses.push_back({text_of(answer), text_of(answer)});
    }
    const ui::Message asked{"¿Continúa?", "Pregunta", ui::Icon::question, buttons, preset};
    question.ask = [asked](const std::function<void(QDialog&)>& user) {
        ui::Answer given{};
        on_front(is_a<QMessageBox>, user,
                 [&] { on_thread([&] { given = message_dialog(asked); }); });
        return text_of(given);
    };
    return question;
}

Question halt() {
    return {"Halt",
            [](const std::function<void(QDialog&)>& user) {
                bool go_on = false;
                on_front(is_a<QMessageBox>, user,
                         [&] { on_thread([&] { go_on = halt_dialog("Falló la lectura"); }); });
                return std::string(go_on ? "goes on" : "ends");
            },
            {{"Continuar", "goes on"}, {"Terminar el programa", "ends"}},
            "goes on"};
}

Question calendar() {
    const Date given = Date::from(2026, 12, 21);
    Question question{"Calendar",
                      [given](const std::function<void(QDialog&)>& user) {
                          std::optional<Date> picked;
                          const auto has_calendar = [](QDialog& dialog) {
                              return dialog.findChild<QCalendarWidget*>() != nullptr;
                          };
                          on_front(has_calendar, user,
                                   [&] { on_thread([&] { picked = calendar_dialog(given); }); });
                          if (!picked) return std::string("Cancelar");
                          return std::string(*picked == given ? "Aceptar" : "another day");
                      },
                      {{"Aceptar", "Aceptar"}, {"Cancelar", "Cancelar"}, {"Hoy", "on today"}},
                      "Cancelar"};
    question.stays = [](QDialog& dialog) {
        const bool today =
            dialog.findChild<QCalendarWidget*>()->selectedDate() == QDate::currentDate();
        return std::string(today ? "on today" : "open");
    };
    return question;
}

// Ours, to open and to save, and one such as the print dialog makes for its file.
std::vector<Question> file_dialogs() {
    static const os::TemporaryFolder folder;
    const std::string file = folder.file("nómina.txt");
    os::write_file(file, "100 5%\r\n");
    const auto ours = [](const ui::FileRequest& request, const std::string& accept,
                         const std::string& expected) {
        return [=](const std::function<void(QDialog&)>& user) {
            std::optional<std::string> path;
            on_front(is_a<QFileDialog>, user,
                     [&] { on_thread([&] { path = file_dialog(request); }); });
            if (!path) return std::string("Cancelar");
            return *path == expected ? accept : "another file: " + *path;
        };
    };
    const auto qts = [=](const std::function<void(QDialog&)>& user) {
        QFileDialog dialog(nullptr, "Imprimir en archivo", QString::fromStdString(folder.path()));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile("salida.pdf");
        int result = -1;
        on_front(is_a<QFileDialog>, user, [&] { result = dialog.exec(); });
        if (result != QDialog::Accepted) return std::string("Cancelar");
        return std::string(dialog.selectedFiles() ==
                                   QStringList(QString::fromStdString(folder.file("salida.pdf")))
                               ? "Guardar"
                               : "another file");
    };
    // Before it replaces a file that is there.
    const auto replaces = [=](const std::function<void(QDialog&)>& user) {
        std::optional<std::string> path;
        bool stayed = false;
        on_front(
            is_a<QFileDialog>,
            [&](QDialog& files) {
                on_front(is_a<QMessageBox>, user, [&] {
                    QTest::keyClick(files.findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
                });
                stayed = files.isVisible();
                if (stayed) files.reject();
            },
            [&] { on_thread([&] { path = file_dialog({.start = file, .save = true}); }); });
        if (stayed) return std::string("No");
        return std::string(path == file ? "Sí" : "another answer");
    };
    const std::string fresh = folder.file("nueva.txt");
    // The small buttons leave the dialog open, in another folder or another view.
    const std::string here = QDir(QString::fromStdString(folder.path())).dirName().toStdString();
    const std::string up =
        QFileInfo(QString::fromStdString(folder.path())).dir().dirName().toStdString();
    const auto stays = [here](QDialog& dialog) {
        const auto& files = static_cast<QFileDialog&>(dialog);
        const std::string in = files.directory().dirName().toStdString();
        if (in != here) return "in " + in;
        return std::string(files.viewMode() == QFileDialog::Detail ? "details" : "list");
    };
    const auto presses = [&](const std::string& accept) {
        return std::vector<Press>{{accept, accept},
                                  {"Cancelar", "Cancelar"},
                                  {"toParentButton", "in " + up},
                                  {"listModeButton", "list"},
                                  {"detailModeButton", "details"}};
    };
    return {{"OpenFile", ours({.start = file}, "Abrir", file), presses("Abrir"), "Cancelar", stays},
            {"SaveFile", ours({.start = fresh, .save = true}, "Guardar", fresh), presses("Guardar"),
             "Cancelar", stays},
            {"QtsFileDialog", qts, presses("Guardar"), "Cancelar", stays},
            {"ReplaceFile", replaces, {{"No", "No"}, {"Sí", "Sí"}}, "No"}};
}

// Chooses the print dialog's last printer, which writes a PDF, and names its file.
void print_to_file(QDialog& dialog, const std::string& path) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    printers->setCurrentIndex(printers->count() - 1);
    dialog.findChild<QLineEdit*>("filename")->setText(QString::fromStdString(path));
}

std::vector<Question> print_dialogs() {
    static const os::TemporaryFolder folder;
    // Prints a page to a PDF through the dialog, and has `user` work on the dialog once its file is
    // named. True when the page was printed.
    const auto print = [](const std::string& pdf, const std::function<void(QDialog&)>& user) {
        print::Report report(
            {.area = {188, 1448, 8000, 9115}, .columns = {{"Nombre", 0, 900, "@s30"}}}, {});
        report.print_row({"Muñoz"});
        const print::Document document = report.finish();
        QtPrintOutput output;
        bool printed = false;
        on_front(
            is_a<QPrintDialog>,
            [&](QDialog& dialog) {
                print_to_file(dialog, pdf);
                user(dialog);
            },
            [&] { on_thread([&] { printed = output.print(document, {}); }); });
        return printed;
    };
    const auto choose = [=](const std::function<void(QDialog&)>& user) {
        const std::string pdf = folder.file("salida.pdf");
        std::remove(pdf.c_str());
        const bool printed = print(pdf, user);
        if (printed != os::file_exists(pdf)) return std::string("printed, or not, in part");
        return std::string(printed ? "Imprimir" : "Cancelar");
    };
    // The same, once the clerk has looked at the printer's properties and come back to the printer:
    // the dialog keeps them, with a default button of their own, hidden.
    const auto choose_after_properties = [=](const std::function<void(QDialog&)>& user) {
        return choose([&](QDialog& dialog) {
            on_front([](QDialog& shown) { return shown.inherits("QPrintPropertiesDialog"); },
                     [](QDialog& shown) { shown.reject(); },
                     [&] { dialog.findChild<QPushButton*>("properties")->click(); });
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            dialog.findChild<QComboBox*>("printers")->setFocus();
            user(dialog);
        });
    };
    // Before it writes over a file that is there.
    const auto overwrites = [=](const std::function<void(QDialog&)>& user) {
        const std::string pdf = folder.file("anterior.pdf");
        os::write_file(pdf, "anterior");
        bool stayed = false;
        const bool printed = print(pdf, [&](QDialog& dialog) {
            on_front(is_a<QMessageBox>, user,
                     [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
            stayed = dialog.isVisible();
            if (stayed) dialog.reject();
        });
        const bool kept = os::read_file(pdf) == "anterior";
        if (stayed && !printed && kept) return std::string("No");
        return std::string(printed && !kept ? "Sí" : "another answer");
    };
    const auto properties = [](const std::function<void(QDialog&)>& user) {
        QPrinter printer;
        QPrintDialog print(&printer);
        print.show();
        int result = -1;
        on_front([](QDialog& dialog) { return dialog.inherits("QPrintPropertiesDialog"); },
                 [&](QDialog& dialog) {
                     user(dialog);
                     result = dialog.result();
                 },
                 [&] { print.findChild<QPushButton*>("properties")->click(); });
        return std::string(result == QDialog::Accepted ? "Aceptar" : "Cancelar");
    };
    const std::vector<Press> presses = {{"Imprimir", "Imprimir"},
                                        {"Cancelar", "Cancelar"},
                                        {"Opciones >>", "open"},
                                        {"Propiedades", "opens Propiedades de impresora"},
                                        {"fileBrowser", "opens Imprimir a fichero..."}};
    return {{"PrintDialog", choose, presses, "Cancelar"},
            {"PrintDialogAfterItsProperties", choose_after_properties, presses, "Cancelar"},
            {"OverwritePdf", overwrites, {{"No", "No"}, {"Sí", "Sí"}}, "No"},
            {"PrintersProperties",
             properties,
             {{"Aceptar", "Aceptar"}, {"Cancelar", "Cancelar"}},
             "Cancelar"}};
}

class QuestionTest : public TestWithParam<Question> {
protected:
    // Asks the question, and has `act` move the focus and press a key once it is in front. Gives
    // what came of it: what the program took for the answer or, if the question stayed open, what
    // it shows then.
    std::string answer(const std::function<void(QDialog&)>& act) {
        std::string stayed;
        const std::string given = GetParam().ask([&](QDialog& question) {
            // A button may open a dialog of its own, which waits for the user.
            QTimer closer;
            closer.callOnTimeout([&] {
                auto* other = qobject_cast<QDialog*>(QApplication::activeWindow());
                if (other == nullptr || other == &question || !other->isVisible()) return;
                stayed = "opens " + other->windowTitle().toStdString();
                other->reject();
            });
            closer.start(1);
            const QPointer<QDialog> shown(&question);  // a wait may delete it once answered
            act(question);
            if (shown.isNull() || !question.isVisible()) return;
            if (stayed.empty()) stayed = GetParam().stays(question);
            question.reject();
        });
        return stayed.empty() ? given : stayed;
    }
};

TEST_P(QuestionTest, EnterAtTheOpeningGivesTheDefault) {
    const Press& preset = GetParam().presses.front();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        const std::string outcome = answer([&](QDialog& question) {
            // A message opens on its default, the others on a field.
            if (qobject_cast<QMessageBox*>(&question)) {
                EXPECT_EQ(QApplication::focusWidget(), button_of(question, preset.button));
            }
            EXPECT_THAT(drawn_defaults(question), ElementsAre(preset.button));
            QTest::keyClick(QApplication::focusWidget(), key);
        });
        EXPECT_EQ(outcome, preset.outcome) << QKeySequence(key).toString().toStdString();
    }
}

// The fields of a question, in the order in which it makes them: an entry, a spin box, a list that
// drops down, a check box or a radio button, in a group's frame or not. Not the name box of a file
// dialog, where Enter keeps what Qt does, nor the parts of another field.
std::vector<QWidget*> fields_of(QDialog& question) {
    std::vector<QWidget*> fields;
    for (QWidget* widget : question.findChildren<QWidget*>()) {
        const QWidget* parent = widget->parentWidget();
        const bool part = qobject_cast<const QAbstractSpinBox*>(parent) != nullptr ||
                          qobject_cast<const QComboBox*>(parent) != nullptr;
        const bool field = qobject_cast<QLineEdit*>(widget) != nullptr ||
                           qobject_cast<QAbstractSpinBox*>(widget) != nullptr ||
                           qobject_cast<QComboBox*>(widget) != nullptr ||
                           qobject_cast<QCheckBox*>(widget) != nullptr ||
                           qobject_cast<QRadioButton*>(widget) != nullptr;
        if (field && !part && widget->window() == &question && widget->isVisible() &&
            widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
            widget->objectName() != "fileNameEdit") {
            fields.push_back(widget);
        }
    }
    return fields;
}

// Its buttons take Enter and Space once the focus is on them, however it got there.
TEST_P(QuestionTest, EnterAndSpaceGiveTheButtonThatHasTheFocusHoweverItGotThere) {
    for (const Press& press : GetParam().presses) {
        for (const Way way : {Way::tab, Way::arrow, Way::focus}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
                const std::string name = fmt::format("{} by {}, {}", press.button, name_of(way),
                                                     QKeySequence(key).toString().toStdString());
                bool reached = false;
                const std::string outcome = answer([&](QDialog& question) {
                    QAbstractButton* button = button_of(question, press.button);
                    ASSERT_NE(button, nullptr) << name;
                    reached = reach(*button, way);
                    if (!reached) return;
                    EXPECT_THAT(drawn_defaults(question),
                                ElementsAreArray(defaults_for_focus(press.button)))
                        << name;
                    QTest::keyClick(button, key);
                });
                // No arrow leads to a button alone in its row.
                if (!reached && way == Way::arrow) continue;
                EXPECT_TRUE(reached) << name;
                EXPECT_EQ(outcome, press.outcome) << name;
            }
        }
    }
}

// The questions that have fields: the file dialogs and the print dialog, and the printer's
// properties.
class QuestionWithFieldsTest : public QuestionTest {};

// In any of its fields Enter gives the default, as at the opening, and leaves the field as it was;
// also in those of the print dialog's options.
TEST_P(QuestionWithFieldsTest, EnterInAFieldGivesTheDefault) {
    const Press& preset = GetParam().presses.front();
    const auto show_all = [](QDialog& question) {
        if (QAbstractButton* options = button_of(question, "Opciones >>")) options->click();
    };
    std::vector<std::string> fields;
    answer([&](QDialog& question) {
        show_all(question);
        for (const QWidget* field : fields_of(question)) {
            fields.push_back(fmt::format("{} {}", field->metaObject()->className(),
                                         field->objectName().toStdString()));
        }
    });
    ASSERT_THAT(fields, Not(IsEmpty()));
    for (std::size_t at = 0; at < fields.size(); ++at) {
        const std::string outcome = answer([&](QDialog& question) {
            show_all(question);
            const std::vector<QWidget*> now = fields_of(question);
            ASSERT_EQ(now.size(), fields.size());
            now[at]->setFocus();
            EXPECT_THAT(drawn_defaults(question), ElementsAre(preset.button)) << fields[at];
            QTest::keyClick(now[at], Qt::Key_Return);
        });
        EXPECT_EQ(outcome, preset.outcome) << "Enter in " << fields[at];
    }
}

TEST_P(QuestionTest, EscapeBacksOut) {
    EXPECT_EQ(
        answer([](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }),
        GetParam().escape);
}

// Enter or Space held down since before the question opened, for the button that asked it, answers
// nothing: the question waits until the key is let go and pressed again. On X, Qt marks only some
// of the presses that the key repeats; the others come each after a release of the same instant.
// Space goes to the default's button, as the focus is on it where the question has no fields.
TEST_P(QuestionTest, EnterOrSpaceHeldDownAnswersNothing) {
    for (const Qt::Key held : {Qt::Key_Return, Qt::Key_Space}) {
        const auto send = [](QEvent::Type type, Qt::Key key, bool marked, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r", marked);
            event.setTimestamp(time);
            if (QWidget* focus = QApplication::focusWidget())
                QApplication::sendEvent(focus, &event);
        };
        const Press& preset = GetParam().presses.front();
        const std::string outcome = answer([&](QDialog& question) {
            const QPointer<QDialog> shown(&question);
            if (held == Qt::Key_Space) {
                QAbstractButton* button = button_of(question, preset.button);
                ASSERT_NE(button, nullptr);
                button->setFocus();
            }
            for (const quint64 time : {5000, 5040, 5080}) {
                send(QEvent::KeyPress, held, true, time - 20);
                send(QEvent::KeyRelease, held, false, time);
                send(QEvent::KeyPress, held, false, time);
            }
            ASSERT_TRUE(shown && question.isVisible());
            send(QEvent::KeyRelease, held, false, 5100);
            // Another key let go at the instant of a new press does not make it a held one.
            send(QEvent::KeyRelease, Qt::Key_Shift, false, 5300);
            send(QEvent::KeyPress, held, false, 5300);
            if (shown) send(QEvent::KeyRelease, held, false, 5350);
        });
        EXPECT_EQ(outcome, preset.outcome) << QKeySequence(held).toString().toStdString();
    }
}

// Alt and the underlined letter, wherever the focus is.
TEST_P(QuestionTest, AnAcceleratorPressesItsButton) {
    for (const Press& press : GetParam().presses) {
        std::optional<QKeySequence> keys;
        const std::string outcome = answer([&](QDialog& question) {
            const QPointer<QAbstractButton> button = button_of(question, press.button);
            ASSERT_NE(button, nullptr) << press.button;
            const QString text = button->text();
            const qsizetype mark = text.indexOf('&');
            if (mark < 0 || mark + 1 >= text.size()) return;
            keys = QKeySequence(
                QKeyCombination(Qt::AltModifier, Qt::Key(text.at(mark + 1).toUpper().unicode())));
            QTest::keySequence(QApplication::focusWidget(), *keys);
            // The button shows itself pressed for a moment first.
            (void)QTest::qWaitFor([&] { return button.isNull() || !button->isDown(); }, 1000);
        });
        if (keys) {
            EXPECT_EQ(outcome, press.outcome) << keys->toString().toStdString();
        }
    }
}

// Tab goes round the whole question, and after each the button that Enter would press, and only
// that one, looks like the default.
TEST_P(QuestionTest, AfterEachTabOnlyWhatEnterPressesLooksLikeTheDefault) {
    const std::string& preset = GetParam().presses.front().button;
    answer([&](QDialog& question) {
        QWidget* const start = QApplication::focusWidget();
        int steps = 0;
        do {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget& focus = *QApplication::focusWidget();
            EXPECT_THAT(drawn_defaults(question), ElementsAreArray(defaults_for_focus(preset)))
                << "after " << steps + 1 << " Tab, on " << focus.metaObject()->className() << " "
                << focus.objectName().toStdString();
        } while (QApplication::focusWidget() != start && ++steps < 60);
        EXPECT_EQ(QApplication::focusWidget(), start) << "Tab never came round";
        question.reject();
    });
}

using ui::Answer;

INSTANTIATE_TEST_SUITE_P(Every, QuestionTest,
                         Values(message("Ok", {Answer::ok}, Answer::ok),
                                message("OkNo", {Answer::ok, Answer::no}, Answer::no),
                                message("YesCancelOnCancel", {Answer::yes, Answer::cancel},
                                        Answer::cancel, Answer::cancel),
                                message("YesCancel", {Answer::yes, Answer::cancel}, Answer::cancel),
                                message("YesNo", {Answer::yes, Answer::no}, Answer::no),
                                message("YesNoOnNo", {Answer::yes, Answer::no}, Answer::no,
                                        Answer::no),
                                halt(), calendar()),
                         [](const TestParamInfo<Question>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Files, QuestionTest, ValuesIn(file_dialogs()),
                         [](const TestParamInfo<Question>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Printing, QuestionTest, ValuesIn(print_dialogs()),
                         [](const TestParamInfo<Question>& info) { return info.param.name; });

// Of those, the ones with fields: not the questions before a file is replaced.
std::vector<Question> with_fields(std::vector<Question> questions) {
    std::erase_if(questions, [](const Question& question) {
        return question.name == "ReplaceFile" || question.name == "OverwritePdf";
    });
    return questions;
}

INSTANTIATE_TEST_SUITE_P(Files, QuestionWithFieldsTest, ValuesIn(with_fields(file_dialogs())),
                         [](const TestParamInfo<Question>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Printing, QuestionWithFieldsTest, ValuesIn(with_fields(print_dialogs())),
                         [](const TestParamInfo<Question>& info) { return info.param.name; });

// The calendar gives the day that it shows chosen, however its page was turned: the day goes along
// with the year typed in its header, or with the month that its arrows turn to, keeping its number
// where the month has it; Escape in the year goes back to the year before, and a year before the
// calendar's first, which the program's dates do not reach, is not taken. Enter in the year does
// not press "Hoy", which the focus reaches as the year's editor hides, and which would turn the
// calendar to today: the focus goes back to the days, and the next Enter gives the day.
TEST(CalendarQuestionTest, GivesTheDayOfThePageItShows) {
    const auto has_calendar = [](QDialog& dialog) {
        return dialog.findChild<QCalendarWidget*>() != nullptr;
    };
    const struct {
        const char* turn;
        int day;
        std::string gives;
    } cases[] = {{"2025 in the year, Enter", 21, "2025-12-21"},
                 {"2025 in the year, a click on Aceptar", 21, "2025-12-21"},
                 {"2025 in the year, Escape", 21, "2026-12-21"},
                 {"1800 in the year, Enter", 21, "2026-12-21"},
                 {"the arrow to the month before", 31, "2026-11-30"}};
    for (const auto& one : cases) {
        const std::string_view turn = one.turn;
        std::optional<Date> picked;
        std::string stayed;
        const auto user = [&](QDialog& dialog) {
            // Closed also where an assertion ends the user's turn early.
            const struct Closer {
                QDialog& dialog;
                ~Closer() {
                    if (dialog.isVisible()) dialog.reject();
                }
            } closer{dialog};
            auto* calendar = dialog.findChild<QCalendarWidget*>();
            if (turn.starts_with("the arrow")) {
                auto* back = calendar->findChild<QToolButton*>("qt_calendar_prevmonth");
                ASSERT_NE(back, nullptr);
                back->click();
            } else {
                auto* year = calendar->findChild<QToolButton*>("qt_calendar_yearbutton");
                ASSERT_NE(year, nullptr);
                year->click();
                auto* edit = calendar->findChild<QSpinBox*>("qt_calendar_yearedit");
                ASSERT_TRUE(edit != nullptr && edit->isVisible());
                ASSERT_EQ(QApplication::focusWidget(), edit);
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromUtf8(turn.substr(0, 4)));
                if (turn.ends_with("Enter")) QTest::keyClick(edit, Qt::Key_Return);
                if (turn.ends_with("Escape")) QTest::keyClick(edit, Qt::Key_Escape);
                if (turn.ends_with("Aceptar")) {
                    // On "Aceptar", which the click presses as it ends the edit.
                    QTest::mouseClick(
                        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
                    if (!dialog.isVisible()) return;
                }
                ASSERT_TRUE(dialog.isVisible());
                ASSERT_FALSE(edit->isVisible());
            }
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus != nullptr && calendar->isAncestorOf(focus))
                << (focus ? focus->metaObject()->className() : "no focus");
            QTest::keyClick(focus, Qt::Key_Return);
            if (!dialog.isVisible()) return;
            stayed = fmt::format("open on {}", calendar->yearShown());
        };
        on_front(has_calendar, user, [&] {
            on_thread([&] { picked = calendar_dialog(Date::from(2026, 12, one.day)); });
        });
        const std::string outcome =
            !stayed.empty() ? stayed
            : picked ? fmt::format("{}-{:02}-{}", picked->year(), picked->month(), picked->day())
                     : "Cancelar";
        EXPECT_EQ(outcome, one.gives) << one.turn;
    }
}

}  // namespace
}  // namespace rqau::desktop
