// What one thread of the module works with: its own copy of the globals, its connections and table
// buffers, its request and response, its run log and its window.
//
// A thread starts from the globals that the process last published. It publishes the ones that it
// changed when its window goes idle, when it starts a thread and when it ends. So a window opens
// with the values that the last one left, and no other window can change a run under way.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/db/session.h"
#include "suite/globals/globals.h"

namespace rqau {

class Clock;
class Process;
class RunLogFile;
namespace ui {
class Desktop;
class Window;
}  // namespace ui

// What a caller asks of a form or a lookup. The numbers are those of the audit log.
enum class Request { none = 0, add = 1, change = 2, remove = 3, select = 4, view = 6 };
enum class Response { none = 0, completed = 1, cancelled = 2 };

// Made, used and destroyed by one thread. It opens no connection until one is asked for.
class Context {
public:
    explicit Context(Process& process);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The calling thread's context, or null. Only exported entries ask: all else is handed one.
    static Context* of_this_thread();

    // The globals as the process last published them, for a thread that only looks at them: unlike
    // a context it takes no thread number, copies nothing and publishes nothing back. It holds the
    // process's lock while it lives, so it serves for one look, and nothing else of the process may
    // be asked meanwhile: `Context::Published(ctx.process()).glo().QVARIA != 0`.
    class Published {
    public:
        explicit Published(Process& process);
        const Glo& glo() const { return glo_; }
        const Kev& kev() const { return kev_; }

    private:
        std::unique_lock<std::mutex> lock_;
        const Glo& glo_;
        const Kev& kev_;
    };

    Glo glo;
    Kev kev;
    Request GLOBALREQUEST = Request::none;
    Response GLOBALRESPONSE = Response::none;
    // The error manager's: the keys of this thread's window procedures, the innermost last.
    std::vector<std::string> GlobalErrorStatus;

    // This thread's buffer of a table: the same object on every call.
    template <class Record>
    db::Table<Record>& table() {
        return session().table<Record>();
    }
    db::Session& session();
    db::Connection& database();  // the working company

    Process& process() const { return process_; }
    ui::Desktop& desktop() const;
    const Clock& clock() const;

    // Whether the web-processes program runs this thread (KEV:PROCESO_WEB): no dialog may open.
    bool unattended() const;

    // The log of the run in hand (suite/run_log_file.h).
    RunLogFile& RRU();

    // The innermost open window of this thread, or null.
    ui::Window* window() const { return window_; }

    // While it lives, `window` is the window in hand and receives what Process::post sends to this
    // thread. Whoever runs the window calls publish() each time that it goes idle.
    class WindowInHand {
    public:
        WindowInHand(Context& ctx, ui::Window& window);
        ~WindowInHand();
        WindowInHand(const WindowInHand&) = delete;
        WindowInHand& operator=(const WindowInHand&) = delete;

    private:
        Context& ctx_;
        ui::Window* outer_;
    };

    // This thread's number in the process; never 0 nor the host's, and never used twice.
    int thread() const { return thread_; }

    // Runs `procedure` on a new thread and gives that thread's number. It starts from the
    // published globals, this thread's changes included. Once a run has begun a log here, the new
    // thread continues that run instead: it has exactly these globals, and writes to the same log.
    int start(std::function<void(Context&)> procedure);

    // Sends a code to the host (thread 1).
    void notify_host(int code, int parameter = 0);

    // Hands the process the globals that changed here since they were last published.
    void publish();

    // Table buffers carry code of the library that first asked for them. The library that holds
    // `address` stays in memory, even if its host unloads it, until this context and the threads
    // that it starts have ended.
    void keep_loaded(const void* address);

private:
    friend class Process;
    struct Inheritance;
    struct State;
    Context(Process& process, int thread, Inheritance&& inherited);

    Process& process_;
    int thread_;
    ui::Window* window_ = nullptr;
    std::unique_ptr<State> state_;
};

// Context::table as a plain function, for a list of tables of different records.
template <class Record>
db::TableBase& buffer_of(Context& ctx) {
    return ctx.table<Record>();
}

}  // namespace rqau
