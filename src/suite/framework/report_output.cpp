/*
 * Asks where a report goes and how it looks, and has two helpers for its pages. O_GETDEV() runs an
 * OutputChoice, whose fields work on a copy of the context's Kev; accepting stores the copy back,
 * and GLOBALREQUEST tells the caller how it ended. Ok passes through settle_name(), which can
 * refuse, so an accepted name for anything but the screen is a full path in a folder that exists.
 * CONTEOPAGINAS() fills in a page's number, and O_ENVIARMAIL() hands the listed pages to the mail
 * program.
 */
#include "suite/framework/report_output.h"

#include <fmt/core.h>

#include "platform/os/file.h"
#include "platform/os/launcher.h"
#include "platform/os/settings.h"
#include "platform/ui/window.h"
#include "suite/process.h"

namespace rqau {
namespace {

constexpr std::string_view kPdfExtension = ".pdf";
constexpr std::string_view kSection = "Reportes";
constexpr std::string_view kLogoKey = "Logo";

class OutputChoice {
public:
    // window_ is already built when this body runs, with its fields tied to kev_. Destination,
    // name and copies start afresh each time, while logo, letter, size and style keep what ctx.kev
    // holds and get a default when they are unset.
    explicit OutputChoice(Context& ctx) : ctx_(ctx), kev_(ctx.kev) {
        kev_.DESTINO = destination::kScreen;
        kev_.TMPFILE = suggested_name();
        kev_.NCOPIAS = 1;
        if (is_blank(kev_.LOGO)) kev_.LOGO = ctx.process().INIMgr().get(kSection, kLogoKey);
        if (kev_.TYPEFACE.blank()) kev_.TYPEFACE = print::Font{}.typeface;
        if (kev_.FONTSIZE <= 0) kev_.FONTSIZE = print::Font{}.size;
        if (kev_.FONTSTYLE == 0) kev_.FONTSTYLE = kRegularStyle;
    }

    void run() {
        window_.open(ctx_.desktop());
        // The chooser was built for the destination that ctx.kev held, so it is set again for the
        // one that the constructor chose.
        enable_fields();
        // Taken after the constructor has filled in the saved logo, so the settings are written
        // just when the user changes it.
        const std::string logo = kev_.LOGO;
        const bool chosen = window_.run();
        ctx_.GLOBALREQUEST = chosen ? Request::none : kOutputCancelled;
        // A cancel leaves ctx.kev and the settings as they were.
        if (!chosen) return;
        ctx_.kev = kev_;
        if (kev_.LOGO != logo) ctx_.process().INIMgr().set(kSection, kLogoKey, trim(kev_.LOGO));
    }

private:
    // The handlers capture this and the fields refer to kev_, so the object must stay where it was
    // built.
    ui::Window definition() {
        using namespace ui;
        const auto changed = [this] { enable_fields(); };
        return {
            "Salida del Reporte",
            Group{"Destino",
                  Field{"Enviar a :", Drop{"?Destino",
                                           kev_.DESTINO,
                                           {{"Pantalla o impresora", destination::kScreen},
                                            {"Disco (PDF)", destination::kDisk},
                                            {"Archivo (separado por comas)", destination::kFile},
                                            {"MetaFile (páginas .wmf)", destination::kMetafile},
                                            {"Email", destination::kEmail}}}
                                          .on_accept(changed)},
                  Field{"Nombre :", Entry{"?Archivo", kev_.TMPFILE, ""}.width(40).required(),
                        FileButton{"?BuscarArchivo", file_request()}},
                  Label{"Un nombre sin carpeta se guarda en " + folder()},
                  Field{"Copias :", Spin{"?Copias", kev_.NCOPIAS, "@n2"}.range(1, 99)}},
            Group{"Presentación",
                  Field{"Logo :", Entry{"?Logo", kev_.LOGO, ""}.width(40),
                        FileButton{"?BuscarLogo",
                                   {"Elegir logo", {{"Imágenes", "*.jpg;*.jpeg;*.png;*.bmp"}}}}},
                  Check{"?Horizontal", kev_.LANDSCAPE, "Papel &horizontal"},
                  Check{"?OtraLetra", kev_.SLCFONT, "Cambiar la &letra"}.on_accept(changed),
                  font_fields().named("?Letras")},
            Buttons{Ok{"?Ok", "Aceptar", [this] { return settle_name(); }},
                    Cancel{"?Cancel", "Cancelar"}}};
    }

    // A style is a weight plus, for italics, kItalicStyle. Colours have blue in the high byte and
    // red in the low one: 0x800000 is a blue and 0x0000A0 a red.
    ui::Form font_fields() {
        using namespace ui;
        return {Row{Field{"Letra :", Drop{"?Letra", kev_.TYPEFACE,
                                          "Arial|Times New Roman|Courier New|DejaVu Sans"}},
                    Field{"Tamaño :", Spin{"?Tamano", kev_.FONTSIZE, "@n2"}.range(6, 14)}},
                Row{Field{"Estilo :", Drop{"?Estilo",
                                           kev_.FONTSTYLE,
                                           {{"Normal", kRegularStyle},
                                            {"Negrita", kBoldStyle},
                                            {"Cursiva", kRegularStyle + kItalicStyle},
                                            {"Negrita cursiva", kBoldStyle + kItalicStyle}}}},
                    Field{"Color :", Drop{"?Color",
                                          kev_.FONTCOLOR,
                                          {{"Negro", 0},
                                           {"Azul", 0x800000},
                                           {"Verde", 0x006000},
                                           {"Rojo", 0x0000A0}}}}}};
    }

    // With the date and time, so that the record of one run does not replace that of another.
    std::string suggested_name() const {
        // A process "A:B" gives "A_B" and a time of 14:05:09 gives 140509, so these parts bring no
        // colon into the file's name.
        return fmt::format("{}_{}_{}", replace_all(kev_.PROCESO, ":", "_"),
                           format(ctx_.clock().today(), "@d12"),
                           replace_all(format(ctx_.clock().time(), "@t4"), ":", ""));
    }

    std::string folder() const { return ctx_.process().in_home(clip(kev_.PATHDATOS)); }

    bool on_screen() const { return kev_.DESTINO == destination::kScreen; }

    // The chooser of the name asks before it replaces the file that the destination writes.
    ui::FileRequest file_request() const {
        // The screen keeps this request without an ending. Email shares the ending of the metafile
        // pages, because the mail is made from a page list.
        ui::FileRequest request{.title = "Guardar reporte", .save = true};
        if (kev_.DESTINO == destination::kDisk) {
            request.ending = kPdfExtension;
        } else if (kev_.DESTINO == destination::kFile) {
            request.ending = kCommaFileEnding;
            request.stem = true;
        } else if (kev_.DESTINO == destination::kMetafile || kev_.DESTINO == destination::kEmail) {
            request.ending = kPageListEnding;
            request.stem = true;
        }
        return request;
    }

    // Must run after a change of the destination or of the letter's check box: the chooser's
    // ending, the name, the copies and the letter's fields follow from those two.
    void enable_fields() {
        window_["?BuscarArchivo"].request(file_request());
        window_.field("?Archivo").enable(!on_screen());
        window_.field("?Copias").enable(kev_.DESTINO != destination::kDisk);
        window_["?Letras"].enable(kev_.SLCFONT != 0);
    }

    // The report may be the only record of a change to salaries: better to refuse its name now.
    bool settle_name() {
        // The name does not matter for the screen, so it is neither tested nor completed.
        if (on_screen()) return true;
        // Backslashes are taken as well: "informes\mayo" becomes "informes/mayo", and without a
        // leading slash it goes in the folder that the label shows.
        std::string name = replace_all(trim(kev_.TMPFILE), "\\", "/");
        if (!name.starts_with('/')) name = os::join_path(folder(), name);
        // A missing folder is not created; false leaves the window open with the name in focus.
        if (!os::folder_exists(os::folder_of(name))) {
            ctx_.desktop().message("No existe la carpeta " + os::folder_of(name),
                                   "Salida del Reporte", ui::Icon::exclamation);
            window_["?Archivo"].focus();
            return false;
        }
        // The test ignores case: "nomina" becomes "nomina.pdf", but "NOMINA.PDF" stays as it is.
        if (kev_.DESTINO == destination::kDisk && !lower(name).ends_with(kPdfExtension)) {
            name += kPdfExtension;
        }
        // Stored at the end, so a refused name is still there as the user typed it.
        kev_.TMPFILE = name;
        return true;
    }

    Context& ctx_;
    Kev kev_;  // a copy, until the user accepts
    // Must stay the last member, since definition() uses ctx_ and kev_.
    ui::Window window_ = definition();
};

}  // namespace

void O_GETDEV(Context& ctx) {
    OutputChoice(ctx).run();
}

// The total comes before the number: a total of 12 and a number of 3 write "3 de 12". number_text
// is the place of that text among the page's texts, and a page without one is left alone.
void CONTEOPAGINAS(print::Page& page, int total, int number) {
    if (page.number_text)
        page.texts[*page.number_text].text = fmt::format("{} de {}", number, total);
}

void O_ENVIARMAIL(Context& ctx, std::string_view company, std::string_view page_list,
                  std::string_view process) {
    std::vector<std::string> files = os::read_lines(page_list);
    // An empty list has nothing to send, and front() needs a line.
    if (files.empty()) return;
    // The list itself thus goes along as the first attachment, before its pages.
    files.front() = page_list;  // in place of the geometry line

    std::vector<std::string> arguments{
        "--utf8", "--subject", std::string(clip(fmt::format("Reporte {} {}", process, company)))};
    for (const auto& file : files) {
        // A listed name may be relative to this program's working folder, which the mail program
        // need not share.
        arguments.insert(arguments.end(), {"--attach", os::absolute_path(file)});
    }
    // An answer of started means that the mail program was launched, not that the mail was sent.
    if (ctx.process().launcher().start("xdg-email", arguments) != os::Launch::started) {
        ctx.desktop().message(
            fmt::format("No se pudo abrir el programa de correo.|Las páginas están listadas en {}",
                        page_list),
            "Email", ui::Icon::exclamation);
    }
}

}  // namespace rqau
