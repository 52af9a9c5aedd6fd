// One application, off the screen of a small laptop, for the whole test program: Qt's font caches
// do not survive a second one.
//
// Under GTK's theme for Qt (QT_QPA_PLATFORMTHEME=gtk3), which Debian's Qt takes on a GNOME desktop
// and under which CTest runs the keyboard's tests a second time, Qt still draws off the screen, but
// the theme starts GTK, which needs an X screen: it gets one of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "desktop/application.h"
#include "platform/os/file.h"
#include "support/virtual_screen.h"

namespace rqau::desktop {
namespace {

// A failure of the environment would only skip the tests, which CTest counts as passed. Ended at
// once: the destructors that exit() would run take the application down half made, and crash.
void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

class QtEnvironment : public testing::Environment {
    void SetUp() override {
        os::write_file(folder_.file("screen.json"),
                       R"({"screens": [{"name": "laptop", "width": 1366, "height": 768}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder_.file("screen.json")).c_str());
        // Qt's file dialogs keep their last folder and view there: not in the user's settings.
        qputenv("XDG_CONFIG_HOME", folder_.file("settings").c_str());
        const bool gtk = qgetenv("QT_QPA_PLATFORMTHEME") == "gtk3";
        if (gtk) {
            // Its settings in memory, not in the user's, nor through a message bus.
            qputenv("GSETTINGS_BACKEND", "memory");
            screen_.emplace(folder_.path());
            require(!screen_->display().empty(), "GTK's theme for Qt has no X screen");
            qputenv("DISPLAY", screen_->display().c_str());
        }
        application_.emplace();
        // Without the theme's package, Qt would take its own theme, and the tests would pass for
        // nothing.
        if (gtk) {
            require(QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout) ==
                        QDialogButtonBox::GnomeLayout,
                    "GTK's theme for Qt did not load: is qt6-gtk-platformtheme installed?");
        }
    }
    void TearDown() override { application_.reset(); }

    os::TemporaryFolder folder_;
    std::optional<test::VirtualScreen> screen_;
    std::optional<Application> application_;
};

[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
}  // namespace rqau::desktop
