// The file formats of the export window.
#pragma once

#include <span>

#include "suite/framework/export.h"

namespace rqau {

struct ExportList {
    std::string title;
    std::vector<ExportColumn> columns;
    std::span<const ExportRow> rows;
    std::string separator = ";";
};

struct ExportFormat {
    std::string_view name;
    std::string_view description;
    std::string_view extension;
    std::string (*bytes)(const ExportList& list);  // of the whole file; throws Failure
};

// By its name in any case: "EXCEL", "HTML", "WORD", "ASCII" or "XML". Null for any other.
const ExportFormat* find_export_format(std::string_view name);

}  // namespace rqau
