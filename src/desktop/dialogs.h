// The standard dialogs. Each is called on a procedure's thread, and blocks that thread alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/desktop.h"

namespace rqau::desktop {

ui::Answer message_dialog(const ui::Message& message);
bool halt_dialog(std::string_view text);
std::optional<std::string> file_dialog(const ui::FileRequest& request);
std::optional<Date> calendar_dialog(Date date);
std::optional<int> popup_menu(const std::vector<std::string>& items);

}  // namespace rqau::desktop
