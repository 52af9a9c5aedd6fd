/*
 * Opens windows in a scripted Session, acts on controls by name as a user would, and checks both
 * what is shown and what reaches the bound variables. An edit passes through the picture, the
 * variable's limits and any lookup before its on_accept handler runs; a refusal leaves the
 * variable alone and the focus on the entry. Handlers and lookups reach the open window through
 * the session, so they run only after open has set it. Later tests cover locks, names and the list
 * of configurable controls.
 */
#include <stdexcept>
#include <utility>

#include "session.h"

namespace rqau::ui {
namespace {

using test::DriveError;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(Entries, WriteTheirVariableOnlyWhenEdited) {
    // Neither value survives its picture: the amount shows as 1,234.57 and @s4 is shorter than the
    // code. Writing the shown text back on a mere visit would damage both.
    double amount = 1234.56789;
    Text<10> code = "ABCDEFGHIJ";
    Session user;
    user.open({"T", Entry{"?Amount", amount, "@n10.2"}, Entry{"?Code", code, "@s4"},
               Ok{"?OK", "Aceptar", [&] { return user.window->accept_all(); }}});
    EXPECT_EQ(user.text("?amount"), "1,234.57");
    user.press("?Amount").press("?Code").press("?OK");
    EXPECT_EQ(user.completed, true);
    EXPECT_EQ(amount, 1234.56789);
    EXPECT_EQ(code, "ABCDEFGHIJ");
}

TEST(Entries, RefuseWhatCannotBeStoredAsTyped) {
    double amount = 5;
    Date date = Date::from(2025, 3, 7);
    int whole = 5;
    int month = 5;
    Text<2> digits = "5";
    int accepted = 0;
    Session user;
    user.open({"T", Entry{"?Amount", amount, "@n10.2"}.on_accept([&] { ++accepted; }),
               Spin{"?Date", date, "@d6."}, Entry{"?Whole", whole, "@n-18"},
               Spin{"?Month", month, "@n2"}.range(1, 12), Entry{"?Digits", digits, "@n4"}});
    // Each case fails for its own reason: not a number, a minus that the picture lacks, a day that
    // does not exist, more than an int holds, a month outside 1 to 12, and three characters for a
    // Text<2> although the picture takes four.
    const std::pair<const char*, const char*> cases[] = {
        {"?Amount", "12x"},        {"?Amount", "-1"}, {"?Date", "30.02.2025"},
        {"?Whole", "99999999999"}, {"?Month", "13"},  {"?Digits", "123"}};
    for (const auto& [name, typed] : cases) {
        SCOPED_TRACE(typed);
        const std::string before = user.text(name);
        user.type(name, typed);
        EXPECT_EQ(user.text(name), before);
        EXPECT_EQ(user.focused(), name);
        EXPECT_NE(user.notice(), "");
    }
    EXPECT_EQ(accepted, 0);

    // Seven days back from 7 March 2025 is 28 February. Twenty steps up from month 5 stop at the
    // limit of 12.
    user.type("?Amount", "1,500.25").step("?Date", -7).step("?Month", 20);
    EXPECT_EQ(user.notice(), "");
    EXPECT_EQ(amount, 1500.25);
    EXPECT_EQ(date, Date::from(2025, 2, 28));
    EXPECT_EQ(month, 12);
    // Counts the one good amount; the two refused ones did not run the handler.
    EXPECT_EQ(accepted, 1);
}

TEST(Entries, AnUnknownCodeOpensTheLookupAndIsRefusedWithoutAChoice) {
    Text<2> code;
    int accepted = 0;
    Session user;
    // Runs a second window inside the first. It returns false when that window is closed without
    // OK, and the caller then treats the code as refused.
    const auto choose = [&] {
        if (!Window{"Motivos", Ok{"?OK", "Aceptar"}}.run(user)) return false;
        code = "01";
        return true;
    };
    user.open({"T", Field{"Motivo :", Entry{"?Code", code, "@s2"}.on_accept([&] { ++accepted; }),
                          Lookup{"?Lookup", choose}.checks([&] { return code == "01"; })}});

    // An empty code is accepted without opening the lookup, so accepted stands at 2 after this
    // line.
    user.type("?Code", "01").type("?Code", "");
    EXPECT_THAT(user.titles(), ElementsAre("T"));

    EXPECT_EQ(user.type("?Code", "99").title(), "Motivos");
    EXPECT_EQ(user.close().focused(), "?Code");
    EXPECT_EQ(accepted, 2);

    // The choice overwrites the typed 98 with 01 and then counts as an acceptance, which makes 3.
    EXPECT_EQ(user.type("?Code", "98").press("?OK").text("?Code"), "01");
    EXPECT_EQ(accepted, 3);
}

// A check that throws leaves its entry unaccepted: buttons send the user back to it, until it is
// accepted or a choice replaces the code. Found or not, a code is checked once.
TEST(Entries, AButtonSendsTheUserBackToAnEntryWhoseCheckThrew) {
    Text<2> code;
    Text<2> other;
    int checks = 0;
    bool refuse = false;  // whether the next check, or handler of ?Other, throws
    int pressed = 0;
    Session user;
    const auto choose = [&] {
        if (!Window{"Motivos", Ok{"?OK", "Aceptar"}}.run(user)) return false;
        code = "01";
        return true;
    };
    const auto exists = [&] {
        ++checks;
        // exchange clears the flag as it reads it, so one setting causes one throw, in whichever
        // of the two handlers runs first.
        if (std::exchange(refuse, false)) throw std::runtime_error("rechazada");
        return code == "01";
    };
    user.open(
        {"T",
         Field{"Motivo :", Entry{"?Code", code, "@s2"}, Lookup{"?Lookup", choose}.checks(exists)},
         Entry{"?Other", other, "@s2"}.on_accept([&] {
             if (std::exchange(refuse, false)) throw std::runtime_error("rechazada");
         }),
         Button{"?Go", "Ir", [&] { ++pressed; }}},
        [&] {
            // Swallows the exception so that the window goes on running; without a guard it would
            // leave the window's run.
            user.window->guard([](const std::function<void()>& work) {
                try {
                    work();
                } catch (const std::runtime_error&) {
                }
            });
        });

    refuse = true;
    // The check throws when the user leaves ?Code. By the time ?Other is accepted the flag is
    // down, so the failure belongs to ?Code alone.
    user.type("?Code", "01").type("?Other", "x").press("?Go");
    EXPECT_EQ(user.focused(), "?Code");
    EXPECT_THAT(user.notice(), HasSubstr("validar"));
    EXPECT_EQ(user.press("?Go").focused(), "?Code");
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(checks, 1);
    // Visiting ?Code again lets the first ?Go repeat the check, which now finds 01. Both clicks
    // then count, and the second adds no check.
    user.press("?Code").press("?Go").press("?Go");
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(checks, 2);

    // A code not found, and left without a choice, stays as it always has.
    user.type("?Code", "99").close().press("?Go");
    EXPECT_EQ(pressed, 3);

    // Two ways out of a check that threw: pick a code from the lookup, or empty the entry. Neither
    // calls the check again, so each turn adds one check, for 98, and one press.
    for (const bool chosen : {true, false}) {
        refuse = true;
        user.type("?Code", "98");
        chosen ? user.press("?Lookup").press("?OK") : user.type("?Code", "");
        user.press("?Go");
        EXPECT_EQ(code, chosen ? "01" : "");
    }
    EXPECT_EQ(pressed, 5);
    EXPECT_EQ(checks, 5);

    // So does a handler of the entry.
    refuse = true;
    EXPECT_EQ(user.type("?Other", "y").press("?Go").focused(), "?Other");
    user.press("?Other").press("?Go");
    EXPECT_EQ(pressed, 6);
}

TEST(Entries, OkNeedsEveryRequiredEntryThatCanBeUsed) {
    Text<4> shown;
    Text<4> hidden;
    Session user;
    user.open(
        {"T",
         Tabs{"?Sheet", Tab{"?One", "Uno", Entry{"?Hidden", hidden, "@s4"}.required().hidden()},
              Tab{"?Two", "Dos", Entry{"?Shown", shown, "@s4"}.required()}},
         Ok{"?OK", "Aceptar"}});
    // The hidden entry is empty and required too, but nobody could fill it, so it is passed over.
    // The focus goes to the second sheet, which must come to the front (sheets count from 0).
    EXPECT_EQ(user.press("?OK").focused(), "?Shown");
    EXPECT_EQ(user.selected("?Sheet"), 1);
    user.type("?Shown", "x").press("?OK");
    EXPECT_EQ(user.completed, true);
}

TEST(Entries, CalendarAndFileButtonsServeTheEntryBesideThem) {
    Date from;
    int to = 0;
    Text<12> path = "a.txt";
    Session user;
    user.open({"T",
               Field{"Del", Entry{"?From", from, "@d6."}, Calendar{"?B1"},
                     Field{"Al", Entry{"?To", to, "@d6."}, Calendar{"?B2"}}},
               Field{"Archivo", FileButton{"?File", {}}, Entry{"?Path", path, "@s12"}}});
    const Date day = Date::from(2025, 3, 7);
    // ?B2 sits in the inner field and so fills ?To, not ?From. The second, empty answer stands for
    // a calendar closed without a date and leaves the value as it was.
    user.answer_calendar(day).press("?B2").answer_calendar({}).press("?B2");
    EXPECT_TRUE(from.blank());
    EXPECT_EQ(to, day.number());

    // A path cut short would name another file.
    user.answer_file("/datos/aumentos.txt").press("?File");
    EXPECT_THAT(user.notice(), HasSubstr("no cabe"));
    EXPECT_EQ(path, "a.txt");
    EXPECT_EQ(user.answer_file("/d/b.txt").press("?File").text("?Path"), "/d/b.txt");
}

TEST(Choices, StoreTheirValueTheirTextOrTheirPosition) {
    VarText<1> kind = "V";
    Text<2> rounding = "N";
    int position = 0;
    VarText<1> flag;
    Session user;
    // After a bar, # marks the value to store for the text before it. Radios store their own text
    // in a Text and their position, from 1, in an int.
    user.open({"T", Drop{"?Kind", kind, "Porcentaje|#P|Valor|#V"},
               Radios{"?Rounding", rounding, "&Cien|&Mil"}, Radios{"?Position", position, "A|B"},
               Check{"?Flag", flag, "Sin ciclos"}.values("S", "N")});
    EXPECT_EQ(user.text("?Kind"), "Valor");
    // "N" matches neither button, so none is selected.
    EXPECT_EQ(user.selected("?Rounding"), -1);
    EXPECT_FALSE(user.ticked("?Flag"));
    // An unticked box does not write its "N" until the user touches it.
    EXPECT_EQ(flag, "");

    user.choose("?Kind", "Porcentaje").choose("?Rounding", "Mil").choose("?Position", "B");
    user.tick("?Flag");
    // "Mil" is cut to the two characters of its variable and stored without the &. The button is
    // still recognised from "Mi".
    EXPECT_EQ(kind + rounding + flag, "PMiS");
    EXPECT_EQ(user.selected("?Rounding"), 1);
    EXPECT_EQ(position, 2);
    user.tick("?Flag", false);
    EXPECT_EQ(flag, "N");
}

// The three entries share one variable, so its final value tells whether typing got through
// anywhere but in ?C.
TEST(Controls, LocksOutrankWhatTheProcedureShowsOrEnables) {
    int a = 0;
    Session user;
    const auto show_all = [&] {
        for (const char* name : {"?A", "?B", "?C", "?Group"}) (*user.window)[name].show().enable();
    };
    user.open({"T", Field{"A :", Entry{"?A", a, "@n2"}}, Field{"B :", Entry{"?B", a, "@n2"}},
               Group{"G", Field{"C :", Entry{"?C", a, "@n2"}.hidden()}}.named("?Group").disabled(),
               Button{"?All", "Todo", show_all}},
              [&] {
                  (*user.window)["?a"].lock_hidden();
                  (*user.window)["?b"].lock_disabled().prompt("Otro :");
              });
    EXPECT_FALSE(user.enabled("?C"));
    EXPECT_TRUE(user.hidden("?C:PROMPT"));

    user.press("?All").type("?C", "1");
    EXPECT_TRUE(user.hidden("?A"));
    // show brought the prompt back although the lock keeps the entry itself hidden.
    EXPECT_FALSE(user.hidden("?A:PROMPT"));
    EXPECT_EQ(user.prompt("?B"), "Otro :");
    // Typing fails for a hidden entry, a disabled one, an unknown name and a button.
    for (const char* name : {"?A", "?B", "?Unknown", "?All"}) {
        EXPECT_THROW(user.type(name, "2"), DriveError) << name;
    }
    EXPECT_EQ(a, 1);
}

TEST(Controls, AWrongOrRepeatedNameIsAnError) {
    EXPECT_THROW(Window("T", Button{"?A", "A"})["?B"], std::logic_error);
    // Names are compared without regard to case, so ?a repeats ?A.
    EXPECT_THROW(Window("T", Button{"?A", "A"}, Button{"?a", "B"}), std::logic_error);
    EXPECT_THROW(Window("T", Field{"A :", Button{"?A", "A"}}.configurable("?B")), std::logic_error);
}

TEST(Controls, ConfigurableOnesAreListedInTheirMarksSpellingByPlaceThenInOrder) {
    int value = 0;
    const Window window{
        "T",
        Field{"A :", Entry{"?glo:a", value, "@n3"}.configurable(), Button{"?B", "B"}}.configurable(
            "?b", 1),
        Button{"?C", "C"}, Button{"?D", "D"}.configurable(2), Button{"?E", "E"}.configurable()};
    // Marks without a place come first, in window order, then places 1 and 2. The button ?B is
    // listed as ?b, as its mark spells it, but keeps its own name; ?C has no mark.
    EXPECT_THAT(window.configurable(), ElementsAre("?glo:a", "?E", "?b", "?D"));
    EXPECT_EQ(window["?B"].name(), "?B");
}

}  // namespace
}  // namespace rqau::ui
