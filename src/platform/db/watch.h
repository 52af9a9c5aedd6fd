// Lets tests and benchmarks see, count and fail what is sent to a database.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rqau::db {

enum class Action { read, write, begin, commit, sync };

// While it lives, `observer` is called before each statement, outermost begin and commit, and sync
// of every connection to `owner`, on that connection's thread, one call at a time. It gets the
// statement before translation ("BEGIN", "COMMIT", "SYNC" for the others). If it throws an Error,
// the action fails with it. The observer may use connections of its own, which no watch sees.
class Watch {
public:
    using Observer = std::function<void(Action, std::string_view sql)>;

    Watch(std::string owner, Observer observer);
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch();

    static void notify(const std::string& owner, Action action, std::string_view sql);

private:
    std::string owner_;
    Observer observer_;
};

}  // namespace rqau::db
