// Data stays data: as stored codes and names, and in entries, records, variables and text files.
#include <algorithm>
#include <utility>

#include "module/procedures.h"
#include "platform/values/encoding.h"
#include "suite/unattended_usage.h"
#include "trial.h"

namespace rqau::test {
namespace {

// Longer than any entry. However short it is cut, a statement that takes it unquoted is refused,
// and so is a path, since it leads through folders that are not there.
const std::string kHostile = join(Lines(30, R"('ñ;--%_|,"/../\?[:)"), "");

Lines tamed(Lines rows) {
    for (std::string& row : rows) row = Cast::tamed(row);
    std::ranges::sort(rows);
    return rows;
}

// The text may be turned down or find nothing, but nothing may fail over it.
void expect_no_failure(Trial& trial) {
    const Account told = trial.account();
    EXPECT_THAT(told.halts, IsEmpty());
    EXPECT_NE(told.outcome, Outcome::failed) << join(told.messages, "\n") << '\n'
                                             << join(told.log, "\n");
}

// ---- Windows

bool is_usable(const ui::ControlView& control) {
    return !control.name.empty() && !control.hidden && !control.disabled && !control.read_only;
}

Lines usable(ScriptedDesktop& desktop, bool (*of_kind)(ui::Kind)) {
    Lines names;
    for (const ui::ControlView& control : desktop.view().controls) {
        if (of_kind(control.kind) && is_usable(control)) names.push_back(control.name);
    }
    return names;
}

// Closes whatever has opened above the first `windows`, after typing into its entries too.
void dismiss(ScriptedDesktop& desktop, int windows) {
    while (desktop.windows() > windows) {
        const int open = desktop.windows();
        for (const std::string& entry : usable(desktop, ui::is_entry)) {
            if (desktop.windows() == open) desktop.type(entry, kHostile);
        }
        desktop.close();
    }
}

void type_hostile(ScriptedDesktop& desktop, const std::string& entry) {
    const int windows = desktop.windows();
    desktop.type(entry, kHostile);
    dismiss(desktop, windows);
}

// Into every entry of the top window, with each box ticked and each choice made in turn, since they
// bring out more; and into every selector that its buttons open.
void scribble(ScriptedDesktop& desktop) {
    std::set<std::string> done;
    const auto on_new_controls = [&] {
        const int windows = desktop.windows();
        for (const std::string& entry : usable(desktop, ui::is_entry)) {
            if (is_usable(desktop.control(entry)) && done.insert(entry).second) {
                type_hostile(desktop, entry);
            }
        }
        for (const auto& button : usable(desktop, [](auto of) { return of == ui::Kind::lookup; })) {
            if (!done.insert(button).second) continue;
            dismiss(desktop.answer_popup({}).press(button), windows);
        }
    };
    on_new_controls();
    const int windows = desktop.windows();
    for (const ui::ControlView& control : desktop.view().controls) {
        if (control.name.empty() || !is_usable(desktop.control(control.name))) continue;
        if (control.kind == ui::Kind::check) {
            dismiss(desktop.tick(control.name, control.selected != 1), windows);
            on_new_controls();
        }
        for (const std::string& choice : control.choices) {
            dismiss(desktop.choose(control.name, choice), windows);
            on_new_controls();
        }
    }
}

// The runs that have windows, and the windows that none of them leaves on top.
DrivenRuns windows() {
    DrivenRuns all = runs_where([](auto& run) { return !run.record; });
    const auto add = [&](const char* name, const char* base, const DrivenRun::Step& further,
                         Lines start) {
        DrivenRun run = driven_run(base);
        run.name = name;
        run.fill = [fill = run.fill, further](Stage& s) { fill(s), further(s); };
        run.start = presses(std::move(start));
        all.push_back(run);
    };
    const auto opens = [](const char* name) { return [name](Stage& s) { s.open(name); }; };
    add("InclusionForm", "IncreaseByParameters", presses({"?Button5"}), {"?Button2"});
    add("ExclusionForm", "IncreaseByBirthday", presses({"?Button6"}), {"?Button2"});
    add("StructureForm", "ChangeMovementStructure", presses({"?Button5"}), {"?Button2"});
    add("AgreementSelector", "CloseByAgreement", presses({"?CallLookup:5"}), {"?Select:2"});
    add("AverageResults", "Averages", presses({"?Button4"}), {"?Close"});
    add("SemesterWithholding", "TaxableIncome", opens("Pau020"), {"?Button4"});
    add("Counters", "ChangeCounter", presses({"?Cancel"}), {"?Close"});
    add("Menu", "ModerateAll", [](Stage& s) { s.open("Rqaum:TreeApp").answer(ui::Answer::no); },
        {});
    add("CommercialDate", "ModerateAll", opens("Rqau:ProbO_Fcomercila"), {});
    return all;
}

using HostileEntryTest = EveryRunTest;

TEST_P(HostileEntryTest, FailsNoWindowNorSelector) {
    Trial trial(run);
    run.fill(trial.stage);
    scribble(trial.stage.desktop);
    expect_no_failure(trial);
}

TEST_P(HostileEntryTest, FailsNoRunThatItIsPartOf) {
    const Lines entries = [&] {
        Trial trial(run);
        run.fill(trial.stage);
        Lines texts = usable(trial.stage.desktop, ui::is_entry);
        std::erase_if(texts, [&](const auto& name) {
            // The second is a path, and cannot be written.
            return trial.stage.desktop.control(name).numeric || name == "?GLO:OUPUT";
        });
        return texts;
    }();
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        Trial trial(run);
        run.fill(trial.stage);
        type_hostile(trial.stage.desktop, entry);
        trial.play(run.start);
        expect_no_failure(trial);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, HostileEntryTest, testing::ValuesIn(windows()),
                         testing::PrintToStringParamName());

// ---- What is stored

using HostileDataTest = EveryRunTest;

// The runs type these codes too, and have them in their records and files.
TEST_P(HostileDataTest, AsCodesAndNamesIsHandledLikeAnyOther) {
    const Reference plain(run);
    const Reference hostile(run, Cast::hostile());
    EXPECT_THAT(tamed(hostile.after.rows()), testing::ContainerEq(tamed(plain.after.rows())));
    EXPECT_EQ(hostile.account.messages.size(), plain.account.messages.size());
    EXPECT_EQ(hostile.outputs, plain.outputs);
}

TEST_P(HostileDataTest, InAUserVariableFailsNothing) {
    const RowList variables = [&] {
        Trial trial(run);
        trial.play();
        return query(trial.stage.database.connection(), "SELECT IDVARIABLE FROM VSV");
    }();
    for (const Cells& row : variables) {
        const std::string variable = row[0].text();
        if (variable == "Rqbc:AgraGentOuput") continue;  // a path
        SCOPED_TRACE(variable);
        Trial trial(run);
        trial.stage.set_variable(variable, kHostile);
        trial.play();
        expect_no_failure(trial);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRun, HostileDataTest, testing::ValuesIn(driven_runs()),
                         testing::PrintToStringParamName());

// ---- What is handed over

using HostileRecordTest = EveryRunTest;

TEST_P(HostileRecordTest, InAnyFieldFailsNothing) {
    const auto& procedures = procedure_table();
    const UnattendedUsage usage =
        std::ranges::find(procedures, run.opened(), &ProcedureEntry::name)->usage();
    std::size_t offset = 0;
    for (const PackedField& field : usage.record.fields()) {
        SCOPED_TRACE(field.name);
        Trial trial(run);
        for (const auto& [name, value] : run.record(trial.stage)) {
            usage.set(trial.stage.ctx, name, value);
        }
        std::string bytes = usage.record.pack();
        bytes.replace(offset, field.width, to_windows_1252(kHostile), 0, field.width);
        trial.stage.run_unattended(run.opened(), bytes + kHostile);
        expect_no_failure(trial);
        offset += field.width;
    }
}

INSTANTIATE_TEST_SUITE_P(Unattended, HostileRecordTest,
                         testing::ValuesIn(runs_where([](auto& run) { return !!run.record; })),
                         testing::PrintToStringParamName());

using HostileFileTest = EveryRunTest;

TEST_P(HostileFileTest, LinesOfNobodyReachNobody) {
    const Reference well(run);
    Trial trial(run);
    Lines lines = os::read_lines(trial.stage.home.file(kInputFile));
    const std::string rest(sub(lines[0], 13, 200));
    lines.insert(lines.begin(),
                 {kHostile, pad("%", 12) + rest + "1", pad("' OR ''='", 12) + rest + "2",
                  std::string(12, '_') + rest + "3"});
    trial.stage.write_lines(kInputFile, lines);
    trial.play();
    expect_no_failure(trial);
    EXPECT_EQ(trial.ledger(well.tables).rows(), well.after.rows());
}

TEST_P(HostileFileTest, ALineOfSomebodyFailsNothing) {
    Trial trial(run);
    const std::string sound = os::read_lines(trial.stage.home.file(kInputFile))[0];
    for (const int kept : {12, 20, 32, 45, 49, 59}) {
        trial.stage.write_lines(kInputFile, {pad(cut(sound, kept), kept) + kHostile});
        trial.play();
        expect_no_failure(trial);
    }
}

INSTANTIATE_TEST_SUITE_P(Imports, HostileFileTest, testing::ValuesIn(runs_where([](auto& run) {
                             return contains(run.name, "FromFile");
                         })),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
