// Input files for the tools that read one.
#include <fmt/format.h>

#include <algorithm>

#include "platform/os/file.h"
#include "suite/demo/subjects.h"

namespace rqau::demo {
namespace {

constexpr int kPeopleInSamples = 8;

// The code, the date, the new monthly salary in hundredths, and an employee's variable likewise.
std::string increase_line(const Person& person) {
    const auto hundredths = static_cast<long long>(person.monthly_salary) * 107;
    return fmt::format("{}{}0101{:012}{:012}", pad(person.emp.EMPLEADO, 12), kYear + 1, hundredths,
                       0);
}

// The code, two dates, the salary type, the year, and the first of five concepts with its value.
std::string subject_line(const Person& person) {
    return pad(fmt::format("{0}01/02/{1}30/06/{1}H{1}{2}{3:010}S", pad(person.emp.EMPLEADO, 20),
                           kYear + 1, pad(concepts::kSalary, 4), 45'000),
               120);
}

// The old code and the new one.
std::string equivalence_line(const Person& person) {
    return pad(person.emp.EMPLEADO, 20) + pad("E" + person.emp.EMPLEADO, 20);
}

struct Sample {
    std::string_view name;
    std::string (*line)(const Person&);
};

constexpr Sample kSamples[] = {
    {"AUMENTOS.TXT", increase_line},
    {"ASIGNATURAS.TXT", subject_line},
    {"EQUIVALENCIAS.TXT", equivalence_line},
};

}  // namespace

std::vector<std::string> write_sample_files(std::string_view folder, int employees) {
    const People people = invent_people(kMainCompany, std::min(employees, kPeopleInSamples));
    std::vector<std::string> names;
    for (const Sample& sample : kSamples) {
        names.emplace_back(sample.name);
        const std::string path = os::join_path(folder, sample.name);
        if (os::file_exists(path)) continue;
        os::FileWriter file(path, os::FileWriter::Mode::create_new);
        for (const Person& person : people) file.write_line(sample.line(person));
        file.close();
    }
    return names;
}

}  // namespace rqau::demo
