#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <optional>

#include "platform/ui/window.h"
#include "support/scripted_desktop.h"

namespace rqau::ui {

// A scripted desktop that runs one window. Declare it after all that the window uses.
class Session : public test::ScriptedDesktop {
public:
    ~Session() override { finish(); }

    Session& open(Window definition, const std::function<void()>& prepare = {}) {
        window.emplace(std::move(definition));
        if (prepare) prepare();
        start([this] { completed = window->run(*this); });
        return *this;
    }

    std::optional<Window> window;
    std::optional<bool> completed;
};

}  // namespace rqau::ui
