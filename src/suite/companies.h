// The companies that the working company knows of (CIA): those to and from which employees move.
#pragma once

#include <string>

namespace rqau {

class Context;

struct KnownCompany {
    std::string code;
    std::string name;
    std::string owner;  // in the clear: a file path or an ODBC connection text
};

// Adds its row, with the owner enciphered. False, and no change, when the code has a row already.
bool list_company(Context& ctx, const KnownCompany& company);

}  // namespace rqau
