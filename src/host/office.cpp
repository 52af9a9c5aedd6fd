#include "host/office.h"

#include <fmt/core.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <iostream>

#include "host/commands.h"
#include "platform/db/owner.h"
#include "platform/os/account.h"
#include "platform/os/company_files.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/os/settings.h"
#include "platform/values/encoding.h"
#include "platform/values/failure.h"
#include "suite/framework/cipher.h"
#include "suite/framework/rights.h"

namespace rqau::host {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kInUse = "Empresa";
constexpr std::string_view kCompany = "Empresa ";
constexpr std::string_view kGlobals = "Globales";
constexpr std::size_t kCodeWidth = 2;  // all that the employer substitution's window takes

std::string section_of(std::string_view code) {
    return fmt::format("{}{}", kCompany, code);
}

std::vector<std::string> codes_in(const os::Settings& settings) {
    std::vector<std::string> codes;
    for (const std::string& section : settings.sections()) {
        if (section.starts_with(kCompany)) codes.push_back(section.substr(kCompany.size()));
    }
    std::ranges::sort(codes);
    return codes;
}

// The files of the companies that the settings register, as they are now; and the key of their
// stored connection texts becomes one of the program's own files. The settings are the program's
// own file, so nothing that this reads is a company's.
//
// A company whose stored connection another key sealed, or whose key holds none, cannot be opened
// here either, and is left out. Any other failure to read the settings or the key fails the
// reading, which the guard tries again at its next check: left out, the company would stay
// unguarded until the settings change again. The companies that could be read are guarded at once.
std::vector<std::string> registered_files(const os::Settings& settings) {
    const std::string key = key_file(settings);
    os::guard_own_file(key, /*hidden=*/true);
    std::vector<std::string> files;
    std::exception_ptr unread;
    for (const std::string& code : codes_in(settings)) {
        try {
            const std::string stored = settings.get(section_of(code), "Owner");
            if (stored.empty()) continue;
            const std::string owner = O_ENCRIPTA(settings, stored, kDecipher);
            if (!db::is_server(owner)) files.push_back(owner);
        } catch (const os::Error& error) {
            if (error.code() != EINVAL && !unread) unread = std::current_exception();
        } catch (const Failure&) {
            // Nor one whose owner fails otherwise: it cannot be opened here either.
        }
    }
    if (unread) {
        for (const std::string& file : files) os::guard_database(file);
        std::rethrow_exception(unread);
    }
    return files;
}

std::string read_password() {
    termios shown{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &shown) == 0;
    if (terminal) {
        termios hidden = shown;
        hidden.c_lflag = (hidden.c_lflag & ~static_cast<tcflag_t>(ECHO)) | ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
        std::cerr << "Contraseña de la base de datos (Intro si no tiene): ";
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    if (password.ends_with('\r')) password.pop_back();
    return password;
}

}  // namespace

Office::Office(std::string home)
    : process_({.home = std::move(home),
                .desktop = &no_display_,
                .clock = &clock_,
                .launcher = &launcher_}),
      ctx_(process_) {}

void Office::create_home() const {
    os::create_folder(process_.home());
}

std::vector<std::string> Office::codes() const {
    return codes_in(process_.INIMgr());
}

bool Office::has(std::string_view code) const {
    return !process_.INIMgr().get(section_of(code), "Owner").empty();
}

std::string Office::name_of(std::string_view code) const {
    return process_.INIMgr().get(section_of(code), "Nombre");
}

std::string Office::unknown(std::string_view code) {
    return fmt::format("No existe la empresa {}. «rqau company» las lista.", excerpt(code));
}

void Office::check_known_code(std::string_view code) const {
    if (!has(code)) throw BadCommand(unknown(code));
}

KnownCompany Office::company(std::string_view code) {
    if (!has(code)) throw Failure(unknown(code));
    const std::string stored = process_.INIMgr().get(section_of(code), "Owner");
    return {upper(code), name_of(code), O_ENCRIPTA(ctx_, stored, kDecipher)};
}

void Office::check_new_code(std::string_view code) const {
    const auto allowed = [](unsigned char c) { return std::isdigit(c) || std::isupper(c); };
    if (code.empty() || code.size() > kCodeWidth || !std::ranges::all_of(code, allowed)) {
        throw BadCommand("El código de una empresa tiene uno o dos dígitos o letras mayúsculas.");
    }
    if (has(code)) {
        throw Refused(fmt::format("Ya existe la empresa {} ({}) en {}; no se cambió nada.", code,
                                  name_of(code), process_.home()));
    }
}

void Office::add(const KnownCompany& company) {
    const std::string stored = O_ENCRIPTA(ctx_, company.owner, kEncipher);
    process_.INIMgr().set(section_of(company.code), "Nombre", trim(company.name));
    process_.INIMgr().set(section_of(company.code), "Owner", stored);
    if (code_in_use().empty()) use(company.code);
}

std::string Office::code_in_use() const {
    return process_.INIMgr().get(kGeneral, kInUse);
}

KnownCompany Office::company_in_use() {
    if (code_in_use().empty()) {
        throw Refused(fmt::format(
            "No hay ninguna empresa en {}\nCree una con «rqau init» (o «rqau init --demo»), o "
            "registre la suya con «rqau company add».",
            process_.home()));
    }
    if (!has(code_in_use())) throw Refused(unknown(code_in_use()));
    return company(code_in_use());
}

void Office::use(std::string_view code) {
    process_.INIMgr().set(kGeneral, kInUse, code);
}

std::vector<std::string> Office::introduce_others_to(const KnownCompany& working) {
    ctx_.session().set_owner(working.owner);
    std::vector<std::string> added;
    for (const std::string& code : codes()) {
        if (list_company(ctx_, company(code))) added.push_back(code);
    }
    ctx_.session().sync();
    return added;
}

// The settings are read again, on the thread that checks a file, whenever another process (`rqau
// company add`) or this one has changed them: each reading makes its own Settings, which holds
// nothing but the path.
void Office::guard_company_files() {
    os::guard_databases_named_in(process_.INIMgr().path(), [path = process_.INIMgr().path()] {
        return registered_files(os::Settings(path));
    });
}

Process::Setup Office::setup_for(const KnownCompany& company, ui::Desktop& desktop) {
    guard_company_files();
    return {.home = process_.home(),
            .owner = company.owner,
            .desktop = &desktop,
            .clock = &clock_,
            .launcher = &launcher_};
}

void introduce_others_to_company_in_use(Office& office) {
    try {
        const KnownCompany working = office.company_in_use();
        for (const std::string& code : office.introduce_others_to(working)) {
            fmt::print("La empresa {} se agregó a las compañías (CIA) de la empresa {}.\n", code,
                       working.code);
        }
    } catch (const Failure& failure) {
        fmt::print(stderr, "rqau: No se completaron las compañías (CIA) de la empresa en uso: {}\n",
                   failure.what());
    }
}

bool enter_company(Context& ctx, const KnownCompany& company) {
    const os::Settings& settings = ctx.process().INIMgr();
    for (const std::string& name : settings.keys(kGlobals)) {
        const auto global = find_global(ctx.glo, ctx.kev, name);
        if (!global) {
            throw Failure(fmt::format("{}: [{}] nombra {}, que no es una variable global.",
                                      settings.path(), kGlobals, name));
        }
        global->set(settings.get(kGlobals, name));
    }
    ctx.glo.COMPANIA = ctx.glo.CIAUSR = company.code;
    ctx.glo.EMPRESA = ctx.kev.COMPANIA = company.name;

    const std::string user = os::user_name();
    if (security::sign_in(ctx, user)) return true;
    fmt::print(stderr,
               "rqau: La empresa {} no conoce al usuario {}. Su administrador puede registrarlo "
               "con Alt+F12 desde el menú.\n",
               company.name, user);
    return false;
}

void refuse_network_folder(const KnownCompany& company) {
    if (!db::is_server(company.owner)) os::refuse_network_file_system(company.owner);
}

std::string complete_owner(std::string_view given) {
    if (db::mask_password(given) != given) {
        throw BadCommand(
            "No escriba la contraseña en la orden, donde otros usuarios pueden verla: quite PWD= "
            "y se le pedirá.");
    }
    if (!db::is_server(given)) return os::absolute_path(given);
    const std::string password = read_password();
    return password.empty() ? std::string(given) : db::with_attribute(given, "PWD", password);
}

}  // namespace rqau::host
