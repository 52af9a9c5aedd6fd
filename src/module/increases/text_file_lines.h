// The two fixed-width layouts of an increase from a text file. A short line reads as if blanks
// filled it, and what lies beyond a layout is ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/values/date.h"

namespace rqau::increases {

// "Normal", 44 characters. An amount is a whole part and hundredths, both in digits; it is absent
// when either holds anything else.
struct ATX {
    static constexpr int kWidth = 44;

    std::string CRNEMP;
    Date FCHCMB;                   // blank unless it is a day of the calendar
    bool salary_given = false;     // not both of its parts are blank
    std::optional<double> salary;  // by the month
    std::optional<double> variable;

    static ATX read(std::string_view line);
};

// "Asignaturas", 120 characters.
struct EMPMX {
    static constexpr int kWidth = 120;
    static constexpr int kSlots = 5;

    struct Slot {
        std::string CPTO;             // empty when the slot is not used
        std::optional<double> VALOR;  // absent when it is not a number
        std::string INDSAL;
    };

    std::string CRNEMP;
    Date FCHINI;  // blank unless it is a day of the calendar
    Date FCHFIN;  // never refused: days and months out of range carry over
    std::string TIPOSAL;
    std::string ANO;
    std::vector<Slot> EMPMXVECTOPR;

    // Reads the first `slots` slots only.
    static EMPMX read(std::string_view line, int slots);
};

}  // namespace rqau::increases
