// The two questions that runs over every table of an installation ask of SQL Server's catalog.
#pragma once

#include <string>
#include <string_view>

#include "platform/values/words.h"
#include "suite/liquidation/sql_text.h"

namespace rqau::shell {

// Selects the names of the user tables that have the column, in order.
inline std::string tables_with_column_sql(std::string_view column) {
    return words(
        "SELECT DISTINCT SO.NAME  FROM SYSCOLUMNS SC, SYSTYPES ST , SYSOBJECTS SO WHERE "
        " ST.XTYPE = SC.XTYPE AND  SC.ID    = SO.ID    AND  SO.XTYPE = 'U' AND  SC.NAME = ",
        FNSQLFMT(column), " ORDER BY SO.NAME ");
}

// Counts the table's columns of that name.
inline std::string count_column_sql(std::string_view table, std::string_view column) {
    return words(
        "SELECT COUNT(*)   FROM SYSCOLUMNS SC, SYSOBJECTS SO  WHERE  SC.ID    = SO.ID    AND "
        " SO.NAME = ",
        FNSQLFMT(table), " AND  SC.NAME = ", FNSQLFMT(column));
}

}  // namespace rqau::shell
