// Stand-ins for the views of SQL Server's catalog that the module's statements read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/dialect.h"

namespace rqau::db::sql {

struct CatalogView {
    // A selection between parentheses. It gives names in upper case.
    std::string sql;
    std::shared_ptr<const TableInfo> columns;
};

// By folded name, without "sys.".
std::optional<CatalogView> catalog_view(std::string_view name, const Phrases& phrases);

}  // namespace rqau::db::sql
