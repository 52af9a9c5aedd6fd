// What the two windows of the mass retirement share: the criteria, the confirmation and the run,
// which retires every employee selected with the person's enrolments and novelties of that month.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/shell/procedure_frame.h"
#include "suite/tables/tables.h"

namespace rqau::special {

class MassRetirement : public shell::Procedure {
protected:
    // `first_control` takes the focus when the user declines the run. Only the calendar rows of
    // `calendar_type` count; blank, all do.
    MassRetirement(Context& context, std::string key, std::string_view first_control,
                   std::string_view calendar_type = {});

    // The window's own fields, above the criteria.
    virtual ui::Node fields() = 0;
    // Whether they may be taken as they stand when the run is confirmed.
    virtual bool fields_accepted() { return true; }
    void prepare() override;

    // What every employee selected is given.
    Date date_;
    Text<20> division_;

private:
    ui::Window definition() override;
    void INICIAR_RETIRO();
    void RETIRAR_EMPLEADOS();
    bool find_period();
    void retire();
    void ACTUALIZAR_MATRICULAS();
    void BORRAR_NOVEDADES_SS();

    const std::string first_control_;
    const std::string calendar_type_;
    int debug_ = 0;
    std::optional<dat::CAT> period_;  // the contribution month of the date
    db::Table<dat::EMP>& emp = use<dat::EMP>();
    db::Table<dat::ESE>& ese = use<dat::ESE>();
};

}  // namespace rqau::special
