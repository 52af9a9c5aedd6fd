/*
 * Drives a module's procedures for one test and reads back what they left. A name becomes a
 * callable through the procedure table, and that callable runs either on a thread the process
 * starts, with a Context of its own, or on the test's own context through the scripted desktop.
 * Globals travel between the two by publishing, so what a test presets reaches a procedure that
 * open() starts. Both ways return only when the desktop is at rest, which is when the test may
 * touch shared data. Notifications arrive through a callback and are kept under a mutex.
 */
#include "support/procedure_test.h"

#include <algorithm>

#include "suite/companies.h"
#include "suite/framework/rights.h"
#include "suite/liquidation/user_variables.h"
#include "suite/run_log_file.h"
#include "suite/unattended_usage.h"

namespace rqau::test {

// setup() runs while members are still being built: the parts it points to are declared before
// process, whereas mutex_ and notifications_ come later, so the callback may only capture this
// here.
ProcedureTest::ProcedureTest() : process(setup()), ctx(process) {
    begin();
}

ProcedureTest::ProcedureTest(const std::string& saved_company)
    : database(saved_company), process(setup()), ctx(process) {
    begin();
}

void ProcedureTest::begin() {
    if (procedure_table) process.use_procedures(procedure_table());
    glo.COMPANIA = glo.CIAUSR = kCompanyCode;
    glo.EMPRESA = kev.COMPANIA = kCompanyName;
    // The user must be saved as administrator before the sign-in that relies on it.
    security::make_administrator(ctx, kUser);
    EXPECT_TRUE(security::sign_in(ctx, kUser));
    // Published last, so that the first procedure started finds the company and the signed-in
    // user.
    ctx.publish();
    database.reset_counts();
}

// The order matters: failures stop first so that procedures can wind down, then finish() cancels
// the windows they wait in, without which wait_for_all() could wait for a user who never comes.
// All this precedes the destruction of ctx, process and desktop.
ProcedureTest::~ProcedureTest() {
    database.stop_failing();
    desktop.finish();
    process.wait_for_all();
}

Process::Setup ProcedureTest::setup() {
    return {.home = home.path(),
            .owner = database.owner(),
            .desktop = &desktop,
            .clock = &clock,
            .launcher = &launcher,
            .siblings = &siblings,
            .on_notify = [this](const Notification& notification) {
                {
                    const std::lock_guard lock(mutex_);
                    notifications_.push_back(notification);
                }
                // Called after the inner block has released mutex_, so the callback holds no lock
                // of the fixture meanwhile.
                bring_menu_back(process, notification);
            }};
}

const ProcedureEntry& ProcedureTest::entry(std::string_view name) {
    const ProcedureEntry* found = process.find_procedure(name);
    if (!found || !found->call) {
        throw DriveError(std::string(name) + " is not in procedures.def, or takes more parameters");
    }
    return *found;
}

ProcedureTest::Procedure ProcedureTest::named(std::string_view name, std::string_view parameter) {
    // Looks the name up now, so an unknown one throws in the test rather than on the procedure's
    // thread. The parameter is copied because the view may not outlive the call.
    return [call = entry(name).call, bytes = std::string(parameter)](Context& own) {
        call(own, bytes);
    };
}

ScriptedDesktop& ProcedureTest::open(std::string_view name, std::string_view parameter) {
    return open(named(name, parameter));
}

ScriptedDesktop& ProcedureTest::open(Procedure procedure) {
    ctx.publish();
    process.start(std::move(procedure));
    return desktop.settle();
}

ScriptedDesktop& ProcedureTest::run(std::string_view name, std::string_view parameter) {
    return run(named(name, parameter));
}

ScriptedDesktop& ProcedureTest::run(Procedure procedure) {
    desktop.start([this, procedure = std::move(procedure)] {
        try {
            // Works on the test's ctx from another thread; the test must leave ctx alone until the
            // desktop has settled.
            procedure(ctx);
        } catch (const ProgramEnded&) {
            // The test sees it in process.ending().
        }
    });
    return desktop.settle();
}

Outcome ProcedureTest::run_unattended(std::string_view name, std::string_view record) {
    open([procedure = named(name, record)](Context& own) {
        // Set on the procedure's own context, before it reads anything.
        own.kev.PROCESO_WEB = kWebProcessesProgram;
        procedure(own);
    });
    // A second, empty procedure clears the mark, since later ones start with what earlier ones
    // left.
    open([](Context& own) { own.kev.PROCESO_WEB.clear(); });
    return process.outcome();
}

Outcome ProcedureTest::run_unattended_with(std::string_view name, const Settings& settings) {
    if (!entry(name).usage) throw DriveError(std::string(name) + " is not listed as UNATTENDED");
    const UnattendedUsage usage = entry(name).usage();
    // Fields go into the record and globals into ctx, which open() publishes before the procedure
    // starts.
    for (const auto& [field, value] : settings) usage.set(ctx, field, value);
    return run_unattended(name, usage.record.pack());
}

void ProcedureTest::set_variable(std::string_view name, std::string_view value) {
    set_user_variable(ctx, name, value);
}

void ProcedureTest::sign_in_as_clerk(std::string_view group) {
    // Saved while the administrator is still signed in; the sign-in below then switches users.
    security::save_user(ctx, {.name = "luis", .group = std::string(group)});
    EXPECT_TRUE(security::sign_in(ctx, "luis"));
}

OtherCompany& ProcedureTest::add_company(std::string_view code, std::string_view name,
                                         TestDatabase::Kind kind) {
    // Held in a std::list, so the reference returned stays valid when more companies are added.
    OtherCompany& other = other_companies_.emplace_back(kind);
    list_company(ctx, {std::string(code), std::string(name), other.database.owner()});
    list_company(ctx, {std::string(kCompanyCode), std::string(kCompanyName), database.owner()});
    return other;
}

std::string ProcedureTest::write_lines(std::string_view name, const Lines& lines) {
    os::FileWriter file(process.in_home(name), os::FileWriter::Mode::create);
    for (const std::string& line : lines) file.write_line(line);
    file.close();
    return file.path();
}

int ProcedureTest::count(std::string_view from) {
    return database.connection().count("SELECT COUNT(*) FROM " + std::string(from));
}

ProcedureTest::Lines ProcedureTest::log() {
    const std::string path = RunLogFile(process).name();
    if (!os::file_exists(path)) return {};
    // "A\r\nB\r\n" splits into "A\r", "B\r" and a last empty piece; dropping that and the CRs
    // gives "A" and "B".
    Lines lines = split(os::read_file(path), '\n');
    lines.pop_back();  // empty, or what a full disk left of the last line
    for (std::string& line : lines) {
        if (!line.ends_with('\r'))
            ADD_FAILURE() << "a line of the log ends without CR LF: " << line;
        if (line.ends_with('\r')) line.pop_back();
    }
    return lines;
}

ProcedureTest::Lines ProcedureTest::logged() {
    const Lines lines = log();
    // Five lines give the last three and two give none; a log cut short at one line is given
    // whole, instead of reaching past its end.
    return lines.size() < 2 ? lines : Lines(lines.begin() + 2, lines.end());
}

bool ProcedureTest::log_shown() {
    return std::ranges::count(launcher.opened(), RunLogFile(process).name()) > 0;
}

ProcedureTest::Lines ProcedureTest::read_lines(std::string_view name) {
    return os::read_lines(process.in_home(name));
}

Glo ProcedureTest::published_glo() {
    // The result is a copy, made before the temporary Published is gone.
    return Context::Published(process).glo();
}

Kev ProcedureTest::published_kev() {
    return Context::Published(process).kev();
}

std::vector<Notification> ProcedureTest::notifications() {
    const std::lock_guard lock(mutex_);
    return notifications_;
}

}  // namespace rqau::test
