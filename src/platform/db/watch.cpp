/*
 * Keeps one process-wide list of live watches, and calls those whose owner matches, in order of
 * creation, on the notifying thread with the mutex held.
 */
#include "platform/db/watch.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace rqau::db {
namespace {

// Recursive, since an observer may create a watch while notify() holds it on the same thread.
std::recursive_mutex mutex;
std::vector<const Watch*> watches;
std::atomic<bool> any_watch = false;
thread_local bool observing = false;
thread_local int depth_observed = 0;
thread_local const void* connection_observed = nullptr;

}  // namespace

Watch::Watch(std::string owner, Observer observer)
    : owner_(std::move(owner)), observer_(std::move(observer)) {
    const std::lock_guard lock(mutex);
    watches.push_back(this);
    any_watch = true;
}

Watch::~Watch() {
    const std::lock_guard lock(mutex);
    std::erase(watches, this);
    any_watch = !watches.empty();
}

int Watch::depth() {
    return depth_observed;
}

const void* Watch::connection() {
    return connection_observed;
}

void Watch::notify(const std::string& owner, Action action, std::string_view sql, int depth,
                   const void* connection) {
    // The atomic spares the lock when nobody watches; the thread's flag stops an observer's own
    // connections from calling observers again.
    if (!any_watch || observing) return;
    const std::lock_guard lock(mutex);
    depth_observed = depth;
    connection_observed = connection;
    // Clears the flag even when an observer throws; otherwise this thread would notify nobody
    // again.
    struct Observing {
        Observing() { observing = true; }
        ~Observing() { observing = false; }
    } guard;
    // By position, because an observer may add a watch.
    for (std::size_t i = 0; i < watches.size(); ++i) {
        if (watches[i]->owner_ == owner) watches[i]->observer_(action, sql);
    }
}

}  // namespace rqau::db
