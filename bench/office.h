// Where a job is measured: the module at work on a copy of a model company, with an administrator
// signed in and the job playing the user.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/context.h"
#include "suite/process.h"
#include "support/fake_launcher.h"
#include "support/fake_siblings.h"
#include "support/scripted_desktop.h"

namespace rqau::bench {

inline constexpr int kTotalsAnEmployee = 50;

// The files of the two demonstration companies, in a model's folder or an office's.
inline constexpr const char* kMainFile = "01.db";
inline constexpr const char* kSecondFile = "02.db";

// Makes both in that folder; the main one has exactly kTotalsAnEmployee ACU rows an employee.
void make_model(const std::string& folder, int employees);

class Office {
public:
    using Settings = std::vector<std::pair<std::string, std::string>>;

    // `owner` is the working company. The second one is in the folder.
    Office(const std::string& folder, const std::string& owner);
    ~Office();

    // Each returns once the procedure has ended or waits for the user.
    test::ScriptedDesktop& open(std::string_view procedure);
    void run_unattended(std::string_view procedure, const Settings& settings);

    // The rows of "HSL", or of "HSL WHERE EMPLEADO = '100'".
    int count(std::string_view from);
    int count_in_second(std::string_view from);
    std::string file(std::string_view name) const { return process.in_home(name); }
    // An exchange file with a line for each employee's code.
    void write_for_everybody(std::string_view name,
                             const std::function<std::string(const std::string&)>& line);
    // Throws if a procedure has halted, failed or refused.
    void require_no_trouble();

    FixedClock clock{Date::from(2026, 12, 20)};
    test::ScriptedDesktop desktop;
    test::FakeLauncher launcher;
    test::FakeSiblings siblings;
    Process process;
    Context ctx{process};
    Glo& glo = ctx.glo;

private:
    test::ScriptedDesktop& start(std::function<void(Context&)> procedure);
};

}  // namespace rqau::bench
