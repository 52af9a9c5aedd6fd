#include "office.h"

#include <fmt/core.h>

#include <stdexcept>

#include "module/procedures.h"
#include "platform/db/owner.h"
#include "platform/os/file.h"
#include "suite/companies.h"
#include "suite/demo/demo.h"
#include "suite/framework/rights.h"
#include "suite/tables/tables.h"
#include "suite/unattended_usage.h"

namespace rqau::bench {
namespace {

constexpr int kMonthsOfTotals = 7;  // the fewest that give kTotalsAnEmployee
constexpr int kLongestRunMs = 600'000;
constexpr std::string_view kUser = "ana";

db::Connection create(const std::string& folder, std::string_view name) {
    const std::string path = os::join_path(folder, name);
    db::create_database(path, dat::all_schemas());
    return db::Connection(path);
}

int rows_of(db::Connection& database, std::string_view from) {
    return database.count(fmt::format("SELECT COUNT(*) FROM {}", from));
}

}  // namespace

void make_model(const std::string& folder, int employees) {
    db::Connection main = create(folder, kMainFile);
    demo::fill_main_company(main, employees, kMonthsOfTotals);
    const int excess = rows_of(main, "ACU") - employees * kTotalsAnEmployee;
    if (excess < 0) throw std::runtime_error("The demonstration company has too few totals");
    main.execute(fmt::format(
        "DELETE FROM ACU WHERE CNSACU IN (SELECT TOP {} CNSACU FROM ACU ORDER BY F_P, CNSACU)",
        excess));

    db::Connection second = create(folder, kSecondFile);
    demo::fill_second_company(second, employees);
}

Office::Office(const std::string& folder, const std::string& owner)
    : process({.home = folder,
               .owner = owner,
               .desktop = &desktop,
               .clock = &clock,
               .launcher = &launcher,
               .siblings = &siblings}) {
    process.use_procedures(procedure_table());
    desktop.time_limit(kLongestRunMs);
    glo.COMPANIA = glo.CIAUSR = demo::kMainCompany.code;
    glo.EMPRESA = ctx.kev.COMPANIA = demo::kMainCompany.name;
    security::make_administrator(ctx, kUser);
    if (!security::sign_in(ctx, kUser)) throw std::runtime_error("Nobody could sign in");
    for (const auto& [company, database] :
         {std::pair(demo::kMainCompany, owner), {demo::kSecondCompany, file(kSecondFile)}}) {
        list_company(ctx, {std::string(company.code), std::string(company.name), database});
    }
}

Office::~Office() {
    desktop.finish();
    process.wait_for_all();
}

test::ScriptedDesktop& Office::start(std::function<void(Context&)> procedure) {
    ctx.publish();
    process.start(std::move(procedure));
    return desktop.settle();
}

test::ScriptedDesktop& Office::open(std::string_view procedure) {
    return start([call = process.find_procedure(procedure)->call](Context& own) { call(own, {}); });
}

void Office::run_unattended(std::string_view procedure, const Settings& settings) {
    const ProcedureEntry& entry = *process.find_procedure(procedure);
    const UnattendedUsage usage = entry.usage();
    for (const auto& [field, value] : settings) usage.set(ctx, field, value);
    start([&entry, record = usage.record.pack()](Context& own) {
        own.kev.PROCESO_WEB = kWebProcessesProgram;
        entry.call(own, record);
    });
}

int Office::count(std::string_view from) {
    return rows_of(ctx.database(), from);
}

int Office::count_in_second(std::string_view from) {
    return rows_of(ctx.session().connection(file(kSecondFile)), from);
}

void Office::write_for_everybody(std::string_view name,
                                 const std::function<std::string(const std::string&)>& line) {
    os::FileWriter lines(file(name), os::FileWriter::Mode::create);
    for (const db::Row& row : ctx.database().query("SELECT EMPLEADO FROM EMP")) {
        lines.write_line(line(row[0].text()));
    }
    lines.close();
}

void Office::require_no_trouble() {
    std::vector<std::string> said = desktop.halts();
    if (said.empty() && process.outcome() == Outcome::done) return;
    if (said.empty()) said = desktop.messages();
    throw std::runtime_error("The run did not succeed: " + (said.empty() ? "" : said.back()));
}

}  // namespace rqau::bench
