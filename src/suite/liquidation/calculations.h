// The liquidation library's calculations that need no database.
#pragma once

#include <string>
#include <string_view>

#include "platform/values/date.h"

namespace rqau {

// The check digit of a Colombian tax number (NIT), as one character. Only digits count, up to a
// hyphen: "800.249.704" and "800249704-9" both give "9".
std::string DIGITODV(std::string_view number);

// An amount in Spanish words, in lower case. Mode "P" gives pesos, rounded to the centavo:
// "veintiún mil pesos con cincuenta centavos", "un millón de pesos". Any other mode gives the
// nearest whole number alone. Throws Failure from 10^15 on, where its digits are no longer sure.
std::string MONTOESC(double amount, std::string_view mode);

// The date `days` later, or earlier when `sign` is "-", in months of 30 days. The last day of any
// month counts as its 30th, and a 29th or 30th that February lacks is its last day. Blank for a
// blank date or a result outside the calendar.
Date O_FCHCOMERCIAL(Date date, int days, std::string_view sign);

}  // namespace rqau
