// The fixture of every procedure's tests: a process of its own on a fresh company, with an
// administrator signed in and the test playing the user.
//
//     class ChangeOneCodeTest : public test::ProcedureTest {};
//
//     TEST_F(ChangeOneCodeTest, MovesEveryRowToTheNewCode) {
//         company.hire("100").with_salary(1'500'000);
//         open("Pau0603").type("?GLO:E_D", "100").type("?GLO:E_H", "200").press("?Button4");
//         EXPECT_THAT(query("SELECT EMPLEADO, SALARIO FROM HSL"), Rows({{"200", 1'500'000}}));
//     }
//
// What the user can do and see is in scripted_desktop.h; how to fail a statement, in
// test_database.h. A halt that the test never asks about fails it.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/os/file.h"
#include "suite/context.h"
#include "suite/procedure_entry.h"
#include "suite/process.h"
#include "support/company.h"
#include "support/fake_launcher.h"
#include "support/fake_siblings.h"
#include "support/rows.h"
#include "support/scripted_desktop.h"
#include "support/test_database.h"

namespace rqau::test {

// A second database beside the working one.
struct OtherCompany {
    explicit OtherCompany(TestDatabase::Kind kind) : database(kind) {}

    RowList query(std::string_view sql) { return test::query(database.connection(), sql); }
    Snapshot snapshot() { return Snapshot(database.connection()); }

    TestDatabase database;
    db::Session session{database.owner()};
    Company company{session};
};

class ProcedureTest : public testing::Test {
public:
    using Procedure = std::function<void(Context&)>;
    using Lines = std::vector<std::string>;
    using Settings = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view kUser = "ana";
    static constexpr std::string_view kCompanyCode = "01";
    static constexpr std::string_view kCompanyName = "Empresa de Prueba";

    // The table that the names below are looked up in. The tests of the module get the real one.
    static inline std::span<const ProcedureEntry> (*procedure_table)() = nullptr;

protected:
    ProcedureTest();
    // On a copy of the company that TestDatabase::save wrote in that file.
    explicit ProcedureTest(const std::string& saved_company);
    ~ProcedureTest() override;

    // ---- Running. Each returns once the procedure has ended or waits for the user.

    // On a new thread, as the menu does. It starts with what was preset in `glo` and `kev`, and
    // with what earlier procedures left.
    ScriptedDesktop& open(std::string_view name, std::string_view parameter = {});
    ScriptedDesktop& open(Procedure procedure);

    // On the test's own `ctx`, as a window calls an engine, a form or a lookup: it finds the
    // globals, request and table buffers that the test set, and leaves its own there. What it
    // throws reaches the test.
    ScriptedDesktop& run(std::string_view name, std::string_view parameter = {});
    ScriptedDesktop& run(Procedure procedure);

    // As the web-processes program does: with the record's bytes, or with fields and globals by
    // name as `rqau run --set` takes them. Gives the process's outcome so far.
    Outcome run_unattended(std::string_view name, std::string_view record = {});
    Outcome run_unattended_with(std::string_view name, const Settings& settings);

    // ---- Setting up

    template <class Record>
    db::Table<Record>& table() {
        return ctx.table<Record>();
    }
    int execute(std::string_view sql) { return database.connection().execute(sql); }
    // Gives a user variable its value.
    void set_variable(std::string_view name, std::string_view value);
    // From now on the user is "luis", of that group, who may do all but administer.
    void sign_in_as_clerk(std::string_view group = "NOM");
    // A new database, known to the working company as company `code` (CIA).
    OtherCompany& add_company(std::string_view code, std::string_view name,
                              TestDatabase::Kind kind = TestDatabase::Kind::as_configured);
    // An exchange file in the home folder (Windows-1252, CR LF); gives its path.
    std::string write_lines(std::string_view name, const Lines& lines);

    // ---- Checking

    RowList query(std::string_view sql) { return test::query(database.connection(), sql); }
    Value scalar(std::string_view sql) { return database.connection().scalar(sql); }
    // The rows of "HSL", or of "HSL WHERE EMPLEADO = '100'".
    int count(std::string_view from);

    //     const auto before = snapshot();  ...  EXPECT_THAT(changes_since(before), IsEmpty());
    Snapshot snapshot() { return Snapshot(database.connection()); }
    Lines changes_since(const Snapshot& before) { return snapshot().changes_since(before); }
    Lines tables_changed_since(const Snapshot& before) {
        return snapshot().tables_changed_since(before);
    }

    Lines messages() { return desktop.messages(); }
    Lines halts() { return desktop.halts(); }
    // The lines of the run log under its fixed name; none when there is no file.
    Lines log();
    // Those that follow its two header lines.
    Lines logged();
    // Whether the log was opened for the user.
    bool log_shown();
    // The lines of an exchange file, by its path or its name in the home folder.
    Lines read_lines(std::string_view name);
    // The globals that the procedures have published: what the next one would start with.
    Glo published_glo();
    Kev published_kev();
    std::vector<Notification> notifications();

    // ---- The parts, in the order in which they are made

    os::TemporaryFolder home;
    TestDatabase database;
    FixedClock clock{Date::from(2025, 3, 7), time_of_day(10, 30)};
    ScriptedDesktop desktop;
    FakeLauncher launcher;
    FakeSiblings siblings;
    Process process;
    Context ctx;
    Glo& glo = ctx.glo;
    Kev& kev = ctx.kev;
    Company company{ctx.session()};

private:
    // Sets the company up and signs the administrator in.
    void begin();
    Process::Setup setup();
    const ProcedureEntry& entry(std::string_view name);
    Procedure named(std::string_view name, std::string_view parameter);

    std::list<OtherCompany> other_companies_;
    std::mutex mutex_;
    std::vector<Notification> notifications_;
};

}  // namespace rqau::test

// The words of a test, for tests written in namespace rqau or within it.
namespace rqau {
using test::kNull;
using test::Rows;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAre;
}  // namespace rqau
