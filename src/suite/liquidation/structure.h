// The organisational structure: its levels (DTR) and their values, which are either common to all
// companies (DTS) or held per company (DTX). Level names match in any case. Throws db::Error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau {

class Context;

// The column that holds a level's value in EMP and the movement tables; blank for an unknown level.
std::string_view structure_column(std::string_view level);

// All those columns.
std::vector<std::string_view> structure_columns();

// The level's name as it is stored, with its row in the DTR buffer. Blank, and that buffer cleared,
// when there is no such level.
std::string VERDTR(Context& ctx, std::string_view level);

// Reads a value of a level: 1 when its row is in the DTS buffer, 0 when it is in the DTX buffer, as
// that of the company GLO:CIAUSR. A value that is not there leaves the buffer cleared. `table` is
// where the value comes from ("EMP") and does not change the answer.
[[nodiscard]] int O_TRAEDST_DTX(Context& ctx, std::string_view table, std::string_view value,
                                std::string_view level);

// The description that O_TRAEDST_DTX finds for an employee's value; blank when there is none.
std::string structure_description(Context& ctx, std::string_view level, std::string_view value);

// Adds to GLO:QCL one row, of priority 0, for each structure column of a movement table ("MLQ",
// "ACU" or "NVN"). CAMPO is qualified by the table: "MLQ.CCOSTO".
void O_CREARQCL(Context& ctx, std::string_view table);

}  // namespace rqau
