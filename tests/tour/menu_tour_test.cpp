// Every row of the menu, opened in real windows on the demo company and run with the values that
// the user guide gives for it.
#include <QTreeWidget>

#include "demo_tour.h"
#include "platform/values/text.h"
#include "support/rows.h"

namespace rqau::test {
namespace {

using namespace testing;

// One action in the example of a row. It becomes user.choose() when from_selector is set and
// user.use() otherwise; the value stays blank for a button or a box that is just clicked.
struct Step {
    std::string_view control;
    std::string_view value = {};
    bool from_selector = false;
};

// Marks a step whose value is searched for in the selector of the entry instead of being typed
// into the entry itself.
Step chosen(std::string_view control, std::string_view words) {
    return {control, words, true};
}

// What one row of the menu must show and do. The row and the title are needed; each field left
// blank changes what the test does, so a blank one is a statement too. The text fields are views,
// which is fine for the literals used here but would dangle with a temporary string.
struct Stop {
    std::string_view row;
    std::string_view title;
    std::string_view picture = {};
    std::vector<Step> example = {};
    std::string_view start = {};    // the button; without one the window is only left
    std::string_view changes = {};  // one of the tables that it changes; blank when it changes none
    // Looked for as a part of the texts that finish() gives, so the beginning of a longer message
    // is enough.
    std::string_view shows = {};    // a title or a message on the way
};

// GoogleTest finds this by the namespace of Stop and names the row in its output with it, where it
// would otherwise print the bytes of the struct.
void PrintTo(const Stop& stop, std::ostream* out) {
    *out << stop.row;
}

// Serves as the title of rows that open nothing but this message, and as the message on the way of
// a row whose window does open.
constexpr std::string_view kNotInstalled = "No instalado";
// The steps that several rows share. They have to stand above kStops, which copies them: constants
// of one source file that are set up at run time are set up in the order they are written.
const Step kMotive{"?TMT:COD_MOTIVO", "02"};
const Step kNewYear{"?GLO:F_D", "01.01.2027"};
const Step kPlant = chosen("?GLO:TIPO_NOM", "Planta quincenal");
const Step kOpenPeriod = chosen("?GLO:ANO", "Dic 2026 2ª");
// With kToJune this spans the first half of 2026, from the first fortnight of January to the
// second of June, which is twelve fortnights. It fills the same entry as kOpenPeriod, so a row
// uses one or the other.
const Step kFromJanuary = chosen("?GLO:ANO", "Ene 2026 1ª");
const Step kToJune = chosen("?GLO:ANO_H", "Jun 2026 2ª");

// In the order of the menu.
// clang-format off
const Stop kStops[] = {
    {"Extraccion de Novedades por Envio", kNotInstalled},
    {"Parámetros de Cálculo Períodico", "Parámetros de Retencion en Fuente Períodica",
     "retencion-periodica", {{"?PRF:PRC_DED", "20"}}, "?OK", "PRF"},
    {"Parámetros de Cálculo Semestral", "Parámetros de Retencion en Fuente Semestral",
     "retencion-semestral", {{"?PRF:EXN_SEM", "20"}}, "?OK", "PRF"},
    {"Cálculo Semestral de Retención", "Cálculo Semestral de Retención en la Fuente",
     "calculo-semestral", {{"?GLO:CONCEPTO", "510"}, kPlant, kFromJanuary, kToJune},
     "?Button4", "", kNotInstalled},
    {"Cálculo Ingresos Gravable", "Cálculo Semestral de Retención en la Fuente",
     "ingresos-gravables",
     {{"?GLO:CONCEPTO", "510"}, {"?GLO:N_VAR_TRAB", "3"}, kPlant, kFromJanuary, kToJune},
     "?Button4", "EMP", "Vista previa"},
    {"Por Parámetros", "Aumento Salarial por Parámetros", "",
     {{"?GLO:ANTIGUEDAD", "Mixta"}, {"?GLO:FIJO"}, {"?GLO:ANTIGUEDAD", "Cumpleaños"}}},
    {"De Archivos Texto", "Aumento Salarial desde Archivo Texto", "aumento-de-archivo",
     {{"?GLO:PTH_AUM", "AUMENTOS.TXT"}, kMotive}, "?Button4", "HSL", "Proceso Terminado"},
    {"Por Oficios", "Aumento Salarial por Oficio", "aumento-por-oficios",
     {kNewYear, kMotive, {"?GLO:REL_SND_D", "NS"}, {"?GLO:REL_SND_H", "SI"},
      {"?GLO:OFI_D", "AD01"}, {"?GLO:OFI_H", "VE01"}, {"?GLO:TIPO_AJUSTE", "No"}},
     "?Button4", "HSL", "Vista previa"},
    {"Por Relación Sindical", "Aumento Salarial por Relacion Sindical", "aumento-sindical",
     {{"?GLO:AUMENTO", "5"}, kNewYear, kMotive, kPlant,
      chosen("?GLO:TIPO_NOM_H", "Planta quincenal"), {"?GLO:REL_SND_D", "SI"},
      {"?GLO:REL_SND_H", "SI"}, {"?GLO:OFI_D", "AD01"}, {"?GLO:OFI_H", "VE01"}},
     "?Button4", "HSL", "Vista previa"},
    {"Por Categorias", "Aumento Salarial por Categorias", "aumento-por-categorias",
     {kNewYear, kMotive, {"?GLO:DESDE", "A"}, {"?GLO:HASTA", "D"}, {"?GLO:OFI_D", "AD01"},
      {"?GLO:OFI_H", "VE01"}, {"?GLO:REL_SND_D", "NS"}, {"?GLO:REL_SND_H", "SI"},
      {"?GLO:TIPO_AJUSTE", "No"}},
     "?Button4", "HSL", "Vista previa"},
    {"Cálculo de Salarios Promedios", "Cálculo de Promedios", "promedios",
     {{"?GLO:AGRUPA", "PROM"}, {"?GLO:AGRUPA_HR", "HORA"}, {"?GLO:E_D", "100001"}, kFromJanuary,
      kToJune},
     "?Button4", "SPRE", "Salarios Promedios"},
    {"Duplicar Agrupaciones de Empleados", "Duplicar Agrupaciones de Empleados",
     "duplicar-agrupaciones",
     {{"?GLO:AGRUPA_TRA", "RUTA"}, {"?GLO:DATO_AGR", "NORTE"}, {"?GLO:AGRUPA_TRA_F", "DOTACION"},
      {"?GLO:DATO_AGR_F", "NORTE"}},
     "?Button4", "OGR"},
    {"Duplicar Dias no Habiles", "Duplicar Dias no Habiles", "duplicar-dias",
     {{"?LOC:CLASE_D", "01"}, {"?LOC:FECHA_D", "01.01.2026"}, {"?LOC:FECHA_H", "31.12.2026"},
      {"?LOC:CLASE_H", "02"}},
     "?Button4", "DNH"},
    {"Individual Código a Código", "Cambios de Código Empleados", "codigo-individual",
     {{"?GLO:E_D", "100001"}, {"?GLO:E_H", "900001"}}, "?Button4", "ACU"},
    {"Global (Cédula por Código)", "Cambiar Codigo por Documento de Identidad", "codigo-global",
     {{"?GLO:CHEMPTAB"}, {"?GLO:ARCH", "EQUIVALENCIAS.TXT"}}, "?Button4", "ACU"},
    {"Cambios de Nómina de Empleados", "Cambiar Nómina a Empleados", "cambio-de-nomina",
     {{"?GLO:E_D", "100001"}, chosen("?GLO:TIPO_NOM_H", "Planta mensual")}, "?Button4", "HSL"},
    {"Cambio de Periodicidad a una Nómina", "Cambio de Periodicidad a Nóminas", "periodicidad",
     {kPlant, {"?LOC:DIAS_P", "30"}}, "?OkButton", "HSL"},
    {"Individual", "Moderar Primera Liquidación", "moderacion-individual",
     {{"?Browse:1", "100002"}}, "?Button4", "EMP"},
    {"Global", "Moderar Primera Liquidación Global", "moderacion-global", {}, "?Button4", "EMP"},
    {"Sustitucion Patronal", "Sustitucion Patronal", "", {{"?GLO:INDDEPURA"}}},
    {"Sustitucion Patronal por Multiples Compañias", "Sustitucion Patronal por Multiples Compañias",
     "cambio-de-compania",
     {{"?LOC:CIAHASTA", "03"}, {"?GLO:E_D", "100004"}, {"?GLO:E_H", "100005"},
      {"?LOC:FECHASUSTITUCION", "01.01.2027"}, {"?LOC:GENNVS"}},
     "?Button4", "NVS"},
    {"Cambios en Movimientos", "Cambios de Estructura Administrativa en Movimientos",
     "cambios-en-movimientos",
     {{"?GLO:E_D", "100001"}, chosen("?GLO:PRD", "Dic 2026 2ª"), {"?List1", "Ccosto"}, {"?Button5"},
      {"?QCL:DESDE", "310"}, {"?Button2"}},
     "?Button4", "MLQ"},
    {"Reconstruccion de Nros de Contrato", "Reconstruccion de Nros De Contratos", "contratos",
     {{"?LOC:CHGALL"}}, "?Button4", "ACU"},
    {"Generación Global de Equivalencias", "Generacion Global de Equivalencias",
     "generar-equivalencias",
     {{"?GLO:DESDE", "001"}, {"?GLO:HASTA", "550"}, {"?LOC:CPTOEQ"}, {"?LOC:BORRA"}},
     "?Button2", "CEQ"},
    {"Conceptos  Equivalentes", "Conceptos Equivalentes", "equivalencias", {}, "?Change"},
    {"Proceso de Cambio", "Proceso de Cambios de Conceptos", "cambio-de-conceptos", {},
     "?Button2", "ACU"},
    {"Corrección de Períodos en Acumulados", "Arreglar periodos en Acumulados Por Año",
     "corregir-periodos", {{"?GLO:ANO", "2026"}, {"?GLO:ANO_H", "2026"}, {"?LOC:PRD"}},
     "?Button4", "ACU"},
    {"Correción Manual de Acumulados", "Acumulados por Empleado", "acumulados", {}, "?Change"},
    {"Correción de Nóminas en Acumulados", "Correcion de Nominas en Acumulados",
     "corregir-nominas", {}, "?Button4", "ACU"},
    {"Corregir Bancos en Liquidación", "Correcion de Bancos en Liquidacion", "corregir-bancos",
     {kPlant, kOpenPeriod}, "?Button4", "MLQ"},
    {"Cambiar Estado de Períodos", "Cambiar Estados de Calendarios de Procesos",
     "estado-de-periodos", {}, "?Button4", "CPR"},
    {"Cierre Períodos Por Convenio", "Cierre de Nómina", "cierre-por-convenio",
     {chosen("?GLO:TIPO_NOM", "Planta mensual"), chosen("?GLO:ANO", "Dic 2026"),
      {"?GLO:CONVENIO_D", "CV01"}, {"?GLO:CONVENIO_H", "CV02"}},
     "?OkButton", "CPV"},
    {"Consecutivos de Nómina", "Consecutivos de Nómina", "consecutivos", {}, "?Change:3"},
    {"de Empleados", "Depuración por Empleado", "depurar-empleado",
     {{"?GLO:E_D", "100010"}, {"?GLO:HIS"}}, "?Button4", "EMP"},
    {"De Históricos/Movimientos/Acumulados", "Depuracines Generales", "depurar-historicos",
     {kPlant, chosen("?GLO:ANO", "Dic 2025 1ª"), {"?LOC:ACU"}, {"?LOC:HCC"}}, "?Button4", "HCC"},
    {"Retiro Masivo", "Retiros Masivos", "retiro-masivo",
     {{"?LOC:DIVISION", "01"}, {"?LOC:F_RETIRO", "31.12.2026"}, {"?List1", "CCosto"}, {"?Button5"},
      {"?QCL:CNS", "1"}, {"?QCL:DESDE", "130"}, {"?Button2"}},
     "?Button4", "ESE"},
    {"Reconstrucción del Gentiex", "Reconstrucción Transferencia Banco Agrario Gentiext", "gentiex",
     {{"?LOC:NROGENT", "1111"}, {"?GLO:CIUDAD", "05001"}, {"?GLO:BCO", "040"},
      {"?LOC:FECHA_GIRO", "15.12.2026"}},
     "?Button8", "", "Vista previa"},
    {"Cargar Distribución Nomina", "Generación de Distribución por periodos", "distribucion",
     {kPlant, kOpenPeriod}, "?Button3", "DNOX", "Proceso terminado"},
    {"Procesos por WEB", "Procesos de WEB", "procesos-web", {}, "?Change"},
    {"Verificacion de iDENTITYS", "Verificacion de Identity", "identidades", {}, "?Button3"},
    {"Probar Fecha Comercia", "Probar Funcion Fecha Comercial", "fecha-comercial", {{"?Button4"}}},
    {"Registro", kNotInstalled},
    {"Buscar Ayuda sobre...", kNotInstalled},
    {"Generar Ayuda sobre...", kNotInstalled},
};
// clang-format on

class MenuRowTour : public DemoTour, public WithParamInterface<Stop> {};

// Compares the company's tables from before the row is opened with those after its procedures have
// ended. The window's title, its looks, the messages on the way and the changed tables are each
// checked, and a failed expectation does not stop the later ones.
TEST_P(MenuRowTour, OpensAndDoesItsExample) {
    const Stop& stop = GetParam();
    db::Connection database = company("01");
    // Taken before the window opens, so that a change made by merely opening it counts as well.
    const Snapshot before(database);

    open(stop.row);
    // For a message, sees() gives the title, a colon and the text, so only the part before the
    // first colon is compared: "No instalado: ..." counts as "No instalado". A title without a
    // colon is compared whole.
    EXPECT_EQ(split(user.sees(), ':').front(), stop.title);
    // The steps run in the order of the table. Each looks for its control in the window that is in
    // front at that moment, so a step can work in a window that the step before it opened.
    for (const auto& [control, value, from_selector] : stop.example) {
        // Checks the state that each step starts from, without a name and so without a picture.
        // With the named look after the loop, a row of four steps is looked at five times.
        look();
        from_selector ? user.choose(control, value) : user.use(control, value);
    }
    // After the last step, so that the picture shows the example filled in. A row with a blank
    // picture still has its final state checked here.
    look(stop.picture);
    // A click and not use(), which would go on to wait for a window that is ready; finish() deals
    // with whatever the button brings up.
    if (!stop.start.empty()) user.click(stop.start);

    // Has to come before the second snapshot, which would otherwise be taken while the procedures
    // may still be writing.
    const std::vector<std::string> seen = finish();
    // Holds for rows that expect no message too. Each() also accepts an empty list, so for a row
    // that showed nothing the weight lies on the tables below.
    EXPECT_THAT(seen, Each(Not(AnyOf(HasSubstr("Proceso detenido"), HasSubstr("Diligencie")))));
    // A blank text must skip this check: every text contains the blank one, but an empty list has
    // no element to match and would fail.
    if (!stop.shows.empty()) {
        EXPECT_THAT(seen, Contains(HasSubstr(stop.shows)));
    }
    const std::vector<std::string> changed = Snapshot(database).tables_changed_since(before);
    // Blank demands that no table changed at all, which covers the rows that are only opened and
    // left as well as those that just calculate or report.
    if (stop.changes.empty()) {
        EXPECT_THAT(changed, IsEmpty());
    } else {
        // The named table has to be among the changed ones, and others may have changed with it.
        // The texts seen are added to a failure, as they often tell why nothing was written.
        EXPECT_THAT(changed, Contains(stop.changes)) << PrintToString(seen);
    }
}

// Makes one test for each element of kStops, numbered from 0 by its place. A row put in the middle
// of the table therefore renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Menu, MenuRowTour, ValuesIn(kStops));

// Guards the table itself: a row that is added to the menu, dropped, renamed or moved fails here
// until kStops follows.
TEST_F(DemoTour, LeavesOutNoRowOfTheMenu) {
    look("menu");
    std::vector<std::string> rows;
    auto* tree = user.rest().findChild<QTreeWidget*>();
    // Visits only the items without children, which are the rows that can be opened; the headings
    // that group them are passed over. The iterator gives null after the last item, which ends the
    // loop.
    for (QTreeWidgetItemIterator row(tree, QTreeWidgetItemIterator::NoChildren); *row; ++row) {
        rows.push_back((*row)->text(0).toStdString());
    }
    std::vector<std::string_view> toured;
    for (const Stop& stop : kStops) toured.push_back(stop.row);
    // Compares number, order and exact text, so even the two spaces in "Conceptos  Equivalentes"
    // have to match the menu.
    EXPECT_THAT(rows, ElementsAreArray(toured));
}

}  // namespace
}  // namespace rqau::test
