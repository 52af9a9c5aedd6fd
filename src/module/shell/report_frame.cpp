/*
 * Takes a report from the choice of output to the preview: before_access() settles the
 * destination, before_window() prepares an unattended run, opened() runs the record step and
 * closed() delivers the pages. Printed bands and rows gather in report_, and comma-separated lines
 * go to file_. Either may be empty, and the writing methods then do nothing, so a record step need
 * not ask which output is in use.
 */
#include "module/shell/report_frame.h"

#include <algorithm>

#include <fmt/core.h>

#include "module/shell/report_delivery.h"
#include "suite/framework/report_output.h"
#include "suite/process.h"

namespace rqau::shell {
namespace {

constexpr int kLineWidth = 5000;  // of the comma-separated file

// The user's name must not lead out of the folder.
std::string unattended_file(const Context& ctx) {
    const auto user = replace_all(replace_all(clip(ctx.glo.USUARIO), "/", "_"), "\\", "_");
    // before_access() must have put the key in PROCESO by now. PATHDATOS keeps its separators;
    // only the user's name is changed, "a/b" to "a_b".
    return std::string(clip(ctx.kev.PATHDATOS)) + ctx.kev.PROCESO + user + ".txt";
}

// Controls turn into blanks before the clip, so a trailing line break goes too. For example, a,"b
// comes out as "a,""b".
std::string file_field(std::string_view value) {
    const std::string text = blank_controls(value);
    const std::string_view clipped = clip(text);
    if (clipped.find_first_of(",\"") == std::string_view::npos) return std::string(clipped);
    return '"' + replace_all(clipped, "\"", "\"\"") + '"';
}

bool leaves_quote_open(std::string_view text) {
    return std::ranges::count(text, '"') % 2 != 0;
}

// To the line's width, with no quote left open: a field that the cut ends is closed within it.
std::string cut_quoted(std::string_view line) {
    // file_field() writes double quotes in pairs, so an odd count means that the cut fell inside a
    // quoted field. Character 5000 then gives way to the closing quote; if it was itself a quote,
    // the first 4999 are balanced and need none.
    const std::string_view whole = cut(line, kLineWidth);
    if (!leaves_quote_open(whole)) return std::string(whole);
    const std::string_view kept = cut(line, kLineWidth - 1);
    return std::string(kept) + (leaves_quote_open(kept) ? "\"" : "");
}

std::string geometry_line(const print::Box& area, std::string_view paper) {
    return fmt::format("#REPORT,AT({},{},{},{}){}", area.x, area.y, area.width, area.height, paper);
}

}  // namespace

std::string file_amount(double amount) {
    static const Picture kAmount = "@n015.2";
    return kAmount.format(amount);
}

ReportProcedure::ReportProcedure(Context& context, std::string key, std::string paper,
                                 Unattended unattended)
    : Procedure(context, std::move(key)), paper_(std::move(paper)), unattended_(unattended) {
    defines_security = false;
}

// report_ is empty in an unattended run and after abandon(), so bands and rows are then dropped.
void ReportProcedure::print_band(const print::Band& band) {
    if (report_) report_->print(band);
}

void ReportProcedure::print_row(const std::vector<Value>& values) {
    if (report_) report_->print_row(values);
}

void ReportProcedure::write_line(const std::vector<Value>& fields) {
    if (!file_) return;
    std::string line;
    for (const Value& field : fields) line += file_field(field.text()) + ',';
    use_file([&] { file_->write_line(cut_quoted(line)); });
}

std::string ReportProcedure::starting_line() const {
    return "  iniciando " + key() + " kev:tmpfile " + kev.TMPFILE;
}

print::Layout ReportProcedure::with_standard_header(std::string_view reference,
                                                    print::Layout layout) const {
    using namespace print;
    constexpr int kLeft = 917;
    constexpr int kTitleMargin = 2200;
    // With an area 8000 wide, the values start at 7000 and the prompts run from 6440 to 6940. The
    // title gets 8000 - 2 * 2200 = 3600, centred.
    const int right = layout.area.width - 1000;
    const auto prompt = [&](int y, std::string_view text) {
        return label(right - 560, y, text).within(500, Align::right);
    };
    layout.header.items.insert(
        layout.header.items.end(),
        {logo({83, 0, 740, 677}), field(kLeft, 21, glo.EMPRESA, "@s100").bold(),
         label(kLeft, 219, "Sistema - Quelvaro"),
         label(kTitleMargin, 219, layout.title)
             .within(layout.area.width - 2 * kTitleMargin, Align::center)
             .bold(),
         label(kLeft, 417, std::string(reference) + " " + format(glo.USUARIO, "@s8")),
         prompt(21, "Página :"), page_number(right, 21), prompt(219, "Fecha :"),
         field(right, 219, glo.FECHA, "@d6."), prompt(417, "Hora :"),
         field(right, 417, glo.HORA, "@t4.")});
    return layout;
}

void ReportProcedure::abandon() {
    // Without report_, closed() still closes the comma-separated file, then returns before sending
    // or showing anything.
    report_.reset();
    cancel();
}

void ReportProcedure::offer_export(std::string title, std::vector<ExportColumn> QHL) {
    // QDAT is read when the user picks the item, so rows may be added after this call, while the
    // title and columns are fixed now. The action holds `this` and must not outlive the procedure.
    export_ = {"Exportacion", [this, title = std::move(title), QHL = std::move(QHL)] {
                   KEV55::WINEXPEXCEL(ctx, QHL, QDAT, export_options(static_cast<int>(QHL.size())),
                                      title, ctx.process().in_home(replace_all(key(), ":", "_")));
               }};
}

bool ReportProcedure::works_unattended() const {
    return ctx.unattended() && unattended_ == Unattended::allowed;
}

void ReportProcedure::before_access() {
    kev.PROCESO = key();
    if (ctx.unattended()) return;
    glo.FECHA = ctx.clock().today();
    glo.HORA = ctx.clock().time();
    O_GETDEV(ctx);
    // PROCESO held the key before O_GETDEV, so finding it blank now also counts as a refusal.
    if (ctx.GLOBALREQUEST == kOutputCancelled || kev.PROCESO.blank()) cancel();
}

void ReportProcedure::before_window() {
    if (works_unattended()) {
        kev.DESTINO = upper(destination::kFile);
        kev.TMPFILE = unattended_file(ctx);
        log.line(starting_line());
        if (!create_file(ctx.process().in_home(kev.TMPFILE))) return cancel();
    }
    if (!can_start()) cancel();
}

void ReportProcedure::run_unattended() {
    if (!works_unattended()) return Procedure::run_unattended();
    prepare();
    // prepare() may have cancelled. No last_resort() stands here, so a Failure from the record
    // step passes to the caller.
    if (response() == Response::none) TakeRecord();
}

ui::Window ReportProcedure::definition() {
    return {"Generación de Reportes", ui::Display{"?Progress:UserString", user_text_, "@s40"},
            ui::Progress{"?Progress:Thermometer", glo.TREG},
            ui::Field{"Porcentaje :", ui::Display{"?Progress:PctText", glo.TREG, "@n3"}},
            ui::Buttons{ui::Cancel{"?Progress:Cancel", "Cancel"}.configurable()}};
}

void ReportProcedure::opened() {
    if (same_text(kev.DESTINO, destination::kFile) &&
        !create_file(kev.TMPFILE + std::string(kCommaFileEnding))) {
        return cancel();
    }
    if (window().pass()) return cancel();
    print::Layout pages = layout();
    // Taken before `pages` is moved into the report.
    geometry_ = geometry_line(pages.area, paper_);
    report_.emplace(std::move(pages), chosen_look(ctx));

    const bool done = last_resort(ctx, [this] { TakeRecord(); });
    // A failed run with no page has nothing to show; one with pages keeps them for closed().
    if (!done && report_ && report_->empty()) report_.reset();
    if (!done || window().pass()) return cancel();
    if (response() == Response::none) close();
}

void ReportProcedure::closed() {
    // Closing can fail like any write, so it goes through use_file() too.
    if (file_) use_file([this] { file_->close(); });
    file_.reset();
    if (!report_) return;

    // What the pages tell of must be on disk before anyone sees them.
    last_resort(ctx, [this] { ctx.session().sync(); });
    print::Document document = report_->finish();
    ENVIAR_REPORTE(ctx, document, geometry_, response() == Response::completed);
    AskPreview(ctx, document, export_);
}

bool ReportProcedure::create_file(const std::string& name) {
    return attempt(ctx, cannot_create(name), [&] {
        file_.emplace(name, os::FileWriter::Mode::replace);
        ctx.process().note_output(file_->path());
    });
}

// Caught here, so that a full disk neither undoes the employee in hand nor stops the run half-way.
void ReportProcedure::use_file(const std::function<void()>& work) {
    try {
        work();
    } catch (const os::Error& error) {
        // Once file_ is empty, write_line() returns at once, so the user hears of one failure and
        // not of one per line.
        file_.reset();
        ctx.process().note(Outcome::failed);
        message(ctx, error.what(), {}, ui::Icon::stop);
    }
}

}  // namespace rqau::shell
