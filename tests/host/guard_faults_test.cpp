// The guard of a company's files when the system refuses a call that the guard makes itself: the
// reading of a company's stored connection from the settings and the key, and the reading of the
// first bytes of a file that a run is to write. The result is a refusal or an honest failure, and
// never a company read as a user's file nor a database written over.
#include <fmt/core.h>

#include <cstdlib>

#include "program_test.h"
#include "support/by_hand.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kFromTextFile =
    "run Pau0302 --set TIP_AUMENTO=Normal --set COD_MOTIVO=02 --set GLO:INPUT=";

class GuardFaultsTest : public ProgramTest {
protected:
    void SetUp() override {
        if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
        succeeds("init --demo --employees 3");
    }

    // The program under strace, which fails the calls that `inject` names on `path` alone.
    void inject(const std::string& path, const std::string& fault) {
        environment = fmt::format(
            "ASAN_OPTIONS=\"${{ASAN_OPTIONS:-}}:detect_leaks=0\" strace -f -qq -o /dev/null "
            "-P '{}' -e trace=openat,pread64 -e inject={}",
            path, fault);
    }

    std::string log() { return read_by_hand(home + "/bitacora.txt"); }

    // A copy of the demo company, registered as a third.
    std::string copy() {
        std::string other = home + "/otra.db";
        output_of(fmt::format("sqlite3 '{}' \".backup '{}'\"", file_of("01"), other));
        succeeds(fmt::format("company add 03 Copia '{}'", other));
        return other;
    }
};

// The program reads the key once for its own company and once for each registered one, the copy
// last: whichever of those readings fails, the copy is refused as the run's text file, or the run
// fails before it reads any.
TEST_F(GuardFaultsTest, ACompanyWhoseConnectionCouldNotBeReadOnceIsRefusedAtTheNextCheck) {
    const std::string other = copy();
    const std::string bytes = read_by_hand(other);
    for (int failed = 1; failed <= 5; ++failed) {
        SCOPED_TRACE(fmt::format("opening {} of the key fails", failed));
        ::unlink((home + "/bitacora.txt").c_str());
        inject(home + "/rqau.key", fmt::format("openat:error=EIO:when={}", failed));
        const Ended ended = rqau(fmt::format("{}'{}'", kFromTextFile, other));
        EXPECT_NE(ended.code, 0) << ended.output;
        if (ended.code == 3) {
            EXPECT_THAT(log(), HasSubstr(other + ": es un archivo de una empresa"));
        }
        EXPECT_THAT(log(), Not(HasSubstr("SQLite")));
        EXPECT_TRUE(read_by_hand(other) == bytes);
    }
}

// An SQLite database where the run's log goes, whose first bytes cannot be read: the log is not
// written, and the run says so.
TEST_F(GuardFaultsTest, TheLogIsNotWrittenOverADatabaseWhoseFirstBytesCannotBeRead) {
    const std::string log_file = home + "/bitacora.txt";
    for (const char* fault : {"pread64:error=EIO", "openat:error=EIO:when=1"}) {
        SCOPED_TRACE(fault);
        ::unlink(log_file.c_str());
        output_of(fmt::format("sqlite3 '{}' \".backup '{}'\"", file_of("02"), log_file));
        const std::string bytes = read_by_hand(log_file);
        inject(log_file, fault);
        const Ended ended = rqau(kFromTextFile + "AUMENTOS.TXT");
        EXPECT_EQ(ended.code, 1) << ended.output;
        EXPECT_THAT(ended.output, HasSubstr("No se pudo escribir el archivo " + log_file));
        EXPECT_TRUE(read_by_hand(log_file) == bytes);
    }
}

}  // namespace
}  // namespace rqau::test
