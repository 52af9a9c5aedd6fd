// The desktop of an unattended run. Nobody is there: no window appears, a question is refused, a
// dialog is backed out of, a halt goes on, and a preview or a print fails.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "platform/ui/desktop.h"

namespace rqau::ui {

class NoDisplay final : public Desktop {
public:
    // `tell` gets the text of each message and halt, on the thread that raised it.
    explicit NoDisplay(std::function<void(std::string_view text)> tell = {})
        : tell_(std::move(tell)) {}

    void clipboard(std::string_view) override {}
    print::Output& print_output() override;
    std::unique_ptr<Screen> open_screen(std::shared_ptr<Inbox>) override { return nullptr; }

private:
    Answer show_message(const Message& message) override;
    bool show_halt(std::string_view text) override;
    std::optional<std::string> show_file_dialog(const FileRequest&) override { return {}; }
    std::optional<Date> show_calendar(Date) override { return {}; }
    std::optional<int> show_popup(const std::vector<std::string>&) override { return {}; }

    std::function<void(std::string_view)> tell_;
};

}  // namespace rqau::ui
