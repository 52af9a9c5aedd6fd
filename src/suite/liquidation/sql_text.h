// Putting values into SQL text.
#pragma once

#include <string>
#include <string_view>

#include "platform/values/picture.h"

namespace rqau {

class Context;

// The complete literal of a value: quoted, its own quotes doubled, without trailing blanks.
std::string FNSQLFMT(std::string_view value);

// Writes dates as literals, with the picture that the user variable "Sys:FormatFecha" holds when
// the object is made. A picture that does not put the year first could be read as another day, so
// it counts as the default, "@D12". A blank date gives ''.
//
//     const DateLiteral date_literal(ctx);
//     sql += " AND HSL.F_AUMENTO = " + date_literal(glo.F_D);
class DateLiteral {
public:
    // With the default picture.
    DateLiteral() = default;
    explicit DateLiteral(Context& ctx);

    std::string operator()(Date date) const { return FNSQLFMT(picture_.format(date)); }

private:
    Picture picture_{"@D12"};
};

// Makes GLO:FILTRADO a valid condition: where it compares two columns joined by a comma
// ("EMP.TIPO_NOM,EMP.CLASE_NOM >= '0102'"), the comma becomes GLO:DRIVERPEGAR. Commas in literals,
// lists and arguments stay, and so does GLO:ORDEN.
void ODRIVERPEGAR(Context& ctx);

}  // namespace rqau
