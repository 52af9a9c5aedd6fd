// The commands of the `rqau` program. Each answers its exit code, or throws a Failure to print.
#pragma once

#include <string>
#include <vector>

#include "platform/values/failure.h"
#include "suite/companies.h"
#include "suite/demo/demo.h"

namespace rqau::host {

class Office;

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kBadCommand = 2;  // nothing ran
// No company is in use, the user has no access, the run refused its input, or the company is a file
// on a network folder.
inline constexpr int kRefused = 3;

// The command line asks for something that cannot be.
class BadCommand : public Failure {
public:
    using Failure::Failure;
};

// What the command line names, or the company in use that it would work on, is refused as it
// stands, before anything is done.
class Refused : public Failure {
public:
    using Failure::Failure;
};

int open_menu(Office& office);

struct InitOptions {
    bool demo = false;
    int employees = demo::kDefaultEmployees;
    std::string code = "01";
    std::string name = "Mi Empresa";
    std::string owner;  // blank: a file in the home folder
};
int init_company(Office& office, const InitOptions& options);

int list_companies(Office& office);
int add_company(Office& office, KnownCompany company, bool create_rights);
int use_company(Office& office, const std::string& code);

struct RunOptions {
    std::string procedure;
    std::string record_file;
    std::vector<std::string> settings;  // NAME=VALUE
};
int run_procedure(Office& office, const RunOptions& options);
// What that procedure takes; with a blank name, which procedures there are.
int describe_procedures(Office& office, const std::string& procedure);

}  // namespace rqau::host
