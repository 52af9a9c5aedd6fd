/*
 * Delivers a finished report as metafiles with a list, by mail, or through the preview to a
 * printer or disk file. chosen_look() supplies logo and font from the user's settings.
 * ENVIAR_REPORTE() numbers the pages, then writes files only for the mail and metafile
 * destinations. AskPreview() shows the document and prints on request, remembering the size and
 * zoom of the preview. File and print failures go through attempt(), so they come back as false
 * and stop or repeat the delivery.
 */
#include "module/shell/report_delivery.h"

#include <fmt/core.h>

#include "module/shell/statement.h"
#include "platform/os/file.h"
#include "platform/os/settings.h"
#include "platform/print/metafile.h"
#include "platform/values/encoding.h"
#include "suite/framework/report_output.h"
#include "suite/process.h"

namespace rqau::shell {
namespace {

constexpr std::string_view kDefaultLogo = "TEMBRA.JPG";
constexpr std::string_view kPreviewSection = "VistaPrevia";
constexpr std::pair<std::string_view, int print::PreviewSettings::*> kPreviewKeys[] = {
    {"Zoom", &print::PreviewSettings::zoom},
    {"Ancho", &print::PreviewSettings::width},
    {"Alto", &print::PreviewSettings::height},
};

// Three white bars, rising, on blue.
print::Bitmap built_in_logo() {
    constexpr int kCells = 10;
    constexpr int kCellPixels = 8;
    constexpr int kBarHeights[kCells] = {0, 3, 3, 0, 5, 5, 0, 8, 8, 0};
    constexpr std::uint8_t kBlue[] = {0x1F, 0x4E, 0x79};
    print::Bitmap logo{kCells * kCellPixels, kCells * kCellPixels};
    for (int y = 0; y < logo.height; ++y) {
        // Rows are counted from the bottom, and level 0 stays a blue margin. The logo is 80 by 80
        // pixels; a bar of height 3 is white at levels 1 to 3, that is for y from 48 to 71.
        const int level = kCells - 1 - y / kCellPixels;
        for (int x = 0; x < logo.width; ++x) {
            const bool on_bar = level > 0 && level <= kBarHeights[x / kCellPixels];
            // Appends three bytes for each pixel, row by row from the top.
            for (const std::uint8_t part : kBlue) logo.pixels.push_back(on_bar ? 0xFF : part);
        }
    }
    return logo;
}

print::Bitmap chosen_logo(Context& ctx) {
    // The user's logo comes before the default. A name that is blank, missing on disk or
    // unreadable passes to the next, and the drawn logo ends the search, so there is always one to
    // print.
    for (const std::string_view name : {std::string_view(ctx.kev.LOGO), kDefaultLogo}) {
        const std::string path = ctx.process().in_home(name);
        if (is_blank(name) || !os::file_exists(path)) continue;
        if (auto logo = ctx.desktop().print_output().read_logo(os::native_path(path))) return *logo;
    }
    return built_in_logo();
}

bool write_output(Context& ctx, const std::string& name, std::string_view bytes) {
    return attempt(ctx, cannot_create(name), [&] {
        os::FileWriter file(name, os::FileWriter::Mode::replace);
        file.write(bytes);
        // Closing inside the attempt lets an error raised at that point be reported like one from
        // writing.
        file.close();
    });
}

bool is_empty(const print::Page& page) {
    return page.texts.empty() && page.lines.empty() && page.logos.empty();
}

print::PreviewSettings load_preview_settings(Context& ctx) {
    print::PreviewSettings settings;
    // Each value starts at its default, which is also the fallback for its key. If reading fails
    // midway, the values not yet read keep their defaults and the preview can still open.
    last_resort(ctx, [&] {
        for (const auto& [key, member] : kPreviewKeys) {
            settings.*member =
                ctx.process().INIMgr().get_int(kPreviewSection, key, settings.*member);
        }
    });
    return settings;
}

void save_preview_settings(Context& ctx, const print::PreviewSettings& before,
                           const print::PreviewSettings& now) {
    for (const auto& [key, member] : kPreviewKeys) {
        // Only changed values are written, so an untouched default is not fixed in the settings.
        if (now.*member == before.*member) continue;
        ctx.process().INIMgr().set(kPreviewSection, key, std::to_string(now.*member));
    }
}

bool print_pages(Context& ctx, const print::Document& document, const print::PrintJob& job) {
    // A refused file's reason too, as the guard's for a company's files.
    const auto form = forms::message(
        [](const Fault& fault) {
            return fault.driver.empty() ? fault.error : fault.error + ": " + fault.driver;
        },
        {}, ui::Icon::exclamation);
    return attempt(ctx, form, [&] { return ctx.desktop().print_output().print(document, job); });
}

}  // namespace

FailureForm cannot_create(std::string name) {
    // The lambda owns the name, since the form is used after this function has returned.
    return forms::message(
        [name = std::move(name)](const Fault&) { return "No se pudo crear el archivo " + name; },
        {}, ui::Icon::stop);
}

print::Look chosen_look(Context& ctx) {
    const Kev& kev = ctx.kev;
    print::Look look{.logo = chosen_logo(ctx), .landscape = kev.LANDSCAPE != 0};
    // With SLCFONT at 0 the look keeps its default font. Otherwise FONTSTYLE holds a weight with
    // the italic flag above it: the remainder removes the flag before the weight is compared with
    // bold, and the flag is tested by itself.
    if (kev.SLCFONT != 0) {
        look.font = {.typeface = kev.TYPEFACE.str(),
                     .size = kev.FONTSIZE,
                     .color = static_cast<std::uint32_t>(kev.FONTCOLOR),
                     .bold = kev.FONTSTYLE % kItalicStyle >= kBoldStyle,
                     .italic = (kev.FONTSTYLE & kItalicStyle) != 0};
    }
    return look;
}

void ENVIAR_REPORTE(Context& ctx, print::Document& document, std::string_view geometry,
                    bool completed) {
    const Kev& kev = ctx.kev;
    const int total = static_cast<int>(document.pages.size());
    // Runs before the destination is looked at, so a document that will be previewed is numbered
    // too. Empty pages count in the total, although no file is written for them.
    for (int number = 0; auto& page : document.pages) CONTEOPAGINAS(page, total, ++number);

    const bool email = same_text(kev.DESTINO, destination::kEmail);
    if (!email && !same_text(kev.DESTINO, destination::kMetafile)) return;

    std::vector<std::string> list{std::string(geometry)};
    for (const auto& page : document.pages) {
        if (is_empty(page)) continue;
        // The geometry already fills the first place, so the list's size is the next file number:
        // 001, then 002. A skipped empty page leaves no gap in the numbers.
        list.push_back(fmt::format("{}{:03}.wmf", kev.TMPFILE, list.size()));
        if (!write_output(ctx, list.back(), print::metafile(document, page))) return;
    }
    const std::string list_name = kev.TMPFILE + std::string(kPageListEnding);
    // Only the geometry is in the list, so all pages were empty and there is nothing to deliver.
    if (list.size() == 1) return;
    // The list is written after the pages, so it names only files that were written; a page that
    // fails ends the delivery without a new list.
    if (!write_output(ctx, list_name, to_windows_1252(join(list, "\r\n") + "\r\n"))) return;
    ctx.process().note_output(list_name);

    if (email && completed) {
        // The files are already noted as output, so a failure in mailing is reported without
        // undoing them.
        last_resort(ctx, [&] { O_ENVIARMAIL(ctx, kev.COMPANIA, list_name, kev.PROCESO); });
    }
}

void AskPreview(Context& ctx, const print::Document& document,
                const std::optional<print::PreviewAction>& extra) {
    const bool to_disk = ctx.kev.DESTINO == destination::kDisk;
    const print::PrintJob job{ctx.kev.NCOPIAS, to_disk ? ctx.kev.TMPFILE : "",
                              ctx.process().home()};
    const print::PreviewSettings stored = load_preview_settings(ctx);
    print::PreviewSettings settings = stored;
    // A failed print goes back to the preview, where the user can try again or leave; a successful
    // one ends the loop. The output file is noted only after success.
    while (ctx.desktop().print_output().preview(document, job, settings, extra)) {
        if (!print_pages(ctx, document, job)) continue;
        if (to_disk) ctx.process().note_output(job.file);
        break;
    }
    // Reached with or without printing, so changes to the preview are kept either way.
    save_preview_settings(ctx, stored, settings);
}

}  // namespace rqau::shell
