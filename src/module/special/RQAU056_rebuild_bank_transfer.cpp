// Rqau:ReconstGentiext: writes the Gentiex file of a transfer that was already generated, or starts
// one of its two reports. The window lives for one action.
#include <optional>

#include "module/shell/procedure_frame.h"
#include "module/shell/statement.h"
#include "module/special/gentiex_file.h"
#include "platform/values/words.h"
#include "suite/liquidation/user_variables.h"
#include "suite/lookups/lookups.h"
#include "suite/process.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace special {
namespace {

// Fills a window from user variables, checks it, and then runs one of three actions on a transfer
// whose rows already exist in CHQT: writing its file or starting one of two reports. Every action
// goes through action(), which validates first, and validation also builds the transfer number
// that the row lookup needs. Choices live partly in loc_, which goes to the file writer, and
// partly in glo, which the reports read, so start_report() copies the former into the latter. The
// company's account follows the bank: changing the bank empties it before another is taken.
constexpr std::string_view kOutputVariable = "Rqbc:AgraGentOuput";

constexpr std::string_view kTypeHelp =
    "Tipo de Transferencia\n"
    "Banco: la oficina de destino es la del banco de cada pago\n"
    "Sucursal: es la de la sucursal de cada pago\n"
    "Fija: es la misma para todos, la de Oficina Destino";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kAgreement = "?LOC:NROGENT";
// Named by the entry in transfer_fields() and by show_fixed_office(); both must use the same
// spelling, or the field would not be found to be shown or hidden.
constexpr std::string_view kDestinationOffice = "?LOC:OFIDES";

// A user variable that fills a field, and is shown again on the second tab.
struct Setting {
    std::string_view name;
    std::string_view description;
    std::string_view label;
    // A reference, so assigning through a Setting writes straight into glo or loc_. The list
    // itself may be a temporary, as those two outlive it.
    TextBase& field;
    // Handed to LEERVSV as the value to fall back on. Two of the settings give "1", the document
    // type and the form of payment; the rest leave it empty.
    std::string_view otherwise = {};
};

class RebuildWindow : public shell::Procedure {
public:
    explicit RebuildWindow(Context& context) : Procedure(context, "Rqau:ReconstGentiext") {
        uses<dat::EMP, dat::BCU>();
    }

private:
    // Builds the list anew at each call. before_window() uses it to fill the fields and
    // variables_tab() to show them, so a setting added here appears in both places.
    std::vector<Setting> settings();
    void before_window() override;
    ui::Window definition() override;
    ui::Node transfer_fields();
    ui::Node requester_fields();
    ui::Node variables_tab();
    ui::Node action(std::string_view name, std::string_view text, std::function<void()> work);
    void prepare() override;
    void show_fixed_office();

    void drop_stale_account();
    bool accept_bank();
    bool choose_bank();
    void take_account();

    bool VALIDAR_PANTALLA();
    bool VERIFICAR_GENTIEX();
    void refuse_empty_transfer();
    void REALIZAR_RECONSTRUCCION();
    void start_report(void (&report)(Context&), bool has_its_fields);

    GentiexRequest loc_;
    // The agreement picked from the list. It becomes the front part of the transfer number, and
    // picking it also fills COD_CONVENIO.
    Text<20> NROGENT;
    Date FECHA_GIRO;
    int CTLBCOEMP = 0;
    db::Table<dat::CHQT>& chqt = use<dat::CHQT>();
    db::Table<dat::BCO>& bco = use<dat::BCO>();
    db::Table<dat::BCT>& bct = use<dat::BCT>();
    db::Table<dat::CIU>& ciu = use<dat::CIU>();
    db::Table<dat::MLQ>& mlq = use<dat::MLQ>();
};

// ---- The window

std::vector<Setting> RebuildWindow::settings() {
    return {{kOutputVariable, "Archivo Salido de Banco", "Archivo Salido de Banco ==> ", glo.OUPUT},
            {"Rqbc:AgraGentOfiExp", "Oficina Expide Trans Agrario Gentiext", "Oficina Expide ==> ",
             loc_.OFIEXP},
            {"Rqbc:AgraGentTipDocSol", "Tip Documento solicitante Trans Agrario Gentiext",
             "Trans Agrario Gentiext ==> ", loc_.TIP_DTO_SOL, "1"},
            {"Rqbc:AgraGentDoctoSol", "Documento solicitante Trans Agrario Gentiext",
             "Documento solicitante ==> ", loc_.DOCTO_SOL},
            {"Rqbc:AgraGentDVSol", "Digito Verificacion solicitante Trans Agrario Gentiext",
             "Digito Verificacion solicitante ==> ", loc_.DIG_VR},
            {"Rqbc:AgraGentApelSol", "Apellido Solicitante Trans Agrario Gentiext",
             "Apellido Solicitante ==> ", loc_.APELLIDO},
            {"Rqbc:AgraGentNomSol", "Nombre Solicitante Trans Agrario Gentiext",
             "Nombre Solicitante ==> ", loc_.NOMBRE},
            {"Rqbc:AgraGentDirSol", "Dirección Solicitante Trans Agrario Gentiext",
             "Dirección Solicitante ==> ", loc_.DIRECCION},
            {"Rqbc:AgraGentTelSol", "Télefono Solicitante Trans Agrario Gentiext",
             "Télefono Solicitante ==> ", loc_.TELEFONO},
            {"Rqbc:AgraGentFormPag", "Forma pago Trans Agrario Gentiext", "Forma pago ==> ",
             loc_.terms.FORMA_PAGO, "1"},
            {"Rqbc:AgraGentCodConv", "Codigo Convenio Trans Agrario Gentiext",
             "Codigo Convenio ==> ", loc_.COD_CONVENIO},
            {"Rqbc:AgraGentOfiDes", "Oficina Destino Trans Agrario Gentiext", "Oficina Destino ==>",
             loc_.terms.OFIDES}};
}

void RebuildWindow::before_window() {
    for (const Setting& setting : settings()) {
        setting.field =
            LEERVSV(ctx, setting.name, 0, setting.description, "Alfanumerica", setting.otherwise);
    }
    // A variable that was left blank and one that does not exist name different files.
    if (glo.OUPUT.blank()) {
        // The field is blank in both cases, so the rows in VSV decide: one or more gives
        // C:\Pagos.TXT, none gives C:\Pagos.Dat. Both sides are in upper case, so the spelling of
        // the stored name may differ in case.
        const int stored = ctx.database().count(
            "SELECT COUNT(*) FROM VSV WHERE UPPER(IDVARIABLE) = ?", {upper(kOutputVariable)});
        glo.OUPUT = stored > 0 ? "C:\\Pagos.TXT" : "C:\\Pagos.Dat";
    }
    loc_.trace = TransferTrace::read(ctx);
    // With "Sucursal" as the start value, the destination office is hidden when the window opens,
    // until the user picks "Fija".
    loc_.terms.TIPOTRANS = "Sucursal";
    glo.BORRA = "S";
    glo.TPSELECCION = "Clasificado";
    // Both dates start at today, which replaces whatever payment date an earlier use left in glo.
    FECHA_GIRO = glo.FECHA_PAGO = ctx.clock().today();
    drop_stale_account();
}

ui::Window RebuildWindow::definition() {
    using namespace ui;
    // Picking an agreement overwrites the code that the user variable supplied. The user can still
    // change it afterwards in its own entry.
    const auto take_agreement = [this] { loc_.COD_CONVENIO = NROGENT; };
    return {
        "Reconstrucción Transferencia Banco Agrario Gentiext",
        Tabs{"?Sheet",
             Tab{"?General", "General",
                 Row{Check{"?LOC:CTLBCOEMP", CTLBCOEMP, "Controla Banco del Empleado ?"},
                     Field{"Nro Gentiex :",
                           Drop{kAgreement, NROGENT, Choices{}}.on_accept(take_agreement)}},
                 transfer_fields(), requester_fields(),
                 Field{"Borrar Archivo Anterior", Radios{"?GLO:BORRA", glo.BORRA, "No|#N|Si|#S"}}},
             variables_tab()},
        Progress{"?GLO:TREG", glo.TREG},
        Buttons{action("?Button8", "Generar Estrategia",
                       [this] { start_report(Rqau::RptEstratGentiex, !glo.CIUDAD.blank()); })
                    .icon("edit-find")
                    .configurable(1),
                action("?Button5", "Generar Soporte Autorizacion",
                       [this] { start_report(Rqau::RptGentiex, true); })
                    .icon("edit-find")
                    .configurable(1),
                Stretch{},
                action("?Button1", "Realiza Transferencia", [this] { REALIZAR_RECONSTRUCCION(); })
                    .icon("document-save")
                    .configurable(),
                Cancel{"?Close", "Salir"}.configurable()}};
}

ui::Node RebuildWindow::transfer_fields() {
    using namespace ui;
    return Group{
        "Procesos Especiales",
        coded_entry(*this, "Ciudad Pago :", {"?GLO:CIUDAD", glo.CIUDAD, "@s5"}, "?CallLookup",
                    {ciu, ciu.CIULLAVE, COMUN::BRWCIU})
            .shows(ciu.DESCRIPCION, "@s30")
            .configurable(),
        Field{"Observación :", Entry{"?GLO:OBSERVACION", glo.OBSERVACION, "@s20"}.configurable()},
        Field{"Banco :",
              Entry{"?GLO:BCO", glo.BCO, "@s12"}
                  .tip("Banco")
                  .on_accept([this] { return accept_bank(); })
                  .configurable(),
              Lookup{"?CallLookup:3", [this] { return choose_bank(); }}.configurable(),
              Display{"?GLO:BCT_CUENTA", glo.BCT_CUENTA, "@s20"}.tip("Cuenta de la compañía")},
        Field{"Archivo a Transferir :",
              Entry{"?GLO:OUPUT", glo.OUPUT, "@s60"}.tip("Archivo a Transferir").configurable()},
        Row{Field{"Tipo de Transferencia :",
                  Drop{"?LOC:TIPOTRANS", loc_.terms.TIPOTRANS, "Banco|Sucursal|Fija"}
                      .tip(kTypeHelp)
                      .on_accept([this] { show_fixed_office(); })},
            Field{"Oficina Destino :",
                  Entry{kDestinationOffice, loc_.terms.OFIDES, "@s4"}.configurable()}},
        Row{Field{"Oficina Expedición :", Entry{"?LOC:OFIEXP", loc_.OFIEXP, "@s4"}.configurable()},
            date_entry(*this, "Fecha de Giro :", Entry{"?LOC:FECHA_GIRO", FECHA_GIRO, "@d6."},
                       "?Button6")
                .configurable()},
        Row{Field{"Forma de Pago :",
                  Drop{"?LOC:FORMA_PAGO", loc_.terms.FORMA_PAGO, "Efectivo|#1|Consignación|#2"}},
            Field{"Codigo Convenio :",
                  Entry{"?LOC:COD_CONVENIO", loc_.COD_CONVENIO, "@s4"}.configurable()}},
        Row{Field{"Tipo de Seleccion :",
                  Drop{"?GLO:TPSELECCION", glo.TPSELECCION, "Clasificado|No Aplica"}},
            date_entry(*this, "Fecha Inici Pago :",
                       Entry{"?GLO:FECHA_PAGO", glo.FECHA_PAGO, "@d6."}, "?Button7")
                .configurable()}};
}

ui::Node RebuildWindow::requester_fields() {
    using namespace ui;
    return Group{
        "Información Solicitante",
        Row{Field{"Nro Documento :", Entry{"?LOC:DOCTO_SOL", loc_.DOCTO_SOL, "@s11"}.configurable(),
                  Entry{"?LOC:DIG_VR", loc_.DIG_VR, "@s1"}.configurable()},
            Field{"Tipo Documento:",
                  Drop{"?LOC:TIP_DTO_SOL", loc_.TIP_DTO_SOL, "CC|#1|NI|#2|TI|#3|CE|#4|PA|#5"}}},
        Row{Field{"Apellido :", Entry{"?LOC:APELLIDO", loc_.APELLIDO, "@s25"}.configurable()},
            Field{"Nombre :", Entry{"?LOC:NOMBRE", loc_.NOMBRE, "@s19"}.configurable()}},
        Row{Field{"Dirección :", Entry{"?LOC:DIRECCION", loc_.DIRECCION, "@s30"}.configurable()},
            Field{"Télefono :", Entry{"?LOC:TELEFONO", loc_.TELEFONO, "@s10"}.configurable()}}};
}

ui::Node RebuildWindow::variables_tab() {
    using namespace ui;
    Tab tab{
        "?Variables", "Visualizacion y Variables",
        Check{"?LOC:DEBUG", loc_.trace.DEBUG, "Visualizacion   General ===>  'Rqbc:AgraGentDebug"},
        Field{"Por Empleeado ===> Rqbc:AgraGentDebugEmp",
              Entry{"?loc:debugemp", loc_.trace.DEBUGEMP, "@s20"}.configurable()}};
    for (const Setting& setting : settings()) {
        // The picture follows the width of the field, so a field of 20 characters is shown with
        // "@s20". The display is given the field itself, not the Setting, which is gone when the
        // loop ends.
        tab.add(Field{words(setting.label, setting.name),
                      Display{setting.field, words("@s", setting.field.width())}.width(40)});
    }
    return tab;
}

// Whatever comes of the work, the window closes.
ui::Node RebuildWindow::action(std::string_view name, std::string_view text,
                               std::function<void()> work) {
    return ui::Button{name, text, [this, work = std::move(work)] {
                          // last_resort() reports a failure that the work lets out and then
                          // returns, so the closing step below is still reached. Without it, such
                          // a failure would skip that step.
                          shell::last_resort(ctx, [&] {
                              // A refused validation skips the work but not the closing, so the
                              // user has to open the window again to correct the fields.
                              if (VALIDAR_PANTALLA()) work();
                          });
                          FINALIZAR_PROCESO();
                      }};
}

void RebuildWindow::prepare() {
    const Text<250> prefixes = LEERVSV(ctx, "Rqbc:NroGent", 0, "Nro Gentiex", "Alfanumerica", "");
    // The list was declared empty in definition() and gets its choices here from the user
    // variable, so the agreements on offer are changed there and not in the code.
    control(kAgreement).choices(prefixes.view());
    // TIPOTRANS was set by assignment in before_window(), not by the user, so its on_accept has
    // not run and the field must be set to match once by hand.
    show_fixed_office();
}

void RebuildWindow::show_fixed_office() {
    // Hiding the office does not empty it: a value read from the user variable stays in OFIDES and
    // is still handed on with the terms.
    window().field(kDestinationOffice).show(loc_.terms.TIPOTRANS == "Fija");
}

// ---- The company's account, which the letter has debited: never another bank's, never a guess

// The bank and the account of the last use may come from two windows that were open together, or
// the account may be gone.
void RebuildWindow::drop_stale_account() {
    // All three parts must match one stored account: bank, code and number. The bank is cut to the
    // width of BANCO, as in accept_bank(), so that both methods look up the same key.
    if (bct.fetch(bct.BCTLLAVE, cut(glo.BCO, bco.BANCO.width()), glo.BCT_CODIGO, glo.BCT_CUENTA)) {
        return;
    }
    // The code and the number are one key and go together. The bank stays, so the user has just
    // the account left to choose.
    glo.BCT_CODIGO.clear();
    glo.BCT_CUENTA.clear();
}

bool RebuildWindow::accept_bank() {
    // The emptied buffer is copied to glo before anything else, so that no way out of this method
    // can leave the former bank's account beside the new bank.
    bct.clear();
    take_account();
    // A blank bank may be left in the entry; VALIDAR_PANTALLA() is what refuses it when an action
    // starts.
    if (glo.BCO.blank()) return true;
    // An unknown bank opens the list, and its answer becomes the entry's: closing the list without
    // a choice makes this return false.
    if (!bco.fetch(bco.BCOLLAVE, cut(glo.BCO, bco.BANCO.width()))) return choose_bank();

    auto accounts = bct.walk(bct.BCTLLAVE, bco.BANCO);
    // With three accounts the user chooses, with one it is taken, and with none the account stays
    // blank. The list's answer is not used here, because the bank itself is good: leaving the list
    // without a choice keeps the bank and a blank account.
    if (accounts.size() > 1) {
        choose_bank();
    } else if (accounts.next()) {
        take_account();
    }
    return true;
}

bool RebuildWindow::choose_bank() {
    // The lookup takes no arguments here; bank and account pass through the buffers of bco and
    // bct. After a choice both are copied to glo together, so neither is left from an earlier one.
    bco.BANCO = glo.BCO;
    if (!call(WOLB2::BRWBCO)) return false;
    glo.BCO = bco.BANCO;
    take_account();
    return true;
}

void RebuildWindow::take_account() {
    glo.BCT_CODIGO = bct.CODIGO;
    glo.BCT_CUENTA = bct.CUENTA;
}

// ---- The actions

bool RebuildWindow::VALIDAR_PANTALLA() {
    if (any_blank({glo.OUPUT, glo.BCO, NROGENT}) || !FECHA_GIRO.valid()) {
        shell::refuse(ctx, shell::kFillTheFields, "Revise");
        return false;
    }
    // One row in this table is enough; which one does not matter, as its contents are not used.
    if (!mlq.fetch_first()) {
        shell::refuse(ctx, "NO EXISTE MOVIMIENTO LIQUIDADO", {}, ui::Icon::none);
        return false;
    }
    // Month and day are written with two digits each, so a draft date of 5 March adds "0305" to
    // the agreement. The year is not part of the number. This is the one place in the window that
    // sets it, so validation must come before any lookup of the transfer.
    loc_.N_TRANS = NROGENT + format(FECHA_GIRO.month(), "@N02") + format(FECHA_GIRO.day(), "@N02");
    return true;
}

// Tells whether the transfer has at least one row. A refused statement also comes back without
// rows, so false alone does not prove that the transfer is empty; REALIZAR_RECONSTRUCCION() asks
// its watch as well.
bool RebuildWindow::VERIFICAR_GENTIEX() {
    const std::string sql = " SELECT TOP 1 *" + transfer_rows(ctx, loc_.N_TRANS);
    log.line(" FILTRADO CHQT " + sql);
    return !shell::select(ctx, chqt, sql, shell::forms::update()).empty();
}

void RebuildWindow::refuse_empty_transfer() {
    shell::refuse(ctx, "Gentiex Numero " + loc_.N_TRANS.padded() + " no tiene registros generados ",
                  "Reconstruccion Generacion Del Gentiex", ui::Icon::exclamation);
}

// After any failure, the file is never put in place: a transfer that could not be read would
// otherwise empty the earlier file, or stand in it cut short.
void RebuildWindow::REALIZAR_RECONSTRUCCION() {
    const shell::FailureWatch failures;
    // Runs one step on the file, reports its failure in the " DET " form and answers whether it
    // was done. Opening, writing and closing all pass through here, so each is reported alike.
    const auto on_file = [this](const shell::Work& work) {
        return shell::attempt(ctx, shell::forms::plain(" DET "), work).done;
    };
    // Empty at first so that the construction can happen inside on_file: a failure to open is then
    // reported there, and no file object exists afterwards.
    std::optional<GentiexFile> file;
    if (!on_file([&] { file.emplace(ctx.process().in_home(glo.OUPUT), glo.BORRA == "S"); })) return;

    log.begin(" Para la Reconstrucción Transferencia Agrario - El proceso Rqbc:AgrarioGentiext" +
              log.today());
    if (!VERIFICAR_GENTIEX()) {
        // A transfer without rows makes the file anew, or leaves it as it was, all the same. A file
        // that cannot be put in place is told as a failed opening is, and ends the action: with
        // "Si" the earlier file would otherwise stand where the user was promised an empty one.
        if (!failures.any() && !on_file([&] { file->close(); })) return;
        return refuse_empty_transfer();
    }

    // The whole block is built before a line is appended, so a failure while reading is noticed
    // below with nothing written and close() not called.
    const std::vector<std::string> block = RECONSTRUIR_GENTIEX(ctx, loc_);
    if (failures.any()) return;
    // Both steps share one attempt: if append() fails, close() is skipped and the incomplete file
    // is not put in place.
    if (!on_file([&] {
            file->append(block);
            file->close();
        })) {
        return;
    }
    // Destroys the file object before the log is shown, rather than when the method returns.
    file.reset();
    log.show();
}

void RebuildWindow::start_report(void (&report)(Context&), bool has_its_fields) {
    // The rows are looked up first, which also puts the statement in the log, but a missing field
    // is told before an empty transfer. Only the first of the two reports asks for the city,
    // through has_its_fields.
    const bool found = VERIFICAR_GENTIEX();
    if (!glo.FECHA_PAGO.valid() || !has_its_fields) {
        return shell::refuse(ctx, shell::kFillTheFields, "Revise");
    }
    if (!found) return refuse_empty_transfer();

    // The report receives nothing but ctx, so the values kept in this window have to be in glo
    // before the call. The debit letter takes its number, date and payment terms from there; the
    // bank, the account and the payment date are entered in glo directly.
    glo.N_TRANS = loc_.N_TRANS;
    glo.OFIDES = loc_.terms.OFIDES;
    glo.FECHA_GIRO = FECHA_GIRO;
    glo.TIPOTRANS = loc_.terms.TIPOTRANS;
    glo.FORMA_PAGO = loc_.terms.FORMA_PAGO;
    report(ctx);
}

}  // namespace
}  // namespace special

namespace Rqau {
void ReconstGentiext(Context& ctx) {
    special::RebuildWindow(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
