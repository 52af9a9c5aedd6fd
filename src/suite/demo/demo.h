// What a new company's database starts with, and the demonstration companies. All names in them
// are invented, and the same request always gives the same rows.
//
// Each function fills a database that was just created with dat::all_schemas(), as one unit of
// work, and throws db::Error when it cannot. None writes CIA rows or users: those name files and
// accounts, which only the host knows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rqau::db {
class Connection;
}

namespace rqau::demo {

struct Identity {
    std::string_view code;  // two characters: GLO:CIAUSR
    std::string_view name;
};

inline constexpr Identity kMainCompany{"01", "Textiles del Guadual S.A.S."};
inline constexpr Identity kSecondCompany{"02", "Confecciones Yarumal del Sur Ltda."};
inline constexpr int kDefaultEmployees = 120;

// The rows that every company needs, and no more.
void fill_empty_company(db::Connection& database, const Identity& company);

// Those rows and a payroll of so many employees, coded from 100001, as it stands in December 2026:
// periods are closed up to the 15th, which bank 040 paid with transfer 1111, and the next one is
// liquidated. Every tool finds something to act on, so a few rows are wrong on purpose.
// The accumulated totals go back that many whole months; 0 leaves it to the company's size.
void fill_main_company(db::Connection& database, int employees, int months_of_totals = 0);
// A smaller one to move employees to: the same set-up, and a tenth as many other people.
void fill_second_company(db::Connection& database, int main_employees);

// Writes input files for the tools that read one, about the main company's employees, and gives
// their names. A file that exists is left as it is. Throws os::Error.
std::vector<std::string> write_sample_files(std::string_view folder, int employees);

}  // namespace rqau::demo
