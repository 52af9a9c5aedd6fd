// The home folder as the commands see it: its settings, and the companies registered in them.
//
//     [General]        Empresa = 01             the company in use
//     [Empresa 01]     Nombre = ..., Owner = ...  (enciphered)
//     [Globales]       KEV:OCULTAARBOL = 1      first values of globals
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/launcher.h"
#include "platform/ui/no_display.h"
#include "platform/values/date.h"
#include "suite/companies.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau::host {

// Every member throws Failure, with a text for the user.
class Office {
public:
    // Touches nothing: the folder may not exist yet.
    explicit Office(std::string home);

    // A context on no company, until its session is given an owner.
    Context& ctx() { return ctx_; }
    const std::string& home() const { return process_.home(); }
    std::string in_home(std::string_view name) const { return process_.in_home(name); }
    void create_home() const;

    std::vector<std::string> codes() const;
    bool has(std::string_view code) const;
    std::string name_of(std::string_view code) const;
    KnownCompany company(std::string_view code);
    // Refuses, as a command written wrong, a code that no company has.
    void check_known_code(std::string_view code) const;
    // Refuses a code that is malformed, as a command written wrong, or taken.
    void check_new_code(std::string_view code) const;
    // The first company becomes the one in use.
    void add(const KnownCompany& company);

    std::string code_in_use() const;  // blank when there is none
    // Refuses, before anything is done, when no company is in use or the one in use is no longer
    // registered.
    KnownCompany company_in_use();
    void use(std::string_view code);

    // Gives that company a CIA row for each registered company that it lacks, so that employees can
    // move between them. Answers the codes added.
    std::vector<std::string> introduce_others_to(const KnownCompany& company);

    // For a process that works on `company`; the office must outlive it. From then on the file
    // layer refuses the files of every registered company, and of each from the moment that any
    // program registers it, and the key file (os/company_files.h).
    Process::Setup setup_for(const KnownCompany& company, ui::Desktop& desktop);

private:
    static std::string unknown(std::string_view code);
    void guard_company_files();

    SystemClock clock_;
    os::SystemLauncher launcher_;
    ui::NoDisplay no_display_;
    Process process_;
    Context ctx_;
};

// Office::introduce_others_to for the company in use, telling the user of each row added. A failure
// is only a warning, since the command has done its own work by then.
void introduce_others_to_company_in_use(Office& office);

// Sets the globals that the settings preset and that name the company, and signs in the account of
// the operating system. False, after saying so, when the company does not know it.
[[nodiscard]] bool enter_company(Context& ctx, const KnownCompany& company);

// Refuses, with os::OnNetwork, a company file on a network folder, before anything opens it or
// writes a setting for it; a server passes.
void refuse_network_folder(const KnownCompany& company);

// The owner as given on the command line, made ready to store: a path becomes absolute, and a
// connection text gets the password typed at the terminal or read from standard input. One that
// holds a password is refused as a command written wrong.
std::string complete_owner(std::string_view given);

}  // namespace rqau::host
