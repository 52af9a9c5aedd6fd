// What the threads of one running program share: its folder, settings, desktop and clock, the
// working company, the published globals and the numbered threads. Any thread may call anything.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace rqau {

class Clock;
class Context;
class ErrorClass;
class Siblings;
struct ProcedureEntry;
namespace os {
class Launcher;
class Settings;
}  // namespace os
namespace ui {
class Desktop;
class Window;
}  // namespace ui

inline constexpr const char* kSettingsFile = "RQAU.INI";
inline constexpr const char* kApplication = "NOMINA";  // KEV:APLICACION: rights are kept under it
inline constexpr const char* kWebProcessesProgram = "Rqweb.exe";  // KEV:PROCESO_WEB, unattended

// Codes that the menu sends to the host, and the event with which the host brings it back.
inline constexpr int kMenuReady = 1;
inline constexpr int kMenuHidden = 2;  // parameter: the thread that it waits for, or 0
inline constexpr int kShowMenuEvent = 99999;

struct Notification {
    int sender = 0;  // thread number
    int code = 0;
    int parameter = 0;
    bool operator==(const Notification&) const = default;
};

// Unwinds a thread after the user chose to end the program. Not a Failure: nothing reports it, and
// only the top of the thread catches it.
struct ProgramEnded {};

// Unwinds a run in a window once its database can no longer be used and the failure that said why
// has been told: every later step would only fail the same way. Not a Failure either: the frame's
// step or handler in hand ends there, and the window stays open.
struct RunStopped {};

// Whether the runs of this process did their work, for the exit code of an unattended run.
enum class Outcome { done, refused, failed };

class Process {
public:
    // What is pointed to must outlive the process.
    struct Setup {
        std::string home;   // an existing folder: settings, logs and outputs
        std::string owner;  // the working company: a file path or an ODBC connection text
        ui::Desktop* desktop = nullptr;
        const Clock* clock = nullptr;
        os::Launcher* launcher = nullptr;
        Siblings* siblings = nullptr;  // null: the stand-ins
        // The host's ear, called on the sender's thread.
        std::function<void(const Notification&)> on_notify;
        // Called by end_program, on the thread that asked. A host stops the program in it.
        std::function<void()> on_end_program;
    };

    // The first globals name the application, its version, and the home as the data folder.
    explicit Process(Setup setup);
    ~Process();  // waits for its threads
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The newest living process, or null. Only exported entries ask.
    static Process* current();

    const std::string& home() const;                   // absolute, ends in a separator
    std::string in_home(std::string_view name) const;  // an absolute name stays as it is
    const std::string& owner() const;                  // may hold a password: never show it
    ui::Desktop& desktop() const;
    const Clock& clock() const;
    os::Launcher& launcher() const;
    Siblings& siblings() const;  // suite/siblings.h

    // The module's own managers (the settings are RQAU.INI in the home folder) unless the host gave
    // others, which stay the host's to destroy. Null goes back to the module's own.
    ErrorClass& GlobalErrors() const;  // suite/error_manager.h
    os::Settings& INIMgr() const;
    void use_managers(ErrorClass* errors, os::Settings* settings);

    // The module's procedures (suite/procedure_entry.h). A name matches in any case, written with
    // ':' or as exported; null when there is none.
    void use_procedures(std::span<const ProcedureEntry> table);
    std::span<const ProcedureEntry> procedures() const;
    const ProcedureEntry* find_procedure(std::string_view name) const;

    // Runs `procedure` on a new thread, from the published globals, and gives the thread's number.
    // What escapes from it goes to the error manager. Procedures use Context::start.
    int start(std::function<void(Context&)> procedure);
    // Queues an event for the thread's window in hand; false when it has none.
    bool post(int thread, int event);
    // Calls `action` once the thread has ended: at once when it is over already, or is 0.
    void when_ended(int thread, std::function<void()> action);
    // Returns when every started thread has ended, those that they started included.
    void wait_for_all();

    // The user chose to end the program: throws ProgramEnded, after telling the host.
    [[noreturn]] void end_program();
    bool ending() const;
    // Throws ProgramEnded once another thread has ended the program: for loops, and before a
    // commit.
    void unwind_if_ending() const;

    // The worst outcome noted stays.
    void note(Outcome outcome);
    Outcome outcome() const;

    // A file that a run leaves for its user, so that an unattended run can say where it is. The
    // run log notes itself.
    void note_output(std::string path);
    std::vector<std::string> outputs() const;

    // The one T of this process, made on first use and freed when the module unloads: for what a
    // tool keeps between runs and threads. T guards its own members.
    template <class T>
    T& state() {
        return *static_cast<T*>(
            slot(typeid(T), []() -> std::shared_ptr<void> { return std::shared_ptr<T>(new T()); }));
    }
    void free_state();

private:
    friend class Context;
    struct Shared;
    void* slot(const std::type_info& type, std::shared_ptr<void> (*make)());

    std::unique_ptr<Shared> shared_;
};

// What a host does on a notification: a hidden menu comes back when the thread that it names ends.
void bring_menu_back(Process& process, const Notification& notification);

}  // namespace rqau
