// The fixture of the tour: the demo company as `rqau init --demo` makes it, and librqau.so's menu
// open on it in real Qt windows, on the screen of a small laptop.
//
// When RQAU_PICTURES names a folder, the windows are also saved there (scripts/screenshots).
#pragma once

#include <gmock/gmock.h>

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/os/file.h"
#include "platform/values/date.h"
#include "qt_user.h"
#include "suite/process.h"
#include "support/fake_launcher.h"

namespace rqau::test {

class DemoTour : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the menu's row of that text, and closes the menu behind it.
    void open(std::string_view row);
    // Fails for each flaw of the window in front. It is the documents' picture `name`, if given.
    void look(std::string_view name = {});
    // Agrees to every message and report and leaves every other window, until the procedures have
    // ended. Gives what was seen on the way.
    std::vector<std::string> finish();

    void* exported(const std::string& name) const;
    db::Connection company(std::string_view code) const;

    QtUser user;
    FakeLauncher launcher;
    os::TemporaryFolder home;

private:
    bool ended() const;

    // Years away from the demo's December 2026, so that nothing rests on today's date.
    FixedClock clock_{Date::from(2032, 2, 29)};
    std::unique_ptr<Process> process_;
    void* library_ = nullptr;
    std::future<void> end_;
};

}  // namespace rqau::test
