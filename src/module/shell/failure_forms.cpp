/*
 * Splits a caught failure into the pieces of a Fault, and builds the forms that say how those
 * pieces are joined and where the result goes. A form carries its joining as a function that runs
 * later, on the Fault of the moment, so building one reports nothing. Contexts come in as views
 * and are copied into that function, which outlives the call.
 */
#include "module/shell/failure_forms.h"

#include <utility>

#include "platform/db/error.h"
#include "platform/os/error.h"
#include "platform/values/text.h"

namespace rqau::shell {

Fault Fault::of(const Failure& failure) {
    if (const auto* error = dynamic_cast<const db::Error*>(&failure)) {
        return {.error = error->text(),
                .code = error->code(),
                .driver = error->driver_text(),
                .table = error->table(),
                .statement = std::string(clip(error->statement())),
                .duplicate_key = error->cause() == db::Cause::duplicate_key};
    }
    if (const auto* error = dynamic_cast<const os::Error*>(&failure)) {
        // The forms append the driver's words after the error, so the reason is cut from the error
        // here or it would be shown twice: "a.txt: denied" with the reason "denied" leaves
        // "a.txt".
        return {.error = replace_all(error->what(), ": " + error->reason(), ""),
                .code = error->code(),
                .driver = error->reason(),
                .table = error->path()};
    }
    // The code stays 0 and the other pieces blank, so error_code() falls back on this text.
    return {.error = failure.what()};
}

namespace forms {
namespace {

std::string with_statement(const Fault& fault, const std::string& context) {
    return fault.error + context + fault.driver + " " + fault.statement;
}

// A file's error text names it already.
std::string table_context(const Fault& fault) {
    return fault.table.empty() || contains(fault.error, fault.table) ? " "
                                                                     : " " + fault.table + " ";
}

}  // namespace

FailureForm standard(std::string_view context) {
    return halt(
        [context = std::string(context)](const Fault& fault) {
            // Chosen when the failure is joined, as the table is known only then. An empty context
            // asks for the table, so a caller that wants none must pass a blank, as update() does.
            return with_statement(fault, context.empty() ? table_context(fault) : context);
        },
        Clipboard::before);
}

FailureForm update() {
    return standard(" ");
}

FailureForm without_statement(std::string_view context, Clipboard clipboard) {
    return halt([context = std::string(context)](
                    const Fault& fault) { return fault.error + context + fault.driver; },
                clipboard);
}

FailureForm plain(std::string_view context) {
    return without_statement(context, Clipboard::no);
}

FailureForm error_code(std::string_view context) {
    return halt([context = std::string(context)](const Fault& fault) {
        // A code of 0 counts as no code: 913 with the context " " gives "913 " and the driver's
        // words, 0 gives the error text in its place.
        return (fault.code == 0 ? fault.error : std::to_string(fault.code)) + context +
               fault.driver;
    });
}

FailureForm two_halts(std::string_view context) {
    FailureForm form = without_statement(context, Clipboard::after);
    form.halts_again_with_statement = true;
    return form;
}

FailureForm ERROR_SQL_PROCESO(const ProcessErrors& variant, bool debug) {
    const std::string lead(variant.halt_has_prefix ? variant.prefix : "");
    FailureForm form =
        halt([lead](const Fault& fault) { return lead + with_statement(fault, " "); },
             variant.clipboard);
    // The prefix goes to one place only: kCalculationErrors has it in the text, kContractErrors in
    // unattended_prefix.
    if (!variant.halt_has_prefix) form.unattended_prefix = variant.prefix;
    // An empty trace is still a trace: kCalculationErrors logs under debug with "" before each
    // statement, while kIdentityErrors, with nullopt, never does.
    if (debug) form.trace = variant.trace;
    return form;
}

FailureForm halt(FaultText text, Clipboard clipboard) {
    return {.text = std::move(text), .clipboard = clipboard};
}

FailureForm message(FaultText text, std::string_view caption, ui::Icon icon) {
    return {.text = std::move(text),
            .channel = Channel::message,
            .caption = std::string(caption),
            .icon = icon};
}

FailureForm log_only(FaultText text, Clipboard clipboard) {
    return {.text = std::move(text), .clipboard = clipboard, .channel = Channel::log};
}

FailureForm by_caller(Clipboard clipboard) {
    // Starts from the standard form so that a text is set; an empty form would stand for the
    // enclosing one.
    FailureForm form = standard();
    form.clipboard = clipboard;
    form.channel = Channel::caller;
    return form;
}

}  // namespace forms
}  // namespace rqau::shell
