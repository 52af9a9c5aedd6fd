// The sibling libraries of a test: the stand-ins, unless the test plays one, with a record of what
// was called.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "suite/siblings.h"

namespace rqau::test {

class FakeSiblings : public Siblings {
public:
    // When set, it runs in place of the stand-in, whichever procedure was called.
    std::function<void(Context&)> installed;
    std::vector<MenuRow> help_rows;    // the last handed to GenAyuda
    std::vector<std::string> started;  // the libraries whose INIT ran, and what each was given
    std::vector<std::pair<ErrorClass*, os::Settings*>> managers;
    std::vector<std::string> stopped;
    std::vector<std::pair<std::string, ErrorClass*>> bound;  // before any library had started

    // Each as "NAME(argument, argument)".
    std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

    void INIT(std::string_view library, ErrorClass* errors, os::Settings* settings) override {
        started.emplace_back(library);
        managers.emplace_back(errors, settings);
    }
    void KILL(std::string_view library) override { stopped.emplace_back(library); }
    void SetErrors(std::string_view table, ErrorClass& errors) override {
        if (started.empty()) bound.emplace_back(table, &errors);
    }
    void EXTRAENV(Context& ctx) override {
        if (!played(ctx, "EXTRAENV()")) Siblings::EXTRAENV(ctx);
    }
    void BrwTHY(Context& ctx, std::string_view tree) override {
        if (!played(ctx, fmt::format("BrwTHY({})", tree))) Siblings::BrwTHY(ctx, tree);
    }
    void TreeAyuda(Context& ctx, std::string_view tree) override {
        if (!played(ctx, fmt::format("TreeAyuda({})", tree))) Siblings::TreeAyuda(ctx, tree);
    }
    void GenAyuda(Context& ctx, std::string_view tree, std::string_view title,
                  std::span<const MenuRow> rows) override {
        help_rows.assign(rows.begin(), rows.end());
        if (played(ctx, fmt::format("GenAyuda({}, {})", tree, title))) return;
        Siblings::GenAyuda(ctx, tree, title, rows);
    }
    void O_TRAERTF(Context& ctx, std::string_view file, std::string_view application,
                   std::string_view module, std::string_view key) override {
        if (played(ctx, fmt::format("O_TRAERTF({}, {}, {}, {})", file, application, module, key))) {
            return;
        }
        Siblings::O_TRAERTF(ctx, file, application, module, key);
    }
    void INISRFRFTE(Context& ctx, std::string_view policy) override {
        if (!played(ctx, fmt::format("INISRFRFTE({})", policy))) Siblings::INISRFRFTE(ctx, policy);
    }

private:
    bool played(Context& ctx, std::string call) {
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        if (installed) installed(ctx);
        return installed != nullptr;
    }

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace rqau::test
