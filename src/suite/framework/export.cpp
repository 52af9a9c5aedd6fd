/*
 * Asks for a format and a file name, and writes a list in that format. WINEXPEXCEL() picks the
 * columns and formats that FIELDPAR lists and runs an ExportWindow; its write() takes the bytes
 * from the chosen ExportFormat and puts them in the file. The rows are not copied: ExportList
 * views the caller's QDAT, which must stay unchanged until the window closes. Format, file name
 * and ending are shared by the window's fields and follow_format(), which keeps the three in step.
 */
#include "suite/framework/export.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/os/file.h"
#include "platform/ui/window.h"
#include "suite/context.h"
#include "suite/framework/export_formats.h"
#include "suite/process.h"

namespace rqau {
namespace {

constexpr std::string_view kCaption = "Exportación";

// Rows of FIELDPAR, from 0.
constexpr std::size_t kColumnsOption = 0;
constexpr std::size_t kSeparatorOption = 1;
constexpr std::size_t kFormatsOption = 7;

// The numbers decide the order and may repeat: "3,1" gives the column with ID 3 and then the one
// with ID 1, wherever they stand in QHL. A number without a column is passed over.
std::vector<ExportColumn> listed_columns(const std::vector<ExportColumn>& QHL,
                                         std::string_view numbers) {
    std::vector<ExportColumn> columns;
    for (const auto& number : split(numbers, ',')) {
        const auto found = std::ranges::find(QHL, Value(number).integer(), &ExportColumn::ID);
        if (found != QHL.end()) columns.push_back(*found);
    }
    return columns;
}

bool blank_in(const ExportRow& row, const ExportColumn& column) {
    // An ID of 0 gives -1, which becomes the largest size_t and so lies past the end of the row,
    // as the missing cells of a short row do. Both count as blank.
    const auto index = static_cast<std::size_t>(column.ID - 1);
    return index >= row.size() || is_blank(row[index]);
}

// A reader of a spreadsheet, a page or a document meets no column that has neither a heading nor
// a value, and no row without a value. A program that reads ASCII or XML finds every column in
// its place. The rows kept go to `kept`.
ExportList as_read_by_people(const ExportList& list, std::vector<ExportRow>& kept) {
    ExportList shown = list;
    // When the list has no rows, a column without a heading still goes and one with a heading
    // stays.
    std::erase_if(shown.columns, [&](const ExportColumn& column) {
        return is_blank(column.NOMBRE) && std::ranges::all_of(list.rows, [&](const ExportRow& row) {
                   return blank_in(row, column);
               });
    });
    for (const ExportRow& row : list.rows) {
        const auto holds = [&](const ExportColumn& column) { return !blank_in(row, column); };
        if (std::ranges::any_of(shown.columns, holds)) kept.push_back(row);
    }
    // The span is set after the last push_back, which could have moved the rows. It views kept, so
    // kept must outlive the result.
    shown.rows = kept;
    return shown;
}

bool read_by_people(std::string_view format) {
    return same_text(format, "EXCEL") || same_text(format, "HTML") || same_text(format, "WORD");
}

ui::Choices listed_formats(std::string_view names) {
    ui::Choices choices;
    for (const auto& name : split(names, '|')) {
        // An unknown name adds no choice. A choice shows, say, "XML - Datos para otro programa
        // (.xml)" and has the format's own name as its value, which follow_format() can therefore
        // look up without a test.
        if (const ExportFormat* format = find_export_format(name)) {
            choices.push_back(
                {fmt::format("{} - {} ({})", format->name, format->description, format->extension),
                 format->name});
        }
    }
    return choices;
}

class ExportWindow {
public:
    // The window is built before format_ has a value. The body then chooses EXCEL if it is
    // offered, or else the first format, and gives the name its ending.
    ExportWindow(Context& ctx, ExportList list, const ui::Choices& formats, std::string_view file)
        : ctx_(ctx), list_(std::move(list)), file_(file), window_(definition(formats)) {
        const auto excel = std::ranges::find(formats, Value("EXCEL"), &ui::Choice::value);
        format_ = (excel != formats.end() ? *excel : formats.at(0)).value.text();
        follow_format();
    }

    void run() { window_.run(ctx_.desktop()); }

private:
    ui::Window definition(const ui::Choices& formats) {
        using namespace ui;
        return {kCaption,
                Label{fmt::format("{} - {} registros", list_.title, list_.rows.size())}.strong(),
                Field{"Formato :",
                      Drop{"?Formato", format_, formats}.on_accept([this] { follow_format(); })},
                Field{"Archivo :", Entry{"?Archivo", file_, ""}.width(40).required(),
                      FileButton{"?BuscarArchivo", {}}},  // as follow_format() asks
                Buttons{Ok{"?Ok", "Exportar", [this] { return write(); }},
                        Cancel{"?Cancel", "Cancelar"}}};
    }

    // The file's name ends as its format's do. Its chooser asks nothing before it replaces a file:
    // write() asks, of the file with that ending.
    void follow_format() {
        file_ = std::string(trim(file_));
        // extension_ is still the ending of the format before: "lista.xlsx" loses ".xlsx" when
        // HTML is chosen and becomes "lista.html". At the first call it is empty and nothing is
        // cut.
        if (lower(file_).ends_with(extension_)) file_.resize(file_.size() - extension_.size());
        extension_ = find_export_format(format_)->extension;
        if (!lower(file_).ends_with(extension_)) file_ += extension_;
        window_["?BuscarArchivo"].request({.title = "Exportar a",
                                           .save = true,
                                           .ending = std::string(extension_),
                                           .asked_later = true});
    }

    // False keeps the window open for another name.
    bool write() {
        using ui::Answer;
        // The name may have been typed anew since the format was chosen, so its ending is settled
        // again before the file is looked for.
        follow_format();
        ui::Desktop& desktop = ctx_.desktop();
        // A name without a folder goes where the program keeps its files, not where it started.
        const std::string path = ctx_.process().in_home(file_);
        if (os::file_exists(path) &&
            desktop.message("El archivo " + file_ + " ya existe.|¿Desea reemplazarlo?", kCaption,
                            ui::Icon::question, {Answer::yes, Answer::no},
                            Answer::no) != Answer::yes) {
            return false;
        }
        // The count is of the rows that the file holds.
        std::size_t written_rows = 0;
        try {
            // Declared out here because the rows of written may view it until the file is on disk.
            std::vector<ExportRow> kept;
            const ExportList written =
                read_by_people(format_) ? as_read_by_people(list_, kept) : list_;
            os::write_file(path, find_export_format(format_)->bytes(written));
            // Can be less than the count in the window's label, which includes the rows without a
            // value.
            written_rows = written.rows.size();
        } catch (const Failure& failure) {
            desktop.message(failure.what(), kCaption, ui::Icon::exclamation);
            return false;
        }
        desktop.message(fmt::format("Se exportaron {} registros a|{}", written_rows, path),
                        kCaption, ui::Icon::information);
        return true;
    }

    Context& ctx_;
    ExportList list_;
    std::string format_;
    std::string file_;
    std::string_view extension_;
    // Must stay the last member: definition() reads the list and ties the fields to format_ and
    // file_, so these must exist first.
    ui::Window window_;
};

}  // namespace

// For 3 columns the first row is "1,2,3," and the seventh is "3".
std::vector<std::string> export_options(int columns) {
    std::string numbers;
    for (int number = 1; number <= columns; ++number) numbers += std::to_string(number) + ",";
    return {
        numbers, ";", "Spanish", "", "1", "", std::to_string(columns), "HTML|EXCEL|WORD|ASCII|XML|",
        "REPORT"};
}

void KEV55::WINEXPEXCEL(Context& ctx, const std::vector<ExportColumn>& QHL,
                        const std::vector<ExportRow>& QDAT,
                        const std::vector<std::string>& FIELDPAR, std::string_view title,
                        std::string_view default_file) {
    ExportList list{std::string(clip(title)), listed_columns(QHL, FIELDPAR.at(kColumnsOption)),
                    QDAT, FIELDPAR.at(kSeparatorOption)};
    // at() throws std::out_of_range for a FIELDPAR of fewer than eight rows.
    ExportWindow(ctx, std::move(list), listed_formats(FIELDPAR.at(kFormatsOption)), default_file)
        .run();
}

}  // namespace rqau
