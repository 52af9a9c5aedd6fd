// Rqau:WinDupDNH: gives one payroll class the non-working days that another has between two dates.
#include "module/shell/procedure_frame.h"
#include "platform/values/words.h"
#include "suite/framework/calendar.h"
#include "suite/liquidation/sql_text.h"
#include "suite/lookups/lookups.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace reassign {
namespace {

std::string days_of(std::string_view payroll_class) {
    return " SELECT * FROM DNH  WHERE DNH.CLASE = " + FNSQLFMT(payroll_class) +
           " ORDER BY DNH.F_NOHABIL";
}

class CopyNonWorkingDays : public shell::Procedure {
public:
    explicit CopyNonWorkingDays(Context& context) : Procedure(context, "Rqau:WinDupDNH") {}

private:
    ui::Window definition() override;
    shell::CodedEntry class_entry(std::string_view name, TextBase& code, std::string_view button);
    void pick_first_date();
    void duplicate();
    bool target_is_free();
    void CopiaDiasNoHabiles();
    bool in_range(Date day) const { return day >= FECHA_D && day <= FECHA_H; }

    VarText<2> CLASE_D;
    VarText<2> CLASE_H;
    Date FECHA_D;
    Date FECHA_H;
    db::Table<dat::CNM>& cnm = use<dat::CNM>();
    db::Table<dat::DNH>& dnh = use<dat::DNH>();
};

ui::Window CopyNonWorkingDays::definition() {
    using namespace ui;
    return {
        "Duplicar Dias no Habiles",
        Label{"Duplicar los dias no habiles de la"},
        class_entry("?LOC:CLASE_D", CLASE_D, "?CallLookup:7").configurable(),
        Field{"DESDE", Entry{"?LOC:FECHA_D", FECHA_D, "@d6."}.configurable(1),
              Calendar{"?Button5", [this] { pick_first_date(); }}.configurable(1)},
        date_entry(*this, "HASTA", Entry{"?LOC:FECHA_H", FECHA_H, "@d6."}, "?Button6")
            .configurable(1),
        Label{"en la "},
        class_entry("?LOC:CLASE_H", CLASE_H, "?CallLookup")
            .configurable({1, 0}),  // its button first
        Progress{"?GLO:TREG", glo.TREG},
        Buttons{Button{"?Button4", "Realizar Duplicación", [this] { duplicate(); }}.configurable(1),
                Cancel{"?Close", "Salir"}.configurable(1)}};
}

shell::CodedEntry CopyNonWorkingDays::class_entry(std::string_view name, TextBase& code,
                                                  std::string_view button) {
    return coded_entry(*this, "Clase de Nomina :", {name, code, "@s2"}, button,
                       {cnm, cnm.CNMLLAVE, NOM::BRWCNMN});
}

void CopyNonWorkingDays::pick_first_date() {
    FECHA_D = O_CALENDAR(ctx, FECHA_D);
    if (FECHA_D.valid()) FECHA_H = Date::from(FECHA_D.year(), 12, 31);
}

void CopyNonWorkingDays::duplicate() {
    if (CLASE_D.blank() || CLASE_H.blank()) return shell::refuse(ctx, shell::kFillTheFields);
    if (!target_is_free()) return;
    CopiaDiasNoHabiles();
    FINALIZAR_PROCESO();
}

// False too when its days could not be read.
bool CopyNonWorkingDays::target_is_free() {
    auto days = shell::select(ctx, dnh, days_of(CLASE_H),
                              shell::forms::two_halts(words(" DNH CON NOMIMA ", CLASE_H, " ")));
    for (const auto& day : days) {
        if (!in_range(day.F_NOHABIL)) continue;
        shell::refuse(ctx, "Dias habiles para clase de nomina " + CLASE_H + " tiene datos, Revise");
        return false;
    }
    return !days.failed;
}

// All or none: the days of half a copy would make the target refuse a second try.
void CopyNonWorkingDays::CopiaDiasNoHabiles() {
    const std::string context = words(" DNH DE CLASE DE NOMINA ", CLASE_D, " ");
    shell::unit(ctx, shell::forms::plain(context), [&] {
        shell::Progress progress(ctx, dnh.count());
        for (auto& day :
             shell::select(ctx, dnh, days_of(CLASE_D), shell::forms::two_halts(context))) {
            if (!in_range(day.F_NOHABIL)) continue;
            progress.advance();
            day.CLASE = CLASE_H;
            day.add_copy();
        }
        if (progress.done() == 0) {
            shell::refuse(ctx, "Nomina sin Dias no Habiles, Revise", "", ui::Icon::none);
        }
    });
}

}  // namespace
}  // namespace reassign

namespace Rqau {

void WinDupDNH(Context& ctx) {
    reassign::CopyNonWorkingDays(ctx).run();
}

}  // namespace Rqau
}  // namespace rqau
