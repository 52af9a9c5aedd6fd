// Rqau:WinRetMas: retires the employees that the criteria select, on one date and into one
// division.
#include "module/increases/criteria.h"
#include "module/special/mass_retirement.h"

namespace rqau {
namespace special {
namespace {

constexpr std::string_view kDivision = "?LOC:DIVISION";

class RetirementWindow : public MassRetirement {
public:
    explicit RetirementWindow(Context& context)
        : MassRetirement(context, "Rqau:WinRetMas", kDivision) {}

private:
    ui::Node fields() override {
        using namespace ui;
        // Counted, not watched: a watch counts from the window's start, and would end its run.
        const auto accept = [this] {
            const int failures = shell::failures();
            const bool accepted = increases::accept_code(ctx, level_, division_);
            division_unread_ = shell::failures() != failures;
            return accepted;
        };
        const auto choose = [this] { return increases::choose_code(ctx, level_, division_); };
        return Group{"",
                     Field{"División para reasignar :",
                           Entry{kDivision, division_, "@s20"}.on_accept(accept).configurable(),
                           Lookup{"?Button6", choose}.configurable()},
                     date_entry(*this, "Fecha de Retiro :", Entry{"?LOC:F_RETIRO", date_, "@d6."},
                                "?Button7")
                         .configurable()};
    }

    void prepare() override {
        MassRetirement::prepare();
        increases::VERIFICAR_ESTRUCTURA(ctx, level_);
    }

    // A division whose table could not be read would be written into every employee unchecked.
    bool fields_accepted() override { return !division_unread_ || control(kDivision).accept(); }

    // Divisions are checked and chosen like the codes of any other level.
    Criterion level_{.CLASIFICA = "Division"};
    bool division_unread_ = false;
};

}  // namespace
}  // namespace special

namespace Rqau {
void WinRetMas(Context& ctx) {
    special::RetirementWindow(ctx).run();
}
}  // namespace Rqau
}  // namespace rqau
