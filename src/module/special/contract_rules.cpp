#include "module/special/contract_rules.h"

#include <fmt/core.h>

#include "platform/values/text.h"

namespace rqau::special {
namespace {

using enum DateRule::Shape;

constexpr DateRule kRules[] = {
    {"ACU", date, "F_P"},
    {"AHE", date, "F_DEPOSITO"},
    {"AJE", year_and_month, "ANO", "MES"},
    {"AMA", year_and_month, "ANO", "MES"},
    {"AMAV", year_and_month, "ANO", "MES"},
    {"APE", date, "F_INI"},
    {"ASE", no_date, "EMPLEADO"},
    {"AXE", date, "F_INI"},
    {"CES", date, "F_LIQ"},
    {"CHQ", year_and_month, "ANO", "MES"},
    {"CHQT", year_and_month, "ANO", "MES"},
    {"DLE", date, "FCH_ETG"},
    {"DTRV", employee_change, "FCAMBIO"},
    {"EBE", date, "F_INI"},
    {"ECNC", date, "F_INICIO_CONTR", {}, "NROCONTRATOEMP"},
    {"ECS", date, "F_CONS"},
    {"EMPB", date, "F_INI"},
    {"EMPH", date, "F_INI"},
    {"EMPT", no_date, "EMPLEADO"},
    {"EMPV", date, "F_ANTIGUEDAD"},
    {"EMSP", date, "F_SUSTITUCION"},
    {"EMX", date, "F_INI"},
    {"ESE", date, "F_VIGENCIA"},
    {"EXV", date, "F_NOVEDAD"},
    {"HIP", date, "F_PRESTAMO"},
    {"HSL", date, "F_AUMENTO"},
    {"INE", date, "F_INI"},
    {"INEP", date, "F_INI"},
    {"LQE", date, "F_RETIRO"},
    {"MCN", year_and_month, "ANO", "MES"},
    {"MLQ", date, "F_LIQ"},
    {"MSP", date, "F_PRESTAMO"},
    {"MUA", period, "PER_APO"},
    {"NAN", date, "F_INI"},
    {"NAX", date, "F1"},
    {"NRE", date, "FECHA_N"},
    {"NTU", date, "F_P_LIQ"},
    {"NVN", date, "F_P_LIQ"},
    {"NVNV", date, "F_P_LIQ"},
    {"NVP", date, "F_P_LIQ"},
    {"NVS", date, "F_INI"},
    {"PCD", year_and_month, "ANO_PRO", "MES_PRO"},
    {"PCID", year_and_month, "ANO", "MES"},
    {"PHE", year_and_month, "ANO", "MES"},
    {"PTLQ", date, "F_NOVEDAD"},
    {"PTUD", date, "FCH_PRG"},
    {"PTUP", date, "FCH_PRG"},
    {"PTUR", date, "FCH_PRG"},
    {"PTUX", date, "FCH_PRG"},
    {"PUE", year_and_month, "ANO", "MES"},
    {"SBCT", date, "FCH_ING"},
    {"VAC", date_a_year_later, "F_SAL_P"},
};

std::string month_literal(Date day) {
    return FNSQLFMT(fmt::format("{}{:02}", day.year(), day.month()));
}

// 29 February gives 1 March. An open end stays.
Date a_year_later(Date day) {
    if (day.year() == Date::last().year()) return day;
    return Date::from(day.year() + 1, day.month(), day.day());
}

std::string between(std::string_view value, std::string_view from, std::string_view before) {
    return fmt::format(" {0} >= {1} AND  {0} < {2}", value, from, before);
}

}  // namespace

std::string ContractPeriod::number() const {
    return fmt::format("{:04}{:02}{:02}", start.year(), start.month(), start.day());
}

std::string DateRule::condition(const ContractPeriod& contract, const SqlStyle& style) const {
    const std::string value = fmt::format("{}.{}", table, column);
    const auto days = [&](Date from, Date before) {
        return between(value, style.date_literal(from), style.date_literal(before));
    };
    const auto months = [&](std::string_view month) {
        return between(month, month_literal(contract.start), month_literal(contract.end));
    };
    switch (shape) {
        case date:
            return days(contract.start, contract.end);
        case date_a_year_later:
            return days(a_year_later(contract.start), a_year_later(contract.end));
        case employee_change:
            return fmt::format(" {}.ENTIDAD = 'EMP' AND {}", table,
                               days(contract.start, contract.end));
        case year_and_month:
            return months(fmt::format("{} {}{}.{}", value, style.DRIVERPEGAR, table, month_column));
        case period:
            return months(value);
        case no_date:
            break;
    }
    return fmt::format(" {} >= ''", value);
}

const DateRule* find_date_rule(std::string_view table) {
    for (const DateRule& rule : kRules) {
        if (same_text(rule.table, table)) return &rule;
    }
    return nullptr;
}

}  // namespace rqau::special
