// The real desktop, for the host. Nothing of Qt shows through this header.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/desktop.h"

namespace rqau::desktop {

// Whether the environment names a screen. Ask first: without one, Application ends the program.
bool display_available();

// Made, run and destroyed on the main thread. It uses the program's QApplication if there is one.
class Application {
public:
    Application();
    ~Application();

    // For any thread but the main one, while run() lasts.
    ui::Desktop& desktop();
    // Runs `work` on a thread of its own while the main thread serves the screen, and returns when
    // `work` does, throwing what it threw. Closing the last window does not end it.
    void run(const std::function<void()>& work);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace rqau::desktop
