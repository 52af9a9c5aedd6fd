/*
 * Gives a thread its own copy of the globals, with its session, log and loaded library. A context
 * starts from globals handed to it, works on its copies without a lock, and merges them into the
 * shared ones in publish(), which runs when it ends and before it starts another thread. Contexts
 * on one thread stack up, and the latest is the current one.
 */
#include "suite/context.h"

#include <dlfcn.h>

#include <utility>
#include <vector>

#include "suite/process_state.h"
#include "suite/run_log_file.h"

namespace rqau {
namespace {

thread_local std::vector<Context*> contexts_of_thread;

}  // namespace

struct Context::State {
    Glo published_glo;  // the globals as this thread last handed them over
    Kev published_kev;
    std::shared_ptr<RunLogFile> log;
    std::shared_ptr<void> library;
    db::Session session;
};

Context::Context(Process& process)
    : Context(process, process.shared_->enrol(), process.shared_->published_globals()) {}

Context::Context(Process& process, int thread, Inheritance&& inherited)
    : glo(std::move(inherited.glo)),
      kev(std::move(inherited.kev)),
      process_(process),
      thread_(thread),
      state_(new State{glo, kev, std::move(inherited.log), std::move(inherited.library),
                       db::Session(process.owner())}) {
    contexts_of_thread.push_back(this);
}

Context::~Context() {
    publish();
    // Held in a local, the library is released only when the body has ended, after leave(), since
    // code from it may be needed until then.
    const std::shared_ptr<void> library = std::move(state_->library);  // goes last
    state_.reset();  // whoever waits for this thread finds its connections and its log closed
    std::erase(contexts_of_thread, this);
    process_.shared_->leave(thread_);
}

Context::Published::Published(Process& process)
    : lock_(process.shared_->mutex), glo_(process.shared_->glo), kev_(process.shared_->kev) {}

Context* Context::of_this_thread() {
    return contexts_of_thread.empty() ? nullptr : contexts_of_thread.back();
}

db::Session& Context::session() {
    return state_->session;
}

db::Connection& Context::database() {
    return session().connection();
}

ui::Desktop& Context::desktop() const {
    return process_.desktop();
}

const Clock& Context::clock() const {
    return process_.clock();
}

bool Context::unattended() const {
    return same_text(kev.PROCESO_WEB, kWebProcessesProgram);
}

RunLogFile& Context::RRU() {
    // Made on first use, so start() can test for a log without creating one.
    if (!state_->log) state_->log = std::make_shared<RunLogFile>(process_);
    return *state_->log;
}

// Windows nest: the one in hand before is remembered, and put back when this object goes, both
// here and in the shared record of the thread.
Context::WindowInHand::WindowInHand(Context& ctx, ui::Window& window)
    : ctx_(ctx), outer_(std::exchange(ctx.window_, &window)) {
    ctx_.process_.shared_->set_window(ctx_.thread_, &window);
}

Context::WindowInHand::~WindowInHand() {
    ctx_.window_ = outer_;
    ctx_.process_.shared_->set_window(ctx_.thread_, outer_);
}

int Context::start(std::function<void(Context&)> procedure) {
    publish();
    // Within a run the new thread takes this context's own globals and shares its log; otherwise
    // it takes the shared globals, which publish() has just brought up to date, and no log of this
    // context.
    const bool in_a_run = state_->log && state_->log->begun();
    Inheritance inherited =
        in_a_run ? Inheritance{glo, kev, state_->log} : process_.shared_->published_globals();
    inherited.library = state_->library;
    return process_.shared_->start(process_, std::move(inherited), std::move(procedure));
}

void Context::keep_loaded(const void* address) {
    Dl_info found{};
    if (state_->library || ::dladdr(address, &found) == 0) return;
    // RTLD_NOLOAD loads nothing: it only adds a reference to a library already in memory, which
    // dlclose gives back. Only the first library found is kept.
    if (void* handle = ::dlopen(found.dli_fname, RTLD_NOW | RTLD_NOLOAD)) {
        state_->library.reset(handle, ::dlclose);
    }
}

void Context::notify_host(int code, int parameter) {
    if (const auto& host = process_.shared_->setup.on_notify) host({thread_, code, parameter});
}

void Context::publish() {
    auto& shared = *process_.shared_;
    {
        const std::lock_guard lock(shared.mutex);
        publish_changes(state_->published_glo, glo, shared.glo);
        publish_changes(state_->published_kev, kev, shared.kev);
    }
    // The next call measures changes from here. These copies are this thread's own, so they are
    // made after the lock is released.
    state_->published_glo = glo;
    state_->published_kev = kev;
}

}  // namespace rqau
