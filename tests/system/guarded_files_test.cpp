// No file that a run writes is written over a database: each that the run writes when nothing goes
// wrong is found, at its name, as a company's database that was registered once the program had
// begun and that nothing of it has opened, as a link to such a company's log that is not there
// yet, or as an SQLite database that the program does not know of. The run refuses it, names it,
// tells of no success, and the file is byte for byte as it was.
//
// And no run reads the program's own files as a user's: the text file that a run reads leads to
// the settings or to the key of the stored connection texts. The run refuses it, and nothing of
// either reaches the log or what the user is told.
#include <fmt/core.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/os/company_files.h"
#include "platform/os/file.h"
#include "platform/os/settings.h"
#include "platform/values/text.h"
#include "suite/framework/cipher.h"
#include "support/by_hand.h"
#include "support/other_program.h"
#include "trial.h"

namespace rqau::test {
namespace {

constexpr std::string_view kLog = "bitacora.txt";
// The log is written by one routine for every run: it is tried in this one, which has a window to
// tell of it and more to log than the header, whose loss it need not tell.
constexpr std::string_view kLogTriedIn = "ChangeCodesFromFile";

// The office's register, as a program that had begun before the companies were registered sees
// it: a file that names them, one path a line, read again whenever it changes.
class Register {
public:
    Register() {
        os::write_file(file_, "");
        os::guard_databases_named_in(file_, [file = file_] { return os::read_lines(file); });
    }
    void add(const std::string& database) {
        listed_ += database + "\n";
        os::write_file(file_, listed_);
    }

private:
    const os::TemporaryFolder folder_;
    const std::string file_ = folder_.file("empresas");
    std::string listed_;
};

Register& office() {
    static Register* const known = new Register;  // for as long as the process runs
    return *known;
}

// What the files of the home folder hold, by name.
std::map<std::string, std::string> files_in(const std::string& home) {
    std::map<std::string, std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(home)) {
        if (file.is_regular_file()) files[file.path().filename()] = read_by_hand(file.path());
    }
    return files;
}

// Those that the run makes or changes.
std::vector<std::string> outputs_of(const DrivenRun& run) {
    Trial trial(run);
    const auto before = files_in(trial.stage.home.path());
    trial.play();
    std::vector<std::string> outputs;
    for (const auto& [name, bytes] : files_in(trial.stage.home.path())) {
        const auto earlier = before.find(name);
        if (earlier == before.end() || earlier->second != bytes) outputs.push_back(name);
    }
    return outputs;
}

void make_database(const std::string& path) {
    output_of(
        fmt::format("sqlite3 '{}' 'CREATE TABLE EMP (EMPLEADO TEXT); INSERT INTO EMP "
                    "VALUES (100)'",
                    path));
}

// What is found at the output's name, and at the names beside it that SQLite gives its files.
struct Target {
    const char* what;
    void (*plant)(const std::string& path, Stage& stage);
};

constexpr Target kTargets[] = {
    {"a company registered since, never opened",
     [](const std::string& path, Stage&) {
         make_database(path);
         office().add(path);
     }},
    {"a link to the log, not there yet, of a company registered since",
     [](const std::string& path, Stage& stage) {
         const std::string company = stage.home.file("otra.db");
         make_database(company);
         office().add(company);
         std::filesystem::create_symlink(company + "-wal", path);
     }},
    {"an SQLite database that the program does not know",
     [](const std::string& path, Stage&) { make_database(path); }},
};

std::string state_of(const std::string& path) {
    std::string state;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + side;
        state += std::filesystem::exists(file) ? read_by_hand(file) : "none";
        state += std::filesystem::is_symlink(file) ? " link\n" : "\n";
    }
    return state;
}

// The bank file in the mode that adds the transfer's block to the file.
DrivenRun appending_bank_file() {
    DrivenRun run = driven_run("BankFile");
    run.name = "BankFileAppended";
    run.fill = [fill = run.fill](Stage& s) {
        fill(s);
        s.desktop.choose("?GLO:BORRA", "No");
    };
    return run;
}

using DatabaseOutputTest = EveryRunTest;

TEST_P(DatabaseOutputTest, IsRefusedNamedAndLeftAsItWas) {
    std::vector<std::string> outputs =
        run.name == "BankFileAppended" ? std::vector<std::string>{"PAGOS.DAT"} : outputs_of(run);
    if (run.name != kLogTriedIn) std::erase(outputs, std::string(kLog));
    for (const std::string& name : outputs) {
        for (const Target& target : kTargets) {
            SCOPED_TRACE(name + " as " + target.what);
            Trial trial(run);
            const std::string path = trial.stage.home.file(name);
            std::filesystem::remove(path);
            target.plant(path, trial.stage);
            const std::string company = trial.stage.home.file("otra.db");
            const std::string before = state_of(path) + state_of(company);
            // The export asks before it replaces a file.
            if (name.ends_with(".xlsx") && std::filesystem::exists(path)) {
                trial.stage.desktop.answer(ui::Answer::yes);
            }
            trial.play();
            EXPECT_EQ(state_of(path) + state_of(company), before);

            // What the user is told, but for what the windows show, which names the file too. A
            // log that the run could not write is none.
            Lines all = trial.stage.desktop.halts();
            for (const std::string& line : trial.stage.desktop.messages()) all.push_back(line);
            if (name != kLog) {
                for (const std::string& line : trial.stage.log()) all.push_back(line);
            }
            EXPECT_TRUE(std::ranges::any_of(all,
                                            [&](const std::string& line) {
                                                return line.find("No se pudo") !=
                                                           std::string::npos &&
                                                       line.find(name) != std::string::npos;
                                            }))
                << "no refusal names it:\n"
                << join(all, "\n");
            for (const std::string& success : run.success) {
                EXPECT_FALSE(std::ranges::any_of(all, [&](const std::string& line) {
                    return line.find(success) != std::string::npos;
                })) << success;
            }
        }
    }
}

// Every window of eight characters of the text.
bool shows_any_of(const Lines& lines, const std::string& text) {
    constexpr std::size_t kWindow = 8;
    for (std::size_t at = 0; at + kWindow <= text.size(); ++at) {
        const std::string fragment = text.substr(at, kWindow);
        for (const std::string& line : lines) {
            if (line.find(fragment) != std::string::npos) return true;
        }
    }
    return false;
}

using OwnFileInputTest = EveryRunTest;

TEST_P(OwnFileInputTest, IsRefusedAndNothingOfItIsTold) {
    for (const bool hard : {false, true}) {
        for (const bool key : {false, true}) {
            Trial trial(run);
            Stage& stage = trial.stage;
            // A company's stored connection, as the office keeps it.
            const std::string sealed = O_ENCRIPTA(stage.ctx, "DSN=nomina;PWD=secreta", kEncipher);
            stage.process.INIMgr().set("Empresa 01", "Owner", sealed);
            const std::string own =
                key ? key_file(stage.process.INIMgr()) : stage.process.INIMgr().path();
            SCOPED_TRACE(own + (hard ? " by a hard link" : " by a link"));
            const std::string input = stage.home.file(kInputFile);
            std::filesystem::remove(input);
            hard ? std::filesystem::create_hard_link(own, input)
                 : std::filesystem::create_symlink(own, input);
            const std::string bytes = read_by_hand(own);
            trial.play();

            const Account told = trial.account();
            EXPECT_NE(told.outcome, Outcome::done);
            Lines all = told.halts;
            for (const Lines* more : {&told.messages, &told.log, &told.shown}) {
                all.insert(all.end(), more->begin(), more->end());
            }
            EXPECT_TRUE(std::ranges::any_of(all, [](const std::string& line) {
                return line.find("es un archivo del propio programa") != std::string::npos;
            })) << join(all, "\n");
            for (const std::string& secret : {read_by_hand(key_file(stage.process.INIMgr())),
                                              sealed, std::string("PWD=secreta")}) {
                EXPECT_FALSE(shows_any_of(all, std::string(clip(secret)))) << join(all, "\n");
            }
            EXPECT_EQ(read_by_hand(own), bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Imports, OwnFileInputTest, testing::ValuesIn(runs_where([](auto& run) {
                             return contains(run.name, "FromFile");
                         })),
                         testing::PrintToStringParamName());

DrivenRuns runs() {
    DrivenRuns runs = every_writer();
    runs.push_back(appending_bank_file());
    return runs;
}

INSTANTIATE_TEST_SUITE_P(EveryRun, DatabaseOutputTest, testing::ValuesIn(runs()),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace rqau::test
