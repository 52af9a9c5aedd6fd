// A change that a test makes once, the first time that the file layer reaches one of its moments,
// through a hook of the kind `void (*)(Moment, const std::string& path)` that is null outside
// tests. While it lives, it is the hook's only listener.
//     const ChangeOnceAt<FileLock::Moment, FileLock::at_moment> change(
//         FileLock::Moment::opened, path, [&] { os::remove_file(path); });
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace rqau::test {

template <typename Moment, void (*&hook)(Moment, const std::string&)>
class ChangeOnceAt {
public:
    // Only on `path`, unless it is blank. `change` may take the path that the moment is on.
    template <typename Change>
    ChangeOnceAt(Moment moment, std::string path, Change change)
        : moment_(moment), path_(std::move(path)) {
        if constexpr (std::is_invocable_v<Change&, const std::string&>) {
            change_ = std::move(change);
        } else {
            change_ = [change = std::move(change)](const std::string&) mutable { change(); };
        }
        current_ = this;
        hook = &reached;
    }
    ~ChangeOnceAt() {
        hook = nullptr;
        current_ = nullptr;
    }
    ChangeOnceAt(const ChangeOnceAt&) = delete;
    ChangeOnceAt& operator=(const ChangeOnceAt&) = delete;

    bool made() const { return made_; }

private:
    static void reached(Moment moment, const std::string& path) {
        ChangeOnceAt& self = *current_;
        if (self.made_ || moment != self.moment_ || (!self.path_.empty() && path != self.path_)) {
            return;
        }
        self.made_ = true;
        self.change_(path);
    }

    static inline ChangeOnceAt* current_ = nullptr;
    Moment moment_;
    std::string path_;
    std::function<void(const std::string&)> change_;
    bool made_ = false;
};

}  // namespace rqau::test
