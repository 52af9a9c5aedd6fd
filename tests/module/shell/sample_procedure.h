// A small procedure whose steps a test fills in.
#pragma once

#include <functional>
#include <utility>

#include "module/shell/procedure_frame.h"
#include "support/procedure_test.h"

namespace rqau::test {

inline constexpr std::string_view kSampleKey = "tnau:Sample";

class Sample : public shell::Procedure {
public:
    using Step = std::function<void(Sample&)>;
    // Any step may be left empty: an empty one is passed over, and empty fields put an empty node
    // in the window.
    struct Steps {
        std::function<ui::Node(Sample&)> fields;
        Step prepare;
        Step opened;
        Step button;  // also the whole of an unattended run
    };

    // For open() and run().
    static ProcedureTest::Procedure with(Steps steps) {
        // The returned procedure owns the steps, so it can be run repeatedly. Each run copies them
        // into a new Sample, which is gone once run() returns, so a step must not keep the
        // reference it was given.
        return [steps = std::move(steps)](Context& context) { Sample(context, steps).run(); };
    }

    using Procedure::cancel;
    using Procedure::FINALIZAR_PROCESO;
    using Procedure::log;

    db::Table<dat::TMT>& tmt = use<dat::TMT>();

private:
    Sample(Context& context, Steps steps)
        : Procedure(context, std::string(kSampleKey)), steps_(std::move(steps)) {}

    ui::Window definition() override {
        using namespace ui;
        // Calling an empty std::function throws, so fields is tested first, as take() does for the
        // other steps.
        return {
            "Muestra", Field{"Código Nuevo :", Entry{"?glo:e_h", glo.E_H, "@s20"}.configurable()},
            steps_.fields ? steps_.fields(*this) : Node{}, Progress{"?GLO:TREG", glo.TREG},
            Buttons{Button{"?Button4", "Aceptar", [this] { take(steps_.button); }}.configurable(),
                    Cancel{"?Close", "Salir"}.configurable()}};
    }
    void prepare() override { take(steps_.prepare); }
    void opened() override { take(steps_.opened); }
    // Does what pressing Aceptar does, without the window.
    void run_unattended() override { take(steps_.button); }
    void take(const Step& its) {
        if (its) its(*this);
    }

    Steps steps_;
};

}  // namespace rqau::test
