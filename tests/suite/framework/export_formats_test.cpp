/*
 * Writes the same small list in each export format and checks that its awkward cells survive.
 * Spreadsheet and XML files are saved and read back by Python, which stands for an independent
 * reader, while the text, HTML and RTF outputs are compared as bytes.
 */
#include "suite/framework/export_formats.h"

#include <gmock/gmock.h>

#include "platform/os/file.h"
#include "support/other_program.h"

namespace rqau {
namespace {

using testing::HasSubstr;

class ExportFormatsTest : public testing::Test {
protected:
    std::string bytes(std::string_view format) const {
        return find_export_format(format)->bytes(
            {"A & B",
             {{1, "CODIGO", 100, "@s3"}, {2, "VALOR", 100, "@n11"}, {3, "", 100, "@S20"}},
             rows});
    }

    // What Python prints with the file as `path`.
    std::string read_back(std::string_view format, const std::string& script) const {
        const auto path = folder.file("list" + std::string(find_export_format(format)->extension));
        os::write_file(path, bytes(format));
        // The quoted END keeps the shell from expanding anything in the script. The path is pasted
        // between single quotes as a Python string.
        return test::output_of("/usr/bin/python3 -X utf8 - <<'END'\npath = '" + path + "'\n" +
                               script + "\nEND");
    }

    // The second row is one cell short and mixes markup, a quote, the separator, braces, a
    // backslash, a line end and a letter outside ASCII.
    const std::vector<ExportRow> rows = {{"00123", "980500.5", "=1+1"}, {"<b>\"Ñ\";{\\}\n", "-42"}};
    const os::TemporaryFolder folder;
};

TEST_F(ExportFormatsTest, SpreadsheetHoldsAmountsAsNumbersAndAllElseAsText) {
    EXPECT_EQ(read_back("EXCEL", R"(import openpyxl
for row in openpyxl.load_workbook(path).active.iter_rows():
    print(*(f'{c.data_type}:{c.value}' for c in row if c.value is not None)))"),
              "s:CODIGO s:VALOR\ns:00123 n:980500.5 s:=1+1\ns:<b>\"Ñ\";{\\} n:-42\n");
}

TEST_F(ExportFormatsTest, XmlReadsBackAsItWasGiven) {
    EXPECT_EQ(read_back("XML", R"(import xml.etree.ElementTree as tree
root = tree.parse(path).getroot()
print(root.get('titulo'), *(cell.text for row in root for cell in row if cell.text)))"),
              "A & B 00123 980500.5 =1+1 <b>\"Ñ\";{\\} -42\n");
}

TEST_F(ExportFormatsTest, NoTextBecomesMarkupOrAFormula) {
    // Amounts stand unquoted, inner quotes are doubled, Ñ is the single byte D1, the line end is
    // dropped, and an apostrophe keeps "=1+1" from being a formula.
    EXPECT_EQ(bytes("ASCII"),
              "\"CODIGO\";\"VALOR\";\"\"\r\n\"00123\";980500.5;\"'=1+1\"\r\n"
              "\"<b>\"\"\xD1\"\";{\\}\";-42;\"\"\r\n");
    EXPECT_THAT(bytes("HTML"),
                HasSubstr(">&lt;b&gt;&quot;Ñ&quot;;{\\}</td><td class=\"valor\">-42<"));
    EXPECT_THAT(bytes("WORD"), HasSubstr(R"({<b>"\'d1";\'7b\'5c\'7d}\cell)"));
}

}  // namespace
}  // namespace rqau
