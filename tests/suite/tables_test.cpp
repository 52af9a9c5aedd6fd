/*
 * Pins the sizes of record images, the list of bound tables, the indexes by employee and the rows
 * that test::Company writes. The first three need only the schemas. The last builds a small
 * company and reads it back in plain SQL, so that a mistake in Company's own reading code cannot
 * hide one in its writing.
 */
#include "suite/tables/tables.h"

#include <gmock/gmock.h>

#include <set>

#include "support/company.h"
#include "support/rows.h"
#include "support/test_database.h"

namespace rqau {
namespace {

// Measures a default-constructed record, so the size comes from the type and not from a row's
// data.
template <class Record>
std::size_t image_size() {
    const Record record;
    return Record::schema().image(&record).size();
}

TEST(TablesTest, AuditImagesHaveTheSizeOfTheWholeRecord) {
    EXPECT_EQ(image_size<dat::ACU>(), 885);
    EXPECT_EQ(image_size<dat::AMA>(), 1618);
    EXPECT_EQ(image_size<dat::CNS>(), 13);
    EXPECT_EQ(image_size<dat::HCC>(), 90);
    EXPECT_EQ(image_size<dat::HCM>(), 79);
    EXPECT_EQ(image_size<dat::MSP>(), 953);
    EXPECT_EQ(image_size<dat::NVS>(), 761);
    EXPECT_EQ(image_size<dat::PRF>(), 102);
}

TEST(TablesTest, TheHostBindsEachOfTheLibrarysFilesOnce) {
    const auto names = dat::bound_names();
    EXPECT_EQ(names.size(), 451);
    // The set drops repeated names, so equal sizes mean that no table is bound twice.
    EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
    // Names are found in lower case too, and an unknown one gives null, which blank_row in the
    // Company fixture relies on.
    EXPECT_EQ(dat::find_schema("hsl"), &dat::HSL::schema());
    EXPECT_EQ(dat::find_schema("ZON"), nullptr);
}

// Without one, changing or purging each of many employees would read the whole table every time.
TEST(TablesTest, EveryTableOfAnEmployeeHasAnIndexThatStartsWithTheCode) {
    for (const db::Schema* schema : dat::all_schemas()) {
        if (!schema->find("EMPLEADO")) continue;
        std::set<std::string_view> leading;
        // Only the first column counts: an index that has EMPLEADO further on cannot be searched
        // by the code alone.
        for (const db::Key& key : schema->keys()) leading.insert(key.parts().front().column);
        for (const db::Key& key : schema->indexes()) leading.insert(key.parts().front().column);
        EXPECT_TRUE(leading.contains("EMPLEADO")) << schema->name();
    }
}

TEST(CompanyFixtureTest, BuildsRowsThatAgreeWithEachOther) {
    test::TestDatabase database;
    db::Session session(database.owner());
    test::Company company(session);
    company.payroll("01", "01").calendar(2025).closed_through(2);
    // Both salaries stay in HSL, but EMP points at the later call's row, so the join below gives
    // 600 alone.
    company.hire("100", {{"CCOSTO", "10"}})
        .with_salary(500)
        .with_salary(600, Date::from(2025, 1, 1))
        .accumulated("001", {2025, 2, 2}, 600);

    const auto query = [&](std::string_view sql) { return test::query(session.connection(), sql); };
    EXPECT_THAT(query("SELECT SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL"),
                test::Rows({{600}}));
    // Period 2 is paid on the month's last day, here 28 February. CCOSTO was copied from EMP.
    EXPECT_THAT(query("SELECT EMPLEADO, MES, CCOSTO, AREA FROM ACU WHERE F_P = '20250228'"),
                test::Rows({{"100", "02", "10", ""}}));
    // Two periods a month closed through February make 4 of the year's 24.
    EXPECT_THAT(query("SELECT COUNT(*) FROM CPR WHERE ESTADO <> ' '"), test::Rows({{4}}));
    EXPECT_THROW(company.add("ACU", {{"VALRO", 1}}), std::invalid_argument);
}

}  // namespace
}  // namespace rqau
