// Real Qt windows, off the screen, driven by keys and mouse.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <thread>

#include "desktop/application.h"
#include "keys.h"
#include "platform/ui/window.h"

namespace rqau::ui {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Milliseconds for each wait in await, 20 s in all. QTest::qWaitFor returns as soon as its
// condition holds, so a passing wait costs far less.
constexpr int kPatience = 20'000;

// Two threads take part in a test: the window's procedure runs on one that drive starts, while the
// widgets are looked up and driven on the test's own. A test therefore calls rest or await after
// an action before it reads what the procedure may have changed.
class QtWindowTest : public testing::Test {
protected:
    Desktop& desktop() { return application_.desktop(); }

    // Runs the window on its thread while `user` works on it here.
    void drive(Window window, const std::function<void()>& user) {
        // Written by the procedure's thread and read by the wait below on this one, hence atomic.
        std::atomic<bool> over = false;
        // Points at the parameter, not at the caller's window, which may have been moved from.
        // Handlers written in a test reach the running window through this pointer, which is good
        // only until drive returns.
        window_ = &window;
        std::thread procedure([&] {
            window.run(desktop());
            over = true;
        });
        // The condition also stores the window it finds. On a timeout `user` is skipped, but the
        // steps after it still run: destroying a thread that was not joined would end the whole
        // test program. A failed ASSERT inside `user` leaves only that lambda, so it gets here
        // too.
        if (await([&] { return (widget_ = QApplication::activeWindow()) != nullptr; })) {
            rest();
            user();
        }
        // Ends a window that `user` left open, so that run returns and `over` is set.
        window.mailbox().close();
        // Comes before join because join handles no Qt events, while this wait keeps them going as
        // the procedure finishes. It also waits until no window is active, or the next drive in
        // the same test could take the old window for its own.
        await([&] { return over && !QApplication::activeWindow(); });
        procedure.join();
    }

    // A timeout is a non-fatal failure, so the test goes on. Callers that ignore the result then
    // work on whatever state the window is in.
    static bool await(const std::function<bool()>& condition) {
        const bool met = QTest::qWaitFor(condition, kPatience);
        EXPECT_TRUE(met) << "timed out";
        return met;
    }
    void rest() {
        // A property that was not set gives an invalid QVariant, which converts to false, so a
        // window without "idle" counts as busy.
        await([&] { return widget_->property("idle").toBool(); });
    }

    // Looks through the whole tree of children by object name. The result is null if no child has
    // both the name and the type. With the default QWidget the kind of control does not matter.
    template <class Widget = QWidget>
    Widget* find(const char* name) {
        return widget_->findChild<Widget*>(name);
    }
    // Needs a widget with the focus: the pointer is not checked.
    static QString focus() { return QApplication::focusWidget()->objectName(); }
    // The receiver is looked up at the call, so text typed after a key that moved the focus goes
    // to the new field.
    static void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    static void key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Dialog can be any widget inside the one that opens, such as the calendar in its dialog. It
    // has to descend from widget_, which stays the main window even while a dialog is the active
    // one. After a timeout the result may be null.
    template <class Dialog>
    Dialog* await_dialog() {
        await([&] {
            return widget_->findChild<Dialog*>() && widget_->findChild<Dialog*>()->isVisible();
        });
        return widget_->findChild<Dialog*>();
    }

    Window* window_ = nullptr;
    QWidget* widget_ = nullptr;

private:
    desktop::Application application_;
};

// The picture @n6.2 shows two decimals, so storing the text of ?A without an edit would turn
// 1.23456 into 1.23. The exact comparison at the end would catch that.
TEST_F(QtWindowTest, EnterWalksTheFieldsAndOnlyEditedOnesAreStored) {
    double untouched = 1.23456;
    double amount = 0;
    Date date = Date::from(2025, 3, 7);
    Text<4> code;
    drive({"T", Field{"A :", Entry{"?A", untouched, "@n6.2"}, Lookup{"?L", [] {}}},
           Field{"H :", Entry{"?H", code, "@s4"}.hidden()},
           Group{"G", Field{"B :", Entry{"?B", amount, "@n13.2"}}},
           Field{"C :", Spin{"?C", date, "@d6."}, Calendar{"?Calendar"}}},
          [&] {
              EXPECT_EQ(focus(), "?A");
              EXPECT_FALSE(find("?H:PROMPT")->isVisible());
              // There is no button here, so Enter moves on: from ?A past the hidden ?H to ?B, then
              // from ?B to ?C.
              key(Qt::Key_Return);
              type("1500000");
              key(Qt::Key_Return);
              // Up in the spin adds a day, from 7 to 8 March, which the calendar opened below must
              // start from.
              key(Qt::Key_Up);
              rest();
              EXPECT_EQ(find<QLineEdit>("?B")->text(), "1,500,000.00");

              // F4 opens the calendar that belongs to the field with the focus.
              key(Qt::Key_F4);
              auto* calendar = await_dialog<QCalendarWidget>();
              EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 8));
              calendar->setSelectedDate(QDate(2026, 1, 31));
              // Selecting a date does not close the dialog. Accepting it does, and the chosen date
              // then replaces the spin's 8 March.
              qobject_cast<QDialog*>(calendar->window())->accept();
              rest();
          });
    EXPECT_EQ(untouched, 1.23456);
    EXPECT_EQ(amount, 1'500'000);
    EXPECT_EQ(date, Date::from(2026, 1, 31));
}

// The handler records the amount at each run, so the list shows both how often the button ran and
// whether it saw the typed value.
TEST_F(QtWindowTest, AButtonSeesWhatWasTypedAndARefusalVoidsItsClick) {
    double amount = 5;
    std::vector<double> runs;
    drive({"T", Entry{"?A", amount, "@n6.2"}, Button{"?Run", "R", [&] { runs.push_back(amount); }}},
          [&] {
              // The refusal reaches the screen while the mouse button is still down.
              find<QLineEdit>("?A")->selectAll();
              // "7x" is no number. Moving the focus to the button submits it, and the refusal has
              // to put back both the focus and the old text, "5.00".
              type("7x");
              find("?Run")->setFocus();
              // Press and release are sent apart, with a rest between, so that the refusal arrives
              // in the middle of the click. A single mouseClick would leave no room for it.
              QTest::mousePress(find("?Run"), Qt::LeftButton);
              rest();
              QTest::mouseRelease(find("?Run"), Qt::LeftButton);
              rest();
              EXPECT_EQ(focus(), "?A");
              EXPECT_EQ(find<QLineEdit>("?A")->text(), "5.00");

              // As by its accelerator: the focus never leaves the entry.
              for (const char* typed : {"8x", "9"}) {
                  // "8x" is refused and its click does nothing, then "9" is taken and its click
                  // runs. The result 9 also shows that typing replaces the text that a refusal
                  // restores, rather than adding to it.
                  type(typed);
                  find<QAbstractButton>("?Run")->click();
                  rest();
              }
          });
    EXPECT_THAT(runs, testing::ElementsAre(9));
}

TEST_F(QtWindowTest, ARunRepaintsAndEscapeCancelsIt) {
    std::string status;
    bool cancelled = false;
    Answer answer = Answer::yes;
    const auto run = [&] {
        // The handler does not return until the message is answered, so the new status can reach
        // the screen only if the window repaints during the wait.
        status = "trabajando";
        // wait gives false when it is cancelled, which the Escape sent below must bring about.
        cancelled = !window_->wait(kPatience);
        // The bar in the text stands for a line break: "a|b" is shown as "a\nb".
        answer = desktop().message("a|b", "", Icon::question, {Answer::yes, Answer::no});
    };
    drive({"T", Display{"?Status", status, "@s20"}, Button{"?Run", "R", run},
           Cancel{"?Close", "Salir"}},
          [&] {
              key(Qt::Key_Return);
              // Escape must come after this: seeing the new status proves that the handler has
              // started, so the key cancels the run and not the idle window.
              await([&] { return find("?Status")->property("text") == "trabajando"; });
              key(Qt::Key_Escape);
              auto* box = await_dialog<QMessageBox>();
              EXPECT_EQ(box->text(), "a\nb");
              EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&'), "Sí");
              QTest::keyClick(box, Qt::Key_Escape);
              rest();
          });
    EXPECT_TRUE(cancelled);
    // The answer starts as yes, so no can only have come from the box.
    EXPECT_EQ(answer, Answer::no);
}

// A form with a default button, another, one to leave and a lookup beside its entry, and a group of
// choices, as the program's windows have them. Each press says what it pressed, and the default
// keeps the window.
class QtKeysTest : public QtWindowTest {
protected:
    // The comma in the handlers of ?Find and ?Ok records the press and then returns false. The
    // controls are bound to the fixture's fields, so their values carry over from one form to the
    // next within a test.
    Window form() {
        return {"T",
                Field{"Valor :", Entry{"?Amount", amount_, "@n6.2"},
                      Lookup{"?Find", [this] { return said("?Find"), false; }}},
                Group{"Opciones", Check{"?Keep", keep_, "&Guardar"},
                      Field{"Tipo :", Drop{"?Kind", kind_, "Porcentaje|#P|Valor|#V"}},
                      Field{"Días :", Radios{"?Days", days_, "Hábiles|#H|Calendario|#C"}},
                      Field{"Código :", Entry{"?Code", code_, "@s4"}}},
                Buttons{Ok{"?Ok", "&Aceptar", [this] { return said("Aceptar"), false; }},
                        Button{"?Run", "&Realizar", [this] { said("Realizar"); }},
                        Cancel{"?Close", "&Salir"}.on_accept([this] { said("cancelled"); })}};
    }

    // What `user`'s work on the form pressed, once the procedure has answered it.
    std::vector<std::string> outcome(const std::function<void()>& user) {
        // Lets one test call outcome many times, each result holding only its own presses.
        pressed_.clear();
        drive(form(), [&] {
            // Leaving the form may delete the widget, and widget_ would then dangle. QPointer
            // turns null instead, and the wait below tests that before it touches the window.
            const QPointer<QWidget> window(widget_);
            user();
            await([&] {
                return window.isNull() || !window->isVisible() || window->property("idle").toBool();
            });
        });
        // drive has joined the procedure's thread by now, so no handler can still be adding to the
        // list.
        return pressed_;
    }

    double amount_ = 0;
    bool keep_ = false;
    Text<1> kind_ = "P";
    // Matches the #H after "Hábiles" in the form, as the P above matches the #P after
    // "Porcentaje". The value stored is the code, not the label.
    Text<1> days_ = "H";
    Text<4> code_;

private:
    void said(const std::string& what) { pressed_.push_back(what); }

    std::vector<std::string> pressed_;
};

// Enter presses the button that has the focus, however it got there, and Space does too; while it
// has the focus it alone looks like the default, and the small button beside the entry shows none.
TEST_F(QtKeysTest, EnterAndSpacePressTheButtonThatHasTheFocus) {
    const struct {
        const char* button;
        const char* pressed;
    } buttons[] = {
        {"?Ok", "Aceptar"}, {"?Run", "Realizar"}, {"?Close", "cancelled"}, {"?Find", "?Find"}};
    for (const auto& one : buttons) {
        // Four buttons, three ways to reach them and three keys make 36 forms, each opened anew so
        // that no focus is left from the last.
        for (const test::Way way : {test::Way::tab, test::Way::arrow, test::Way::focus}) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                const std::string name = fmt::format("{} by {}, {}", one.button, test::name_of(way),
                                                     QKeySequence(key).toString().toStdString());
                // Kept outside the lambda, since a return in there ends only `user` and not the
                // round of the loop.
                bool reached = false;
                const std::vector<std::string> seen = outcome([&] {
                    auto* target = find<QAbstractButton>(one.button);
                    reached = test::reach(*target, way);
                    if (!reached) return;
                    EXPECT_THAT(test::drawn_defaults(*widget_),
                                ElementsAreArray(test::defaults_for_focus("Aceptar")))
                        << name;
                    QTest::keyClick(target, key);
                });
                // The arrows may fail to lead to a button, and that round is skipped. Tab and
                // setting the focus directly have no such excuse and fail below.
                if (!reached && way == test::Way::arrow) continue;
                EXPECT_TRUE(reached) << name;
                // Exactly one entry: a second press, or the default pressed along with the focused
                // button, would fail.
                EXPECT_THAT(seen, ElementsAre(one.pressed)) << name;
            }
        }
    }
}

// From any field, an entry, the check box, the list that drops down or a radio button, and within a
// group or not, Enter presses the default, with what was typed, and leaves the field as it was;
// Escape cancels, and Alt with the underlined letter presses its button.
TEST_F(QtKeysTest, EnterElsewherePressesTheDefaultEscapeCancelsAndAltPressesItsButton) {
    const struct {
        const char* focus;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char* pressed;
    } cases[] = {{"?Amount", Qt::NoModifier, Qt::Key_Return, "Aceptar"},
                 {"?Keep", Qt::NoModifier, Qt::Key_Return, "Aceptar"},
                 {"?Kind", Qt::NoModifier, Qt::Key_Return, "Aceptar"},
                 {"?Days", Qt::NoModifier, Qt::Key_Enter, "Aceptar"},
                 {"?Code", Qt::NoModifier, Qt::Key_Return, "Aceptar"},
                 {"?Run", Qt::NoModifier, Qt::Key_Escape, "cancelled"},
                 {"?Amount", Qt::NoModifier, Qt::Key_Escape, "cancelled"},
                 {"?Amount", Qt::AltModifier, Qt::Key_R, "Realizar"},
                 {"?Ok", Qt::AltModifier, Qt::Key_R, "Realizar"},
                 {"?Run", Qt::AltModifier, Qt::Key_A, "Aceptar"},
                 {"?Amount", Qt::AltModifier, Qt::Key_S, "cancelled"}};
    for (const auto& one : cases) {
        const std::string name = fmt::format(
            "{} on {}", QKeySequence(one.modifiers | one.key).toString().toStdString(), one.focus);
        // The field outlives each form, so without this a 12 stored by an earlier case could pass
        // for the one that this case should store.
        amount_ = 0;
        const std::vector<std::string> seen = outcome([&] {
            // The radio buttons, not their row, take the focus.
            auto* field = find(one.focus);
            if (auto* radio = field->findChild<QRadioButton*>()) field = radio;
            field->setFocus();
            // Compared through string_view because == on two char pointers would compare
            // addresses, not text.
            if (one.focus == std::string_view("?Amount")) type("12");
            EXPECT_THAT(test::drawn_defaults(*widget_),
                        ElementsAreArray(test::defaults_for_focus("Aceptar")))
                << name;
            QTest::keyClick(QApplication::focusWidget(), one.key, one.modifiers);
            // A button pressed by its letter shows itself down for a moment first.
            const auto buttons = widget_->findChildren<QAbstractButton*>();
            (void)QTest::qWaitFor(
                [&] { return std::ranges::none_of(buttons, &QAbstractButton::isDown); }, 1000);
        });
        EXPECT_THAT(seen, ElementsAre(one.pressed)) << name;
        if (one.focus == std::string_view("?Amount") && one.key == Qt::Key_Return) {
            EXPECT_EQ(amount_, 12) << name;
        }
        // Enter on the check box, the list or a radio button must press the default without also
        // toggling or changing that control.
        EXPECT_FALSE(keep_) << name;
        EXPECT_EQ(kind_, "P") << name;
        EXPECT_EQ(days_, "H") << name;
    }
}

// After each Tab, the button that Enter would press looks like the default, and no other does.
TEST_F(QtKeysTest, AfterEachTabOnlyWhatEnterPressesLooksLikeTheDefault) {
    outcome([&] {
        QWidget* const start = QApplication::focusWidget();
        // Counts the Tabs before the one that returns to the start: with nine stops it ends at 8.
        // The limit ends the loop after 20 Tabs if the focus does not come round.
        int steps = 0;
        do {
            key(Qt::Key_Tab);
            EXPECT_THAT(test::drawn_defaults(*widget_),
                        ElementsAreArray(test::defaults_for_focus("Aceptar")))
                << "after " << steps + 1 << " Tab, on " << focus().toStdString();
        } while (QApplication::focusWidget() != start && ++steps < 20);
        EXPECT_EQ(QApplication::focusWidget(), start) << "Tab never came round";
        // A Tab that left the focus where it was would end the loop at once with 0 steps, so this
        // asks for at least six stops.
        EXPECT_GE(steps, 5);
    });
}

// Held down, Enter presses the button once, from the button or from a field, and so does Space on
// the button, also where Qt does not mark the repeats as such: on X they come each after a release
// of the same instant.
TEST_F(QtKeysTest, EnterOrSpaceHeldDownPressesOnce) {
    const struct {
        const char* focus;
        Qt::Key key;
        const char* pressed;
    } cases[] = {{"?Run", Qt::Key_Return, "Realizar"},
                 {"?Amount", Qt::Key_Return, "Aceptar"},
                 {"?Run", Qt::Key_Space, "Realizar"}};
    for (const auto& one : cases) {
        const std::vector<std::string> seen = outcome([&] {
            QWidget* field = find(one.focus);
            field->setFocus();
            // Builds the events by hand because the test needs control of both the repeat mark and
            // the timestamp. They go straight to the field, wherever the focus is by then.
            const auto send = [&](QEvent::Type type, bool marked, quint64 time) {
                QKeyEvent key(type, one.key, Qt::NoModifier, one.key == Qt::Key_Space ? " " : "\r",
                              marked);
                key.setTimestamp(time);
                QApplication::sendEvent(field, &key);
            };
            // The first press, then a repeat that is marked as one.
            send(QEvent::KeyPress, false, 7000);
            send(QEvent::KeyPress, true, 7660);
            // Unmarked repeats: a release and a press with the same timestamp, twice. Taken at
            // face value, the unmarked presses at 7000, 7700 and 7740 would press the button three
            // times.
            for (const quint64 time : {7700, 7740}) {
                send(QEvent::KeyRelease, false, time);
                send(QEvent::KeyPress, false, time);
            }
            // The real release, which no press follows at the same instant.
            send(QEvent::KeyRelease, false, 7750);
        });
        EXPECT_THAT(seen, ElementsAre(one.pressed))
            << one.focus << " " << QKeySequence(one.key).toString().toStdString();
    }
}

TEST_F(QtWindowTest, ALongListFetchesTheRowsScrolledTo) {
    struct Numbers : RowSource {
        int size() override { return 100'000; }
        // Counts the read, then returns the row, whose one cell is its own index. That lets the
        // test tell from the text which row is shown.
        ListRow row(int index) override { return ++reads, Cells{index}; }
        int reads = 0;
    } numbers;
    int picked = -1;
    drive({"T", List{"?List", numbers, {{"N", "@n06"}}}.on_accept(
                    [&] { picked = (*window_)["?List"].selected(); })},
          [&] {
              auto* table = find<QTableView>("?List");
              // The table scrolls by rows, so this value puts row 50'000 at the top. The picture
              // @n06 shows it as "050000".
              table->verticalScrollBar()->setValue(50'000);
              await([&] { return table->indexAt({5, 5}).data() == "050000"; });
              // End goes to the last row, 99'999, and Up to the one before it, 99'998, which Enter
              // then picks.
              key(Qt::Key_End);
              key(Qt::Key_Up);
              key(Qt::Key_Return);
              await([&] { return table->currentIndex().data() == "099998"; });
              rest();
          });
    EXPECT_EQ(picked, 99'998);
    // Fewer than 20 pages of rows read shows that scrolling and jumping fetch what is near the
    // view, not all 100'000 rows.
    EXPECT_LT(numbers.reads, 20 * RowSource::kPage);
}

TEST_F(QtWindowTest, ATreeKeepsStepWithItsLevels) {
    struct Item {
        std::string text;
        int level;
    };
    // The size of a level is the depth and its sign the state: negative is closed, positive open.
    // The tree writes the sign back here as the user opens and closes branches.
    std::vector<Item> items{{"root", -1}, {"A", -2}, {"a", 3}};
    std::vector<int> picked;
    drive({"T",
           Tree{"?Tree", items, &Item::level, [](const Item& i) { return Cells{i.text}; }, ""}
               .on_accept([&] { picked.push_back((*window_)["?Tree"].selected()); }),
           Button{"?Collapse", "C", [&] { items[0].level = -1; }}},
          [&] {
              // Right opens "root", Down goes to "A", Right opens it, Down goes to "a", and Enter
              // picks that, row 2.
              for (const Qt::Key next :
                   {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}) {
                  key(next);
              }
              // Enter never starts a row that is out of sight.
              find<QAbstractButton>("?Collapse")->click();
              rest();
              // The program has just closed "root" over the selected row 2, so Enter picks row 0,
              // the branch that hides it.
              key(Qt::Key_Return);
              rest();
              EXPECT_FALSE(find<QTreeWidget>("?Tree")->topLevelItem(0)->isExpanded());
          });
    EXPECT_THAT(picked, testing::ElementsAre(2, 0));
    // Opening "A" turned its -2 into 2, and closing "root" above it did not turn it back.
    EXPECT_EQ(items[1].level, 2);
}

TEST_F(QtWindowTest, NothingMovesWhenAFieldOrANoticeAppears) {
    bool keep = false;
    Text<8> name;
    double amount = 0;
    Window window{
        "T", Check{"?Keep", keep, "Guardar"}.on_accept([&] { window_->field("?Name").show(keep); }),
        Field{"Nombre :", Entry{"?Name", name, "@s8"}},
        Field{"Valor :", Entry{"?Amount", amount, "@n6.2"}},
        Buttons{Button{"?Run", "Realizar"}, Cancel{"?Close", "Salir"}}};
    // By the procedure, as it opens: hidden in the definition, it would take no room.
    window.field("?Name").hide();
    drive(std::move(window), [&] {
        const auto place = [&] {
            // The button stands below both fields, so any change of height above it would move it
            // even if the window kept its size.
            return std::pair(widget_->size(), find("?Run")->mapTo(widget_, QPoint()));
        };
        const auto before = place();
        find<QAbstractButton>("?Keep")->click();
        rest();
        EXPECT_TRUE(find("?Name")->isVisible());
        EXPECT_EQ(place(), before);

        find("?Amount")->setFocus();
        type("7x");
        key(Qt::Key_Tab);
        rest();
        // Without a visible notice, the unchanged place below would prove nothing.
        EXPECT_FALSE(find<QLabel>("status")->text().isEmpty());
        EXPECT_EQ(place(), before);
    });
}

// Once shown, a control hidden in the definition is hidden no longer for good: hidden again, it
// keeps its room.
TEST_F(QtWindowTest, AControlShownOnceKeepsItsRoomWhenHiddenAgain) {
    bool keep = false;
    Text<8> name;
    double amount = 0;
    drive({"T",
           Check{"?Keep", keep, "Guardar"}.on_accept([&] { window_->field("?Name").show(keep); }),
           Field{"Nombre :", Entry{"?Name", name, "@s8"}}.hidden(),
           Field{"Valor :", Entry{"?Amount", amount, "@n6.2"}},
           Buttons{Button{"?Run", "Realizar"}, Cancel{"?Close", "Salir"}}},
          [&] {
              const auto place = [&] {
                  // The layouts settle on events posted by the show or hide.
                  QApplication::processEvents();
                  return std::tuple(widget_->size(), find("?Amount")->mapTo(widget_, QPoint()),
                                    find("?Run")->mapTo(widget_, QPoint()));
              };
              find<QAbstractButton>("?Keep")->click();
              rest();
              ASSERT_TRUE(find("?Name")->isVisible());
              // Measured after the first show and not before, since the field had no room until
              // then and the window may have grown to give it some.
              const auto shown = place();
              find<QAbstractButton>("?Keep")->click();
              rest();
              EXPECT_FALSE(find("?Name")->isVisible());
              EXPECT_EQ(place(), shown);
          });
}

// Alternatives share one room, the tallest's, and their prompts stand in line with the others.
TEST_F(QtWindowTest, AlternativesShareOneRoomAndSwappingThemMovesNothing) {
    bool single = true;
    Text<8> employee;
    Text<8> payroll;
    Text<8> grouping;
    double amount = 0;
    // Builds the same window around a different middle part. In the first one there is no ?E,
    // which does no harm because its check box is not clicked and the handler does not run.
    const auto form = [&](const Node& middle) {
        return Window{"T", Check{"?Single", single, "Individual"}.on_accept([&] {
                          window_->field("?E").show(single);
                          window_->field("?N").show(!single);
                          window_->field("?G").show(!single);
                      }),
                      middle, Field{"Valor :", Entry{"?Amount", amount, "@n6.2"}},
                      Buttons{Button{"?Run", "Realizar"}, Cancel{"?Close", "Salir"}}};
    };
    const Node collective{
        Form{Field{"Nómina :", Entry{"?N", payroll, "@s8"}},
             Field{"Agrupación de Trabajadores :", Entry{"?G", grouping, "@s8"}}}};
    int tallest_alone = 0;
    drive(form(collective), [&] { tallest_alone = widget_->height(); });

    Window window =
        form(Alternatives{Field{"Empleado :", Entry{"?E", employee, "@s8"}}, collective});
    // The window must open in the state that `single` says, with the employee shown and the
    // collective fields hidden. From then on the check box swaps them.
    window.field("?N").hide();
    window.field("?G").hide();
    drive(std::move(window), [&] {
        const auto at = [&](const char* name) {
            QApplication::processEvents();
            return find(name)->mapTo(widget_, QPoint());
        };
        const auto place = [&] { return std::tuple(widget_->size(), at("?Amount"), at("?Run")); };
        // Only the one-row employee field is in sight, yet the window is as tall as with the two
        // collective rows.
        EXPECT_EQ(widget_->height(), tallest_alone);
        EXPECT_EQ(at("?E"), at("?N"));
        // The longest prompt, "Agrupación de Trabajadores :", is hidden at this point, but the
        // entries already line up as it needs. That is why the swap does not shift them sideways.
        EXPECT_EQ(at("?E").x(), at("?Amount").x());
        const auto before = place();
        find<QAbstractButton>("?Single")->click();
        rest();
        EXPECT_FALSE(find("?E")->isVisible());
        EXPECT_TRUE(find("?G")->isVisible());
        EXPECT_EQ(place(), before);
        EXPECT_EQ(at("?G").x(), at("?Amount").x());
    });
}

// A control hidden in the definition and never shown, or by the user's rights, leaves no gap: the
// window is as tall as one without it.
TEST_F(QtWindowTest, AControlHiddenForGoodTakesNoRoom) {
    Text<8> name;
    double amount = 0;
    // Opens the window, measures it and closes it again, so each height comes from a window of its
    // own.
    const auto height_of = [&](Window window) {
        int height = 0;
        drive(std::move(window), [&] { height = widget_->height(); });
        return height;
    };
    const auto form = [&](const Node& name_field) {
        return Window{"T", name_field, Field{"Valor :", Entry{"?Amount", amount, "@n6.2"}},
                      Buttons{Button{"?Run", "Realizar"}, Cancel{"?Close", "Salir"}}};
    };
    // An empty node stands in the field's place, which gives the height that the hidden cases must
    // match.
    const int without = height_of(form(Node()));
    const int with = height_of(form(Field{"Nombre :", Entry{"?Name", name, "@s8"}}));
    // If the field added no height, the comparisons below could not tell the two cases apart, so
    // the test stops here.
    ASSERT_GT(with, without);
    EXPECT_EQ(height_of(form(Field{"Nombre :", Entry{"?Name", name, "@s8"}}.hidden())), without);
    Window locked = form(Field{"Nombre :", Entry{"?Name", name, "@s8"}});
    locked.field("?Name").lock_hidden();
    EXPECT_EQ(height_of(std::move(locked)), without);
    Window hidden = form(Field{"Nombre :", Entry{"?Name", name, "@s8"}});
    hidden.field("?Name").hide();
    // In contrast to the two above, a plain hide before the window opens keeps the room, since the
    // field may be shown later.
    EXPECT_EQ(height_of(std::move(hidden)), with);
}

TEST_F(QtWindowTest, ATreeOpensWholeAndTheSizeThatTheUserGivesComesBack) {
    struct Item {
        std::string text;
        int level;
    };
    std::vector<Item> items{{"root", 1}};
    for (int row = 1; row < 20; ++row) items.push_back({"fila " + std::to_string(row), 2});
    std::pair<int, int> given;
    Window window{
        "T",
        Tree{"?Tree", items, &Item::level, [](const Item& i) { return Cells{i.text}; }, ""}.lines(
            5),
        Button{"?Read", "Leer", [&] {
                   given = {window_->width(), window_->height()};
               }}};
    drive(std::move(window), [&] {
        // All 20 rows fit without a scroll bar although the tree asks for 5 lines: the lines are a
        // least height, not a limit.
        EXPECT_FALSE(find<QTreeWidget>("?Tree")->verticalScrollBar()->isVisible());
        widget_->resize(500, 420);
        find<QAbstractButton>("?Read")->click();
        rest();
    });
    // Read by the handler through the window, not the widget, so the size that the user gave has
    // reached the program's side.
    EXPECT_EQ(given, std::pair(500, 420));

    Window again{"T", Button{"?Read", "Leer"}};
    // Set before the window runs, as a program would give back a size it had kept, and it wins
    // over the size that the layout would choose.
    again.size(640, 480);
    drive(std::move(again), [&] { EXPECT_EQ(widget_->size(), QSize(640, 480)); });
}

// A tree first asks for the rows in sight, never fewer than its lines: a closed branch hides its
// own rows, and only those.
TEST_F(QtWindowTest, ATreeFirstAsksForTheRowsInSight) {
    struct Item {
        std::string text;
        int level;
    };
    struct Case {
        std::vector<int> levels;
        int lines;
        int in_sight;
    };
    // In the first case the closed root hides its eight rows, and the one row left is raised to
    // the 3 lines. In the second the two branches at -2 hide ten and two rows of the 18, which
    // leaves 6, more than the 2 lines.
    const std::vector<Case> cases{
        {{-1, 2, 2, 2, 2, 2, 2, 2, 2}, 3, 3},
        {{1, -2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, -2, 3, 3, 2, 3}, 2, 6},
    };
    for (const Case& given : cases) {
        std::vector<Item> items;
        for (const int level : given.levels) items.push_back({"fila", level});
        const auto text = [](const Item& i) { return Cells{i.text}; };
        drive({"T", Tree{"?Tree", items, &Item::level, text, ""}.lines(given.lines)}, [&] {
            const auto& tree = *find<QTreeWidget>("?Tree");
            const int row = tree.visualItemRect(tree.topLevelItem(0)).height();
            // Whole division drops a row that is cut off at the bottom edge.
            EXPECT_EQ(tree.viewport()->height() / row, given.in_sight) << given.levels[0];
        });
    }
}

// A list that keeps its height leaves every change of the window's height to the tree, which gives
// up none of its lines: a window made shorter than that takes the room from the list.
TEST_F(QtWindowTest, WhatTheUserAddsToTheHeightGoesToTheTreeAndNotToTheListThatKeepsItsOwn) {
    struct Item {
        std::string text;
        int level;
    };
    // The root is closed, so one row is in sight and the tree's opening height comes from its 4
    // lines, not from its 80 rows.
    std::vector<Item> items{{"raíz", -1}};
    for (int row = 1; row < 80; ++row) items.push_back({"rama " + std::to_string(row), 2});
    const auto text = [](const Item& i) { return Cells{i.text}; };
    Window window{
        "T", Tree{"?Tree", items, &Item::level, text, ""}.lines(4),
        List{"?List", items, text, {{.title = "Índice", .width = 20}}}.lines(80).keeps_height()};
    drive(std::move(window), [&] {
        const QWidget& tree = *find("?Tree");
        const QWidget& list = *find("?List");
        const auto heights = [&] {
            // A layout hears of the sizes that its widgets ask for through posted events.
            QCoreApplication::processEvents();
            rest();
            return std::pair(tree.height(), list.height());
        };
        // The list asks for more than the screen holds, so it opens short and the tree at its
        // lines.
        const auto [opened_tree, opened_list] = heights();
        const int width = widget_->width();
        const int opened = widget_->height();
        const auto& box = *find<QTreeWidget>("?Tree");
        EXPECT_EQ(box.viewport()->height() / box.visualItemRect(box.topLevelItem(0)).height(), 4);

        struct Case {
            int height;
            std::pair<int, int> expected;
        };
        // Heights are absolute, not added up: the window grows, shrinks a little, grows more,
        // drops below its opening height and returns. The last step shows that the list gets its
        // 130 back before the tree gains anything.
        const std::vector<Case> cases{
            {opened + 120, {opened_tree + 120, opened_list}},
            {opened + 70, {opened_tree + 70, opened_list}},
            {opened + 300, {opened_tree + 300, opened_list}},
            {opened - 130, {opened_tree, opened_list - 130}},
            {opened, {opened_tree, opened_list}},
        };
        for (const Case& given : cases) {
            // The width stays as it opened, so that only the height can account for a change.
            widget_->resize(width, given.height);
            EXPECT_EQ(heights(), given.expected) << given.height - opened;
        }
    });
}

}  // namespace
}  // namespace rqau::ui
