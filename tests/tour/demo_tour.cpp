/*
 * Drives the program's windows over a demo company, with the procedures taken from the library as
 * it is loaded at run time. SetUp() creates the company, signs the user in, loads the library and
 * starts the menu; a test then opens rows, looks at windows and finishes. The procedures are
 * waited for on another thread, so that this one stays free to serve Qt's events, and ended()
 * polls the result. One application, made before the first test, serves them all.
 */
#include "demo_tour.h"

#include <dlfcn.h>
#include <fmt/core.h>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTest>
#include <optional>

#include "appearance.h"
#include "desktop/application.h"
#include "suite/context.h"
#include "suite/demo/demo.h"
#include "suite/framework/rights.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

constexpr std::string_view kUser = "ana";

// 1366 x 768 points, less a desktop's panel.
std::string laptop_screen() {
    // The variable reads as 0 when it is unset, hence the floor of 1. At a scale of 2 the screen
    // has 2732 x 1456 pixels, which Qt divides back into 1366 x 728 points.
    const int scale = std::max(qEnvironmentVariableIntValue("QT_SCALE_FACTOR"), 1);
    return fmt::format(R"({{"screens": [{{"name": "laptop", "width": {}, "height": {}}}]}})",
                       1366 * scale, 728 * scale);
}

std::optional<desktop::Application> application;

// One application for the whole program: Qt's font caches do not survive a second one.
class QtEnvironment : public testing::Environment {
    void SetUp() override {
        // The folder must outlive the making of the application, whose platform plugin reads the
        // file, and the variable must be set before it.
        const os::TemporaryFolder folder;
        os::write_file(folder.file("screen.json"), laptop_screen());
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + folder.file("screen.json")).c_str());
        application.emplace();
        QIcon::setThemeSearchPaths({"/usr/share/icons"});
        // A cursor that does not blink looks the same in every picture.
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override { application.reset(); }
};

// Registered while statics are initialised, before the tests run; GoogleTest owns the object and
// deletes it.
[[maybe_unused]] testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string pictures_folder() {
    return qEnvironmentVariable("RQAU_PICTURES").toStdString();
}

}  // namespace

void DemoTour::SetUp() {
    // Pictures get a fixed date, so that making them again on another day does not change them.
    if (!pictures_folder().empty()) clock_.set(Date::from(2026, 12, 21));
    output_of(fmt::format("'{}' --home '{}' init --demo", RQAU_PROGRAM, home.path()));
    process_ = std::make_unique<Process>(Process::Setup{.home = home.path(),
                                                        .owner = home.file("empresa-01.db"),
                                                        .desktop = &application->desktop(),
                                                        .clock = &clock_,
                                                        .launcher = &launcher});
    {
        Context first(*process_);
        first.glo.COMPANIA = first.glo.CIAUSR = demo::kMainCompany.code;
        first.glo.EMPRESA = first.kev.COMPANIA = demo::kMainCompany.name;
        security::make_administrator(first, kUser);
        // When this fails, SetUp() returns with end_ still invalid, by which TearDown() knows that
        // there is nothing to wait for.
        ASSERT_TRUE(security::sign_in(first, kUser));
    }
    library_ = ::dlopen(RQAU_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
    reinterpret_cast<void (*)(void*, void*)>(exported("RQAU_INIT"))(nullptr, nullptr);
    process_->start(
        [menu = reinterpret_cast<void (*)()>(exported("RQAUM_TREEAPP"))](Context&) { menu(); });
    end_ = std::async(std::launch::async, [this] { process_->wait_for_all(); });
    user.use("?Button7");  // "Expandir Todo"
}

void DemoTour::TearDown() {
    if (!end_.valid()) return;
    // Closes whichever window is in front until no procedure is left. Only then may the library
    // go, since the procedures run its code.
    QtUser::await("the procedures to end", [this] {
        if (user.ready()) user.front()->close();
        return ended();
    });
    reinterpret_cast<void (*)()>(exported("RQAU_KILL"))();
    ::dlclose(library_);
}

bool DemoTour::ended() const {
    // The future alone is not enough: a window may still be in front when the last procedure has
    // ended.
    return end_.wait_for(std::chrono::seconds(0)) == std::future_status::ready && !user.front();
}

void DemoTour::open(std::string_view row) {
    user.use("?LIST1", row);
    // A QPointer turns null when its widget is destroyed, which is how the wait below learns that
    // the menu has gone.
    const QPointer menu = user.front();
    QTest::keyClick(menu->focusWidget(), Qt::Key_Return);
    QtUser::await(row, [&] { return user.front() != menu; });
    if (user.front()->parentWidget() != menu) {  // one row answers on the menu's own thread
        menu->close();
        QtUser::await("the menu to close", [&] { return !menu; });
    }
    user.rest();
}

void DemoTour::look(std::string_view name) {
    QWidget& window = user.rest();
    // A change of size climbs through the nested layouts, one a pass.
    for (int depth = 0; depth < 10; ++depth) QApplication::processEvents();
    // The check comes before the picture, which alters the window's texts, and as an EXPECT it
    // lets the tour go on after a flaw.
    EXPECT_THAT(flaws_of(window), testing::IsEmpty()) << user.sees();
    if (name.empty() || pictures_folder().empty()) return;
    save_picture(window, home.path(), fmt::format("{}/{}.png", pictures_folder(), name));
}

// Gets past each window until the procedures end, and returns what was seen, in order. A message
// is agreed to, two windows known by their text get their own way out, and any other gets Escape.
// A window that keeps coming back ends in an exception at the 21st.
std::vector<std::string> DemoTour::finish() {
    std::vector<std::string> seen;
    while (true) {
        QtUser::await("the next window", [this] { return user.ready() || ended(); });
        if (ended()) return seen;
        seen.push_back(user.sees());
        look();
        if (qobject_cast<QMessageBox*>(user.front())) {
            user.agree();
        } else if (seen.back() == "Salida del Reporte") {
            user.click("?Ok");
        } else if (seen.back() == "Procesos Auxiliares") {
            user.front()->close();
        } else {
            user.escape();
        }
        if (seen.size() > 20) throw std::runtime_error("cannot get past " + seen.back());
    }
}

void* DemoTour::exported(const std::string& name) const {
    // The address carries no type: the cast at each caller must match the entry's real signature.
    return ::dlsym(library_, name.c_str());
}

db::Connection DemoTour::company(std::string_view code) const {
    return db::Connection(home.file(fmt::format("empresa-{}.db", code)));
}

}  // namespace rqau::test
