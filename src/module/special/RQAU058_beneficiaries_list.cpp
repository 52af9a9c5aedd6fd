// Rqau:RptEstratGentiex: the beneficiaries of one Gentiex file, all under the city of payment. Its
// preview can export the same lines.
#include "module/shell/statement.h"
#include "module/special/transfer_report.h"
#include "platform/values/number.h"

namespace rqau {
namespace special {
namespace {

class BeneficiariesList : public TransferReport {
public:
    explicit BeneficiariesList(Context& context)
        : TransferReport(context, "Rqau:RptEstratGentiex",
                         ",PAPER(PAPER:USER,8500,11000)#DETAIL,AT(21,,8010,188)") {}

private:
    // No file is made from a list that may lack a row or a value: every payment went in, and no
    // read failed since the first of the window that asked for the list, nor in the list itself.
    void after_payments() override {
        if (!failures_.any()) EXPORTAR_ESTRATEGIA();
    }

    void EXPORTAR_ESTRATEGIA() {
        offer_export("Report the VSV", {{1, "MUNICIPIO", 100, "@s20"},
                                        {2, "DEPARTAMENTO", 100, "@s20"},
                                        {3, "CEDULA", 100, "@s20"},
                                        {4, "NOMBRES", 100, "@s25"},
                                        {5, "APELLIDOS", 100, "@s25"},
                                        {6, "VALOR A PAGAR", 100, "@n11"},
                                        {7, "", 100, "@S20"}});
    }

    void prepare() override {
        if (!ciu.fetch(ciu.CIULLAVE, glo.CIUDAD)) return;
        MUNICIPIO = ciu.DESCRIPCION;
        if (dep.fetch(dep.DEPLLAVE, ciu.DEPARTAMENTO)) DEPARTAMENTO = dep.DESCRIPCION;
    }

    print::Layout layout() override {
        return with_standard_header("Ref - Rqau:RptEstratGentiex",
                                    {.title = "ESTRATEGIA GENTIEX",
                                     .area = {188, 1448, 8000, 9115},
                                     .columns = {{"Municipio", 31, 990, "@s15"},
                                                 {"Departamento", 1052, 950, "@s15"},
                                                 {"Cedula", 2031, 760, "@s12"},
                                                 {"Nombres", 2823, 1410, "@s22"},
                                                 {"Apellidos", 4271, 1440, "@s22"},
                                                 {"Neto", 5750, 740, "@n12"},
                                                 {"", 6594, 1400, "@s20"}}});
    }

    void take_payment() override {
        print_row({MUNICIPIO, DEPARTAMENTO, emp.DOCTO_IDENT, emp.NOMBRE, emp.APELLIDO, chqt.VALOR,
                   glo.OBSERVACION});
        AGREGAR_FILA_EXPORTACION();
    }

    void AGREGAR_FILA_EXPORTACION() {
        QDAT.push_back({MUNICIPIO.str(), DEPARTAMENTO.str(), emp.DOCTO_IDENT.str(),
                        emp.NOMBRE.str(), emp.APELLIDO.str(), plain(chqt.VALOR),
                        glo.OBSERVACION.str()});
    }

    // Made in the handler of the calling window, it counts from that window's start.
    const shell::FailureWatch failures_;
    Text<20> MUNICIPIO;
    Text<20> DEPARTAMENTO;
    db::Table<dat::CIU>& ciu = use<dat::CIU>();
    db::Table<dat::DEP>& dep = use<dat::DEP>();
};

}  // namespace
}  // namespace special

namespace Rqau {

void RptEstratGentiex(Context& ctx) {
    special::BeneficiariesList(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
