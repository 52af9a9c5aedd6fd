/*
 * Describes each lookup as a Selector and hands it to the one window that runs them all. A
 * description starts from a table, a key and its columns; a lookup may then add a limit on the
 * leading columns of the key, an SQL filter, a rule of visibility or a second table. The context
 * comes from shared buffers and GLO fields, which the caller must fill beforehand, and the chosen
 * row comes back in the buffer of the listed table.
 */
#include "suite/lookups/lookups.h"

#include <fmt/core.h>

#include "suite/liquidation/structure.h"
#include "suite/liquidation/visibility.h"
#include "suite/lookups/selector.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

using browse::Column;
using lookups::select;
using lookups::Selector;

// The empty text is the heading shared with neighbouring columns, here none; select_period uses it
// to put "Nómina" over type and class. A text picture this wide also makes the column one of those
// that the window searches.
Column code(const char* column, const char* title = "Código") {
    return {column, title, "@s40", "", 14};
}

// The name is a parameter for tables that keep the text elsewhere, as TMT does in MOTIVO.
Column description(const char* column = "DESCRIPCION") {
    return {column, "Descripción", "@s60", "", 45};
}

// The base of every selector here. It refers to the context's own table buffer and does not make
// another, which is how the caller receives the row. Limit, filter, visibility and detail stay
// empty until the lookup sets them.
template <class Record>
Selector over(Context& ctx, std::string title, db::Key key, std::vector<Column> columns) {
    return {std::move(title), ctx.table<Record>(), key, std::move(columns)};
}

// Most tables are a code, the last column of their key, with its description.
template <class Record>
Selector codes(Context& ctx, std::string title, db::Key key, db::Values limit = {}) {
    // For a key of several columns, the leading ones are meant to be fixed by `limit`, so the last
    // is what remains to be chosen: SLCWAD fixes the table and lists the codes in it. The name is
    // copied to a string because code() takes a C string.
    const std::string column(key.parts().back().column);
    Selector selector =
        over<Record>(ctx, std::move(title), key, {code(column.c_str()), description()});
    selector.limit = std::move(limit);
    return selector;
}

// Adds a second list under the first and runs the window. The first column of the second table's
// key links the two, so the key passed here must begin with the column that ties its rows to the
// main one.
template <class Record>
bool select_with(Context& ctx, Selector selector, std::string title, db::Key key,
                 std::vector<Column> columns) {
    selector.detail = {std::move(title), &ctx.table<Record>(), key,
                       std::string(key.parts().front().column), std::move(columns)};
    return select(ctx, selector);
}

// Type and class, as far as they are given.
db::Values payroll_key(std::string_view type, std::string_view kind) {
    // A class without a type is dropped, because the values are used as a prefix that starts with
    // the type. The result has 0, 1 or 2 values, and select_employee builds its tests from that
    // size.
    if (is_blank(type)) return {};
    return is_blank(kind) ? db::Values{type} : db::Values{type, kind};
}

// Combines three independent restrictions: the user's own condition and the payroll always apply,
// while the classification in GLO is a narrowing that the user can switch off in the window.
bool select_employee(Context& ctx, std::string title, db::Values payroll) {
    Selector selector = over<dat::EMP>(ctx, std::move(title), dat::EMP::EMPLLAVE,
                                       {code("EMPLEADO", "Empleado"),
                                        {"APELLIDO", "Apellido", "@s160", "", 24},
                                        {"NOMBRE", "Nombre", "@s160", "", 22},
                                        code("DOCTO_IDENT", "Documento"),
                                        {"F_INGRESO", "Ingreso", "@d6."},
                                        {"ESTADO", "Estado", "@s1"}});
    std::vector<std::string> tests;
    // In parentheses, since the condition may hold an OR that would otherwise reach past the tests
    // joined to it.
    if (const std::string own = employee_restriction(ctx, "EMP"); !own.empty()) {
        tests.push_back("(" + own + ")");
    }
    // The tests follow the order of the values, type and then class, because the placeholders are
    // matched by position. With a restriction X and both values the filter is "(X) AND TIPO_NOM =
    // ? AND CLASE_NOM = ?"; with neither, there is no condition at all.
    if (!payroll.empty()) tests.emplace_back("TIPO_NOM = ?");
    if (payroll.size() > 1) tests.emplace_back("CLASE_NOM = ?");
    selector.filter = {join(tests, " AND "), std::move(payroll)};

    // These two outlive the window that set them, so the user must be able to see past them.
    const Glo& glo = ctx.glo;
    // A classification for which there is no column gives a blank name, and then no narrowing is
    // offered. The column has to be part of the SQL text, but the value beside it is bound.
    const std::string_view column = structure_column(glo.CLASIFICAEMP);
    if (!column.empty() && !glo.DESDEEMP.blank()) {
        selector.narrowed_to =
            fmt::format("Solo {} {}", clip(glo.CLASIFICAEMP), clip(glo.DESDEEMP));
        selector.narrowing = {fmt::format("{} = ?", column), {glo.DESDEEMP}};
    }
    return select(ctx, selector);
}

// The payroll is a prefix of the key here and not a filter as for employees. Given only a type,
// the list holds the periods of all its classes; given nothing, those of every payroll, less the
// ones hidden from the user.
bool select_period(Context& ctx, db::Values payroll) {
    Selector selector = over<dat::CPR>(ctx, "Calendario de Procesos", dat::CPR::CPRLLAVE,
                                       {{"TIPO_NOM", "Tipo", "@s4", "Nómina"},
                                        {"CLASE_NOM", "Clase", "@s4", "Nómina"},
                                        {"ANO", "Año", "@s4", "Periodo"},
                                        {"MES", "Mes", "@s2", "Periodo"},
                                        {"PERIODO", "Periodo", "@s2", "Periodo"},
                                        {"DESCRIPCION", "Descripción", "@s30"},
                                        {"F_INI", "Inicial", "@d6."},
                                        {"F_FIN", "Final", "@d6."},
                                        {"ESTADO", "Cerrado", "@s1"}});
    selector.limit = std::move(payroll);
    selector.shows = browse::visible_payrolls(ctx);
    return select(ctx, selector);
}

// The name of a level comes in any case; the key needs it as it is stored.
template <class Record>
Selector level_values(Context& ctx, db::Key key) {
    const std::string level(clip(ctx.glo.INDICE));
    Selector selector =
        over<Record>(ctx, "Valores de " + level, key, {code("CODIGO"), description()});
    // Asked on the connection of the table itself, so that the spelling comes from the same
    // database as the rows to be listed. MIN gives one answer even when the level is stored in
    // several spellings, and NULL when it is not stored.
    const Value stored = selector.table.connection().scalar(
        fmt::format("SELECT MIN(INDICE) FROM {} WHERE UPPER(INDICE) = ?", selector.table.name()),
        {upper(level)});
    // A level that is not stored is still used as the limit: the list is then empty, where leaving
    // the limit out would show the values of every level.
    selector.limit = {stored.is_null() ? Value(level) : stored};
    return selector;
}

}  // namespace

// Without payroll values no test on type or class is added, so employees of every payroll are
// listed.
bool CO2::SLCEMP(Context& ctx) {
    return select_employee(ctx, "Empleados", {});
}

// With GLO:TIPO_NOM blank the key is empty, and this lists the same employees as SLCEMP.
bool CO2::SLCEMPN(Context& ctx) {
    return select_employee(ctx, "Empleados de la Nómina",
                           payroll_key(ctx.glo.TIPO_NOM, ctx.glo.CLASE_NOM));
}

bool CO2::SLCCPT(Context& ctx) {
    Selector selector = codes<dat::CPT>(ctx, "Conceptos", dat::CPT::CPTLLAVE);
    selector.shows = browse::visible_concepts(ctx);
    return select(ctx, selector);
}

bool CO2::BRWAGC(Context& ctx) {
    return select(ctx, codes<dat::AGC>(ctx, "Agrupaciones de Conceptos", dat::AGC::AGCLLAVE));
}

bool CO2::BRWAGR(Context& ctx) {
    return select_with<dat::AGD>(
        ctx, codes<dat::AGR>(ctx, "Agrupaciones de Empleados", dat::AGR::AGRLLAVE),
        "Valores de la agrupación", dat::AGD::AGDLLAVE, {code("DATO", "Valor"), description()});
}

bool CO2::BRWAGR_EMP(Context& ctx) {
    return BRWAGR(ctx);
}

// Built with over and not codes, because codes expects the text in DESCRIPCION.
bool CO2::BRWTMT(Context& ctx) {
    return select(ctx, over<dat::TMT>(ctx, "Motivos de Aumento", dat::TMT::TMTLLAVE,
                                      {code("COD_MOTIVO"), description("MOTIVO")}));
}

bool CO2::BRWIMP(Context& ctx) {
    return select(ctx, codes<dat::CTI>(ctx, "Tablas de Impuestos", dat::CTI::CTILLAVE));
}

// The company is fixed by the limit, so it would be the same in each row and is not shown as a
// column.
bool CO2::BRWCPC(Context& ctx) {
    Selector selector =
        over<dat::CPC>(ctx, "Periodos Contables", dat::CPC::CPCLLAVE,
                       {{"ANO", "Año", "@s4"}, {"MES", "Mes", "@s2"}, description()});
    selector.limit = {ctx.glo.CIAUSR};
    return select(ctx, selector);
}

bool NOM::SLCNOM(Context& ctx) {
    Selector selector =
        over<dat::NOM>(ctx, "Nóminas", dat::NOM::NOMLLAVE,
                       {{"TIPO_NOM", "Tipo", "@s4"}, {"CLASE_NOM", "Clase", "@s4"}, description()});
    selector.shows = browse::visible_payrolls(ctx);
    return select(ctx, selector);
}

bool NOM::BRWCNMN(Context& ctx) {
    return select(ctx, codes<dat::CNM>(ctx, "Clases de Nómina", dat::CNM::CNMLLAVE));
}

bool NOM::SLCCPR(Context& ctx) {
    return select_period(ctx, payroll_key(ctx.glo.TIPO_NOM, ctx.glo.CLASE_NOM));
}

bool NOM::SLCCPR1(Context& ctx) {
    return SLCCPR(ctx);
}

bool NOM::SLCCPRNP(Context& ctx) {
    return SLCCPR(ctx);
}

// Takes the payroll from the NOM buffer, where SLCNOM leaves its choice, and not from GLO as
// SLCCPR does.
bool NOM::SLCCPRN(Context& ctx) {
    const auto& payroll = ctx.table<dat::NOM>();
    return select_period(ctx, payroll_key(payroll.TIPO_NOM, payroll.CLASE_NOM));
}

bool NOM::SLCENV(Context& ctx) {
    return select(ctx, codes<dat::ENV>(ctx, "Envíos de Novedades", dat::ENV::ENVLLAVE));
}

bool COMUN::BRWREL(Context& ctx) {
    return select(ctx, codes<dat::REL>(ctx, "Relaciones Laborales", dat::REL::RELLLAVE));
}

bool COMUN::BRWRSI(Context& ctx) {
    return select(ctx, codes<dat::RSI>(ctx, "Relaciones Sindicales", dat::RSI::RSILLAVE));
}

bool COMUN::BRWCCF(Context& ctx) {
    return select(ctx, codes<dat::CCF>(ctx, "Cajas de Compensación", dat::CCF::CCFLLAVE));
}

bool COMUN::BRWOFI(Context& ctx) {
    return select(ctx, codes<dat::OFI>(ctx, "Oficios", dat::OFI::OFILLAVE));
}

bool COMUN::BRWCIU(Context& ctx) {
    return select(ctx, codes<dat::CIU>(ctx, "Ciudades", dat::CIU::CIULLAVE));
}

bool COMUN::SLCWAD(Context& ctx) {
    // The PLT buffer must already hold the generic table, for instance from TPOL::BRWPLT. Its code
    // is used twice, in the title and as the limit.
    const auto& table = ctx.table<dat::PLT>().TABLA;
    return select(
        ctx, codes<dat::WAD>(ctx, "Valores de la Tabla " + table, dat::WAD::WADLLAVE, {table}));
}

bool CO3::BRWTUR(Context& ctx) {
    return select(ctx, codes<dat::TUR>(ctx, "Turnos", dat::TUR::TURLLAVE));
}

bool CO3::BRWHOR(Context& ctx) {
    return select(ctx, codes<dat::HOR>(ctx, "Horarios", dat::HOR::HORLLAVE));
}

bool WOLB0::BRWTRC(Context& ctx) {
    // The company limits the levels through the key, so a level defined for another company is not
    // offered.
    return select(ctx, codes<dat::TRC>(ctx, "Estructuras", dat::TRC::TRCLLAVE, {ctx.glo.CIAUSR}));
}

bool WOLB0::BRWDTS(Context& ctx) {
    return select(ctx, level_values<dat::DTS>(ctx, dat::DTS::DTSLLAVE));
}

bool WOLB0::BRWDTX(Context& ctx) {
    Selector selector = level_values<dat::DTX>(ctx, dat::DTX::DTXLLAVE);
    // The limit is already taken by the level, so the company is added as a filter. The spelling
    // of the level was looked up without regard to the company.
    selector.filter = {"CDGCIA = ?", {ctx.glo.CIAUSR}};
    return select(ctx, selector);
}

bool WOLB0::BRWEPR(Context& ctx) {
    return select(ctx, codes<dat::EPR>(ctx, "Empresas", dat::EPR::EPRLLAVE));
}

bool WOLB2::BRWBCO(Context& ctx) {
    // Choosing a bank also settles which of its accounts is left in the BCT buffer. When a bank
    // has several, accepting it moves to the accounts first.
    return select_with<dat::BCT>(
        ctx, codes<dat::BCO>(ctx, "Bancos", dat::BCO::BCOLLAVE), "Cuentas de la compañía",
        dat::BCT::BCTLLAVE,
        {code("CODIGO"), {"CUENTA", "Cuenta", "@s20"}, {"TIPO_CTA", "Tipo", "@s1"}});
}

bool TPOL::BRWPLT(Context& ctx) {
    Selector selector = codes<dat::PLT>(ctx, "Tablas Genéricas", dat::PLT::PLTLLAVE);
    // A blank GLO:TIPOPLT lists the tables of every kind. Both sides are put in capitals, so the
    // case in which the kind was written does not matter. The filter is set before the selector is
    // moved into select_with.
    if (!ctx.glo.TIPOPLT.blank()) selector.filter = {"UPPER(TIPO) = ?", {upper(ctx.glo.TIPOPLT)}};
    return select_with<dat::PLX>(ctx, std::move(selector), "Variables de la tabla",
                                 dat::PLX::PLXLLAVE1,
                                 {code("VARIABLE_", "Variable"), description()});
}

bool SEQ01::BRWESV(Context& ctx) {
    // Spelled out with over, since codes would show only one column of the key beside the
    // description.
    return select(ctx, over<dat::ESV>(ctx, "Entidades y Servicios", dat::ESV::ESVLLAVE,
                                      {{"EMP_SS", "Entidad", "@s6"},
                                       code("SUCURSAL", "Sucursal"),
                                       {"SERVICIO", "Servicio", "@s2"},
                                       description()}));
}

bool KEV55::SLCCIA(Context& ctx) {
    // Only the code and the description become columns; nothing else in CIA reaches the list.
    return select(ctx, codes<dat::CIA>(ctx, "Compañías", dat::CIA::CIALLAVE));
}

}  // namespace rqau
