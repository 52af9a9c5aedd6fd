/*
 * Builds small reports through Report and reads the finished Document back as lines of text, page
 * by page. salaries and rows supply a common layout and numbered rows; the other tests pass bands
 * of their own to reach wrapping and page breaks. The last test turns a page into a metafile and
 * has outside programs draw it, so the format is judged by readers other than this code.
 */
#include "platform/print/report.h"

#include <gmock/gmock.h>

#include "platform/os/file.h"
#include "platform/print/metafile.h"
#include "platform/print/metrics.h"
#include "support/fake_print_output.h"
#include "support/other_program.h"

namespace rqau::print {
namespace {

using test::printed_lines;
using testing::ElementsAre;
using testing::HasSubstr;

// The two amount columns share the heading "Salario", which is printed once above both. The area
// begins at 1448 and is 9115 high.
Layout salaries() {
    return {
        .area = {188, 1448, 8000, 9115},
        .header = {0, {logo({0, 0, 700, 700}), label(900, 0, "Página :"), page_number(7000, 0)}},
        .columns = {{"Empleado", 0, 700, "@s40"},
                    {"Anterior", 3000, 700, "@n13.2", "Salario"},
                    {"Actual", 3800, 700, "@n13.2", "Salario"}}};
}

Document rows(int count, Look look = {}) {
    Report report(salaries(), std::move(look));
    for (int i = 1; i <= count; ++i) report.print_row({"E" + std::to_string(i), 1000, 1234.5});
    return report.finish();
}

TEST(ReportTest, StartsANewPageWithItsHeaderWhenTheAreaIsFull) {
    const Document document = rows(49);  // 9115 / 188 leaves room for 48
    ASSERT_EQ(document.pages.size(), 2);
    EXPECT_THAT(printed_lines(document.pages[1]),
                ElementsAre("Página : | 2", "Salario", "Empleado | Anterior | Actual",
                            "E49 | 1,000.00 | 1,234.50"));
    // A report without rows still yields one page.
    EXPECT_EQ(rows(0).pages.size(), 1);
}

TEST(ReportTest, KeepsEveryLineOnThePaperAndApartWhateverTheLook) {
    // The area would end at 1448 + 9115 = 10563, past the 8500 of a landscape page, so pages must
    // break earlier than the layout asks.
    const Look looks[] = {{.landscape = true}, {.font = Font{.size = 14}, .landscape = true}};
    for (const Look& look : looks) {
        const Document document = rows(200, look);
        EXPECT_EQ(document.paper.height, 8500);
        int printed = 0;
        for (const Page& page : document.pages) {
            int free_from = 0;
            for (const auto& text : page.texts) {
                // This amount appears once in each row, so counting it counts rows, and its y
                // gives the row's place.
                if (text.text != "1,234.50") continue;
                ++printed;
                EXPECT_GE(text.y, free_from);
                free_from = text.y + line_height(document.font);
            }
            EXPECT_LT(free_from, 8500);
        }
        EXPECT_EQ(printed, 200);
    }
}

TEST(ReportTest, ShortensALongTextButNeverAnAmount) {
    Report report(salaries(), {});
    // The picture allows 13 characters. Both amounts lose their thousands commas, and the first
    // keeps its 18 characters although they exceed the picture, because a cut amount would read as
    // another number.
    report.print_row({std::string(40, 'W'), 123'456'789'012'345.0, -100'000'000.25});
    EXPECT_THAT(printed_lines(report.finish().pages[0]).back(),
                testing::MatchesRegex(R"(W+\.\.\. \| 123456789012345\.00 \| -100000000\.25)"));
}

TEST(ReportTest, WrapsATextBoxAndMovesTheNextBandDown) {
    Report report({.area = {0, 250, 8000, 10000}}, {});
    // At 8 points a digit is 62 wide and a blank 31.
    report.print({100, {text_box({0, 0, 600, 100}, "1111 2222 3333 444444444444")}});
    report.print({100, {label(0, 0, "fin")}});
    // "1111 2222" takes 8 × 62 + 31 = 527 of the 600; with " 3333" it would take 806. A word too
    // long for the box is split: nine digits take 558, ten would take 620.
    EXPECT_THAT(printed_lines(report.finish().pages[0]),
                ElementsAre("1111 2222", "3333", "444444444", "444", "fin"));
}

TEST(ReportTest, ContinuesABandTallerThanThePage) {
    Report letter({.area = {188, 250, 8000, 10313}}, {.landscape = true});
    // The labels are out of order on purpose, yet come out by height. 250 + 8542 is already past
    // 8500, so "firma" and "cargo" go to the second page.
    letter.print(
        {9104, {label(0, 8667, "cargo"), label(0, 100, "fecha"), label(0, 8542, "firma")}});
    const Document document = letter.finish();
    ASSERT_EQ(document.pages.size(), 2);
    EXPECT_THAT(printed_lines(document.pages[0]), ElementsAre("fecha"));
    EXPECT_THAT(printed_lines(document.pages[1]), ElementsAre("firma", "cargo"));
}

TEST(MetafileTest, IsDrawnByAnotherProgram) {
    const Document document = rows(3, {.logo = {2, 1, {255, 0, 0, 0, 0, 255}}});
    const os::TemporaryFolder folder;
    os::write_file(folder.file("page.wmf"), metafile(document, document.pages[0]));

    const std::string svg =
        test::output_of("cd " + folder.path() + " && wmf2svg --inline page.wmf");
    // In the metafile á is the single byte E1, not UTF-8.
    for (const char* drawn : {">E3<", ">P\xE1gina :<", ">1,234.50<", "<line", "<image"}) {
        EXPECT_THAT(svg, HasSubstr(drawn));
    }
    test::output_of("cd " + folder.path() + " && wmf2gd -o page.png page.wmf && test -s page.png");
}

}  // namespace
}  // namespace rqau::print
