// Tnau:SlcCPR opens and closes a period by hand. A period has two states, that of the payroll and
// that of the time liquidation; only the second asks before it changes.
#include "module/shell/form_frame.h"
#include "suite/browse/browse.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace accumulated {
namespace {

// Sets or clears the closed mark on the two states of a period, chosen from the calendar of the
// highlighted payroll. Both buttons follow one path: fetch the highlighted period, change the
// payroll state, ask before changing the time state, and leave the write and the refresh to
// write_period. The cpr buffer is shared by the list, the entries and these handlers, which is why
// a handler fetches before it changes anything. An idle handler keeps the buttons and the year
// entry in step with that buffer.
constexpr std::string_view kClosed = "1";
constexpr std::string_view kOpen = " ";

// Controls reached from more than one place, spelt as their rights are stored.
constexpr const char* kPeriods = "?Browse:1";
constexpr const char* kYear = "?CPR:ANO";
constexpr const char* kOpenButton = "?Button4";
constexpr const char* kCloseButton = "?Button5";

// Only payrolls that visible_payrolls lets through are listed, and as the periods follow the
// highlighted payroll, this also limits which calendars can be changed here.
browse::Setup payroll_list(Context& ctx) {
    return {.list = "?List",
            .columns = {{"TIPO_NOM", "Tipo", "@s2", "Nómina"},
                        {"CLASE_NOM", "Clase", "@s2", "Nómina"},
                        {"DESCRIPCION", "Descripcion", "@s30"}},
            .orders = {{dat::NOM::NOMLLAVE}},
            .shows = browse::visible_payrolls(ctx)};
}

browse::Setup period_list() {
    return {.list = kPeriods,
            .columns = {{"ANO", "Año", "@n4", "Periodo"},
                        {"MES", "Mes", "@s2", "Periodo"},
                        {"PERIODO", "Periodo", "@s2", "Periodo"},
                        {"DESCRIPCION", "Descripcion", "@s15"},
                        {"F_INI", "Inicial", "@d6.", "Nomina"},
                        {"F_FIN", "Final", "@d6.", "Nomina"},
                        {"ESTADO", "Estado", "@s1", "Nomina"},
                        {"FCH_INI_TUR", "Desde", "@d06", "Tiempos"},
                        {"FCH_FIN_TUR", "Hasta", "@d06", "Tiempos"},
                        {"ESTADO_TUR", "Estado de Tiempos", "@s1", "Tiempos"},
                        {"MENSAJE", "Mensaje", "@s60", "", 25}},
            .orders = {{dat::CPR::CPRLLAVE}},
            .select = "?Select:2",
            .rights = browse::Setup::Rights{}};
}

class PeriodStates : public shell::Procedure {
public:
    explicit PeriodStates(Context& context) : Procedure(context, "tnau:SlcCPR") {}

private:
    ui::Window definition() override {
        using namespace ui;
        const Tab payrolls{"?Tab2", "Nóminas", payrolls_.list().lines(4).tip("Browsing Records")};
        const Tab calendar{
            "?Tab:3", "Calendarios de Proceso",
            Field{
                "Periodo :",
                Entry{kYear, year_, "@s4"}.tip("Año de Proceso").locates(kPeriods).configurable(3),
                Entry{"?CPR:MES", cpr.MES, "@n2"}.tip("Mes de Proceso").read_only().configurable(2),
                Entry{"?CPR:PERIODO", cpr.PERIODO, "@n2"}
                    .tip("Periodo de Proceso")
                    .read_only()
                    .configurable(1)},
            periods_.list().lines(10).tip("Browsing Records"),
            Buttons{Button{kOpenButton, "Abrir", [this] { ABRIR_PERIODO(); }}
                        .icon("changes-allow")
                        .configurable(1),
                    Button{kCloseButton, "Cerrar", [this] { CERRAR_PERIODO(); }}
                        .icon("changes-prevent")
                        .configurable(1)}};
        return {"Cambiar Estados de Calendarios de Procesos", Tabs{"?Sheet2", payrolls},
                Tabs{"?CurrentTab", calendar},
                periods_.buttons()
                    .add(Cancel{"?Close", "Salir"}.configurable())
                    .add(shell::help_button(ctx, key()).configurable())};
    }

    void prepare() override {
        // Both columns are needed to name a payroll: with type 01 and class 02 highlighted, only
        // periods carrying 01 and 02 are listed.
        periods_.follow(payrolls_, {"TIPO_NOM", "CLASE_NOM"});
        payrolls_.attach(window());
        periods_.attach(window(), request());
        window().on_idle([this] { show_current_period(); });
    }

    void show_current_period() {
        // With no period in the buffer the year is blank, and both buttons disappear, since there
        // is nothing to open or close.
        control(kOpenButton).show(!cpr.ANO.blank());
        control(kCloseButton).show(!cpr.ANO.blank());
        // Not under the fingers of a user who is typing a year.
        if (window().focused() != kYear) year_ = cpr.ANO;
    }

    void CERRAR_PERIODO() {
        // If the period cannot be read, the handler ends here with nothing changed.
        if (!periods_.fetch()) return;
        // Only a blank state is closed; any other mark stays as it is.
        if (cpr.ESTADO.blank()) cpr.ESTADO = kClosed;
        // The question appears only while the time state is blank. Declining it does not undo the
        // payroll state set above, which is still written.
        if (cpr.ESTADO_TUR.blank() && agrees("Cerrar Estado de Tiempos ? ", "Cerrar Tiempos")) {
            cpr.ESTADO_TUR = kClosed;
        }
        write_period();
    }

    void ABRIR_PERIODO() {
        if (!periods_.fetch()) return;
        // Only the closed mark is taken off. A period with 1 in both states always loses the
        // first, and the second only if the user agrees.
        if (cpr.ESTADO == kClosed) cpr.ESTADO = kOpen;
        if (cpr.ESTADO_TUR == kClosed &&
            agrees("Abrir Estado de Tiempos ? ", "Apertura de Tiempos")) {
            cpr.ESTADO_TUR = kOpen;
        }
        // The rest of the suite tests for one blank, which a NULL or an empty text is not.
        for (const char* state : {"ESTADO", "ESTADO_TUR"}) {
            // A state holding something other than blanks is left alone, so a time state the user
            // chose to keep closed stays 1.
            if (!cpr.field(state).get().blank()) continue;
            cpr.field(state).set(kOpen);
            cpr.touch(state);
        }
        write_period();
    }

    // Cancel is the preset answer and only an explicit yes counts, so a hasty key press leaves the
    // time state as it was.
    bool agrees(std::string_view question, std::string_view caption) {
        using ui::Answer;
        return shell::ask(ctx, question, caption, ui::Icon::exclamation,
                          {Answer::yes, Answer::cancel}, Answer::cancel) == Answer::yes;
    }

    void write_period() {
        shell::attempt(ctx, shell::forms::standard(" CPR "), [this] { cpr.put(); });
        // Runs whether or not the write succeeded, so that the list is read again in both cases.
        periods_.refresh();
    }

    db::Table<dat::CPR>& cpr = use<dat::CPR>();
    browse::Browse payrolls_{ctx, use<dat::NOM>(), payroll_list(ctx)};
    // Uses cpr, so it has to be declared after it; members are initialised in that order.
    browse::Browse periods_{ctx, cpr, period_list()};
    // A text apart from cpr.ANO, so that typing a year to search for does not alter the period
    // held in the buffer.
    Text<4> year_;
};

}  // namespace
}  // namespace accumulated

namespace Tnau {
void SlcCPR(Context& ctx) {
    accumulated::PeriodStates(ctx).run();
}
}  // namespace Tnau
}  // namespace rqau
