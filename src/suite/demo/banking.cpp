// Banks and cities, and the transfer that paid the last closed fortnight with its accounting.
#include <algorithm>

#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

constexpr std::string_view kPayingBank = "040";
constexpr std::string_view kTransferPrefix = "1111";

// The codes link the rows. The last value of each city repeats the key of a department, and both
// branches of each bank repeat the key of the bank. A code changed in one list has to change in
// the others.
void add_banks(db::Connection& database) {
    add_rows<dat::DEP>(database, {{"05", "Antioquia"}, {"11", "Bogotá D.C."}});
    add_rows<dat::CIU>(
        database,
        {{"05001", "Medellín", "05"}, {"05360", "Itagüí", "05"}, {"11001", "Bogotá", "11"}});
    add_rows<dat::BCO>(database, {{kPayingBank, "Banco del Campo", "1300"},
                                  {"052", "Banco de la Sabana", "5200"}});
    add_rows<dat::BCU>(database, {{kPayingBank, "01", "1301"},
                                  {kPayingBank, "02", "1302"},
                                  {"052", "01", "5201"},
                                  {"052", "02", "5202"}});
    add_rows<dat::BCT>(database, {{kPayingBank, "01", "313010004567", "1"}});
    // The number 1111 stands here and in the transfers below through one constant, so the two
    // cannot drift apart. Offices 1300 and 1301 repeat the values given above to bank 040 and its
    // branch 01.
    add_variables(database,
                  {{"Rqbc:NroGent", kTransferPrefix, "Nro Gentiex"},
                   {"Rqbc:AgraGentOuput", "PAGOS.DAT", "Archivo de salida para el banco"},
                   {"Rqbc:AgraGentOfiExp", "1300", "Oficina que expide"},
                   {"Rqbc:AgraGentOfiDes", "1301", "Oficina de destino"},
                   {"Rqbc:AgraGentCodConv", kTransferPrefix, "Código del convenio"},
                   {"Rqbc:AgraGentFormPag", "1", "Forma de pago"},
                   {"Rqbc:AgraGentTipDocSol", "1", "Tipo de documento del solicitante"},
                   {"Rqbc:AgraGentDoctoSol", "999000111", "Documento del solicitante"},
                   {"Rqbc:AgraGentDVSol", "4", "Dígito de verificación del solicitante"},
                   {"Rqbc:AgraGentApelSol", "Tabares Ocampo", "Apellido del solicitante"},
                   {"Rqbc:AgraGentNomSol", "Marcela", "Nombre del solicitante"},
                   {"Rqbc:AgraGentDirSol", "Carrera 52 # 14-30", "Dirección del solicitante"},
                   {"Rqbc:AgraGentTelSol", "6045550100", "Teléfono del solicitante"},
                   {"Rpt:Representante", "Marcela Tabares Ocampo", "Representante legal"}});
}

}  // namespace

// The period is looked up by its last day. last_pay_day() must therefore be the end of a period in
// the fortnightly calendar, because the result is used without a test for "not found".
void add_banking(db::Connection& database, const People& people) {
    add_banks(database);
    const Period& paid = *std::ranges::find(calendar(kFortnightly), last_pay_day(), &Period::to);
    db::Table<dat::CHQT> chqt(database);
    db::Table<dat::MCN> mcn(database);
    for (const Person& person : people) {
        // The transfer covers one fortnightly period, so people paid at another interval, or no
        // longer active, have no part in it.
        if (!person.active() || person.emp.TIPO_NOM != kFortnightly) continue;
        // Taking the person's row replaces what the buffer held, so it comes before the fields
        // that are set one by one.
        chqt = person.row<dat::CHQT>();
        set_month(chqt, paid.year, paid.month);
        chqt.BANCO_G = kPayingBank;
        chqt.N_TRANS = kTransferPrefix;
        // For a period that ends on 15 December the prefix is followed by 12 and 15.
        chqt.N_TRANS += coded(paid.month) + coded(paid.to.day());
        chqt.BANCO_SUC = person.emp.BANCO;
        // Worked out again from the same pay slip that the accumulated totals were written from,
        // so the payment agrees with them without reading them back.
        chqt.VALOR = net_pay(person, paid);
        chqt.add();

        // The accounting row takes the fields that it shares with the payment. The copy has to
        // come first, as ANO_N and MES_N are then read from the ANO and MES of the accounting row
        // itself.
        db::assign_same_named(mcn, chqt);
        mcn.IDTERCERO = person.emp.EMPLEADO;
        mcn.ANO_N = mcn.ANO;
        mcn.MES_N = mcn.MES;
        mcn.PERIODO_N = coded(paid.number);
        mcn.add();
    }
}

}  // namespace rqau::demo
