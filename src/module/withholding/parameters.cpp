/*
 * Edits the first row of PRF as the company's one set of parameters. find_record decides between
 * changing that row and adding it to an empty table, and before_save settles the key of an added
 * one. A derived form passes its own percentages and further controls to form(), which sets them
 * beside the shared tax table and deductibles. The entries are bound to the fields of the PRF
 * buffer itself.
 */
#include "module/withholding/parameters.h"

#include <utility>

#include "platform/values/number.h"
#include "suite/lookups/lookups.h"

namespace rqau::withholding {

bool read_parameters(Context& ctx) {
    return ctx.table<dat::PRF>().fetch_first();
}

ParametersForm::ParametersForm(Context& context, std::string key)
    : UpdateForm(context, std::move(key), context.table<dat::PRF>()) {}

ui::Window ParametersForm::form(std::string_view title, const ui::Node& percentages,
                                const ui::Node& further) {
    using namespace ui;
    const Node tax_table =
        coded_entry(*this, "Tabla de retención :", {"?PRF:CLASE_TIMP", prf.CLASE_TIMP, "@s2"},
                    "?CallLookup", {cti, cti.CTILLAVE, CO2::BRWIMP})
            .tip("Clase de Tabla de Impuestos")
            .configurable();
    Group deductibles{"Deducibles en Variables del Trabajador",
                      variable_number("de Vivienda :", "?PRF:N_VAR_TRAB", prf.N_VAR_TRAB,
                                      "Variable para Deducibles de Vivienda"),
                      variable_number("de Salud :", "?PRF:VRB_SLD", prf.VRB_SLD,
                                      "Variable para Deducibles de Salud")};
    return {title,
            Tabs{"?CurrentTab", Tab{"?Tab:1", "General", tax_table, deductibles.named("?GROUP1"),
                                    Node(percentages).named("?GROUP2"), further}},
            buttons()};
}

ui::Node ParametersForm::variable_number(std::string_view prompt, std::string_view name,
                                         int& number, std::string_view tip) {
    // The number is captured by reference, so the check sees what the entry holds when it is
    // accepted, not what it held when the window was built.
    return ui::Field{prompt, ui::Entry{name, number, "@n3"}
                                 .tip(tip)
                                 .on_accept([this, &number] { return admits_variable(number); })
                                 .configurable()};
}

ui::Node ParametersForm::percentage(std::string_view prompt, std::string_view name, double& value,
                                    std::string_view tip) {
    return ui::Field{prompt, ui::Entry{name, value, "@n-7.2"}.tip(tip).configurable()};
}

ui::Node ParametersForm::compulsory_deductions() {
    return percentage("Deducciones Obligatorias :", "?PRF:PRC_OBL", prf.PRC_OBL,
                      "% Máximo para Deducciones Obligatorias");
}

void ParametersForm::find_record() {
    set_request(read_parameters(ctx) ? Request::change : Request::add);
}

void ParametersForm::PrimeFields() {
    // The key of a new row is today's date read as one number, year first, so later days give
    // higher keys.
    prf.CNSPRF = to_long(format(ctx.clock().today(), "@d12"));
}

// The entries are accepted first, and one refusal stops the save before the key is touched. Only
// an added row looks for a free key: if today's number and the next are taken, it gets today's
// plus two. A changed row keeps its own.
bool ParametersForm::before_save() {
    if (!window().accept_all()) return false;
    // Another form, opened on the empty table too, may have taken today's number.
    while (request() == Request::add && prf.exists(prf.PRFLLAVE0, prf.CNSPRF)) ++prf.CNSPRF;
    return true;
}

}  // namespace rqau::withholding
