#include "trial.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "module/procedures.h"
#include "platform/os/file.h"
#include "platform/values/text.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/run_log_file.h"
#include "suite/substitution_flag.h"
#include "support/by_hand.h"

namespace rqau::test {
namespace {

// Drawn from a counter or from the clock. Those that the database numbers need no mention.
const std::set<std::string> kDrawnColumns{"CNSEMPH", "CNSEMD", "CNSDTRV", "CNSDNOM", "CNSEMR"};

// A run stores each user variable that it misses, with its default, outside any unit.
constexpr std::string_view kVariables = "VSV";

// EMP points to the current salary by a drawn number, so what it points to is written instead.
std::string current_salary(db::Connection& database, const db::Row& employee) {
    return database.scalar("SELECT SALARIO FROM HSL WHERE CNSHSL = ?", {employee["CNSHSL"]}).text();
}

std::string as_text(db::Connection& database, const db::TableInfo& table, const db::Row& row) {
    std::string line;
    for (const db::ColumnInfo& column : table.columns) {
        const Value& cell = row[column.name];
        if (cell.blank() || column.numbered) continue;
        const bool pointer = table.name == "EMP" && column.name == "CNSHSL";
        line += words(" ", column.name, "=",
                      pointer                               ? current_salary(database, row)
                      : kDrawnColumns.contains(column.name) ? "#"
                                                            : cell.text());
    }
    return line;
}

Lines lacking_in(const Lines& these, const Lines& those) {
    Lines lines;
    std::ranges::copy_if(these, std::back_inserter(lines),
                         [&](const std::string& line) { return !std::ranges::count(those, line); });
    return lines;
}

bool any_has(const Lines& lines, std::string_view text) {
    return std::ranges::any_of(lines, [&](const auto& line) { return contains(line, text); });
}

// The statement with each quoted literal and each number made '?', as one statement reads for any
// employee.
std::string shape_of(std::string_view statement) {
    std::string shape;
    const auto word_char = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    for (std::size_t i = 0; i < statement.size();) {
        const char c = statement[i];
        if (c == '\'') {
            // '' stands for a quote inside the literal.
            for (++i; i < statement.size(); ++i) {
                if (statement[i] != '\'') continue;
                if (i + 1 < statement.size() && statement[i + 1] == '\'') {
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            shape += '?';
        } else if (std::isdigit(static_cast<unsigned char>(c)) &&
                   (shape.empty() || !word_char(shape.back()))) {
            while (i < statement.size() && (word_char(statement[i]) || statement[i] == '.')) ++i;
            shape += '?';
        } else {
            shape += c;
            ++i;
        }
    }
    return shape;
}

std::set<std::string> files_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        names.insert(file.path().filename());
    }
    return names;
}

}  // namespace

// ---- Ledger

void Ledger::add(db::Connection& database, const std::set<std::string>& tables,
                 const DrivenRun& run, const Cast& cast) {
    for (const std::string& name : tables) {
        if (name == kVariables || name == "CIA") continue;
        const db::AnyTable table(database, name);
        for (const db::Row& row : table.read()) {
            rows_[{databases_, run.unit(cast, name, row)}].insert(
                words(databases_ > 0 ? "2:" : "", name, " ", as_text(database, table.info(), row)));
        }
    }
    ++databases_;
}

Lines Ledger::rows_of(const Unit& unit) const {
    const auto found = rows_.find(unit);
    return found == rows_.end() ? Lines() : Lines(found->second.begin(), found->second.end());
}

std::set<Ledger::Unit> Ledger::units() const {
    std::set<Unit> units;
    for (const auto& [unit, rows] : rows_) units.insert(unit);
    return units;
}

Lines Ledger::rows() const {
    Lines all;
    for (const auto& [unit, rows] : rows_) all.insert(all.end(), rows.begin(), rows.end());
    std::ranges::sort(all);
    return all;
}

std::string Ledger::tables_changed_since(const Ledger& before) const {
    Lines changed;
    std::ranges::set_symmetric_difference(rows(), before.rows(), std::back_inserter(changed));
    for (std::string& row : changed) row.erase(row.find(' '));
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    std::stable_partition(changed.begin(), changed.end(),
                          [](const auto& name) { return !contains(name, ":"); });
    return join(changed, " ");
}

// ---- Trial

Trial::Trial(const DrivenRun& its_run, const Cast& cast) : run(its_run), stage(cast) {
    run.furnish(stage);
    furnished_log_ = log();
    stage.desktop.keep_shown();
    for (std::size_t i = 0; i < stage.databases().size(); ++i) {
        watches_.emplace_back(
            stage.databases()[i]->owner(),
            [this, i](db::Action action, std::string_view sql) { note(i, action, sql); });
    }
}

void Trial::note(std::size_t database, db::Action action, std::string_view statement) {
    const bool writes = action == db::Action::write || action == db::Action::begin;
    int writes_before = 0;
    {
        // A refused action is not seen here: the first seen after it tells that it struck.
        const std::lock_guard lock(mutex_);
        if (!writes_before_strike_ && std::ranges::any_of(stage.databases(), [](auto* database) {
                return database->failed();
            })) {
            writes_before_strike_ = writes_;
            times_sent_before_strike_ = times_sent_;
        }
        const Sent sent{database, shape_of(statement)};
        sent_[{sent, times_sent_[sent]++}] = {.writes = rows_written_, .depth = db::Watch::depth()};
        writes_before = writes_;
        writes_ += writes;
        rows_written_ += action == db::Action::write;
    }
    keep_ledger(database, action, writes_before);
    if (action != db::Action::write) return;
    std::string plain = upper(statement);
    std::ranges::replace_if(
        plain, [](unsigned char c) { return !std::isalnum(c); }, ' ');
    const std::lock_guard lock(mutex_);
    for (const std::string& word : split(plain, ' ')) {
        if (!word.empty() && dat::find_schema(word)) tables_.insert(word);
    }
}

void Trial::keep_ledgers(const std::set<std::string>& tables, bool each_change) {
    const std::lock_guard lock(mutex_);
    kept_tables_ = tables;
    keeps_each_change_ = each_change;
    writes_unkept_ = writes_;
}

// On the run's thread, which has its context and its log: the watch calls from there.
void Trial::keep_ledger(std::size_t database, db::Action action, int writes_before) {
    std::unique_lock lock(mutex_);
    if (!kept_tables_) return;
    writes_before -= writes_unkept_;
    const bool log_was_lost = !kept_.empty() && kept_.back().log_lost;
    Context* const ctx = Context::of_this_thread();
    const bool log_lost = log_was_lost || (ctx && ctx->RRU().lost_lines() > 0);
    const bool keep = (log_lost && !log_was_lost) || (keeps_each_change_ && changed_);
    const int change_begun = change_begun_;
    changed_ = action == db::Action::write || action == db::Action::commit ||
               action == db::Action::release;
    // A savepoint outside every unit begins one, which its release commits.
    const bool outermost = db::Watch::depth() == 0;
    if ((action == db::Action::begin || action == db::Action::savepoint) && outermost) {
        unit_begun_[database] = writes_before;
    }
    if (action == db::Action::write) change_begun_ = writes_before;
    if (action == db::Action::commit || action == db::Action::release) {
        change_begun_ = unit_begun_.contains(database) ? unit_begun_[database] : writes_before;
    }
    if (!keep) return;
    const std::set<std::string> tables = *kept_tables_;
    lock.unlock();
    // The trial's own connections, which no watch sees, read what is committed.
    Kept now{.ledger = ledger(tables),
             .log_lost = log_lost,
             .writes_before = writes_before,
             .change_begun = change_begun,
             .lost_line = log_lost && ctx ? ctx->RRU().first_lost_line() : std::string()};
    lock.lock();
    kept_.push_back(std::move(now));
}

int Trial::writes_kept() {
    const std::lock_guard lock(mutex_);
    return writes_ - writes_unkept_;
}

int Trial::last_change_begun() {
    const std::lock_guard lock(mutex_);
    return change_begun_;
}

std::vector<Trial::Kept> Trial::kept() {
    const std::lock_guard lock(mutex_);
    return kept_;
}

std::set<std::string> Trial::tables() {
    const std::lock_guard lock(mutex_);
    return tables_;
}

void Trial::play() {
    play([this](Stage&) { run.drive(stage); });
}

void Trial::play(const DrivenRun::Step& steps) {
    try {
        steps(stage);
    } catch (const DriveError& error) {
        cut_short = error.what();
    }
    stage.desktop.halts();
}

Lines Trial::log() {
    // A log that a test has turned into a device has no end.
    const bool readable = std::filesystem::is_regular_file(RunLogFile(stage.process).name());
    Lines lines = readable ? stage.log() : Lines();
    // Unless the run began it anew, the log goes on from what the furnishing wrote.
    if (std::ranges::mismatch(furnished_log_, lines).in1 == furnished_log_.end()) {
        lines.erase(lines.begin(), lines.begin() + std::ssize(furnished_log_));
    }
    return lines;
}

Account Trial::account() {
    Lines shown = stage.desktop.shown();
    for (const ui::Message& message : stage.desktop.message_boxes()) {
        shown.push_back(message.caption);
    }
    return {.halts = stage.desktop.halts(),
            .messages = stage.desktop.messages(),
            .log = log(),
            .report = stage.desktop.print_output().lines(),
            .shown = std::move(shown),
            .log_shown = stage.log_shown(),
            .outcome = stage.process.outcome(),
            .error_flag = SubstitutionErrorFlag(stage.process)};
}

Account Trial::account_so_far() {
    ScriptedDesktop::Told told = stage.desktop.told_so_far();
    Account account{.halts = std::move(told.halts),
                    .log = log(),
                    .report = stage.desktop.print_output().lines(),
                    .shown = std::move(told.shown),
                    .log_shown = stage.log_shown(),
                    .outcome = stage.process.outcome(),
                    .error_flag = SubstitutionErrorFlag(stage.process)};
    for (ui::Message& message : told.messages) {
        account.shown.push_back(message.caption);
        account.messages.push_back(std::move(message.text));
    }
    return account;
}

std::optional<TestDatabase::Strike> Trial::strike() {
    for (TestDatabase* database : stage.databases()) {
        if (database->failed()) return database->strike();
    }
    return std::nullopt;
}

std::map<Trial::Sending, Trial::Mark> Trial::sendings() {
    const std::lock_guard lock(mutex_);
    return sent_;
}

int Trial::rows_written() {
    const std::lock_guard lock(mutex_);
    return rows_written_;
}

std::optional<Trial::Sending> Trial::struck_sending() {
    for (std::size_t i = 0; i < stage.databases().size(); ++i) {
        if (!stage.databases()[i]->failed()) continue;
        const Sent sent{i, shape_of(stage.databases()[i]->strike()->statement)};
        const std::lock_guard lock(mutex_);
        // The refused statement itself is not seen; a run that sends nothing after it has sent
        // all before it.
        const std::map<Sent, int>& before = times_sent_before_strike_.value_or(times_sent_);
        const auto found = before.find(sent);
        return Sending{sent, found == before.end() ? 0 : found->second};
    }
    return std::nullopt;
}

Trial::Writes Trial::writes_around_strike() {
    const std::lock_guard lock(mutex_);
    const int before = writes_before_strike_.value_or(writes_);
    return {.before = before > 0, .after = writes_ > before};
}

Ledger Trial::ledger(const std::set<std::string>& tables) {
    Ledger ledger;
    for (TestDatabase* database : stage.databases()) {
        ledger.add(database->connection(), tables, run, stage.cast);
    }
    return ledger;
}

// ---- Reference

Reference::Reference(const DrivenRun& its_run, const Cast& its_cast)
    : run(its_run), cast(its_cast) {
    Trial played(run, cast);
    const std::set<std::string> inputs = files_in(played.stage.home.path());
    played.play();
    account = played.account();
    EXPECT_EQ(played.cut_short, "");
    EXPECT_THAT(account.halts, IsEmpty());
    EXPECT_EQ(account.outcome, Outcome::done)
        << testing::PrintToString(account.messages) << testing::PrintToString(account.log);

    tables = played.tables();
    const std::map<Trial::Sending, Trial::Mark> sendings = played.sendings();
    const int rows = played.rows_written();
    for (auto one = sendings.begin(); one != sendings.end(); ++one) {
        const auto& [sending, mark] = *one;
        if (mark.depth > 0) continue;
        for (auto later = std::next(one);
             later != sendings.end() && later->first.first == sending.first; ++later) {
            const Trial::Mark& again = later->second;
            if (again.depth > 0) continue;
            if (again.writes > mark.writes && again.writes < rows) within_units.insert(sending);
            break;
        }
    }
    after = played.ledger(tables);
    before = Trial(run, cast).ledger(tables);
    EXPECT_EQ(after.tables_changed_since(before), run.changes)
        << testing::PrintToString(account.messages) << testing::PrintToString(account.log);
    EXPECT_EQ(success_in(account), run.success) << "each text of success is told";
    EXPECT_TRUE(!run.answers_by_flag || account.error_flag == 0) << "the error flag is set";
    home = played.stage.home.path();
    std::ranges::set_difference(files_in(played.stage.home.path()), inputs,
                                std::inserter(outputs, outputs.end()));
    for (const std::string& name : outputs) {
        const std::string path = played.stage.home.file(name);
        if (std::filesystem::is_regular_file(path)) written[name] = read_by_hand(path);
    }
}

Lines Reference::success_in(const Account& told) const {
    Lines found;
    std::ranges::copy_if(run.success, std::back_inserter(found), [&](const std::string& text) {
        return any_has(told.messages, text) || any_has(told.shown, text) || any_has(told.log, text);
    });
    return found;
}

Lines Reference::torn_units(const Ledger& now) const {
    std::set<Ledger::Unit> units = now.units();
    units.merge(before.units());
    units.merge(after.units());
    Lines faults;
    for (const Ledger::Unit& unit : units) {
        const auto& [database, name] = unit;
        const Lines rows = now.rows_of(unit);
        if (name.empty() || rows == before.rows_of(unit)) continue;
        if (rows != after.rows_of(unit)) {
            faults.push_back(
                words(name, " is torn. Done:\n", join(lacking_in(rows, before.rows_of(unit)), "\n"),
                      "\nGone:\n", join(lacking_in(before.rows_of(unit), rows), "\n"),
                      "\nNot done:\n", join(lacking_in(after.rows_of(unit), rows), "\n")));
        }
        if (database == 0 && now.rows_of({1, name}) != after.rows_of({1, name})) {
            faults.push_back(name + " has left the origin, and is not in the destination");
        }
    }
    return faults;
}

bool Reference::tells_of_failure(const Account& told) const {
    if (run.answers_by_flag) return told.error_flag == 1;
    const bool logged = !lacking_in(told.log, account.log).empty();
    if (run.record) return logged && told.outcome == Outcome::failed;
    return !told.halts.empty() || !lacking_in(told.messages, account.messages).empty() ||
           (logged && told.log_shown);
}

// What names the unit to the user: an employee's codes, or the values by which each() tells its
// rows apart. A unit of the whole run, or of a table, has no name but the report of its failure.
std::vector<std::string> Reference::names_of(const std::string& unit) const {
    if (const std::size_t at = unit.find("employee "); at != unit.npos) {
        const std::size_t i = std::stoul(unit.substr(at + 9)) - 1;
        return {cast.employees.at(i), cast.documents.at(i), cast.new_codes.at(i)};
    }
    if (std::ranges::any_of(unit, [](unsigned char c) { return std::islower(c); })) return {};
    std::vector<std::string> values = split(unit, ' ');
    values.erase(values.begin());
    return values;
}

bool Reference::named_in(const std::string& unit, const Lines& lines) const {
    const std::vector<std::string> names = names_of(unit);
    return std::ranges::any_of(lines, [&](const std::string& line) {
        return unit.find("employee ") != unit.npos
                   ? std::ranges::any_of(names, [&](const auto& n) { return contains(line, n); })
                   : !names.empty() && std::ranges::all_of(
                                           names, [&](const auto& n) { return contains(line, n); });
    });
}

const std::map<Ledger::Unit, Reference::Timing>& Reference::unit_timing() const {
    if (unit_timing_) return *unit_timing_;
    Trial played(run, cast);
    played.keep_ledgers(tables, true);
    played.play();
    std::vector<Trial::Kept> kept = played.kept();
    kept.push_back({.ledger = played.ledger(tables), .change_begun = played.last_change_begun()});
    unit_timing_.emplace();
    std::map<Ledger::Unit, int> begun;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        for (const Ledger::Unit& unit : after.units()) {
            const Lines rows = kept[i].ledger.rows_of(unit);
            if (rows == before.rows_of(unit)) continue;
            // The first change that shows in its rows is its own, or that of a unit of work that
            // holds it.
            begun.emplace(unit, kept[i].change_begun);
            if (rows == after.rows_of(unit)) {
                unit_timing_->emplace(unit,
                                      Timing{.done = static_cast<int>(i), .begun = begun[unit]});
            }
        }
    }
    return *unit_timing_;
}

std::set<Ledger::Unit> Reference::past_the_lost_line(Trial& trial) const {
    const std::vector<Trial::Kept> kept = trial.kept();
    const auto lost = std::ranges::find_if(kept, &Trial::Kept::log_lost);
    // A run that wrote nothing more had left all that it did not do by then.
    if (lost == kept.end() || trial.writes_kept() == lost->writes_before) return {};
    const std::map<Ledger::Unit, Timing>& timing = unit_timing();
    const auto done_in = [&](const Ledger& ledger, const Ledger::Unit& unit) {
        return ledger.rows_of(unit) != before.rows_of(unit) &&
               ledger.rows_of(unit) == after.rows_of(unit);
    };
    int last_done = -1;
    for (const auto& [unit, when] : timing) {
        if (done_in(lost->ledger, unit)) last_done = std::max(last_done, when.done);
    }
    // Where it gives units up, a failed run sends less than the run without failures: by the time
    // it has sent as many writes and begins as that run before a unit's first, it has reached
    // that unit, whatever the databases hold.
    const int sent = lost->writes_before;
    int last_begun = -1;
    for (const auto& [unit, when] : timing) {
        if (when.begun < sent) last_begun = std::max(last_begun, when.begun);
    }
    // A lost line that names a unit was written once the run had come to it, and so past all
    // that the run does before it. Where it names none, and the run without failures never
    // writes it, it may have reported the failure of the unit that the run had reached last.
    const Lines lost_line{std::string(clip(lost->lost_line))};
    int named_done = -1;
    for (const auto& [unit, when] : timing) {
        if (named_in(unit.second, lost_line)) named_done = std::max(named_done, when.done);
    }
    const bool reports = named_done < 0 && std::ranges::none_of(account.log, [&](auto& line) {
                             return clip(line) == lost_line.front();
                         });
    const Ledger now = trial.ledger(tables);
    std::set<Ledger::Unit> unsayable;
    for (const auto& [unit, when] : timing) {
        if (when.done <= last_done || done_in(now, unit)) continue;
        const bool reached = when.begun < sent || when.done < named_done;
        if (!reached || named_in(unit.second, lost_line) || (reports && when.begun == last_begun)) {
            unsayable.insert(unit);
        }
    }
    return unsayable;
}

Lines Reference::skipped_in_silence(const Ledger& now, const Account& told, Struck struck,
                                    const std::set<Ledger::Unit>& unsayable) const {
    if (struck == Struck::whole_run) return {};
    // A run that answers its caller by the error flag alone can say no more than that it failed.
    if (run.answers_by_flag && told.error_flag == 1) return {};
    const Lines halts_and_messages = [&] {
        Lines lines = told.halts;
        std::ranges::move(lacking_in(told.messages, account.messages), std::back_inserter(lines));
        return lines;
    }();
    const Lines logged = lacking_in(told.log, account.log);
    Lines said = halts_and_messages;
    said.insert(said.end(), logged.begin(), logged.end());
    for (const std::string& stop : run.stops) {
        if (any_has(said, stop)) return {};
    }
    Lines unnamed;
    // One failure strikes all the units of an employee (his rows in each table) at once.
    std::set<std::string> whom;
    std::size_t named_ones = 0;
    bool whole = false;
    for (const Ledger::Unit& unit : after.units()) {
        const auto& [database, name] = unit;
        if (name.empty() || before.rows_of(unit) == after.rows_of(unit)) continue;
        if (now.rows_of(unit) != before.rows_of(unit) || unsayable.contains(unit)) continue;
        if (named_in(name, said)) {
            ++named_ones;
        } else if (!names_of(name).empty() || !whole) {
            unnamed.push_back(words(database > 0 ? "2:" : "", name));
            // The units without a name are the parts of one whole, such as the run's.
            whole = whole || names_of(name).empty();
            const std::size_t at = name.find("employee ");
            whom.insert(at == name.npos ? name : words(names_of(name).front()));
        }
    }
    // The report of the failure may cover the unit that it struck, unless it names another. One
    // that was not put in may strike again: each report of it that names no unit covers one, but
    // for as many as the units that are named, whose failures were reported too. A run that
    // neither halts nor gives a message reports in its log.
    std::size_t covered = named_ones == 0 ? 1 : 0;
    if (struck == Struck::anywhere) {
        Lines reports = halts_and_messages.empty() ? logged : halts_and_messages;
        // A run that names the units it can tells the others apart: a text said twice reports
        // the failure of one. One that names none (its log having no room) repeats it for each.
        if (named_ones > 0) {
            std::ranges::sort(reports);
            reports.erase(std::unique(reports.begin(), reports.end()), reports.end());
        }
        // The report of a file that the run could not write is no employee's. The run log, under
        // any of its names, is not such a file: its lost lines may be those that named them.
        const auto of_a_file = [&](const std::string& line) {
            return std::ranges::any_of(outputs, [&](const std::string& file) {
                return !file.starts_with("bitacora") && contains(line, file);
            });
        };
        const auto naming_none =
            static_cast<std::size_t>(std::ranges::count_if(reports, [&](const std::string& line) {
                return !of_a_file(line) &&
                       std::ranges::none_of(after.units(), [&](const Ledger::Unit& unit) {
                           return before.rows_of(unit) != after.rows_of(unit) &&
                                  named_in(unit.second, {line});
                       });
            }));
        covered = naming_none > named_ones ? naming_none - named_ones : 0;
    }
    if (whom.size() <= covered) return {};
    Lines faults;
    for (const std::string& unit : unnamed) {
        faults.push_back(unit + " is left undone, and the user is not told");
    }
    faults.push_back("All that was said of it: " + testing::PrintToString(said));
    return faults;
}

Lines Reference::faults_after_failure(Trial& trial, const std::set<Ledger::Unit>& unsayable) const {
    const Account told = trial.account();
    const Ledger now = trial.ledger(tables);
    Lines faults = torn_units(now);
    const std::optional<TestDatabase::Strike> strike = trial.strike();
    const Trial::Writes writes = trial.writes_around_strike();
    const bool outside_units = strike && strike->depth == 0 && strike->kind != db::Action::begin &&
                               !within_units.contains(*trial.struck_sending());
    const Struck struck = !strike                                            ? Struck::anywhere
                          : outside_units && !writes.before && !writes.after ? Struck::whole_run
                                                                             : Struck::one_unit;
    std::ranges::move(skipped_in_silence(now, told, struck, unsayable), std::back_inserter(faults));
    for (const std::string& table : trial.tables()) {
        if (!tables.contains(table)) faults.push_back("only a failure writes to " + table);
    }
    if (!tells_of_failure(told)) {
        faults.push_back(run.answers_by_flag ? "the error flag does not tell of the failure"
                                             : "the user is not told");
    }
    for (const std::string& text : success_in(told)) {
        faults.push_back("the user reads of success: " + text);
    }
    for (std::size_t i = 0; run.lists_employees && i < cast.employees.size(); ++i) {
        const Ledger::Unit unit{0, "employee " + std::to_string(i + 1)};
        if (any_has(told.report, cast.employees[i]) && now.rows_of(unit) == before.rows_of(unit)) {
            faults.push_back("the report lists " + unit.second + ", who was not changed");
        }
    }
    return faults;
}

// ---- Every writer

namespace {

// Runs the substitution of two employees, and forgets what it told the user.
void substitute(Stage& s) {
    const DrivenRun& substitution = driven_run("Substitution");
    substitution.furnish(s);
    substitution.drive(s);
    s.desktop.forget();
}

}  // namespace

// Of the two that no window calls, one writes again what it read; the other adds the record of its
// last employee to the destination.
DrivenRuns every_writer() {
    DrivenRuns runs = driven_runs();
    runs.push_back(
        {.name = "ExportedDestinationWriter",
         .procedures = "RQAU:GRBTABSUST",
         .changes = "2:ACU 2:EMSP 2:MLQ",
         .success = {"Termino de grabar datos"},
         .furnish =
             [](Stage& s) {
                 substitute(s);
                 for (const char* spoil : {"UPDATE ACU SET VALOR = 0", "DELETE FROM MLQ"}) {
                     s.databases()[1]->connection().execute(spoil);
                 }
             },
         .start =
             [](Stage& s) {
                 s.open([&](Context& own) {
                     RQAU::GRBTABSUST(own, s.cast.employees[0], s.cast.employees[1]);
                 });
             }});
    runs.push_back({.name = "ExportedRecordWriter",
                    .procedures = "RQAU:CREAREMPS",
                    .changes = "2:EMSP",
                    .answers_by_flag = true,
                    .furnish = substitute,
                    .start = [](Stage& s) {
                        const std::string destination = s.databases()[1]->owner();
                        s.open([=](Context& own) { RQAU::CREAREMPS(own, destination); });
                    }});
    return runs;
}

bool long_form() {
    const char* asked = std::getenv("RQAU_TEST_LONG");
    return asked != nullptr && *asked != '\0' && std::string_view(asked) != "0";
}

}  // namespace rqau::test
