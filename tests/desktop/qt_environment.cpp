// One application, off the screen of a small laptop, for the whole test program: Qt's font caches
// do not survive a second one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

#include "desktop/application.h"
#include "platform/os/file.h"

namespace rqau::desktop {
namespace {

class QtEnvironment : public testing::Environment {
    void SetUp() override {
        os::write_file(folder_.file("screen.json"),
                       R"({"screens": [{"name": "laptop", "width": 1366, "height": 768}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder_.file("screen.json")).c_str());
        // Qt's file dialogs keep their last folder and view there: not in the user's settings.
        qputenv("XDG_CONFIG_HOME", folder_.file("settings").c_str());
        application_.emplace();
    }
    void TearDown() override { application_.reset(); }

    os::TemporaryFolder folder_;
    std::optional<Application> application_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace rqau::desktop
