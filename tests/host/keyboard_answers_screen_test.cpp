// A No given with the keyboard is a No. The clerk works the real program on a screen of its own,
// in the demo company, up to a question that stands before work that cannot be undone; moves the
// focus to «No» or «Cancelar» with Tab, Shift+Tab or an arrow, and presses Enter. The company is
// read before and after: not a row has changed. Then Enter on the answer that the question opens
// with does the work, so that keys that gave No every time fail as well.
#include <fmt/core.h>

#include <filesystem>
#include <optional>

#include "program_on_screen.h"
#include "support/other_program.h"

namespace rqau::test {
namespace {

using namespace testing;

// A step is an action for xdotool ("key ...", "type ..."); "closes TITLE", which waits until that
// window has gone; or else the title of a window to wait for, which then gets the keyboard. A
// title is a pattern, whose "." takes one byte: ".*" stands for an accented letter.
using Steps = std::vector<std::string_view>;

Steps operator+(Steps first, const Steps& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

struct Trial {
    const char* does;
    Steps steps;
    // The counts of the case once it is over. Where they did not change, nothing else did either.
    std::string_view leaves;
};

struct Case {
    const char* name;
    Steps menu;  // the searches that find its row, in turn
    std::string_view window;
    std::string_view counts;  // a query of one row of numbers
    std::string_view before;
    std::vector<Trial> trials;  // each from its window, which the menu opens again if it closed
    bool prints = false;        // whether the counts end with the PDF files in the program's home
    std::string_view theme;     // Qt's platform theme, if not its own
};

void PrintTo(const Case& one, std::ostream* out) {
    *out << one.name;
}

constexpr std::string_view kCriteria = "Criterios de seleccion - Ok continua";
constexpr std::string_view kNotRun = "Este Proceso";  // "Proceso No ejecutado"

constexpr std::string_view kPurge = "Depuraci.*n por Empleado";
constexpr std::string_view kActive = "Mej.*a Chaparro Diana";  // "Empleado Activo - Continua?"
const Steps kAskToPurge = {kPurge, "key space", kActive};      // on "Realizar Depuración"
const Steps kAfterPurge = {"Atencion", "key Return"};          // refused, or done

constexpr std::string_view kChange = "Cambios de C.*digo Empleados";
// It closes once it has asked, whatever the answer.
constexpr std::string_view kChangeCloses = "closes Cambios de C.*digo Empleados";
const Steps kAskToMerge = {"key ctrl+a type 100011", "key Tab Tab ctrl+a type 100012",
                           "key Tab space",           // "Realizar Cambio"
                           "Mu.*oz Ib.*ez Viviana"};  // "Empleado Existe - Continua?"

// The guide's increase of the warehouse: 10% from 01.01.2027 with motive 02, on cost centre 130.
constexpr std::string_view kIncrease = "Aumento Salarial por Par.*metros";
constexpr std::string_view kIncreaseCloses = "closes Aumento Salarial por Par.*metros";
constexpr std::string_view kOutput = "Salida del Reporte";
constexpr std::string_view kPreview = "Vista previa.*";
constexpr std::string_view kPrint = "Imprimir";
// The chooser of the report's file, which asks under the same title whether to replace one that
// is there: the home folder's "informe.tqx", that of "Archivo" for the name "informe". Not one
// outside the home folder: the chooser's list of the test's folder would follow the screen's file
// as the screen changes, and keep the program from ever going quiet.
constexpr std::string_view kReportFile = "Guardar reporte";
constexpr std::string_view kReportFileCloses = "closes Guardar reporte";
const Steps kAskToIncrease = {"key Tab ctrl+a type 10", "key Tab ctrl+a type 01.01.2027",
                              "key Tab Tab type 02",  // past the calendar's button
                              // From the motive, past its lookup, the fixed value and the
                              // right-hand column, to the page of criteria and its list.
                              "key --repeat 7 Tab",
                              "key Down Tab space",  // "CCosto", and "Indicar Clasificacion"
                              "Asignar Clasificacion", "key ctrl+a type 1", "key Tab type 130",
                              "key Return", kIncrease,
                              "key Tab Tab Tab space",  // "Confirma"
                              kCriteria};
// A No leaves the focus on the motive, 11 steps before "Confirma".
const Steps kAskToIncreaseAgain = {kIncrease, "key --repeat 11 Tab", "key space", kCriteria};
const Steps kIncreaseNotRun = {kNotRun, "key Return", kIncrease};
constexpr std::string_view kRaises =
    "SELECT COUNT(*) FROM HSL WHERE F_AUMENTO = '20270101' AND COD_MOTIVO = '02'";
const Trial kIncreaseAsTheyOpen = {
    "Enter as they open", kAskToIncrease + Steps{"key Return", kOutput, "key Return", kPreview},
    "11 0"};
const Trial kPrintAsItOpens = {
    "Enter as the print dialog opens",
    {"key ctrl+p", kPrint, "key Return", "closes Imprimir", "closes Vista previa.*"},
    "11 1"};

// Every employee of cost centre 130 retired on 31.12.2026 into division 01.
constexpr std::string_view kRetirement = "Retiros Masivos";
const Steps kAskToRetire = {"type 01",
                            "key Tab Tab ctrl+a type 31.12.2026",
                            "key Tab Tab Tab",     // past the calendar's button, to the list
                            "key Down Tab space",  // "CCosto", and "Indicar Clasificacion"
                            "Asignar Clasificacion",
                            "key ctrl+a type 1",
                            "key Tab type 130",
                            "key Return",
                            kRetirement,
                            "key Tab space",  // "Confirma"
                            kCriteria};
// A No leaves the focus on the division, 7 steps before "Confirma".
const Steps kAskToRetireAgain = {kRetirement, "key --repeat 7 Tab", "key space", kCriteria};
const Steps kRetirementNotRun = {kNotRun, "key Return", kRetirement};

const Case kCases[] = {
    {"PurgeOfAnActiveEmployee",
     {"Depuraciones", "de Empleados"},
     kPurge,
     "SELECT (SELECT COUNT(*) FROM EMP WHERE EMPLEADO = '100002'), "
     "(SELECT COUNT(*) FROM HSL WHERE EMPLEADO = '100002'), "
     "(SELECT COUNT(*) FROM ACU WHERE EMPLEADO = '100002')",
     "1 3 108",
     {{"No by Tab",
       Steps{"type 100002", "key Tab Tab Tab Tab space", kActive, "key Tab Return"} + kAfterPurge,
       "1 3 108"},
      {"No by an arrow", kAskToPurge + Steps{"key Right Return"} + kAfterPurge, "1 3 108"},
      {"Enter as it opens", kAskToPurge + Steps{"key Return"} + kAfterPurge, "0 0 0"}}},

    {"MergeIntoAnExistingCode",
     {"Individual C"},
     kChange,
     "SELECT (SELECT COUNT(*) FROM HSL WHERE EMPLEADO = '100011'), "
     "(SELECT COUNT(*) FROM HSL WHERE EMPLEADO = '100012')",
     "3 3",
     {{"No by Tab", kAskToMerge + Steps{"key Tab Return", kChangeCloses}, "3 3"},
      {"No by an arrow", kAskToMerge + Steps{"key Right Return", kChangeCloses}, "3 3"},
      {"Enter as it opens", kAskToMerge + Steps{"key Return", kChangeCloses}, "0 6"}}},

    // The criteria's question, then the choice of output, then the print dialog of the preview.
    {"IncreaseByParameters",
     {"Por Par"},
     kIncrease,
     kRaises,
     "0 0",
     {{"No by Tab", kAskToIncrease + Steps{"key Tab Return"} + kIncreaseNotRun, "0 0"},
      {"No by an arrow", kAskToIncreaseAgain + Steps{"key Right Return"} + kIncreaseNotRun, "0 0"},
      // Once the chooser of the report's file has closed on a "Sí", the keys are the output's
      // again, not the menu's: from its "...", back past "Nombre" and "Enviar a".
      {"Cancelar of the output by Shift+Tab, past its file's chooser",
       kAskToIncreaseAgain + Steps{"key Return", kOutput,
                                   "key Down Down",      // "Archivo (separado por comas)"
                                   "key Tab Tab space",  // the "..." of "Nombre"
                                   kReportFile, "key ctrl+a", "type informe", "key Return",
                                   "key alt+s",  // "informe.tqx ya existe"
                                   kReportFileCloses, "key shift+Tab shift+Tab shift+Tab Return",
                                   kIncreaseCloses},
       "0 0"},
      kIncreaseAsTheyOpen,
      {"Cancelar of the print dialog by Shift+Tab",
       {"key ctrl+p", kPrint, "key shift+Tab Return", "closes Imprimir", kPreview},
       "11 0"},
      kPrintAsItOpens},
     true},

    // Under GTK's theme for Qt, which Debian's Qt takes on a GNOME desktop: there the output's
    // first field, a list in a group's frame, and the print dialog's, a list too, took Enter for
    // themselves. The print dialog's buttons stand in GNOME's order, so its No is given by Escape.
    {"IncreaseByParametersUnderGtk",
     {"Por Par"},
     kIncrease,
     kRaises,
     "0 0",
     {{"Cancelar of the output by Shift+Tab",
       kAskToIncrease + Steps{"key Return", kOutput, "key shift+Tab Return", kIncreaseCloses},
       "0 0"},
      kIncreaseAsTheyOpen,
      {"Escape in the print dialog",
       {"key ctrl+p", kPrint, "key Escape", "closes Imprimir", kPreview},
       "11 0"},
      kPrintAsItOpens},
     true,
     "gtk3"},

    {"MassRetirement",
     {"Retiro Masivo"},
     kRetirement,
     "SELECT (SELECT COUNT(*) FROM EMP WHERE CCOSTO = '130' AND ESTADO = 'R'), "
     "(SELECT COUNT(*) FROM EMP WHERE CCOSTO = '130')",
     "1 12",
     {{"No by Tab", kAskToRetire + Steps{"key Tab Return"} + kRetirementNotRun, "1 12"},
      {"No by an arrow", kAskToRetireAgain + Steps{"key Right Return"} + kRetirementNotRun, "1 12"},
      {"Enter as it opens", kAskToRetireAgain + Steps{"key Return", "closes Retiros Masivos"},
       "12 12"}}},
};

class KeyboardAnswersScreenTest : public ProgramOnScreen, public WithParamInterface<Case> {
protected:
    void SetUp() override {
        succeeds("init --demo");
        ASSERT_NO_FATAL_FAILURE(open_screen());
        // The run log that a run shows as it ends opens nowhere, whatever the machine has.
        const std::string opener = folder.file("xdg-open");
        os::write_file(opener, "#!/bin/sh\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
        os::write_file(home + "/informe.tqx", "anterior");
        std::string variables = fmt::format("PATH='{}':\"$PATH\"", folder.path());
        const std::string_view theme = GetParam().theme;
        if (!theme.empty()) {
            variables += fmt::format(" QT_QPA_PLATFORMTHEME={} GSETTINGS_BACKEND=memory", theme);
        }
        launch(RQAU_PROGRAM, variables);
        ASSERT_TRUE(appears(kMenu));
        // Qt takes its own theme where the one asked for is not installed.
        if (!theme.empty()) {
            ASSERT_THAT(os::read_file(fmt::format("/proc/{}/maps", program->pid())),
                        HasSubstr(fmt::format("libq{}.so", theme)));
        }
    }

    std::string counts(const Case& one) const {
        const RowList rows = query("01", one.counts);
        std::string said;
        for (const Value& value : rows.front()) said += (said.empty() ? "" : " ") + value.text();
        if (one.prints) {
            int pdfs = 0;
            for (const auto& file : std::filesystem::recursive_directory_iterator(home)) {
                pdfs += file.path().extension() == ".pdf";
            }
            said += fmt::format(" {}", pdfs);
        }
        return said;
    }

    void open_window(const Case& one) {
        for (std::size_t search = 0; search + 1 < one.menu.size(); ++search) {
            ASSERT_NO_FATAL_FAILURE(this->search(one.menu[search]));
        }
        ASSERT_NO_FATAL_FAILURE(open(one.menu.back(), one.window));
    }

    void play(const Steps& steps) {
        constexpr std::string_view kCloses = "closes ";
        for (std::string_view step : steps) {
            if (step.starts_with("key ") || step.starts_with("type ")) {
                user(step);
            } else if (step.starts_with(kCloses)) {
                step.remove_prefix(kCloses.size());
                ASSERT_TRUE(goes(step)) << step << " stays on the screen";
            } else {
                ASSERT_TRUE(shows(step)) << step << " is not on the screen, but:\n" << titles();
            }
        }
    }
};

TEST_P(KeyboardAnswersScreenTest, EnterPressesTheFocusedButton) {
    const Case& one = GetParam();
    std::string counted(one.before);
    ASSERT_EQ(counts(one), counted);
    for (const Trial& trial : one.trials) {
        SCOPED_TRACE(trial.does);
        db::Connection company(file_of("01"));
        const bool refused = trial.leaves == counted;
        const std::optional<Snapshot> before =
            refused ? std::optional<Snapshot>(company) : std::nullopt;
        if (window(one.window).empty()) {
            ASSERT_NO_FATAL_FAILURE(open_window(one));
        }
        play(trial.steps);  // up to the first step that fails, and what it left is told too
        counted = counts(one);
        ASSERT_EQ(counted, trial.leaves);
        ASSERT_FALSE(HasFatalFailure());
        if (refused) {
            EXPECT_THAT(Snapshot(company).changes_since(*before), IsEmpty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Questions, KeyboardAnswersScreenTest, ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rqau::test
