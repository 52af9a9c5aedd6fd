/*
 * Writes a run's header and lines to the log that the context holds, and opens or empties it at
 * the end. Since the handle keeps no text of its own, any number of them can serve one run. What
 * follows the header decides whether show() opens the log.
 */
#include "module/shell/run_log.h"

#include "module/shell/messages.h"
#include "module/shell/shell_open_file.h"
#include "module/shell/statement.h"
#include "platform/os/path.h"
#include "platform/values/picture.h"
#include "suite/context.h"
#include "suite/process.h"
#include "suite/run_log_file.h"

namespace rqau::shell {

void RunLog::begin(std::string_view title) {
    reset();
    header(title);
    header("        El Usuario " + ctx_.glo.USUARIO + " De la Empresa " +
           std::string(clip(ctx_.glo.EMPRESA)));
}

void RunLog::reset() {
    if (!ctx_.unattended()) ctx_.RRU().reset();
}

// Each call ends the header anew, so lines written before a later header no longer make grew()
// true.
void RunLog::header(std::string_view text) {
    ctx_.RRU().add(text);
    ctx_.RRU().end_header();
}

void RunLog::line(std::string_view text) {
    if (!ctx_.RRU().add(text)) tell_of_lost_lines();
}

void RunLog::nobody_selected(std::string_view sql) {
    line(words(" Para la seleccion ", sql, "  no existen empleados proceso no continuado"));
}

void RunLog::show() {
    if (ctx_.unattended()) return;
    if (grew()) return open();
    reset();
    ctx_.RRU().close();
}

void RunLog::open() {
    if (ctx_.unattended()) return;
    RunLogFile& file = ctx_.RRU();
    tell_of_lost_lines();  // the suite's services write lines too, and tell nobody
    file.close();
    if (os::file_exists(file.name())) ShellOpenFile(ctx_, file.name());
}

bool RunLog::grew() const {
    return ctx_.RRU().grew();
}

bool RunLog::is_lost() const {
    return grew() && !os::file_exists(ctx_.RRU().name());
}

std::string RunLog::today() const {
    return format(ctx_.clock().today(), "@d6.");
}

// The loss is counted and noted before the unattended return, so a run with nobody to tell is
// marked as failed too.
void RunLog::tell_of_lost_lines() {
    if (!ctx_.RRU().take_loss()) return;
    // What the log lacks, no text of success may cover.
    count_failure();
    ctx_.process().note(Outcome::failed);
    if (ctx_.unattended()) return;
    message(ctx_, "No se pudo escribir el archivo " + ctx_.RRU().name(), "Revise", ui::Icon::stop);
}

}  // namespace rqau::shell
