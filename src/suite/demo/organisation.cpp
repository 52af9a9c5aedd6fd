// The structure of the company, its jobs and what they pay.
#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

// The category and level of a job must be keys of the tables CATEG and NIVELES below, and its area
// and cost centre must be among the level values. The last column adds up to 100.
constexpr Job kJobs[] = {
    {"OP01", "Operario de telar", "A", "1", "PRO", "110", 1'800'000, 30},
    {"OP02", "Operario de tintorería", "A", "1", "PRO", "120", 1'900'000, 18},
    {"OP03", "Auxiliar de bodega", "A", "1", "PRO", "130", 1'780'000, 10},
    {"TE01", "Mecánico de planta", "B", "2", "PRO", "110", 2'700'000, 8},
    {"TE02", "Supervisor de turno", "B", "2", "PRO", "120", 3'400'000, 6},
    {"AD01", "Auxiliar contable", "B", "2", "ADM", "210", 2'400'000, 8},
    {"AD02", "Analista de nómina", "C", "3", "ADM", "220", 4'200'000, 5},
    {"VE01", "Asesor comercial", "B", "2", "COM", "310", 3'000'000, 9},
    {"PR01", "Ingeniero de procesos", "C", "3", "ADM", "220", 6'500'000, 4},
    {"DI01", "Director de área", "D", "4", "ADM", "210", 14'000'000, 2},
};

// The level is one of the names in kLevels, and the code is unique within that level only: 01
// serves several of them.
struct LevelValue {
    std::string_view level, code, name;
};

// Values that are the same in every company. The divisions are the companies themselves, taken
// from their identities so that codes and names cannot differ from those in EPR.
constexpr LevelValue kSharedValues[] = {
    {"Area", "ADM", "Administración"},
    {"Area", "COM", "Comercial"},
    {"Area", "PRO", "Producción"},
    {"Depto", "ADM", "Servicios administrativos"},
    {"Depto", "COM", "Ventas nacionales"},
    {"Depto", "PRO", "Manufactura"},
    {"Ubicacion", "PLANTA", "Planta principal"},
    {"Ubicacion", "OFICINA", "Oficina central"},
    {"Grupo", "DIR", "Mano de obra directa"},
    {"Grupo", "IND", "Mano de obra indirecta"},
    {"Subgrupo", "01", "General"},
    {"Nivel", "1", "Operativo"},
    {"Nivel", "2", "Técnico"},
    {"Nivel", "3", "Profesional"},
    {"Nivel", "4", "Directivo"},
    {"ClaseEmpleado", "01", "De planta"},
    {"Division", kMainCompany.code, kMainCompany.name},
    {"Division", kSecondCompany.code, kSecondCompany.name},
    {"Division", kSisterCompany.code, kSisterCompany.name},
    {"SubDivision", "01", "Nacional"},
    {"Proyecto", "P01", "Operación regular"},
    {"Proyecto", "P02", "Colección escolar"},
    {"Proyecto", "P03", "Exportación andina"},
    {"Producto", "01", "Tejido plano"},
    {"Sucursal", "01", "Principal"},
    {"Seccion", "01", "General"},
};

// Kept apart from the shared values because these rows go to another table, which also holds the
// code of the company.
constexpr LevelValue kCostCentres[] = {
    {"Ccosto", "110", "Tejeduría"},      {"Ccosto", "120", "Tintorería"},
    {"Ccosto", "130", "Bodega"},         {"Ccosto", "210", "Contabilidad"},
    {"Ccosto", "220", "Gestión humana"}, {"Ccosto", "310", "Ventas"},
};

void add_structure(db::Connection& database, const Identity& company) {
    for (const Identity& other : {kMainCompany, kSecondCompany, kSisterCompany}) {
        // add_essentials has already written the row of the company being filled, so a second one
        // would repeat it. Company 01 gets those of 02 and of the sister company here.
        if (other.code == company.code) continue;
        add_rows<dat::EPR>(database, {{.CDGCIA = other.code, .DESCRIPCION = other.name}});
    }
    for (const auto& [level, code, name] : kSharedValues) {
        add_rows<dat::DTS>(database, {{.INDICE = level, .CODIGO = code, .DESCRIPCION = name}});
    }
    for (const auto& [level, code, name] : kCostCentres) {
        add_rows<dat::DTX>(
            database,
            {{.INDICE = level, .CODIGO = code, .CDGCIA = company.code, .DESCRIPCION = name}});
    }
    add_rows<dat::REL>(database, {{"01", "Término indefinido"}, {"02", "Término fijo"}});
    // The same two codes choose the salary scale in add_jobs, and SI in an employee's row brings
    // the union dues.
    add_rows<dat::RSI>(database, {{"NS", "No sindicalizado"}, {"SI", "Sindicalizado"}});
    add_rows<dat::CCF>(database, {{"01", "Caja de los Andes"}, {"02", "Caja del Río"}});
    add_rows<dat::TUR>(database, {{"01", "Diurno"}, {"02", "Rotativo"}});
    add_rows<dat::HOR>(database, {{"01", "De 8 a 5"}, {"02", "De 6 a 2"}});
}

// Plant jobs have one scale for each union relation; the others have a single one.
void add_jobs(db::Connection& database) {
    for (const Job& job : kJobs) {
        // Written in the job and in its scales alike, so that the two agree on how the salary is
        // found.
        const std::string_view salary_class = job.in_plant() ? "Rel_SINDICAL" : "Oficio";
        add_rows<dat::OFI>(database, {{.OFICIO = job.code,
                                       .DESCRIPCION = job.name,
                                       .CLASE_SALARIO = salary_class,
                                       .CATEGORIA = job.category,
                                       .NIVEL = job.level}});
        // The job's own salary is the minimum of the scale. For OP01, with 1,800,000, the scale
        // has a salary of 1,980,000 and a maximum of 2,340,000. Multiplying before dividing keeps
        // the result exact for these amounts.
        const auto add_scale = [&](std::string_view union_relation, double percentage) {
            add_rows<dat::OSA>(database, {{.OFICIO = job.code,
                                           .REL_SINDICAL = union_relation,
                                           .CLASE_SALARIO = salary_class,
                                           .SALARIO = job.salary * 11 / 10,
                                           .MINIMO = job.salary,
                                           .MAXIMO = job.salary * 13 / 10,
                                           .TIPO_AUMENTO = "P",
                                           .AUMENTO = percentage}});
        };
        // A plant job gets NS at 6 per cent and SI at 7.5. A job outside the plant has the single
        // scale at 6.
        add_scale(job.in_plant() ? "NS" : "", 6);
        if (job.in_plant()) add_scale("SI", 7.5);
    }
}

// Serves two purposes. In a heading, key and name are those of the table, and first and second
// name its two columns. In a row, they are the values in those columns.
struct GenericRow {
    std::string_view key, name, first, second;
};

// Spreads a small table over four real ones: the table, its columns, its rows and one record for
// each cell. CATEG, with four rows, takes 1 + 2 + 4 + 8 = 15 records.
void add_generic_table(db::Connection& database, const GenericRow& heading,
                       std::initializer_list<GenericRow> rows) {
    const std::string_view table = heading.key;
    add_rows<dat::PLT>(database, {{table, heading.name, "Tabla Generica"}});
    // The name of a column is also its description. The cells below repeat it as their key, so
    // both must come from the same heading.
    add_rows<dat::PLX>(
        database, {{table, heading.first, heading.first}, {table, heading.second, heading.second}});
    for (const GenericRow& row : rows) {
        add_rows<dat::WAD>(database, {{table, row.key, row.name}});
        add_rows<dat::WADV>(database, {{table, row.key, heading.first, row.first},
                                       {table, row.key, heading.second, row.second}});
    }
}

void add_categories(db::Connection& database) {
    // The limits are amounts a month, and not every job lies within them: OP01 pays 1,800,000,
    // below the 1,900,000 of its category A, while DI01 with 14,000,000 is inside D.
    add_generic_table(database, {"CATEG", "Categorías salariales", "Minimo", "Maximo"},
                      {{"A", "Categoría A", "1900000", "2400000"},
                       {"B", "Categoría B", "2500000", "4200000"},
                       {"C", "Categoría C", "4400000", "8000000"},
                       {"D", "Categoría D", "12000000", "18000000"}});
    // The keys are the levels of the jobs, and the percentage falls from 8 for level 1 to 5 for
    // level 4.
    add_generic_table(database, {"NIVELES", "Aumento por nivel", "Prc_Aumento", "Tipo_Aumento"},
                      {{"1", "Operativo", "8", "P"},
                       {"2", "Técnico", "7", "P"},
                       {"3", "Profesional", "6", "P"},
                       {"4", "Directivo", "5", "P"}});
    // These variables hold the keys of the two tables just added. If a table is renamed, its
    // variable must follow.
    add_variables(database,
                  {{"tnau:AuCatCategorias", "CATEG", "Categorias para aumentos Salariales"},
                   {"tnau:AuCatAumentos", "NIVELES", "Niveles para aumentos Salariales"}});
}

}  // namespace

// A view of a constant table, valid for the life of the program. The caller owns nothing.
std::span<const Job> jobs() {
    return kJobs;
}

void add_organisation(db::Connection& database, const Identity& company) {
    add_structure(database, company);
    add_jobs(database);
    add_categories(database);
    // add_salaries writes 01 for the starting salary and 02 for each January increase.
    add_rows<dat::TMT>(database, {{"01", "Ingreso"},
                                  {"02", "Aumento anual"},
                                  {"03", "Convención colectiva"},
                                  {"04", "Promoción"}});
    // Nobody is in "DOTACION" yet: it is there to receive a copy of "RUTA".
    add_rows<dat::AGR>(database,
                       {{"RUTA", "Ruta de transporte"}, {"DOTACION", "Entrega de dotación"}});
    // Both groupings have the same values, so rows copied from RUTA to DOTACION find theirs there.
    for (const std::string_view grouping : {"RUTA", "DOTACION"}) {
        add_rows<dat::AGD>(database,
                           {{grouping, "NORTE", "Zona norte"}, {grouping, "SUR", "Zona sur"}});
    }
}

}  // namespace rqau::demo
