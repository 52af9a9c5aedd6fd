/*
 * Sets up payroll periods, a concept and two employees, then takes them through an unattended
 * procedure or a web request. Where the database is a file, the company is built and saved once
 * per process, and later objects start from that file; with a server, each object builds its own.
 */
#include "fuzz/targets/small_company.h"

#include "fuzz/targets/targets.h"

namespace rqau::fuzz {

std::unique_ptr<SmallCompany> SmallCompany::make() {
    // A database on a server cannot be copied from a file.
    if (test::TestDatabase::server_configured()) {
        return std::unique_ptr<SmallCompany>(new SmallCompany);
    }
    static const os::TemporaryFolder folder;
    // Runs on the first call only. The folder is static too and declared first, so it outlives
    // this path.
    static const std::string saved = [] {
        SmallCompany().database.save(folder.file("company.db"));
        return folder.file("company.db");
    }();
    return std::unique_ptr<SmallCompany>(new SmallCompany(saved));
}

SmallCompany::SmallCompany() {
    company.payroll()
        .period({2025, 1, 1}, Date::from(2025, 1, 1), Date::from(2025, 1, 15))
        .period({2025, 3, 2}, Date::from(2025, 3, 16), Date::from(2025, 3, 31));
    company.add("TMT", {{"COD_MOTIVO", "01"}});
    company.earning("A");
    company.concept_grouping("PROM", {"A"});
    company.hire("100").with_salary(1'000'000).accumulated("A", {2025, 1, 1}, 600'000, 120);
    company.hire("200").with_salary(2'000'000);
}

void SmallCompany::run_with_file(std::string_view procedure, std::string_view record,
                                 std::string_view file) {
    glo.INPUT = home.file("plano.txt");
    glo.FILTRADO = "EMP.ESTADO <> 'R'";
    put_file(home.file("plano.txt"), file);
    run_unattended(procedure, record);
}

void SmallCompany::follow_web_request(std::string_view progress) {
    company.add("RQWEB", {{"CNSRQWEB", 25}, {"PROCESO", "3.1"}});
    // The name starts with the row's PROCESO and CNSRQWEB: 3.1 and 25 give 3.125.
    launcher.on_start = [&](const auto&) { put_file(home.file("3.125ana.TXT"), progress); };
    desktop.skip_waits();
    open("Rqau:BrwRQWEB").press("?Button6");
    // The handler refers to this call's arguments, so it must not outlast the call.
    launcher.on_start = {};
    // The file was there to be read: it ended, or else it stood still.
    EXPECT_THAT(messages(), Each(HasSubstr("Esta loopeado")));
}

}  // namespace rqau::fuzz
