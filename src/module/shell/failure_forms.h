// The ways in which a procedure reports a failure: its text, where that goes, and the use of the
// clipboard. statement.h applies them.
//
// Which to take: the one whose joining gives, piece for piece, the text that the procedure shows
// for that failure, blanks included; the comment above each form shows its joining. Most halts are
// `standard` (the statement follows) or `plain` (it does not); `update` is the standard one that
// names no table. A procedure with its own error routine takes ERROR_SQL_PROCESO in its variant.
// Where no form joins the text as it must read, compose it with `halt`, `message` or `log_only`
// rather than adding a form for one caller. `by_caller` is for a caller that must say more than the
// failure, such as whom it left undone, and then must say it. Give `{}` inside an attempt or unit
// whose form holds.
//
//     shell::forms::standard(" HSL ")
//     shell::forms::log_only([&](const shell::Fault& f) { return " ERROR " + code + f.driver; })
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/desktop.h"
#include "platform/values/failure.h"

namespace rqau::shell {

// A failure in the pieces of which reports are made.
struct Fault {
    std::string error;  // a few words for the cause
    int code = 0;
    std::string driver;     // the driver's, or the system's, own words
    std::string table;      // the table or file, where known
    std::string statement;  // blank for a failure that is not the database's
    bool duplicate_key = false;

    static Fault of(const Failure& failure);
};

using FaultText = std::function<std::string(const Fault&)>;

// When the statement goes to the clipboard: never, before the report, or once the user goes on.
enum class Clipboard { no, before, after };

// An unattended run has no clipboard, and its halts and messages are lines of the run log.
enum class Channel { halt, message, log, caller };

// The empty form, `{}`, stands for that of the enclosing attempt or unit, or else the standard one.
struct FailureForm {
    FaultText text;
    Clipboard clipboard = Clipboard::no;
    Channel channel = Channel::halt;
    std::string caption;  // of a message
    ui::Icon icon = ui::Icon::none;
    std::string unattended_prefix;
    bool halts_again_with_statement = false;
    // When set, every statement sent in this form is logged after this text, refused or not.
    std::optional<std::string> trace;
};

// A procedure's variant of ERROR_SQL_PROCESO.
struct ProcessErrors {
    std::string_view prefix;
    bool halt_has_prefix;
    Clipboard clipboard;
    std::optional<std::string_view> trace;
};
// OCALPROM, Pau0301 and OAUMESAL1; Rqau:WinRContratos; Rqau:VerificaIdentity.
inline constexpr ProcessErrors kCalculationErrors{" ERROR ", true, Clipboard::before, ""};
inline constexpr ProcessErrors kContractErrors{" error ", false, Clipboard::no, " FILTRADO "};
inline constexpr ProcessErrors kIdentityErrors{" error ", false, Clipboard::no, std::nullopt};

// Each comment shows how the pieces of a Fault are joined. A context is used as it stands, blanks
// included.
namespace forms {

// Halt: error + context + driver + " " + statement, with the clipboard. With no context, the table
// that failed between blanks.
FailureForm standard(std::string_view context = {});
// The standard form with one blank for its context.
FailureForm update();
// Halt: error + context + driver, with the clipboard.
FailureForm without_statement(std::string_view context, Clipboard clipboard = Clipboard::before);
// The same, without the clipboard.
FailureForm plain(std::string_view context = " ");
// Halt: code + context + driver.
FailureForm error_code(std::string_view context = " ");
// Halt: error + context + driver; then the clipboard, and a second halt with the statement alone.
// One procedure takes it, and it stays: a form made with `halt` halts once.
FailureForm two_halts(std::string_view context);
// prefix + error + " " + driver + " " + statement. Under `debug` each statement is logged too.
FailureForm ERROR_SQL_PROCESO(const ProcessErrors& variant, bool debug = false);

// Texts of the caller's own, composed where the failure is caught: by the statement, attempt or
// unit that was given the form.
FailureForm halt(FaultText text, Clipboard clipboard = Clipboard::no);
FailureForm message(FaultText text, std::string_view caption = {}, ui::Icon icon = ui::Icon::none);
FailureForm log_only(FaultText text, Clipboard clipboard = Clipboard::no);
// Says nothing: the caller must, from Status::fault. The run still counts as failed.
FailureForm by_caller(Clipboard clipboard = Clipboard::no);

}  // namespace forms
}  // namespace rqau::shell
