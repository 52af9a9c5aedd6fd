// User variables: the company's settings, kept by name in VSV. Names match in any case. These
// functions leave the thread's VSV buffer alone, and throw db::Error when the database fails.
#pragma once

#include <string>
#include <string_view>

namespace rqau {

class Context;

// The value without trailing blanks, or `otherwise` when the variable is missing or blank. Reading
// never creates a variable.
std::string user_variable(Context& ctx, std::string_view name, std::string_view otherwise = {});

// The same, under the suite's name and with its arguments. The flag, the description and the type
// ("Numerica" or "Alfanumerica") describe the variable and do not change the answer.
std::string LEERVSV(Context& ctx, std::string_view name, int flag, std::string_view description,
                    std::string_view type, std::string_view otherwise);

// Creates the variable, or changes its value.
void set_user_variable(Context& ctx, std::string_view name, std::string_view value);

}  // namespace rqau
