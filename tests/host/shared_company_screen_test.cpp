// One company worked by two programs at once, as in an office: the menu on the screen, under the
// desktop theme that Debian's Qt recommends, with its file dialog shown on the company's folder and
// the company's files typed as the PDF of the print dialog, and meanwhile unattended runs and a
// backup taken with `sqlite3` from other processes.
// After each step the company is whole for a new process, holds everything that the menu said it
// did, and so does the backup; and the menu keeps its locks on the company's files, which tell
// SQLite in every other process that it is still there.
#include <fmt/core.h>
#include <sys/stat.h>

#include <functional>

#include "platform/os/path.h"
#include "program_on_screen.h"
#include "support/other_program.h"
#include "support/process_locks.h"

namespace rqau::test {
namespace {

using namespace testing;

constexpr std::string_view kTextFile = "Aumento Salarial desde Archivo Texto";
constexpr std::string_view kFileDialog = "Choose a File";
constexpr std::string_view kIncrease = "Aumento Salarial por Par.*metros";
constexpr std::string_view kPreview = "Vista previa.*";
constexpr std::string_view kPrint = "Imprimir";  // the print dialog, and what it says
constexpr std::string_view kPrintChooser = "Imprimir a fichero...";
constexpr std::string_view kMessage = "RQAU";

// The warehouse's people and what they earn now, and the rows that the guide's increase writes.
constexpr std::string_view kWarehouse =
    "SELECT EMP.EMPLEADO, SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL "
    "AND CCOSTO = '130' AND ESTADO <> 'R' ORDER BY EMP.EMPLEADO";
constexpr std::string_view kRaised =
    "SELECT EMP.EMPLEADO, SALARIO FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL "
    "AND F_AUMENTO = '20270101' AND COD_MOTIVO = '02' ORDER BY EMP.EMPLEADO";

ino_t inode_of(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The locks that the process holds on the file, each "kind mode device:inode start end".
std::vector<std::string> locks_of(pid_t pid, ino_t inode) {
    std::vector<std::string> held;
    for (const std::string& lock : process_locks(pid)) {
        if (lock.find(fmt::format(":{} ", inode)) != std::string::npos) held.push_back(lock);
    }
    return held;
}

class SharedCompanyScreenTest : public ProgramOnScreen {
protected:
    void SetUp() override {
        succeeds("init --demo");
        ASSERT_NO_FATAL_FAILURE(open_screen());
        warehouse_ = query("01", kWarehouse);
        ASSERT_THAT(warehouse_, SizeIs(Gt(5)));
    }

    std::string company() const { return file_of("01"); }

    // What the menu holds while it has the company open and nothing runs.
    struct Hold {
        ino_t database, log, memory;
        std::vector<std::string> database_locks, memory_locks;
    };
    Hold hold() const {
        Hold now{inode_of(company()), inode_of(company() + "-wal"), inode_of(company() + "-shm")};
        now.database_locks = locks_of(program->pid(), now.database);
        now.memory_locks = locks_of(program->pid(), now.memory);
        return now;
    }

    // While the menu runs, it holds the company as when it opened.
    void check_hold() {
        if (!program || program->exit_code()) return;
        const Hold now = hold();
        EXPECT_EQ(now.database_locks, menu_hold_.database_locks) << "on the company's file";
        EXPECT_EQ(now.memory_locks, menu_hold_.memory_locks) << "on its -shm";
        EXPECT_EQ(now.database, menu_hold_.database) << "the company's file replaced";
        EXPECT_EQ(now.log, menu_hold_.log) << "its -wal replaced or removed";
        EXPECT_EQ(now.memory, menu_hold_.memory) << "its -shm replaced or removed";
    }

    void check(std::string_view step) {
        SCOPED_TRACE(step);
        settle();
        check_hold();
        const auto integrity = [](const std::string& file) {
            return output_of(fmt::format("sqlite3 '{}' 'PRAGMA integrity_check'", file));
        };
        EXPECT_EQ(integrity(company()), "ok\n");
        const std::string backup = folder.file(fmt::format("copia-{}.db", ++backups_));
        output_of(fmt::format("sqlite3 '{}' \".backup '{}'\"", company(), backup));
        EXPECT_EQ(integrity(backup), "ok\n");

        db::Connection original(company());
        db::Connection copy(backup);
        EXPECT_EQ(test::query(original, kWarehouse), reported_warehouse_);
        EXPECT_EQ(test::query(original, kRaised), reported_raised_);
        EXPECT_EQ(test::query(copy, kWarehouse), reported_warehouse_);
        EXPECT_EQ(test::query(copy, kRaised), reported_raised_);
        // Nothing moved in between, so the backup is the company, row for row.
        EXPECT_THAT(Snapshot(copy).changes_since(Snapshot(original)), IsEmpty());
    }

    // In the preview, "Imprimir"; in the print dialog, `name` typed in the chooser of its PDF
    // ("..."), which shows the company's folder, and "Imprimir". Qt's question whether to replace
    // the file, where it asks one, gets `answer` ("alt+s" for "Sí", "alt+n" for "No"); then Escape
    // closes whatever is said, and the dialog, back to the preview.
    void print_to(std::string_view name, std::string_view answer) {
        ASSERT_TRUE(shows(kPreview));
        user("key ctrl+p");
        ASSERT_TRUE(shows(kPrint));
        user("key alt+f Tab space");  // the "..." of "Fichero de salida"
        ASSERT_TRUE(shows(kPrintChooser));
        user("key ctrl+a");
        user(fmt::format("type '{}'", name));
        user("key Return");
        // The list of the name's completions, when it shows, takes the first.
        if (!window(kPrintChooser).empty()) user("key Return");
        ASSERT_TRUE(goes(kPrintChooser));
        ASSERT_TRUE(shows(kPrint));
        // The focus is back on "...", where Enter would open the chooser again: Enter in the name,
        // just before it, presses "Imprimir", whose letter, the p, "Propiedades" shares.
        user("key shift+Tab Return");
        EXPECT_TRUE(eventually([&] { return count(kPrint) == 2; }))
            << "nothing said over the print dialog for " << name << "; on the screen:\n"
            << titles();
        user("key " + std::string(answer));
        for (int closed = 0; count(kPrint) + count(kMessage) > 0; ++closed) {
            ASSERT_LT(closed, 4) << "on the screen:\n" << titles();
            user("key Escape");
        }
        ASSERT_TRUE(shows(kPreview));
    }

    // The guide's increase of the warehouse, or with `reversal` its undoing: the same date and
    // motive, and "Reversar Aumento ?" marked. What `in_preview` does is done in the increase's
    // preview, before it is closed.
    void increase(bool reversal, const std::function<void()>& in_preview = {}) {
        ASSERT_NO_FATAL_FAILURE(open("Por Par", kIncrease));
        user("key Tab ctrl+a");
        user("type 10");
        user("key Tab ctrl+a");
        user("type 01.01.2027");
        user("key Tab Tab");  // past the calendar's button
        user("type 02");
        // From the motive, past its lookup, the fixed value and the right-hand column, to the
        // page of criteria and its list.
        user("key Tab Tab Tab Tab Tab Tab Tab");
        if (reversal) {
            user("key Tab Tab Tab space");  // past the criteria's button and "Reporte sin Ciclos?"
            user("key Tab space");          // "Confirma"
            ASSERT_TRUE(shows("Este Proceso"));  // "Proceso de Reversión finalizado"
            user("key Return");
        } else {
            user("key Down Tab space");  // "CCosto", and "Indicar Clasificacion"
            ASSERT_TRUE(shows("Asignar Clasificacion"));
            user("key ctrl+a");
            user("type 1");
            user("key Tab");
            user("type 130");
            user("key Return");
            ASSERT_TRUE(shows(kIncrease));
            user("key Tab Tab Tab space");  // "Confirma"
            ASSERT_TRUE(shows("Criterios de seleccion - Ok continua"));
            user("key Return");
            ASSERT_TRUE(shows("Salida del Reporte"));
            user("key Return");  // "Aceptar", from the first field
            ASSERT_TRUE(shows(kPreview));
            if (in_preview) {
                ASSERT_NO_FATAL_FAILURE(in_preview());
            }
            user("key Escape");
        }
        ASSERT_TRUE(goes(kIncrease));
    }

    RowList warehouse_;
    RowList reported_warehouse_, reported_raised_;
    Hold menu_hold_;
    int backups_ = 0;
};

TEST_F(SharedCompanyScreenTest, StaysWholeWhileTheMenuShowsItsFolderAndOthersRunAndBackItUp) {
    const RowList raised =
        query("01",
              "SELECT EMP.EMPLEADO, SALARIO * 11 / 10 FROM EMP, HSL WHERE HSL.CNSHSL = EMP.CNSHSL "
              "AND CCOSTO = '130' AND ESTADO <> 'R' ORDER BY EMP.EMPLEADO");
    reported_warehouse_ = warehouse_;
    // Under GTK's theme, as on the desktop that Debian's Qt recommends it for, where Qt would have
    // the print dialog's "..." open GTK's chooser, which reads the first bytes of every file that
    // it lists. Without the theme, Qt would go on without a word.
    ASSERT_EQ(output_of("dpkg-query -W -f '${Status}' qt6-gtk-platformtheme 2>&1"),
              "install ok installed");
    launch(RQAU_PROGRAM, "QT_QPA_PLATFORMTHEME=gtk3 GSETTINGS_BACKEND=memory");
    ASSERT_TRUE(appears(kMenu));
    settle();
    menu_hold_ = hold();
    ASSERT_THAT(menu_hold_.database_locks, Not(IsEmpty()));
    ASSERT_THAT(menu_hold_.memory_locks, Not(IsEmpty()));
    check("the menu open");

    // The print dialog tries the file that it is to write by opening it, before it asks whether to
    // replace it; the company's files are refused first. They are typed in its chooser, as the
    // dialog's entry would take the home folder's "ñ", which xdotool now and then loses. Its
    // chooser is the first file dialog of the program, before any of the program's own.
    const std::string file = os::file_name(company());
    ASSERT_NO_FATAL_FAILURE(increase(false, [&] {
        for (const std::string& name : {file, file + "-shm"}) {
            for (const char* answer : {"alt+s", "alt+n"}) {
                ASSERT_NO_FATAL_FAILURE(print_to(name, answer));
                SCOPED_TRACE(fmt::format("{} typed as the PDF, answered {}", name, answer));
                check_hold();
            }
        }
        reported_warehouse_ = reported_raised_ = raised;
        check("the company's files typed as the PDF of the print dialog");
    }));
    check("the increase, reported in the preview");

    // The dialog lists the company's files beside the text files of the demo.
    ASSERT_NO_FATAL_FAILURE(open("Archivos Texto", kTextFile));
    user("key Tab Tab Tab space");  // the "..." of "Ubicacion/Nombre"
    ASSERT_TRUE(appears(kFileDialog));
    user("key Escape");
    ASSERT_TRUE(goes(kFileDialog));
    ASSERT_TRUE(appears(kTextFile));
    user("key Escape");
    ASSERT_TRUE(goes(kTextFile));
    check("the file dialog shown on the company's folder and cancelled");

    succeeds("run Rqau:VerificaIdentity");
    check("an unattended run in another process");

    ASSERT_NO_FATAL_FAILURE(increase(true));
    reported_warehouse_ = warehouse_;
    reported_raised_.clear();
    check("the increase reversed");

    succeeds("run Rqau:VerificaIdentity");
    check("another unattended run");

    ASSERT_TRUE(appears(kMenu));
    user("key alt+F4");
    ASSERT_TRUE(eventually([&] { return program->exit_code().has_value(); }));
    EXPECT_EQ(program->exit_code(), 0);
    check("the menu closed");
}

}  // namespace
}  // namespace rqau::test
