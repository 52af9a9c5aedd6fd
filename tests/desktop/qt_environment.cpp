// One application, off the screen, for the whole test program: Qt's font caches do not survive a
// second one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

#include "desktop/application.h"

namespace rqau::desktop {
namespace {

class QtEnvironment : public testing::Environment {
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application_.emplace();
    }
    void TearDown() override { application_.reset(); }

    std::optional<Application> application_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace rqau::desktop
