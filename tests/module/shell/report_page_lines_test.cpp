// The line that heads each report's list of page files, which the program that prints the pages
// reads: the frame writes its "#REPORT,AT(...)" from the area of the report's layout, and the
// report gives the rest. Each expected line is the one that the report has always written, kept
// here by hand, so that a changed area or paper shows whichever side it comes from.
#include "platform/os/file.h"
#include "support/procedure_test.h"

namespace rqau {
namespace {

struct PageLine {
    const char* procedure;
    const char* line;
};

void PrintTo(const PageLine& page_line, std::ostream* out) {
    *out << page_line.procedure;
}

class ReportPageLineTest : public test::ProcedureTest,
                           public testing::WithParamInterface<PageLine> {};

TEST_P(ReportPageLineTest, HeadsTheListOfPageFiles) {
    const std::string base = home.file("salida");
    // Enough for each report to reach its pages: somebody to list, and conditions that take all.
    company.hire("100");
    company.add("OSA", {{"OFICIO", "A"}, {"SALARIO", 1'500'000}});
    glo.FILTRADO = "1 = 1";
    glo.REL_SND_H = glo.OFI_H = "ZZZ";
    run(GetParam().procedure)
        .choose("?Destino", "MetaFile (páginas .wmf)")
        .type("?Archivo", base)
        .press("?Ok");
    ASSERT_TRUE(os::file_exists(base + ".wqz")) << testing::PrintToString(messages());
    const Lines list = read_lines(base + ".wqz");
    EXPECT_EQ(list.front(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    EveryReport, ReportPageLineTest,
    testing::Values(
        PageLine{"OAUMESAL",
                 "#REPORT,AT(188,1448,8000,9115),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)"},
        PageLine{"OAUMESAL1",
                 "#REPORT,AT(198,1448,10771,7667),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,177)"},
        PageLine{"OAUM_OFI",
                 "#REPORT,AT(427,1510,7927,8615),PAPER(PAPER:LETTER)#DETAIL,AT(21,,7594,188)"},
        PageLine{"OAUMRELS",
                 "#REPORT,AT(365,1656,7979,8396),PAPER(PAPER:LETTER)#DETAIL,AT(21,,6667,188)"},
        PageLine{"OAUM_CAT",
                 "#REPORT,AT(563,1479,7615,7552),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,7594,"
                 "188)"},
        PageLine{"Rqau:RptGentiex",
                 "#REPORT,AT(188,250,8000,10313),PAPER(PAPER:LETTER)#DETAIL,AT(10,10,7969,9104)"},
        PageLine{"Rqau:RptEstratGentiex",
                 "#REPORT,AT(188,1448,8000,9115),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,8010,"
                 "188)"},
        PageLine{"Rqau:RptIngGrav",
                 "#REPORT,AT(188,1448,8000,9115),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,8010,"
                 "188)"}));

}  // namespace
}  // namespace rqau
