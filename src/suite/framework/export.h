// The framework's export of a list: one window, five file formats. In every one of them an amount
// is a number, a code keeps its leading zeros, and no text becomes a formula or markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau {

class Context;

// A row of QHL.
struct ExportColumn {
    int ID = 0;          // its place in a row of QDAT, from 1
    std::string NOMBRE;  // heading
    int LONGITUD = 0;    // the most characters that a spreadsheet's column is made wide
    std::string PICT;    // a number's picture makes it a column of amounts
};

// A row of QDAT: C1, C2, ... as far as they are filled. Amounts are in their plain form.
using ExportRow = std::vector<std::string>;

// The nine rows of FIELDPAR that offer all of so many columns in all formats. Those that count are
// the first (the columns), the second (the separator of "ASCII") and the eighth (the formats).
std::vector<std::string> export_options(int columns);

namespace KEV55 {

// Lets the user choose a format and a file, writes it, and tells him how it went. `default_file`
// has no extension.
void WINEXPEXCEL(Context& ctx, const std::vector<ExportColumn>& QHL,
                 const std::vector<ExportRow>& QDAT, const std::vector<std::string>& FIELDPAR,
                 std::string_view title, std::string_view default_file);

}  // namespace KEV55
}  // namespace rqau
