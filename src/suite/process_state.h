// The inside of Process, which Context shares. For those two alone.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <typeindex>

#include "platform/os/settings.h"
#include "suite/context.h"
#include "suite/error_manager.h"
#include "suite/procedure_entry.h"
#include "suite/process.h"
#include "suite/siblings.h"

namespace rqau {

// What a context starts with.
struct Context::Inheritance {
    Glo glo;
    Kev kev;
    std::shared_ptr<RunLogFile> log;
    std::shared_ptr<void> library;  // see keep_loaded
};

struct Process::Shared {
    struct LivingThread {
        ui::Window* window = nullptr;
        std::vector<std::function<void()>> when_ended;
    };

    explicit Shared(Setup given);

    Context::Inheritance published_globals();
    // Gives a new thread its number; it lives until leave().
    int enrol();
    void leave(int thread);
    void set_window(int thread, ui::Window* window);
    int start(Process& process, Context::Inheritance inherited,
              std::function<void(Context&)> procedure);
    void join_ended();

    const Setup setup;
    Siblings stand_ins;
    ErrorClass own_errors;
    os::Settings own_settings;
    std::atomic<ErrorClass*> errors{&own_errors};
    std::atomic<os::Settings*> settings{&own_settings};
    std::atomic<bool> ending{false};

    std::mutex mutex;  // guards all that follows
    Glo glo;
    Kev kev;
    std::span<const ProcedureEntry> procedures;
    int last_thread = 1;  // the host's
    std::map<int, LivingThread> living;
    std::map<int, std::thread> unjoined;
    Outcome outcome = Outcome::done;
    std::vector<std::string> outputs;
    std::map<std::type_index, std::shared_ptr<void>> slots;
};

}  // namespace rqau
