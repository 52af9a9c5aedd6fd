/*
 * Starts real programs through SystemLauncher and compares the Launch value that comes back. The
 * last test swaps the system half for a recording subclass, which shows what open settles before
 * it hands a path over. One test points PATH at its own folder and puts the old value back at the
 * end.
 */
#include "platform/os/launcher.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/os/file.h"

namespace rqau::os {
namespace {

// The program cannot end until its pipe is read, so a launcher that waited would hang here.
TEST(LauncherTest, PassesArgumentsAsTheyStandAndDoesNotWait) {
    const TemporaryFolder folder;
    // Blank, semicolon, $() and * mean something to a shell. cp finds this file only if the name
    // arrives whole, as one argument.
    const std::string source = folder.file("a b; $(echo c) *");
    const std::string pipe = folder.file("pipe");
    write_file(source, "copiado");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    SystemLauncher launcher;
    ASSERT_EQ(launcher.start("cp", {source, pipe}), Launch::started);
    std::ifstream copied(pipe);  // read_file refuses a pipe
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "copiado");

    EXPECT_EQ(launcher.start(folder.file("ninguno"), {}), Launch::no_program);
    EXPECT_EQ(launcher.start("C:\\Rqweb.exe", {}), Launch::no_program);
    EXPECT_EQ(launcher.start(source, {}), Launch::denied);
}

TEST(LauncherTest, TellsWhenTheDesktopHasNoProgramForTheFile) {
    const TemporaryFolder folder;
    const std::string opener = folder.file(Launcher::kOpener);
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", folder.path().c_str(), 1);
    // The opener's exit status decides the result: 3 becomes no_program and 0 becomes started.
    for (const auto& [script, result] : {std::pair{"#!/bin/sh\nexit 3\n", Launch::no_program},
                                         {"#!/bin/sh\nexit 0\n", Launch::started}}) {
        write_file(opener, script);
        ::chmod(opener.c_str(), 0700);
        EXPECT_EQ(SystemLauncher().open(opener), result) << script;
    }
    ::setenv("PATH", path.c_str(), 1);
}

TEST(LauncherTest, OpensOnlyWhatExists) {
    struct : Launcher {
        Launch start_in(std::string_view, const std::string&,
                        const std::vector<std::string>& arguments) override {
            opened.push_back(arguments.at(0));
            return Launch::started;
        }
        std::vector<std::string> opened;
    } launcher;
    const TemporaryFolder folder;
    write_file(folder.file("log.txt"), "");
    // The backslash counts as a folder separator and ".\" drops out, so the recorded path is plain
    // folder/log.txt.
    EXPECT_EQ(launcher.open(folder.file(".\\log.txt")), Launch::started);
    EXPECT_EQ(launcher.open(folder.file("otro.txt")), Launch::no_file);
    EXPECT_EQ(launcher.open(folder.file("otra\\log.txt")), Launch::no_folder);
    EXPECT_EQ(launcher.open("C:\\log.txt"), Launch::no_folder);
    EXPECT_THAT(launcher.opened, testing::ElementsAre(folder.file("log.txt")));
}

}  // namespace
}  // namespace rqau::os
