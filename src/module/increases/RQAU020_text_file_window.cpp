// Pau0302: gathers the parameters of an increase read from a text file, and runs it.
#include "module/increases/engine_window.h"
#include "module/increases/engines.h"
#include "platform/values/number.h"
#include "platform/values/words.h"
#include "suite/liquidation/user_variables.h"
#include "suite/liquidation/worker_variables.h"
#include "suite/unattended_usage.h"

namespace rqau {
namespace increases {
namespace {

// The 24 characters of an unattended run.
PackedRecord parameter_record(Glo& glo, Text<2>& motive) {
    using namespace packed;
    // The order and widths here are the layout of the record: 20 characters of type, 2 of motive
    // and one digit for each number make the 24. The pieces refer to glo and motive, so unpacking
    // writes straight into them and motive must outlive the record. With one digit, an unattended
    // run can ask for variable 9 at most.
    return {text("IN:TIP_AUMENTO", glo.TIP_AUMENTO), text("IN:COD_MOTIVO", motive),
            digits("IN:MNJVARTRAB", glo.MNJVARTRAB, 1), digits("IN:N_VAR_TRAB", glo.N_VAR_TRAB, 1)};
}

// Controls reached from more than one place, spelt as their rights are stored.
constexpr std::string_view kVectorised = "?GLO:VECTORIZADO";
constexpr std::string_view kUploadsVariable = "?GLO:MNJVARTRAB";
constexpr std::string_view kVariableNumber = "?GLO:N_VAR_TRAB";

// Two ways lead to the same import. The window fills glo through its controls, while an unattended
// run fills it from parameter_; both then go through VALIDAR_E_IMPORTAR, which checks the values
// and calls OIMPTXT.
class TextFileWindow : public EngineWindow {
public:
    TextFileWindow(Context& context, std::string_view parameter)
        : EngineWindow(context, "pau0302"), parameter_(parameter) {
        uses<dat::TNM, dat::CPT, dat::EMPH, dat::EMPM>();
    }

private:
    ui::Window definition() override;
    ui::Node parameters_tab();
    ui::Node variables_tab();
    void prepare() override;
    void AJUSTAR_CAMPOS_TXT();

    void run_unattended() override { RECIBIR_PARAMETROS_WEB_TXT(); }
    void RECIBIR_PARAMETROS_WEB_TXT();
    void VALIDAR_E_IMPORTAR();
    void ask_for_fields(std::string_view caption);

    // An own copy of the text, because a string_view does not keep alive what it points to.
    std::string parameter_;
};

ui::Window TextFileWindow::definition() {
    return {"Aumento Salarial desde Archivo Texto",
            ui::Tabs{"?Sheet", parameters_tab(), variables_tab()},
            buttons([this] { VALIDAR_E_IMPORTAR(); })};
}

ui::Node TextFileWindow::parameters_tab() {
    using namespace ui;
    // Shared by the type and the variable check, since either of them can change which controls
    // apply.
    const auto adjust = [this] { AJUSTAR_CAMPOS_TXT(); };
    const FileRequest request{"Choose a File", {{"All Files", "*.*"}, {"Archivos Texto", "*.txt"}}};
    return Tab{
        "?Parametros",
        "Parametros",
        Field{"Tipo de aumento :",
              Drop{"?GLO:TIP_AUMENTO", glo.TIP_AUMENTO, "Normal|Asignaturas"}.on_accept(adjust)},
        Check{kVectorised, glo.VECTORIZADO, "Vectorizado ?"},
        Check{kUploadsVariable, glo.MNJVARTRAB, "Sube Variable del Trabajador? "}.on_accept(adjust),
        Field{"Numero de Variable del Trabajador :",
              Entry{kVariableNumber, glo.N_VAR_TRAB, "@n2"}.configurable(-1)},
        Group{
            "Datos del Archivo",
            Field{"Ubicacion/Nombre :",
                  Entry{"?glo:pth_aum", glo.PTH_AUM, "@s254"}.width(50).tip("Path").configurable(),
                  // The rights editor lists it before its entry, with the variable's number.
                  FileButton{"?LookupFile", request}.configurable(-1)},
            Field{"No. Registros :", Entry{"?glo:reg_aum", glo.REG_AUM, "@n-13"}.configurable()}
                .hidden(),
            motive_entry()}};
}

ui::Node TextFileWindow::variables_tab() {
    using namespace ui;
    std::vector<Column> columns;
    for (const char* title : {"Cambiada", "Variable", "Relacion", "Argumento", "Descripcion",
                              "Tipo", "Dato", "Default", "Proceso"}) {
        columns.push_back({title, "@s8"});
    }
    return Tab{
        "?Variables", "Tabla de Variables",
        Label{"Debug de Importacion por archivo texto ===> Rqau:Pau0302"},
        Row{Entry{"?glo:debugrqau", glo.DEBUGRQAU, "@n1"}.width(3).configurable(), Stretch{}},
        List{"?List:LQVSV", std::move(columns)}.lines(4)};
}

// The type is set before AJUSTAR_CAMPOS_TXT runs, because that method reads it to decide what to
// show.
void TextFileWindow::prepare() {
    glo.TIP_AUMENTO = "Normal";
    glo.DEBUGRQAU = to_long(
        LEERVSV(ctx, "Rqau:Pau0302", 0, "Debug de Importacion por archivo texto", "Numerica", "0"));
    AJUSTAR_CAMPOS_TXT();
}

// Keeps the controls in step with the type. Uploading a worker variable belongs to Normal and
// vectorised lines to the other type, so each control shows only where it counts.
void TextFileWindow::AJUSTAR_CAMPOS_TXT() {
    const bool normal = same_text(glo.TIP_AUMENTO, "Normal");
    // Cleared before the last line reads it, so that leaving Normal hides the variable number as
    // well. With the check on and number 3, a change to Asignaturas leaves the 3 in glo, but it is
    // no longer checked or shown.
    if (!normal) glo.MNJVARTRAB = 0;
    control(kVectorised).show(!normal);
    control(kUploadsVariable).show(normal);
    window().field(kVariableNumber).show(glo.MNJVARTRAB == 1);
}

// Does for an unattended run what the window does for a user, but with the trace always on.
void TextFileWindow::RECIBIR_PARAMETROS_WEB_TXT() {
    Text<2> motive;
    parameter_record(glo, motive).unpack(parameter_);
    // The motive has to be taken before VALIDAR_E_IMPORTAR, which refuses a blank tmt.COD_MOTIVO.
    take_motive(motive);
    glo.DEBUGRQAU = 1;
    // A path cut to the variable could name another file.
    if (length(clip(glo.INPUT)) > glo.PTH_AUM.width())
        return refuse(words("No Existe el Archivo ", clip(glo.INPUT)));
    glo.PTH_AUM = clip(glo.INPUT);
    VALIDAR_E_IMPORTAR();
}

// The last gate before the import, for both ways in. Each refusal returns before the log is begun
// or OIMPTXT called.
void TextFileWindow::VALIDAR_E_IMPORTAR() {
    const bool with_variable = glo.MNJVARTRAB == 1;
    // The number is put back to 0 on refusal, so a second try without a new number is stopped by
    // the next check as a missing field.
    if (with_variable && glo.N_VAR_TRAB > kWorkerVariables) {
        glo.N_VAR_TRAB = 0;
        return ask_for_fields("Atencion LA VARIABLE del trabajador Mayor de 10");
    }
    // The variable number is required only when the upload is on; 0 means that none was given.
    if (tmt.COD_MOTIVO.blank() || glo.PTH_AUM.blank() || (with_variable && glo.N_VAR_TRAB == 0)) {
        return ask_for_fields("Atencion");
    }

    log.begin(words("Para el proceso - Calculo de Salarios Promedio por archivo texto ",
                    log.today(), " Por ", glo.TIP_AUMENTO.padded()));
    // OIMPTXT takes no arguments beyond the context: type, path, options and motive reach it
    // through glo and the TMT buffer, so they must be settled by now.
    OIMPTXT(ctx);
    glo.TREG = 0;
    // An unattended run, or one whose log is lost, ends here without showing the log or calling
    // FINALIZAR_PROCESO.
    if (ctx.unattended() || log.is_lost()) return;
    log.show();
    FINALIZAR_PROCESO();
}

void TextFileWindow::ask_for_fields(std::string_view caption) {
    shell::refuse(ctx, shell::kFillTheFields, caption, ui::Icon::question,
                  words(shell::kFillTheFields, "  ", caption));
}

}  // namespace
}  // namespace increases

void Pau0302(Context& ctx, std::string_view parameter) {
    increases::TextFileWindow(ctx, parameter).run();
}

// Builds the help from the same parameter_record that unpacks a real run, so the layout described
// cannot drift from the one read. Parameters has a Glo and a motive of its own, which leaves the
// values of a running context alone.
UnattendedUsage Pau0302_usage() {
    struct Parameters {
        Glo glo;
        Text<2> motive;
        PackedRecord record() { return increases::parameter_record(glo, motive); }
    };
    // The IN: names repeat those in parameter_record, and a piece renamed there has to be renamed
    // here too.
    return UnattendedUsage::of<Parameters>(
        "Aumento salarial desde un archivo de texto",
        {{"GLO:INPUT", "archivo que se importa; un nombre relativo se busca en la carpeta de rqau"},
         {"GLO:VECTORIZADO", "1: cada línea de Asignaturas trae sus cinco conceptos"}},
        {{"IN:TIP_AUMENTO", "Normal o Asignaturas"},
         {"IN:COD_MOTIVO", "motivo del aumento"},
         {"IN:MNJVARTRAB", "1: guarda además la variable del trabajador de cada línea"},
         {"IN:N_VAR_TRAB", "número de esa variable, de 1 a 9"}});
}

}  // namespace rqau
