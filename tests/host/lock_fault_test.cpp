// An unattended increase of many employees while the kernel refuses to release one lock on the
// company's shared memory, as a failing disk or network file system may.
#include <fmt/core.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "program_test.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using testing::HasSubstr;
using testing::SizeIs;

constexpr int kEmployees = 60;
const std::string kDate = "2040-03-07";

class LockFaultTest : public ProgramTest {
protected:
    struct Run {
        int code;
        double seconds;
    };

    void SetUp() override {
        if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
        succeeds(fmt::format("init --demo --employees {}", kEmployees));
        ASSERT_EQ(in_new_process("PRAGMA journal_mode"), "wal\n");
        std::filesystem::copy_file(file_of("01"), folder.file("empresa.db"));
    }

    // Puts the company back as `init` left it, with no log beside it.
    void restore_company() {
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file_of("01") + side);
        std::filesystem::copy_file(folder.file("empresa.db"), file_of("01"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(home + "/bitacora.txt");
    }

    // Raises everybody by 10 %, with strace listing the locks taken and released on the shared
    // memory into `trace`, and refusing those that `refused` counts (as strace's `when=`; blank:
    // none). A run that hangs is killed after `limit` seconds.
    Run raise_everybody(const std::string& trace, const std::string& refused = {},
                        int limit = 240) {
        const std::string inject =
            refused.empty() ? "" : "-e inject=fcntl:error=EIO:when=" + refused;
        // LeakSanitizer stops a program that runs under ptrace, as strace runs it.
        const std::string command = fmt::format(
            "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
            "ASAN_OPTIONS=\"${{ASAN_OPTIONS:-}}:detect_leaks=0\" strace -f -qq -e trace=fcntl "
            "-P '{}-shm' {} -o '{}' timeout -s KILL {} '{}' --home '{}' run Pau0301 "
            "--set AUMENTO=10 --set TP_AUMENTO=P --set IN:F_D={} --set COD_MOTIVO=02 "
            "--set ANTIGUEDAD=Normal --set \"GLO:FILTRADO=EMP.EMPLEADO <> ''\" "
            "</dev/null >'{}' 2>&1",
            file_of("01"), inject, trace, limit, RQAU_PROGRAM, home, kDate, folder.file("output"));
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, took.count()};
    }

    // The number, among one thread's calls, of the first release of a reader's mark on the shared
    // memory past the middle of the run: the lock that SQLite has just taken alone to move the
    // mark, and takes again to read at once. Such a lock left held makes the connection wait on
    // itself.
    static int mark_release_past_middle(const std::string& trace) {
        std::vector<std::string> calls;
        for (const std::string& line : os::read_lines(trace)) {
            if (line.find(" fcntl(") != std::string::npos) calls.push_back(line);
        }
        const auto field = [](const std::string& call, std::string_view name) {
            const std::size_t at = call.find(name);
            if (at == std::string::npos) return std::string();
            const std::size_t from = at + name.size();
            return call.substr(from, call.find_first_of(",}", from) - from);
        };
        const auto thread = [](const std::string& call) { return call.substr(0, call.find(' ')); };
        for (std::size_t i = calls.size() / 2; i < calls.size(); ++i) {
            const std::string start = field(calls[i], "l_start=");
            // The readers' marks are locked at bytes 123 to 127.
            const bool mark = !start.empty() && std::stoi(start) >= 123 && std::stoi(start) <= 127;
            if (!mark || field(calls[i], "l_type=") != "F_UNLCK" ||
                field(calls[i - 1], "l_type=") != "F_WRLCK" ||
                field(calls[i - 1], "l_start=") != start ||
                thread(calls[i - 1]) != thread(calls[i])) {
                continue;
            }
            int number = 0;
            for (std::size_t j = 0; j <= i; ++j) number += thread(calls[j]) == thread(calls[i]);
            return number;
        }
        return 0;
    }

    std::string in_new_process(std::string_view sql) {
        return output_of(fmt::format("sqlite3 '{}' \"{}\"", file_of("01"), sql));
    }

    std::vector<std::string> failed_employees() {
        std::vector<std::string> named;
        for (const std::string& line : os::read_lines(home + "/bitacora.txt")) {
            if (line.find("Errores: Empleado") != std::string::npos) named.push_back(line);
        }
        return named;
    }

    // Has the company raised as `init` made it, and the run refuse what `refused` counts from a
    // release of a reader's mark past the middle, listing it into "refused". Gives the run, and
    // how long one without the fault took.
    std::pair<Run, double> raise_refusing(std::string_view refused) {
        const Run clean = raise_everybody(folder.file("locks"));
        EXPECT_EQ(clean.code, 0) << os::read_file(folder.file("output"));
        const int first = mark_release_past_middle(folder.file("locks"));
        EXPECT_GT(first, 0) << "no release of a reader's mark in " << folder.file("locks");
        restore_company();

        const int limit = static_cast<int>(2 * clean.seconds) + 60;
        const Run faulty =
            raise_everybody(folder.file("refused"), fmt::format("{}{}", first, refused), limit);
        EXPECT_THAT(os::read_file(folder.file("refused")),
                    testing::ContainsRegex("l_type=F_UNLCK[^\n]*EIO[^\n]*INJECTED"));
        EXPECT_EQ(faulty.code, 1) << os::read_file(folder.file("output"));
        EXPECT_EQ(in_new_process("PRAGMA integrity_check"), "ok\n");
        return {faulty, clean.seconds};
    }

    static std::string code_in(const std::string& line) {
        const std::string after = line.substr(line.find("Empleado ") + 9);
        return after.substr(0, after.find(' '));
    }
    std::string raised(const std::string& employee) {
        return in_new_process(
            fmt::format("SELECT count(*), sum(EMPLEADO = '{}') FROM HSL WHERE "
                        "F_AUMENTO = '{}'",
                        employee, kDate));
    }
};

TEST_F(LockFaultTest, ARefusedReleaseCostsOnlyTheEmployeeInHand) {
    const auto [faulty, clean_seconds] = raise_refusing("");
    // One wait of SQLite's on the lock that it takes for held, about 10 s, and no more.
    EXPECT_LT(faulty.seconds, 2 * clean_seconds + 30) << "without the fault: " << clean_seconds;

    const auto named = failed_employees();
    ASSERT_THAT(named, SizeIs(1)) << os::read_file(home + "/bitacora.txt");
    EXPECT_THAT(os::read_file(home + "/bitacora.txt"), HasSubstr("locking protocol"));
    EXPECT_EQ(raised(code_in(named[0])), fmt::format("{}|0\n", kEmployees - 1));
}

// Every release and every lock from there on refused: the opening again fails too.
TEST_F(LockFaultTest, ARunEndsAtOnceWhenTheCompanyCannotBeOpenedAgain) {
    const auto [faulty, clean_seconds] = raise_refusing("+");
    EXPECT_LT(faulty.seconds, 2 * clean_seconds + 30) << "without the fault: " << clean_seconds;

    const auto named = failed_employees();
    ASSERT_THAT(named, SizeIs(2)) << os::read_file(home + "/bitacora.txt");
    EXPECT_THAT(os::read_file(home + "/bitacora.txt"),
                HasSubstr("No se pudo abrir de nuevo la base de datos"));
    EXPECT_EQ(os::read_lines(home + "/bitacora.txt").back(), named[1]) << "it ends there";
    const std::string count = raised(code_in(named[1]));
    const int done = std::stoi(count);
    EXPECT_GT(done, 0);
    EXPECT_LT(done, kEmployees - 2);
    EXPECT_EQ(raised(code_in(named[0])), fmt::format("{}|0\n", done));
    EXPECT_EQ(count, fmt::format("{}|0\n", done));
}

}  // namespace
}  // namespace rqau::test
