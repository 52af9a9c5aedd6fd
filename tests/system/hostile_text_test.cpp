// Data stays data: as stored codes and names, and in entries, records, variables and text files.
#include <algorithm>
#include <optional>
#include <regex>
#include <utility>

#include "module/procedures.h"
#include "platform/os/file.h"
#include "platform/values/encoding.h"
#include "suite/unattended_usage.h"
#include "support/other_program.h"
#include "trial.h"

namespace rqau::test {
namespace {

using namespace std::literals;

// Longer than any entry. However short it is cut, a statement that takes it unquoted is refused,
// and so is a path, since it leads through folders that are not there; and an entry of two
// characters already holds a NUL.
const std::string kHostile = join(Lines(30, "'\0ñ;\t--%_|,\r\"\n/../\f\\?[:]łΩ€😀"s), "");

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

// ---- What is written

// The lines of a file, and the fields of each, as its format reads them.
using Records = std::vector<Lines>;

Lines lines_of(std::string_view text, std::string_view end) {
    Lines lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = std::min(text.find(end, at), text.size());
        lines.emplace_back(text.substr(at, next - at));
        at = next + end.size();
    }
    return lines;
}

// The bank's: fields between '|', and every line as wide as the others.
Records bank_file(const std::string& bytes) {
    Records records;
    for (const std::string& line : lines_of(from_windows_1252(bytes), "\r\n")) {
        EXPECT_EQ(length(line), 400) << line;
        records.push_back(split(line, '|'));
    }
    return records;
}

// A field in double quotes may hold commas, quotes (doubled) and line ends.
Records comma_separated(const std::string& bytes) {
    const std::string text = from_windows_1252(bytes);
    Records records;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (records.empty()) records.push_back(Lines(1));
        std::string& field = records.back().back();
        if (quoted) {
            const bool doubled = text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"';
            quoted = text[i] != '"' || doubled;
            if (quoted) field += text[doubled ? ++i : i];
        } else if (text[i] == '"') {
            quoted = true;
        } else if (text[i] == ',') {
            records.back().emplace_back();
        } else if (text.compare(i, 2, "\r\n") == 0) {
            ++i;
            records.push_back(Lines(1));
        } else {
            field += text[i];
        }
    }
    EXPECT_FALSE(quoted) << "a quote is left open";
    if (!records.empty() && records.back() == Lines(1)) records.pop_back();
    return records;
}

// Its cells, as another program reads them.
Records spreadsheet(const std::string& bytes) {
    const os::TemporaryFolder folder;
    os::write_file(folder.file("libro.xlsx"), bytes);
    const std::string cells = output_of(
        "/usr/bin/python3 -X utf8 -c \"import openpyxl,sys\n"
        "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):\n"
        "    print(' '.join(('' if v is None else str(v)).encode().hex() for v in row))\" " +
        folder.file("libro.xlsx"));
    Records records;
    for (const std::string& row : lines_of(cells, "\n")) {
        Lines& record = records.emplace_back();
        for (const std::string& hex : split(row, ' ')) {
            std::string& cell = record.emplace_back();
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
                cell += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            }
        }
    }
    return records;
}

// An audit history: fields between tabs. The last is a row's bytes, escaped, which are not text.
Records history(const std::string& bytes) {
    Records records;
    for (const std::string& line : lines_of(bytes, "\r\n")) {
        records.push_back(split(line, '\t'));
        records.back().back() = "";
    }
    return records;
}

// By the name of the file; none for those that hold pages as they are drawn.
std::optional<Records> records_of(const std::string& name, const std::string& bytes) {
    const std::string kind = lower(name);
    if (kind.ends_with(".wmf") || kind.ends_with(".wqz")) return std::nullopt;
    if (kind.ends_with(".xlsx")) return spreadsheet(bytes);
    if (kind.ends_with(".dat")) return bank_file(bytes);
    if (kind.ends_with(".his")) return history(bytes);
    if (kind.ends_with(".tqx") || kind.ends_with(".txt")) return comma_separated(bytes);
    ADD_FAILURE() << "No reader for " << name;
    return std::nullopt;
}

// A statement in a line quotes a quote by doubling it, and a line may name a temporary folder.
Records log_lines(const Lines& lines) {
    static const std::regex kTemporary("rqau-[A-Za-z0-9]{6}");
    Records records;
    for (const std::string& line : lines) {
        records.push_back({std::regex_replace(replace_all(line, "''", "'"), kTemporary, "rqau-")});
    }
    return records;
}

Lines characters(std::string_view text) {
    Lines all;
    for (std::size_t at = 0, size = 1; at < text.size(); at += size, size = 1) {
        while (at + size < text.size() && (text[at + size] & 0xC0) == 0x80) ++size;
        all.emplace_back(text.substr(at, size));
    }
    return all;
}

// The letters of the plain cast whose signs a format cannot carry, and so has as blanks: the
// control characters everywhere, and the bank file's separator in it.
std::string blanked_in(const std::string& name) {
    std::string signs("\0\t\r\n\f", 5);
    if (lower(name).ends_with(".dat")) signs += '|';
    return Cast::tamed(signs);
}

// Whether a field that a run wrote with the hostile cast is what it wrote with the plain one. A
// writer may have put a blank for a sign that its format cannot carry, and '?' for a letter that
// its encoding lacks; but it leaves no control character in any field.
bool stands_for(std::string_view hostile, std::string_view plain, const std::string& blanked) {
    static const std::string kUnencoded = Cast::tamed("łΩ😀");
    const Lines theirs = characters(clip(hostile));
    const Lines ours = characters(clip(plain));
    const auto stands = [&](const std::string& sign, const std::string& letter) {
        if (sign.size() == 1 && (static_cast<unsigned char>(sign[0]) < ' ' || sign[0] == 0x7F)) {
            return false;
        }
        return sign == letter || Cast::tamed(sign) == letter ||
               (sign == " " && contains(blanked, letter)) ||
               (sign == "?" && contains(kUnencoded, letter));
    };
    if (theirs.size() > ours.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // A blank at the end has been clipped.
        if (i >= theirs.size() ? !contains(blanked, ours[i]) : !stands(theirs[i], ours[i])) {
            return false;
        }
    }
    return true;
}

void expect_same_fields(const Records& hostile, const Records& plain, const std::string& blanked) {
    ASSERT_EQ(hostile.size(), plain.size()) << "lines";
    for (std::size_t line = 0; line < plain.size(); ++line) {
        SCOPED_TRACE(testing::Message() << "line " << line + 1 << ": " << join(hostile[line], "|"));
        ASSERT_EQ(hostile[line].size(), plain[line].size()) << "fields";
        for (std::size_t field = 0; field < plain[line].size(); ++field) {
            EXPECT_PRED3(stands_for, hostile[line][field], plain[line][field], blanked)
                << "field " << field + 1;
        }
    }
}

void expect_same_files(const Reference& hostile, const Reference& plain) {
    {
        SCOPED_TRACE("the run log");
        expect_same_fields(log_lines(hostile.account.log), log_lines(plain.account.log),
                           blanked_in("bitacora.txt"));
    }
    for (const auto& [name, bytes] : plain.written) {
        if (name.starts_with("bitacora") || !hostile.written.contains(name)) continue;
        SCOPED_TRACE(name);
        const auto ours = records_of(name, bytes);
        const auto theirs = records_of(name, hostile.written.at(name));
        if (ours && theirs) expect_same_fields(*theirs, *ours, blanked_in(name));
    }
}

// ---- What is stored

using HostileDataTest = EveryRunTest;

// The runs type these codes too, and have them in their records and files. A separator, a quote or
// a line end in them moves no field of a file.
TEST_P(HostileDataTest, AsCodesAndNamesIsHandledLikeAnyOther) {
    const Reference plain(run);
    const Reference hostile(run, Cast::hostile());
    EXPECT_THAT(tamed(hostile.after.rows()), testing::ContainerEq(tamed(plain.after.rows())));
    EXPECT_EQ(hostile.account.messages.size(), plain.account.messages.size());
    EXPECT_EQ(hostile.outputs, plain.outputs);
    expect_same_files(hostile, plain);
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
    // Line ends would make it many lines, which the run refuses as one code repeated.
    std::string hostile_line = kHostile;
    std::erase_if(hostile_line, [](char c) { return c == '\r' || c == '\n'; });
    lines.insert(lines.begin(),
                 {hostile_line, pad("%", 12) + rest + "1", pad("' OR ''='", 12) + rest + "2",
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
