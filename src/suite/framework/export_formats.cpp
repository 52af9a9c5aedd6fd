/*
 * Builds the whole file of a list as a string of bytes, with one function for each format, reached
 * through the table that find_export_format() searches. The functions read cells through Column,
 * whose picture decides between amount and text. Pages and documents show an amount as its picture
 * does, ASCII and XML write it plain, and the spreadsheet gets a real number with a number format.
 * HTML and XML declare UTF-8, while ASCII and WORD are converted to Windows-1252.
 */
#include "suite/framework/export_formats.h"

#include <fmt/core.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

#include "platform/os/file.h"
#include "platform/values/encoding.h"
#include "platform/values/number.h"
#include "platform/values/picture.h"

namespace rqau {
namespace {

// A column with its picture read. The picture of a text never cuts it here.
class Column {
public:
    explicit Column(const ExportColumn& column)
        : definition(column), picture(Picture::read(column.PICT).value_or(Picture())) {}

    bool amounts() const { return picture.kind() == Picture::Kind::number; }

    // Control characters, which several of the formats cannot hold, become blanks.
    std::string text(const ExportRow& row) const {
        // A row may be shorter than the list of columns; its missing cells read as empty.
        const auto index = static_cast<std::size_t>(definition.ID - 1);
        std::string cell = index < row.size() ? row[index] : "";
        // The byte is compared unsigned: as a signed char, the bytes of an accented letter in
        // UTF-8 would be below a blank and be lost.
        std::ranges::replace_if(
            cell, [](unsigned char byte) { return byte < ' '; }, ' ');
        return std::string(clip(cell));
    }
    double amount(const ExportRow& row) const { return to_number(text(row)); }
    std::string for_people(const ExportRow& row) const {
        return amounts() ? format_trimmed(amount(row), picture) : text(row);
    }

    // Refers to the list's own column, so the list must outlive its Columns.
    const ExportColumn& definition;
    const Picture picture;
};

std::vector<Column> columns_of(const ExportList& list) {
    return {list.columns.begin(), list.columns.end()};
}

// In characters, for its heading and its widest cell.
int width_of(const Column& column, const ExportList& list) {
    // LONGITUD caps the width but counts as at least 1. A widest cell of 50 with LONGITUD 30 gives
    // 30 + 2 = 32, and LONGITUD 0 gives at most 1 + 2 = 3. The result is at least 2, so word() has
    // a sum that it can divide by.
    int width = length(column.definition.NOMBRE);
    for (const auto& row : list.rows) width = std::max(width, length(column.for_people(row)));
    return std::min(width, std::max(column.definition.LONGITUD, 1)) + 2;
}

std::string markup_text(std::string_view text) {
    constexpr std::pair<const char*, const char*> kEntities[] = {
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}};
    std::string escaped(text);
    // The ampersand is replaced first; later it would also hit the ampersands of the entities just
    // written and escape them twice.
    for (const auto& [character, entity] : kEntities) {
        escaped = replace_all(escaped, character, entity);
    }
    return escaped;
}

// The mso-number-format keeps a code as text when a spreadsheet opens the page.
std::string html(const ExportList& list) {
    const auto columns = columns_of(list);
    std::string out = fmt::format(R"(<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>{0}</title>
<style>body{{font-family:Arial,sans-serif}} table{{border-collapse:collapse}}
th,td{{border:1px solid #999;padding:2px 8px}} .valor{{text-align:right}}
.texto{{mso-number-format:"\@"}}</style></head>
<body><h1>{0}</h1>
<table>
<tr>)",
                                  markup_text(list.title));
    for (const auto& column : list.columns) out += "<th>" + markup_text(column.NOMBRE) + "</th>";
    for (const auto& row : list.rows) {
        // Closes the row before, which in the first pass is the heading row. The last one is
        // closed after the loop.
        out += "</tr>\n<tr>";
        for (const auto& column : columns) {
            out += fmt::format(R"(<td class="{}">{}</td>)", column.amounts() ? "valor" : "texto",
                               markup_text(column.for_people(row)));
        }
    }
    return out + "</tr>\n</table></body></html>\n";
}

std::string xml(const ExportList& list) {
    const auto columns = columns_of(list);
    std::string out =
        fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<reporte titulo=\"{}\">\n",
                    markup_text(list.title));
    for (const auto& row : list.rows) {
        out += "  <fila>";
        for (const auto& column : columns) {
            // The heading is an attribute's value and not the element's name, so it may hold
            // blanks or begin with a digit.
            out += fmt::format(
                R"(<campo nombre="{}">{}</campo>)", markup_text(column.definition.NOMBRE),
                column.amounts() ? plain(column.amount(row)) : markup_text(column.text(row)));
        }
        out += "</fila>\n";
    }
    return out + "</reporte>\n";
}

// Every text is quoted, and an apostrophe stops a spreadsheet from taking one for a formula.
std::string quoted(std::string_view text) {
    // Blanks in front do not hide a formula, as the text is trimmed for the test. A text "-5" gets
    // the apostrophe too, but an amount of -5 does not pass through here and stays a number.
    const bool formula = trim(text).find_first_of("=+-@") == 0;
    return fmt::format("\"{}{}\"", formula ? "'" : "", replace_all(text, "\"", "\"\""));
}

std::string ascii(const ExportList& list) {
    const auto columns = columns_of(list);
    std::vector<std::string> cells;
    for (const auto& column : list.columns) cells.push_back(quoted(column.NOMBRE));
    std::string out = join(cells, list.separator) + "\r\n";
    for (const auto& row : list.rows) {
        cells.clear();
        for (const auto& column : columns) {
            cells.push_back(column.amounts() ? plain(column.amount(row))
                                             : quoted(column.text(row)));
        }
        out += join(cells, list.separator) + "\r\n";
    }
    return to_windows_1252(out);
}

std::string rtf_text(std::string_view text) {
    std::string out;
    for (const unsigned char byte : to_windows_1252(text)) {
        // After the conversion a character is one byte, and those above plain ASCII are written in
        // hexadecimal: ñ is F1 and becomes \'f1. Backslash and braces are escaped because rich
        // text reads them as its own syntax.
        const bool special = byte > '~' || byte == '\\' || byte == '{' || byte == '}';
        out += special ? fmt::format("\\'{:02x}", byte) : std::string(1, static_cast<char>(byte));
    }
    return out;
}

// A table in rich text, across a letter page on its side.
std::string word(const ExportList& list) {
    // The width of the paper less both margins: 15840 - 2 * 720 = 14400 twips, or 10 inches.
    constexpr int kPageTwips = 14400;
    const auto columns = columns_of(list);
    std::vector<int> edges;
    // Rich text wants the right edge of a cell and not its width, so the widths are summed: 10, 20
    // and 30 give the edges 10, 30 and 60, which scale to 2400, 7200 and 14400. The last column
    // thus ends at the margin.
    for (int sum = 0; const auto& column : columns) edges.push_back(sum += width_of(column, list));
    std::string row_start = "\\trowd\\trgaph60";
    for (const int edge : edges) {
        row_start += fmt::format("\\clbrdrb\\brdrs\\cellx{}", kPageTwips * edge / edges.back());
    }
    const auto cell = [](const Column& column, std::string_view style, std::string_view text) {
        return fmt::format("\\pard\\intbl\\q{}{{{}{}}}\\cell", column.amounts() ? 'r' : 'l', style,
                           rtf_text(text));
    };

    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
        "\\paperw15840\\paperh12240\\margl720\\margr720\\landscape\\fs18\n{\\b\\fs28 " +
        rtf_text(list.title) + "}\\par\\par\n" + row_start;
    for (const auto& column : columns) out += cell(column, "\\b ", column.definition.NOMBRE);
    for (const auto& row : list.rows) {
        // Ends the row before and repeats the cell definitions, which rich text ties to a single
        // row.
        out += "\\row\n" + row_start;
        for (const auto& column : columns) out += cell(column, "", column.for_people(row));
    }
    return out + "\\row\n\\pard\\par}\n";
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
        throw Failure(fmt::format("No se pudo armar la hoja de cálculo: {}", lxw_strerror(error)));
    }
}

// Two decimals give "#,##0.00"; none leaves out the point as well. The "@" marks a cell as text,
// so that a code keeps its zeros.
std::string number_format(const Column& column) {
    if (!column.amounts()) return "@";
    const int decimals = column.picture.decimals();
    return decimals == 0 ? "#,##0" : "#,##0." + std::string(decimals, '0');
}

// Writes column by column, which the library allows because the book is not opened in its constant
// memory mode. The formats belong to the book and are freed with it. More rows than a sheet can
// hold, or a text too long for a cell, come back as an error that check() throws.
void fill_sheet(lxw_workbook* book, const ExportList& list) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Datos");
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    worksheet_freeze_panes(sheet, 1, 0);
    for (lxw_col_t x = 0; const auto& column : columns_of(list)) {
        lxw_format* format = workbook_add_format(book);
        format_set_num_format(format, number_format(column).c_str());
        check(worksheet_set_column(sheet, x, x, 1.2 * width_of(column, list), nullptr));
        check(worksheet_write_string(sheet, 0, x, column.definition.NOMBRE.c_str(), heading));
        for (lxw_row_t y = 0; const auto& row : list.rows) {
            // Raised before the first write, because row 0 holds the heading.
            ++y;
            check(column.amounts()
                      ? worksheet_write_number(sheet, y, x, column.amount(row), format)
                      : worksheet_write_string(sheet, y, x, column.text(row).c_str(), format));
        }
        ++x;
    }
}

// The library writes only to a named file.
std::string excel(const ExportList& list) {
    const os::TemporaryFolder folder;
    const std::string path = folder.file("libro.xlsx");
    // Frees the book if fill_sheet() throws.
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> book(workbook_new(path.c_str()),
                                                                     lxw_workbook_free);
    if (!book) check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    fill_sheet(book.get(), list);
    // workbook_close() writes the file and frees the book even when it fails, so the pointer gives
    // the book up first; otherwise it would be freed twice. The file can be read back after this
    // and not before.
    check(workbook_close(book.release()));
    return os::read_file(path);
}

// An extension here must be in lower case, since the export window compares it with the file's
// name in lower case.
constexpr ExportFormat kFormats[] = {
    {"EXCEL", "Hoja de cálculo", ".xlsx", excel},
    {"HTML", "Página web", ".html", html},
    {"WORD", "Documento de texto", ".rtf", word},
    {"ASCII", "Texto con separadores", ".txt", ascii},
    {"XML", "Datos para otro programa", ".xml", xml},
};

}  // namespace

// The answer points into the table, so it stays valid as long as the program runs.
const ExportFormat* find_export_format(std::string_view name) {
    for (const auto& format : kFormats) {
        if (same_text(format.name, name)) return &format;
    }
    return nullptr;
}

}  // namespace rqau
