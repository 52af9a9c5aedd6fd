// The framework's services for the output of a report: the choice of where it goes, the page
// count and the mail.
#pragma once

#include <string_view>

#include "platform/print/page.h"
#include "suite/context.h"

namespace rqau {

// The values of KEV:DESTINO.
namespace destination {
inline constexpr std::string_view kScreen = "Pantalla";  // the preview, and from it a printer
inline constexpr std::string_view kDisk = "Disco";
inline constexpr std::string_view kFile = "Archivo";
inline constexpr std::string_view kMetafile = "MetaFile";
inline constexpr std::string_view kEmail = "Email";
}  // namespace destination

// What "Archivo" and "MetaFile" add to the name chosen: NAME.tqx, and the list NAME.wqz of the
// pages NAME001.wmf and on.
inline constexpr std::string_view kCommaFileEnding = ".tqx";
inline constexpr std::string_view kPageListEnding = ".wqz";

// KEV:FONTSTYLE is a weight, to which kItalicStyle may be added.
inline constexpr int kRegularStyle = 400;
inline constexpr int kBoldStyle = 700;
inline constexpr int kItalicStyle = 0x1000;

// Asks where the report KEV:PROCESO goes and how it looks, and leaves the answer in KEV:DESTINO,
// TMPFILE (the whole name of the PDF for "Disco", else a name without extension), NCOPIAS,
// LOGO, LANDSCAPE and the font. A file in a folder that does not exist is refused. A cancel changes
// none of them and leaves GLOBALREQUEST at kOutputCancelled. Its controls: ?Destino, ?Archivo,
// ?Copias, ?Logo, ?Horizontal, ?OtraLetra, ?Letra, ?Tamano, ?Color, ?Estilo, ?Ok and ?Cancel.
void O_GETDEV(Context& ctx);
inline constexpr Request kOutputCancelled = Request::change;

// Completes the page's number with the total: "2 de 7".
void CONTEOPAGINAS(print::Page& page, int total, int number);

// Opens a new message in the desktop's mail program, with the page list and its pages attached; the
// user addresses and sends it. Tells him when that program cannot be started.
void O_ENVIARMAIL(Context& ctx, std::string_view company, std::string_view page_list,
                  std::string_view process);

}  // namespace rqau
