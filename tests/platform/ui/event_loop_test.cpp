/*
 * Checks what a window still hears while one of its handlers is running, and how handlers,
 * closing, threads and exceptions fit together. The during_run callback plays a user who acts in
 * the middle of a handler, each time the handler lets the window draw itself. Other tests run a
 * window with no display at all, and check that the scripted desktop reports a stuck or unexpected
 * situation instead of waiting for ever.
 */
#include <gtest/gtest-spi.h>

#include <future>
#include <thread>

#include "platform/ui/no_display.h"
#include "platform/values/failure.h"
#include "session.h"

namespace rqau::ui {
namespace {

using test::DriveError;
using testing::ElementsAre;
using testing::IsEmpty;
using UserRun = test::ScriptedDesktop::Run;

TEST(EventLoop, APassShowsProgressAndHearsOnlyCancel) {
    int done = 0;
    int runs = 0;
    std::vector<std::string> shown;
    std::vector<int> posts;
    Session user;
    const auto run = [&] {
        ++runs;
        user.window->post(7);
        // pass returns true once the user has cancelled, which ends the loop before done reaches
        // 100.
        for (done = 10; done < 100 && !user.window->pass();) done += 10;
        // The event posted at the start of the run is held back until the handler returns; only
        // then does it reach posts.
        EXPECT_THAT(posts, IsEmpty());
        // The cancel is not used up by the first pass that reports it.
        EXPECT_TRUE(user.window->pass());
    };
    user.during_run([&](const UserRun& now) {
        shown.push_back(now.text("?Bar"));
        // ?Run is clicked during the run as well, yet runs stays 1. The click on ?Close ends the
        // run and leaves the window open.
        now.press(now.passes == 3 ? "?Close" : "?Run");
    });
    user.open({"T", Progress{"?Bar", done}, Button{"?Run", "R", run}, Cancel{"?Close", "Salir"}},
              [&] { user.window->on_event([&](int code, int) { posts.push_back(code); }); });
    user.press("?Run");
    EXPECT_THAT(shown, ElementsAre("0", "10", "20", "30"));
    EXPECT_EQ(runs, 1);
    EXPECT_THAT(posts, ElementsAre(7));
    EXPECT_TRUE(user.is_open());
}

TEST(EventLoop, AClickMadeDuringARunDoesNotStartAnother) {
    int runs = 0;
    Session user;
    user.during_run([](const UserRun& now) {
        if (now.passes == 1) now.press("?Run");
    });
    const auto run = [&] {
        ++runs;
        // Gives the script its moment to click. If that click were kept, a second run would follow
        // the first.
        user.window->redraw();
        user.message("Proceso Terminado");
    };
    user.open({"T", Button{"?Run", "R", run}}).press("?Run");
    EXPECT_EQ(runs, 1);
}

TEST(EventLoop, OfTheKeystrokesMadeDuringASlowSearchOnlyTheLastIsSearched) {
    std::string typed;
    std::vector<std::string> searched;
    Session user;
    const auto search = [&] {
        searched.push_back(typed);
        user.window->redraw();
    };
    user.open({"T", Entry{"?Find", typed, "@s9"}.immediate().on_accept(search)});
    user.during_run([](const UserRun& now) {
        // Types during the first search only; otherwise the search for "perez" would set off more
        // typing.
        if (now.passes > 1) return;
        for (const char* text : {"pe", "per", "perez"}) now.type("?Find", text);
    });
    user.type("?Find", "p").settle();
    EXPECT_THAT(searched, ElementsAre("p", "perez"));
}

TEST(EventLoop, WaitingEndsAtCancel) {
    // Starts as true, so the test also fails if wait never returns an answer.
    bool waited = true;
    Session user;
    user.cancel_at_pass(2);
    user.open({"T", Button{"?Run", "R", [&] { waited = user.window->wait(50'000); }}});
    user.time_limit(20'000).press("?Run");
    EXPECT_FALSE(waited);
}

TEST(EventLoop, CloseWaitsForTheHandler) {
    bool finished = false;
    Session user;
    const auto run = [&] {
        // close only marks the window: the handler runs to its end, and the window then counts as
        // completed.
        user.window->close();
        finished = true;
    };
    user.open({"T", Button{"?Run", "R", run}, Cancel{"?Close", "Salir"}});
    EXPECT_FALSE(user.press("?Run").is_open());
    EXPECT_TRUE(finished);
    EXPECT_EQ(user.completed, true);
    EXPECT_THROW(user.press("?Run"), DriveError);
}

TEST(EventLoop, AHiddenWindowComesBackOnAPostFromAnotherThread) {
    Session user;
    const auto launch = [&] {
        user.window->hide();
        // Called before the thread exists, and thread_ended after its post, so the session knows
        // of the thread for as long as it has work to do.
        user.thread_starting();
        // The thread takes the mailbox by value and posts through that, without touching the
        // menu's window itself.
        std::thread([&user, menu = user.window->mailbox()] {
            Window{"Tool", Cancel{"?Close", "Salir"}}.run(user);
            menu.post(99999);
            user.thread_ended();
        }).detach();
    };
    user.open({"Menu", Button{"?Run", "R", launch}},
              [&] { user.window->on_event([&](int, int) { user.window->show(); }); });
    EXPECT_EQ(user.press("?Run").title(), "Tool");
    // The hidden menu is not counted.
    EXPECT_EQ(user.windows(), 1);
    EXPECT_EQ(user.press("?Close").title(), "Menu");
}

TEST(EventLoop, AGuardKeepsTheWindowOpenAfterAFailure) {
    const Button failing{"?Run", "R", [] { throw Failure("falló"); }};
    Session guarded;
    guarded.open({"T", failing}, [&] {
        guarded.window->guard([&](const std::function<void()>& work) {
            try {
                work();
            } catch (const Failure& failure) {
                guarded.message(failure.what());
            }
        });
    });
    EXPECT_THAT(guarded.press("?Run").messages(), ElementsAre("falló"));
    EXPECT_TRUE(guarded.is_open());

    Session bare;
    // Without a guard the exception ends the window and comes out of the call that pressed the
    // button.
    EXPECT_THROW(bare.open({"T", failing}).press("?Run"), Failure);
    EXPECT_FALSE(bare.is_open());
}

TEST(EventLoop, WithoutADisplayNothingWaitsAndNothingIsAgreedTo) {
    NoDisplay desktop;
    bool worked = false;
    Window window{"T", Ok{"?OK", "Aceptar"}};
    // on_open still runs, and pass reports no cancel, so work started there can finish. run then
    // returns false because nobody pressed OK.
    window.on_open([&] { worked = !window.pass(); });
    EXPECT_FALSE(window.run(desktop));
    EXPECT_TRUE(worked);
    EXPECT_EQ(desktop.message("¿Borra?", "", Icon::question, {Answer::ok, Answer::no}), Answer::no);
}

TEST(ScriptedDesktop, FailsRatherThanHangs) {
    // The promise and its future are declared before user and so outlive it. The work still waits
    // on them after the time limit has passed, until set_value lets it go.
    std::promise<void> release;
    const std::future<void> released = release.get_future();
    test::ScriptedDesktop user;
    EXPECT_THROW(Window("T", Label{"on the test's thread"}).run(user), DriveError);
    EXPECT_THROW(user.time_limit(20).start([&] { released.wait(); }), DriveError);
    release.set_value();
}

TEST(ScriptedDesktop, FailsTheTestForADialogThatItDidNotExpect) {
    // Catches the failure that the dialog raises and demands that its text include the question.
    EXPECT_NONFATAL_FAILURE(
        test::ScriptedDesktop().message("¿Sigue?", "", Icon::none, {Answer::yes, Answer::no}),
        "¿Sigue?");
    EXPECT_NONFATAL_FAILURE((void)test::ScriptedDesktop().halt("Error SQL"), "Error SQL");
}

}  // namespace
}  // namespace rqau::ui
