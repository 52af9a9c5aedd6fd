// The company's withholding parameters: the first row of PRF, and the form that edits it.
#pragma once

#include <string>

#include "module/shell/form_frame.h"
#include "suite/tables/tables.h"

namespace rqau::withholding {

// Reads the row into the PRF buffer. False only for a table without rows: a failure throws.
[[nodiscard]] bool read_parameters(Context& ctx);

// The periodic and the semester form show the same first fields, and then each its own.
class ParametersForm : public shell::UpdateForm {
protected:
    // The pieces below mark their controls configurable; a form marks those of its own.
    ParametersForm(Context& context, std::string key);

    ui::Window form(std::string_view title, const ui::Node& percentages,
                    const ui::Node& further = {});
    static ui::Node percentage(std::string_view prompt, std::string_view name, double& value,
                               std::string_view tip);
    // The compulsory deductions' entry.
    ui::Node compulsory_deductions();

    // False refuses the number of a worker variable, when it is typed and again on "Aceptar".
    virtual bool admits_variable(int /*number*/) { return true; }

    db::Table<dat::PRF>& prf = ctx.table<dat::PRF>();

private:
    void find_record() override;
    void PrimeFields() override;
    bool before_save() override;
    ui::Node variable_number(std::string_view prompt, std::string_view name, int& number,
                             std::string_view tip);

    db::Table<dat::CTI>& cti = use<dat::CTI>();
};

}  // namespace rqau::withholding
