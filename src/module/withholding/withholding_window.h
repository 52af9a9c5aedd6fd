// What the windows of the semester withholding and of the taxable income have in common: the
// concept, the payroll with its periods, and the employees "Clasificado por".
#pragma once

#include <string>

#include "module/shell/procedure_frame.h"
#include "module/withholding/employee_filter.h"
#include "suite/tables/tables.h"

namespace rqau::withholding {

inline constexpr std::string_view kWindowTitle = "Cálculo Semestral de Retención en la Fuente";
inline constexpr std::string_view kNoParameters = "Parametros semestrales no definidos ";
inline constexpr std::string_view kMissingFields = "Debe indicar campos de la ventana ";

class WithholdingWindow : public shell::Procedure {
protected:
    // The pieces below mark their own configurable controls.
    WithholdingWindow(Context& context, std::string key);

    // ---- Pieces of the definition

    static ui::Node debug_hint();
    ui::Node concept_field();
    ui::Node payroll_field();
    shell::CodedEntry first_period_field();
    shell::CodedEntry last_period_field();
    ui::Node classification_field();
    ui::Node structure_field();
    ui::Node range_field();
    ui::Node buttons(ui::Action calculate);

    // ---- What is shown

    virtual void MOSTRAR_OCULTAR_CAMPOS();
    // Whether the payroll and its periods are asked for: not under the policy "SRFHD" of the
    // concept in the CPT buffer.
    virtual bool by_periods() const;

    // ---- What is filled in

    bool has_payroll_and_periods();
    bool has_classification() const;
    ClassifiedBy classified_by() const;

    db::Table<dat::CPT>& cpt = use<dat::CPT>();

private:
    void MOSTRAR_DATOS_ESTRUCTURA();
    bool accept_range_end(TextBase& code);
    bool choose_range_end(TextBase& code);

    // Where the codes of the range are, with `code` in the key of that table's buffer.
    shell::CodeSource range_source(std::string_view code);

    Text<20> TIPOCLA = "Todos";
    db::Table<dat::TRC>& trc = use<dat::TRC>();
    db::Table<dat::EMP>& emp = use<dat::EMP>();
};

}  // namespace rqau::withholding
