/*
 * Keeps the numbered threads of a running program and the state that they share. A start enrols a
 * number, puts the thread object in `unjoined` and runs the procedure on a Context of its own. The
 * entry in `living` serves to find the thread's window and the actions due at its end, and leave()
 * takes it out. The mutex guards that bookkeeping, but is let go before a join or an end action,
 * since both may lead to code that takes it again. The managers and the ending flag are atomics
 * outside it.
 */
#include "suite/process.h"

#include <algorithm>

#include "platform/os/path.h"
#include "platform/ui/desktop.h"
#include "platform/ui/window.h"
#include "platform/values/text.h"
#include "suite/process_state.h"

namespace rqau {
namespace {

std::atomic<Process*> current_process{nullptr};

// The closing slash lets a file name simply be appended: a home of "/srv/nom" becomes "/srv/nom/",
// and the settings file "/srv/nom/RQAU.INI".
Process::Setup with_absolute_home(Process::Setup setup) {
    setup.home = os::absolute_path(setup.home);
    if (!setup.home.ends_with('/')) setup.home += '/';
    return setup;
}

}  // namespace

// `setup` must stay declared before `own_settings`: members are initialised in that order, and the
// settings path is built from the finished home.
Process::Shared::Shared(Setup given)
    : setup(with_absolute_home(std::move(given))), own_settings(setup.home + kSettingsFile) {}

Context::Inheritance Process::Shared::published_globals() {
    const std::lock_guard lock(mutex);
    return {glo, kev};
}

// The count starts at 1, so the first thread enrolled is 2. Numbers are not reused, so a late post
// to an ended thread cannot reach a newer one.
int Process::Shared::enrol() {
    const std::lock_guard lock(mutex);
    living[++last_thread];
    return last_thread;
}

// The entry is taken out under the lock but its actions run after it, because an action may call
// post(), which locks the same mutex. A second call for the number finds no entry and does
// nothing.
void Process::Shared::leave(int thread) {
    std::unique_lock lock(mutex);
    const auto ended = living.extract(thread);
    lock.unlock();
    if (!ended) return;
    for (const auto& action : ended.mapped().when_ended) action();
}

void Process::Shared::set_window(int thread, ui::Window* window) {
    const std::lock_guard lock(mutex);
    living.at(thread).window = window;
}

// Enrolling comes before the thread exists, so a when_ended() for the returned number is queued
// even if the thread has yet to run.
int Process::Shared::start(Process& process, Context::Inheritance inherited,
                           std::function<void(Context&)> procedure) {
    join_ended();
    const int number = enrol();
    setup.desktop->thread_starting();
    // Held so that wait_for_all cannot miss a thread that this one starts at once.
    const std::lock_guard lock(mutex);
    unjoined.emplace(number, [&process, number, inherited = std::move(inherited),
                              procedure = std::move(procedure)]() mutable {
        {
            Context ctx(process, number, std::move(inherited));
            run_guarded(ctx, procedure);
            procedure = nullptr;  // what it holds goes before anyone is told of the end
        }
        process.desktop().thread_ended();
    });
    return number;
}

// Keeps a long session from holding the stack of every thread that it ever started.
void Process::Shared::join_ended() {
    std::vector<std::thread> ended;
    {
        const std::lock_guard lock(mutex);
        for (auto it = unjoined.begin(); it != unjoined.end();) {
            // An end action runs when its thread is no longer in `living`. If it starts another
            // thread, it arrives here on that same thread, which must not join itself.
            if (living.contains(it->first) || it->second.get_id() == std::this_thread::get_id()) {
                ++it;
            } else {
                ended.push_back(std::move(it->second));
                it = unjoined.erase(it);
            }
        }
    }
    // Joined without the lock: a thread that has left may still be running end actions that need
    // the mutex.
    for (auto& thread : ended) thread.join();
}

Process::Process(Setup setup) : shared_(std::make_unique<Shared>(std::move(setup))) {
    shared_->glo.PATH = home();
    shared_->kev.PATHDATOS = home();
    shared_->kev.APLICACION = kApplication;
    shared_->kev.CNFOPCION = RQAU_VERSION;
    if (shared_->setup.desktop) shared_->setup.desktop->files(home());
    // Set last, so that whoever finds the process through current() sees its globals filled.
    current_process = this;
}

Process::~Process() {
    wait_for_all();
    Process* self = this;
    // Clears the pointer only if it still names this process: when B was built after A, destroying
    // A leaves B current.
    current_process.compare_exchange_strong(self, nullptr);
}

Process* Process::current() {
    return current_process;
}

const std::string& Process::home() const {
    return shared_->setup.home;
}

std::string Process::in_home(std::string_view name) const {
    const bool absolute = name.starts_with('/') || name.starts_with('\\');
    return absolute ? std::string(name) : os::join_path(home(), name);
}

const std::string& Process::owner() const {
    return shared_->setup.owner;
}

ui::Desktop& Process::desktop() const {
    return *shared_->setup.desktop;
}

const Clock& Process::clock() const {
    return *shared_->setup.clock;
}

os::Launcher& Process::launcher() const {
    return *shared_->setup.launcher;
}

Siblings& Process::siblings() const {
    return shared_->setup.siblings ? *shared_->setup.siblings : shared_->stand_ins;
}

ErrorClass& Process::GlobalErrors() const {
    return *shared_->errors;
}

os::Settings& Process::INIMgr() const {
    return *shared_->settings;
}

// Each pointer is swapped atomically on its own, without the mutex. A reference obtained earlier
// still leads to the former manager, so a host must not destroy that one while it is in use.
void Process::use_managers(ErrorClass* errors, os::Settings* settings) {
    shared_->errors = errors ? errors : &shared_->own_errors;
    shared_->settings = settings ? settings : &shared_->own_settings;
}

void Process::use_procedures(std::span<const ProcedureEntry> table) {
    const std::lock_guard lock(shared_->mutex);
    shared_->procedures = table;
}

std::span<const ProcedureEntry> Process::procedures() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->procedures;
}

// "Rqau:WinSustPtr" is looked up as "RQAU_WINSUSTPTR". The result points into the table given to
// use_procedures, which is not copied and must outlive it.
const ProcedureEntry* Process::find_procedure(std::string_view name) const {
    const std::string exported = replace_all(upper(clip(name)), ":", "_");
    const auto table = procedures();
    const auto found = std::ranges::find(table, exported, &ProcedureEntry::exported);
    return found == table.end() ? nullptr : &*found;
}

int Process::start(std::function<void(Context&)> procedure) {
    return shared_->start(*this, shared_->published_globals(), std::move(procedure));
}

bool Process::post(int thread, int event) {
    const std::lock_guard lock(shared_->mutex);
    const auto found = shared_->living.find(thread);
    if (found == shared_->living.end() || !found->second.window) return false;
    found->second.window->post(event);
    return true;
}

// Looking up and queuing under one lock means that leave() either takes the action along or has
// already removed the entry, in which case it runs here, on the caller's thread.
void Process::when_ended(int thread, std::function<void()> action) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (const auto found = shared_->living.find(thread); found != shared_->living.end()) {
            found->second.when_ended.push_back(std::move(action));
            return;
        }
    }
    action();
}

// Takes one thread per pass and joins it unlocked, so that it can still start others; the next
// pass finds those.
void Process::wait_for_all() {
    for (;;) {
        std::unique_lock lock(shared_->mutex);
        if (shared_->unjoined.empty()) return;
        auto next = shared_->unjoined.extract(shared_->unjoined.begin());
        lock.unlock();
        next.mapped().join();
    }
}

void Process::end_program() {
    shared_->ending = true;
    note(Outcome::failed);
    if (shared_->setup.on_end_program) shared_->setup.on_end_program();
    throw ProgramEnded{};
}

bool Process::ending() const {
    return shared_->ending;
}

void Process::unwind_if_ending() const {
    if (ending()) throw ProgramEnded{};
}

void Process::note(Outcome outcome) {
    const std::lock_guard lock(shared_->mutex);
    shared_->outcome = std::max(shared_->outcome, outcome);
}

Outcome Process::outcome() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->outcome;
}

void Process::note_output(std::string path) {
    const std::lock_guard lock(shared_->mutex);
    if (std::ranges::count(shared_->outputs, path) == 0)
        shared_->outputs.push_back(std::move(path));
}

std::vector<std::string> Process::outputs() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->outputs;
}

void* Process::slot(const std::type_info& type, std::shared_ptr<void> (*make)()) {
    const std::lock_guard lock(shared_->mutex);
    auto& held = shared_->slots[type];
    if (!held) held = make();
    return held.get();
}

void Process::free_state() {
    // Declared before the lock and so destroyed after its release: the destructors of the freed
    // states may call the process again.
    decltype(shared_->slots) freed;
    const std::lock_guard lock(shared_->mutex);
    freed.swap(shared_->slots);
}

void bring_menu_back(Process& process, const Notification& notification) {
    if (notification.code != kMenuHidden) return;
    process.when_ended(notification.parameter, [&process, menu = notification.sender] {
        process.post(menu, kShowMenuEvent);
    });
}

}  // namespace rqau
