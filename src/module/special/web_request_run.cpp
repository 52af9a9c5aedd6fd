#include <algorithm>
#include <chrono>
#include <thread>

#include "module/shell/messages.h"
#include "module/shell/progress.h"
#include "module/special/web_requests.h"
#include "platform/os/file.h"
#include "platform/os/launcher.h"
#include "platform/os/settings.h"
#include "platform/ui/window.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::special {
namespace {

// Unlike the time of day, the steady clock does not start again at midnight.
using SteadyClock = std::chrono::steady_clock;
using Hundredths = std::chrono::duration<int, std::centi>;

constexpr std::chrono::milliseconds kPause{50};
constexpr Hundredths kWaitForFile{30'000};
constexpr Hundredths kBetweenReads{205};
constexpr int kReadsOfACycle = 5;
constexpr int kUnchangedPasses = 5;
constexpr int kTextWidth = 255;  // of the argument list and of the file's name

constexpr std::string_view kStandIn = "rqweb-ausente";
constexpr std::string_view kMissing = "No existe";
constexpr std::string_view kUnusable = "No se pudod abrir";

std::string web_program(const Process& process) {
    const std::string named = process.INIMgr().get("ProcesosWeb", "Programa");
    if (named.empty()) return os::join_path(os::program_folder(), kStandIn);
    return os::file_name(named) == named ? named : process.in_home(named);
}

class WebRun {
public:
    WebRun(Context& context, const dat::RQWEB& request, WebRunStatus& run_status)
        : ctx(context),
          status(run_status),
          number_(request.CNSRQWEB),
          process_(clip(request.PROCESO)),
          user_(clip(context.glo.USUARIO)) {}

    void run();

private:
    struct Reading {
        int lines = 0;
        bool ended = false;
    };

    std::vector<std::string> values() const;
    bool well_formed() const;
    void name_file();
    std::string path() const { return ctx.process().in_home(name_); }
    bool clear_the_way() const;
    bool start() const;
    bool wait_for_file();
    bool readable() const;
    bool follow_file();
    Reading LEER_INTERFAZ_WEB();

    void pause();
    Hundredths elapsed() const { return std::chrono::floor<Hundredths>(elapsed_); }
    void not_run(std::string_view why) const;

    Context& ctx;
    WebRunStatus& status;
    const int number_;
    const std::string process_;
    const std::string user_;
    std::string name_;  // of the interface file, as the user knows it

    SteadyClock::time_point last_pass_;
    SteadyClock::duration elapsed_{};
};

void WebRun::run() {
    if (!well_formed()) {
        return shell::refuse(ctx, "Parametros no Indicados", "atencion no se realiza");
    }
    name_file();
    if (!clear_the_way()) return not_run(kUnusable);
    if (!start()) return not_run(kMissing);
    status.CLOCKINIT = ctx.clock().time();
    last_pass_ = SteadyClock::now();
    if (!wait_for_file()) return not_run(kMissing);
    if (!readable()) return not_run(kUnusable);
    if (!follow_file()) {
        shell::message(ctx, " EL proceso " + process_ + " Deberia de Cncelarse Esta loopeado",
                       " Para el Usuario " + user_, ui::Icon::stop);
    }
    ctx.glo.TREG = 0;
}

// They hold the password: never log or show them.
std::vector<std::string> WebRun::values() const {
    const Glo& glo = ctx.glo;
    return {std::to_string(number_), process_, words(glo.COMPANIA), user_, glo.PASSWORD,
            words(glo.GRUPO),        "1"};
}

// A comma would shift the program's values, and a separator would lead to another folder's file.
bool WebRun::well_formed() const {
    return number_ > 0 && !process_.empty() && !contains(join(values(), ""), ",") &&
           (process_ + user_).find_first_of("/\\") == std::string::npos;
}

void WebRun::name_file() {
    if (is_blank(ctx.kev.PATHDATOS)) ctx.kev.PATHDATOS = ".\\DATOS\\";
    name_ = words(clip(ctx.kev.PATHDATOS), process_, number_, user_, ".TXT");
}

// The file of an earlier run would end this one at once, as a success.
bool WebRun::clear_the_way() const {
    if (length(name_) > kTextWidth) return false;  // cut short, it would name another file
    try {
        os::create_folder(os::folder_of(path()));
        os::remove_file(path());
        return true;
    } catch (const os::Error&) {
        return false;
    }
}

bool WebRun::start() const {
    const std::string list(clip(cut(join(values(), ","), kTextWidth)));
    const Process& process = ctx.process();
    return process.launcher().start_in(os::folder_of(path()), web_program(process), {list}) ==
           os::Launch::started;
}

bool WebRun::wait_for_file() {
    do {
        status.LINEA = words(" Verificando LOC:DIFERTIME ", elapsed().count());
        pause();
        if (os::file_exists(path())) return true;
    } while (elapsed() < kWaitForFile);
    return false;
}

bool WebRun::readable() const {
    try {
        const os::LineReader file(path(), status.LINEA.width());
        return true;
    } catch (const os::Error&) {
        return false;
    }
}

// True at the end marker; false when the file did not grow during a whole cycle of reads.
bool WebRun::follow_file() {
    int reads = 0;
    int first_lines = 0;
    int unchanged = 0;
    Reading latest;
    Hundredths interval_start = elapsed();
    while (unchanged < kUnchangedPasses) {
        const Hundredths DIFERTIME = elapsed() - interval_start;
        status.LINEA = words(" Lecturas ", reads, " Registros ", first_lines, " nrolopped# ",
                             unchanged, " LOC:DIFERTIME ", DIFERTIME.count());
        if (DIFERTIME >= kBetweenReads) {
            interval_start = elapsed();
            latest = LEER_INTERFAZ_WEB();
            if (latest.ended) return true;
            if (++reads == 1) first_lines = latest.lines;
        }
        if (reads >= kReadsOfACycle && latest.lines != first_lines) reads = 0;  // a new cycle
        unchanged = reads >= kReadsOfACycle ? unchanged + 1 : 0;
        pause();
    }
    return false;
}

WebRun::Reading WebRun::LEER_INTERFAZ_WEB() {
    Reading reading;
    ctx.glo.TREG = 0;
    try {
        const long long size = os::file_size(path());
        long long bytes_read = 0;
        // A line counts as far as the window shows it.
        os::LineReader file(path(), status.LINEA.width());
        for (std::string line; !reading.ended && file.next(line); ++reading.lines) {
            bytes_read += length(line) + 2;
            ctx.glo.TREG = shell::percentage(std::min(bytes_read, size), size);
            status.LINEA = line;
            reading.ended = contains(upper(status.LINEA), "FIN_PROCESO");
            shell::redraw(ctx);
        }
    } catch (const os::Error&) {
        // The program may be replacing the file: a read that fails counts as its end.
    }
    return reading;
}

// Lets a moment go by with the window alive. "Salir" does not end a run, only the window's wait.
void WebRun::pause() {
    ctx.process().unwind_if_ending();
    if (!ctx.window()->wait(static_cast<int>(kPause.count()))) std::this_thread::sleep_for(kPause);
    const auto now = SteadyClock::now();
    elapsed_ += std::max<SteadyClock::duration>(now - last_pass_, kPause);
    last_pass_ = now;
    status.CLOCKFINT = ctx.clock().time();
    status.DIFERTIMET = elapsed().count();
}

void WebRun::not_run(std::string_view why) const {
    shell::message(ctx, "El archivo de Interfaz " + name_,
                   words(why, " , el proceso ", process_, " No se ejecuto"), ui::Icon::stop);
}

}  // namespace

void EJECUTAR_PROCESO_WEB(Context& ctx, const dat::RQWEB& request, WebRunStatus& status) {
    WebRun(ctx, request, status).run();
}

}  // namespace rqau::special
