// What a user meets before he knows the program: where its files go, what it writes and how its
// windows first open.
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include "demo_tour.h"

namespace rqau::test {
namespace {

using namespace testing;

QFileDialog& file_dialog(QtUser& user) {
    user.await_title("Choose a File");
    return dynamic_cast<QFileDialog&>(user.rest());
}

std::string folder_of(QFileDialog& dialog) {
    return dialog.directory().absolutePath().toStdString();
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
    user.use("?GLO:CONCEPTO", "510");
    user.use("?GLO:N_VAR_TRAB", "3");
    user.choose("?GLO:TIPO_NOM", "Planta quincenal");
    user.choose("?GLO:ANO", "Ene 2026 1ª");
    user.choose("?GLO:ANO_H", "Jun 2026 2ª");
    user.click("?Button4");
    user.await_title("Salida del Reporte");
    user.click("?Ok");
    user.await_title("Vista previa");
    QTest::keyClick(user.front(), Qt::Key_E, Qt::ControlModifier);
    user.await_title("Exportación");
    const std::string proposed =
        user.rest().findChild<QLineEdit*>("?Archivo")->text().toStdString();
    EXPECT_THAT(proposed, StartsWith(home.path() + "/"));

    user.use("?BuscarArchivo");
    user.await_title("Exportar a");
    EXPECT_EQ(folder_of(dynamic_cast<QFileDialog&>(user.rest())), home.path());
    user.escape();
    finish();
}

}  // namespace
}  // namespace rqau::test
