#include "suite/framework/export.h"

#include <gmock/gmock.h>

#include "support/procedure_test.h"

namespace rqau {
namespace {

using testing::ElementsAre;

class ExportTest : public test::ProcedureTest {
protected:
    // Exports `rows` in the only format offered, and gives what the user is told.
    std::vector<std::string> exported(std::string_view format, std::vector<ExportRow> rows) {
        std::vector<std::string> options = export_options(2);
        options.at(7) = std::string(format) + "|";
        desktop.forget();
        run([&](Context& context) {
            KEV55::WINEXPEXCEL(context, columns, rows, options, "Lista", home.file("lista"));
        }).press("?Ok");
        auto told = desktop.messages();
        desktop.finish();
        return told;
    }

    const std::vector<ExportColumn> columns = {{1, "CODIGO", 10, "@s5"}, {2, "VALOR", 10, "@n9"}};
    // The second row carries nothing, whether its cells are blank or missing.
    const std::vector<ExportRow> rows = {{"001", "5"}, {" ", ""}, {}, {"002", "7"}};
};

// Readers of a page leave out the rows that carry nothing, and the count says what was written;
// ASCII and XML keep every row in its place.
TEST_F(ExportTest, CountsTheRowsThatTheFileHolds) {
    const struct {
        std::string_view format, extension;
        int written;
    } cases[] = {{"EXCEL", ".xlsx", 2},
                 {"HTML", ".html", 2},
                 {"WORD", ".rtf", 2},
                 {"ASCII", ".txt", 4},
                 {"XML", ".xml", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string path = home.file("lista") + std::string(c.extension);
        EXPECT_THAT(
            exported(c.format, rows),
            ElementsAre("Se exportaron " + std::to_string(c.written) + " registros a|" + path));
    }
}

TEST_F(ExportTest, APageLeavesOutTheRowsThatCarryNothing) {
    exported("HTML", rows);
    const std::string page = os::read_file(home.file("lista.html"));
    EXPECT_NE(page.find(">001<"), std::string::npos);
    EXPECT_NE(page.find(">002<"), std::string::npos);
    // The heading's row and the two that carry values.
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = page.find("<tr>", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 3U);
}

}  // namespace
}  // namespace rqau
