// What a user meets before he knows the program: where its files go, what it writes and how its
// windows first open.
#include <zlib.h>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <cstdint>

#include "demo_tour.h"
#include "platform/os/file.h"
#include "platform/os/settings.h"
#include "support/typed_names.h"

namespace rqau::test {
namespace {

using namespace testing;

// From the question of where a report goes, through its preview, to the export window: the file
// that it proposes.
std::string to_export(QtUser& user) {
    user.await_title("Salida del Reporte");
    user.click("?Ok");
    user.await_title("Vista previa");
    QTest::keyClick(user.front(), Qt::Key_E, Qt::ControlModifier);
    user.await_title("Exportación");
    return user.rest().findChild<QLineEdit*>("?Archivo")->text().toStdString();
}

// In "Cálculo Ingresos Gravable", the demo's concept 510 over the first half of 2026, up to the
// question of where its report goes.
void calculate_taxable_income(QtUser& user) {
    user.use("?GLO:CONCEPTO", "510");
    user.use("?GLO:N_VAR_TRAB", "3");
    user.choose("?GLO:TIPO_NOM", "Planta quincenal");
    user.choose("?GLO:ANO", "Ene 2026 1ª");
    user.choose("?GLO:ANO_H", "Jun 2026 2ª");
    user.click("?Button4");
}

QFileDialog& file_dialog(QtUser& user) {
    user.await_title("Choose a File");
    return dynamic_cast<QFileDialog&>(user.rest());
}

std::string folder_of(QFileDialog& dialog) {
    return dialog.directory().absolutePath().toStdString();
}

// The first sheet of a workbook, deflated in its zip. Empty when it is not there.
std::string first_sheet(const std::string& workbook) {
    const std::string bytes = os::read_file(workbook);
    const std::string wanted = "xl/worksheets/sheet1.xml";
    const auto number = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int byte = size - 1; byte >= 0; --byte) {
            value = value << 8 | static_cast<unsigned char>(bytes.at(at + byte));
        }
        return value;
    };
    for (std::size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; ++at) {
        const std::size_t name = at + 30;
        if (bytes.compare(name, number(at + 26, 2), wanted) != 0) continue;
        z_stream stream{};
        inflateInit2(&stream, -MAX_WBITS);
        std::string data = bytes.substr(name + number(at + 26, 2) + number(at + 28, 2));
        stream.next_in = reinterpret_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(data.size());
        std::string sheet;
        char buffer[4096];
        int result = Z_OK;
        while (result == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = inflate(&stream, Z_NO_FLUSH);
            sheet.append(buffer, sizeof buffer - stream.avail_out);
        }
        inflateEnd(&stream);
        return sheet;
    }
    return {};
}

// The tests run in the build's folder; the program's files are in `home`.
TEST_F(DemoTour, FileDialogsBeginInTheProgramFolder) {
    const std::string folder = home.path();
    open("De Archivos Texto");
    user.use("?LookupFile");
    EXPECT_EQ(folder_of(file_dialog(user)), folder);
    user.escape();

    user.use("?GLO:PTH_AUM", "AUMENTOS.TXT");
    user.use("?LookupFile");
    EXPECT_EQ(file_dialog(user).selectedFiles().value(0).toStdString(), folder + "/AUMENTOS.TXT");
    user.escape();
    user.front()->close();
    finish();
}

TEST_F(DemoTour, TheExportProposesAFileInTheProgramFolder) {
    open("Cálculo Ingresos Gravable");
    calculate_taxable_income(user);
    EXPECT_THAT(to_export(user), StartsWith(home.path() + "/"));

    user.use("?BuscarArchivo");
    user.await_title("Exportar a");
    EXPECT_EQ(folder_of(dynamic_cast<QFileDialog&>(user.rest())), home.path());
    user.escape();
    finish();
}

// The chooser of the report's file asks before it replaces the file that the destination writes
// for the name chosen, not the file of that name, which it leaves alone.
TEST_F(DemoTour, TheChooserOfAReportsFileAsksAboutTheFileThatTheDestinationWrites) {
    for (const char* file : {"informe", "informe.pdf", "informe.tqx", "informe.wqz"}) {
        os::write_file(home.file(file), "anterior");
    }
    open("Cálculo Ingresos Gravable");
    calculate_taxable_income(user);
    user.await_title("Salida del Reporte");
    const struct {
        const char* destination;
        const char* written;
    } cases[] = {{"Disco (PDF)", "informe.pdf"},
                 {"Archivo (separado por comas)", "informe.tqx"},
                 {"MetaFile (páginas .wmf)", "informe.wqz"}};
    for (const auto& one : cases) {
        user.use("?Destino", one.destination);
        user.use("?BuscarArchivo");
        user.await_title("Guardar reporte");
        EXPECT_THAT(enter_name(dynamic_cast<QFileDialog&>(user.rest()), "informe", QMessageBox::No),
                    ElementsAre("El archivo " + std::string(one.written) +
                                " ya existe.\n¿Desea reemplazarlo?"))
            << one.destination;
        user.escape();
        user.await_title("Salida del Reporte");
    }
    user.escape();
    finish();
    for (const char* file : {"informe", "informe.pdf", "informe.tqx", "informe.wqz"}) {
        EXPECT_EQ(os::read_file(home.file(file)), "anterior") << file;
    }
}

// The export's chooser takes a name without asking; the export asks once, of the file with its
// format's ending.
TEST_F(DemoTour, TheExportAsksOnceBeforeItReplacesTheFileThatItWrites) {
    os::write_file(home.file("lista.xlsx"), "anterior");
    open("Cálculo Ingresos Gravable");
    calculate_taxable_income(user);
    to_export(user);
    user.use("?BuscarArchivo");
    user.await_title("Exportar a");
    EXPECT_THAT(enter_name(dynamic_cast<QFileDialog&>(user.rest()), "lista.xlsx"), IsEmpty());
    user.await_title("Exportación");
    user.click("?Ok");
    user.await_title("Exportación: ");
    EXPECT_EQ(user.sees(), "Exportación: El archivo " + home.file("lista.xlsx") +
                               " ya existe. ¿Desea reemplazarlo?");
    user.escape();  // "No"
    user.await_title("Exportación");
    EXPECT_EQ(os::read_file(home.file("lista.xlsx")), "anterior");
    user.escape();
    finish();
}

// Without a remark, the beneficiaries' seventh column has neither a heading nor a value.
TEST_F(DemoTour, TheSpreadsheetHoldsNoColumnThatCarriesNothing) {
    open("Reconstrucción del Gentiex");
    user.use("?LOC:NROGENT", "1111");
    user.use("?GLO:CIUDAD", "05001");
    user.use("?GLO:BCO", "040");
    user.use("?LOC:FECHA_GIRO", "15.12.2026");
    user.click("?Button8");
    const std::string file = to_export(user);
    user.click("?Ok");
    user.await_title("Exportación: Se exportaron");
    user.agree();
    finish();

    const std::string sheet = first_sheet(file);
    EXPECT_THAT(sheet, AllOf(HasSubstr(R"(r="F1")"), HasSubstr(R"(r="F2")")));
    EXPECT_THAT(sheet, Not(AnyOf(HasSubstr(R"(r="G1")"), HasSubstr(R"(r="G2")"))));
}

TEST_F(DemoTour, TheMenuRemembersTheSizeThatTheUserGivesIt) {
    QWidget& menu = user.rest();
    menu.resize(700, 600);
    user.rest();
    menu.close();
    const os::Settings settings(home.file("RQAU.INI"));
    QtUser::await("the size in the settings",
                  [&] { return settings.get_int("Menu", "Alto") == 600; });
    EXPECT_EQ(settings.get_int("Menu", "Ancho"), 700);
}

// On the laptop's screen the collapsed tree holds its top branch and keeps eight rows for a branch
// that the user opens; the index has the rest. The desktop gives a first window no more than 92 %
// of the free area, so the index is cut only where the menu has taken all that.
TEST_F(DemoTour, TheMenuOpensWithItsTreeAndItsIndexWholeWhereTheScreenAllows) {
    QWidget& menu = user.rest();
    const QRect screen = menu.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu.geometry())) << menu.height();

    user.use("?Button8");  // "Contraer Todo", as the menu first opens
    auto& tree = *menu.findChild<QTreeWidget*>("?LIST1");
    const int tree_row = tree.visualItemRect(tree.topLevelItem(0)).height();
    const int tree_rows = tree.viewport()->height() / tree_row;
    EXPECT_GE(tree_rows, tree.topLevelItemCount());
    EXPECT_EQ(tree_rows, 8);

    const auto& index = *menu.findChild<QTableView*>("?LIST2");
    const int index_rows = index.viewport()->height() / index.rowHeight(0);
    if (index_rows < index.model()->rowCount()) {
        EXPECT_GE(menu.height() + index.rowHeight(0), screen.height() * 92 / 100) << index_rows;
    }

    // Opening the branches scrolls the tree: nothing grows or moves.
    const auto place = [&] { return std::pair(menu.geometry(), tree.geometry()); };
    const auto collapsed = place();
    user.use("?Button7");  // "Expandir Todo"
    EXPECT_TRUE(tree.verticalScrollBar()->isVisible());
    EXPECT_EQ(place(), collapsed);
}

// Made taller or shorter, the menu gives the change to its tree; the index keeps the height that it
// opened with, and gives up room only where the tree would have fewer than its eight rows.
TEST_F(DemoTour, TheMenuGivesItsTreeWhatTheUserAddsToItsHeight) {
    QWidget& menu = user.rest();
    const QWidget& tree = *menu.findChild<QWidget*>("?LIST1");
    const QWidget& index = *menu.findChild<QWidget*>("?LIST2");
    const auto heights = [&] {
        QCoreApplication::processEvents();
        user.rest();
        return std::pair(tree.height(), index.height());
    };
    const auto [tree_opened, index_opened] = heights();
    const int opened = menu.height();
    for (const int change : {150, 40, 300, -60, 0}) {
        menu.resize(menu.width(), opened + change);
        const auto expected = change >= 0 ? std::pair(tree_opened + change, index_opened)
                                          : std::pair(tree_opened, index_opened + change);
        EXPECT_EQ(heights(), expected) << change;
    }
}

TEST_F(DemoTour, TickingTheHistoryMovesNeitherTheWindowNorItsButton) {
    open("de Empleados");
    QWidget& window = user.rest();
    const auto place = [&] {
        const QWidget& button = *window.findChild<QWidget*>("?Button4");
        return std::pair(window.size(), button.mapTo(&window, QPoint()));
    };
    const auto before = place();
    user.use("?GLO:HIS");
    ASSERT_TRUE(window.findChild<QWidget*>("?glo:historico")->isVisible());
    EXPECT_EQ(place(), before);
    user.use("?GLO:HIS");
    EXPECT_EQ(place(), before);
    window.close();
    finish();
}

}  // namespace
}  // namespace rqau::test
