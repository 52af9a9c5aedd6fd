// The `rqau` program: reads its command line and runs one of the commands of commands.h.
#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "host/commands.h"
#include "host/office.h"
#include "platform/db/driver.h"
#include "platform/db/owner.h"
#include "platform/os/account.h"
#include "platform/os/file_system.h"
#include "platform/os/path.h"
#include "platform/values/encoding.h"

namespace rqau::host {
namespace {

constexpr const char* kOwnerHelp =
    "Ruta de un archivo, o texto de conexión ODBC sin contraseña:\n"
    "esta se lee del terminal o de la entrada estándar";

// Set on the main command before its subcommands are declared, because CLI11 hands a parent's
// formatter down when a subcommand is added.
class SpanishHelp : public CLI::Formatter {
public:
    SpanishHelp() {
        label("Usage", "Uso");
        label("OPTIONS", "OPCIONES");
        label("SUBCOMMAND", "ORDEN");
        label("Positionals", "Argumentos");
    }
    // A subcommand's help flag would otherwise stand alone under an English heading.
    static void regroup_help(CLI::App& command) {
        // The pointer is null for a command without the library's help flag, as `run` is once
        // declare_run() has removed it.
        if (CLI::Option* help = command.get_help_ptr()) help->group("Opciones");
        // A null filter yields every declared subcommand; a call without an argument would yield
        // those parsed, and at this point nothing has been parsed. The recursion reaches `company
        // add` and `company use`.
        for (CLI::App* below : command.get_subcommands(nullptr)) regroup_help(*below);
    }
    // Leaves out the library's English notes on types and checks.
    std::string make_option_opts(const CLI::Option* option) const override {
        // An option declared with option_text("N") shows " N" after its name; one without such
        // text shows nothing.
        return option->get_option_text().empty() ? "" : ' ' + option->get_option_text();
    }
};

// The constructor binds each option to a member, run() lets the parser write into those members,
// and dispatch() hands them to one command. The options hold references to the members, so the
// object must stay where it was built until run() is over. What a member holds before parsing is
// the option's default.
class CommandLine {
public:
    CommandLine();
    int run(int argc, char** argv);

private:
    void declare_init();
    void declare_company();
    void declare_run();
    int dispatch();
    std::string complaint(const CLI::ParseError& error) const;

    CLI::App app_{
        "Procesos Auxiliares de nómina. Sin una orden, abre el menú de la empresa en uso.", "rqau"};
    std::string home_ = os::join_path(os::user_data_folder(), "rqau");
    InitOptions init_;
    // Filled by `company add` in full, and by `company use` in its code alone.
    KnownCompany company_;
    bool create_rights_ = false;
    RunOptions run_;
    bool describe_ = false;
};

CommandLine::CommandLine() {
    app_.formatter(std::make_shared<SpanishHelp>());
    // These defaults, like the group and the subcommand limit on the next line, are copied into a
    // subcommand when it is added, so they must be set before the declare_ calls.
    app_.option_defaults()->group("Opciones");
    app_.group("Órdenes")->require_subcommand(0, 1);
    app_.set_help_flag("-h,--help", "Muestra esta ayuda");
    app_.add_option("--home", home_, "Carpeta de los ajustes, empresas, bitácoras y salidas")
        ->option_text("CARPETA");
    declare_init();
    declare_company();
    declare_run();
    // Last, because it walks the subcommands that the calls above have added.
    SpanishHelp::regroup_help(app_);
}

void CommandLine::declare_init() {
    CLI::App* init = app_.add_subcommand("init", "Crea una empresa; nunca reemplaza otra");
    auto* demo = init->add_flag("--demo", init_.demo, "Dos empresas de ejemplo, con datos");
    // Nothing has been parsed yet, so the help text shows the default from InitOptions. A count of
    // 0 is rejected by the range check, and any count without --demo by needs().
    init->add_option("--employees", init_.employees,
                     fmt::format("Empleados de la empresa de ejemplo ({})", init_.employees))
        ->option_text("N")
        ->check(CLI::Range(1, 1'000'000))
        ->needs(demo);
    init->add_option("--code", init_.code, "Código de la empresa vacía (01)")
        ->option_text("CODIGO")
        ->excludes(demo);
    init->add_option("--name", init_.name, "Su nombre")->option_text("NOMBRE")->excludes(demo);
    // Goes with --demo too, unlike the code and the name: it then places the main company, while
    // the second goes to a file in the home folder.
    init->add_option("--owner", init_.owner, kOwnerHelp)->option_text("BASE");
}

void CommandLine::declare_company() {
    CLI::App* company = app_.add_subcommand("company", "Lista, registra y elige empresas");
    CLI::App* add = company->add_subcommand("add", "Registra una empresa que ya tiene sus tablas");
    add->add_option("CODIGO", company_.code, "Uno o dos dígitos o letras")->required();
    add->add_option("NOMBRE", company_.name, "Como sale en los informes")->required();
    add->add_option("BASE", company_.owner, kOwnerHelp)->required();
    add->add_flag("--create-rights", create_rights_,
                  "Crea en el servidor las tablas de usuarios y permisos que falten");
    CLI::App* use = company->add_subcommand("use", "Elige la empresa en uso");
    use->add_option("CODIGO", company_.code, "El de una empresa registrada")->required();
    company->footer("Sin una orden, las lista; * marca la que está en uso.");
}

void CommandLine::declare_run() {
    CLI::App* run =
        app_.add_subcommand("run", "Ejecuta un procedimiento desatendido, sin pantalla");
    // The library's flag would end the parse at once with its own help. Removing it frees the
    // names -h and --help for an ordinary flag, so `run P -h` still reads P and dispatch() can
    // describe that procedure.
    run->set_help_flag();
    run->add_flag("-h,--help", describe_, "Lista los procedimientos, o lo que uno recibe");
    // Not marked as required, since `run -h` is valid without it; dispatch() refuses a blank name
    // when there is something to run.
    run->add_option("PROCEDIMIENTO", run_.procedure, "Su nombre, en mayúsculas o minúsculas");
    run->add_option("--record", run_.record_file, "El registro de parámetros, entero")
        ->option_text("ARCHIVO");
    // Takes one value each time it is written. An option bound to a vector would otherwise go on
    // taking words: in `--set A=1 P`, P would become a second setting and not the procedure.
    run->add_option("--set", run_.settings, "Un campo del registro o una variable global")
        ->option_text("NOMBRE=VALOR")
        ->allow_extra_args(false);
    run->footer(
        "Termina con 0 si se ejecutó, 1 si algo falló, 2 si la orden está mal escrita y 3 si fue "
        "rechazado.");
}

int CommandLine::run(int argc, char** argv) {
    try {
        app_.parse(argc, argv);
    } catch (const CLI::Success& help) {
        // Success derives from ParseError, so it must be caught first, or a request for help would
        // be reported as a bad command. exit() prints the help and returns 0.
        return app_.exit(help);
    } catch (const CLI::ParseError& error) {
        throw BadCommand(complaint(error) + " Vea la ayuda con --help.");
    }
    return dispatch();
}

// The library's own messages are in English.
std::string CommandLine::complaint(const CLI::ParseError& error) const {
    switch (static_cast<CLI::ExitCodes>(error.get_exit_code())) {
        case CLI::ExitCodes::ExtrasError:
            // The words left over may be pieces of a connection text typed without quotes, so they
            // are joined again and masked before being shown. With true, those left in subcommands
            // are included.
            return fmt::format("No se entiende «{}».",
                               excerpt(db::mask_password(join(app_.remaining(true), " "))));
        case CLI::ExitCodes::RequiredError:
            return "Faltan argumentos.";
        case CLI::ExitCodes::ArgumentMismatch:
            return "A una opción le falta su valor, o está repetida.";
        case CLI::ExitCodes::RequiresError:
            // The message can name the option because --employees is the one option declared with
            // needs(); likewise, the excludes() below are those of --code and --name against
            // --demo.
            return "--employees solo sirve con --demo.";
        case CLI::ExitCodes::ExcludesError:
            return "Las empresas de --demo traen su código y su nombre.";
        default:
            return "El valor de una opción no es válido.";
    }
}

int CommandLine::dispatch() {
    // Built after the parse, so that it gets the folder given with --home, and a bad command line
    // or a request for help ends before there is an Office.
    Office office(home_);
    if (app_.got_subcommand("init")) return init_company(office, init_);
    if (CLI::App* company = app_.get_subcommand("company"); company->parsed()) {
        if (company->got_subcommand("use")) return use_company(office, company_.code);
        if (!company->got_subcommand("add")) return list_companies(office);
        return add_company(office, company_, create_rights_);
    }
    if (CLI::App* run = app_.get_subcommand("run"); run->parsed()) {
        if (describe_) {
            // Without a name, the usage of `run` comes first and the list of procedures follows;
            // with one, that procedure alone is described. The argument makes the usage line begin
            // with "rqau run".
            if (run_.procedure.empty()) fmt::print("{}\n", run->help("rqau"));
            return describe_procedures(office, run_.procedure);
        }
        if (run_.procedure.empty())
            throw BadCommand("Falta el procedimiento. Vea «rqau run --help».");
        return run_procedure(office, run_);
    }
    return open_menu(office);
}

}  // namespace
}  // namespace rqau::host

int main(int argc, char** argv) {
    using namespace rqau::host;
    // The command line is built and run inside the block, so a failure at any stage becomes one
    // line on stderr and an exit code: 2 for BadCommand, 3 for OnNetwork or Refused, 1 for the
    // rest.
    try {
        // Before any thread, since it sets the environment for a moment.
        rqau::db::prepare_odbc_drivers();
        return CommandLine().run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "rqau: {}\n", error.what());
        if (dynamic_cast<const BadCommand*>(&error)) return kBadCommand;
        if (dynamic_cast<const rqau::os::OnNetwork*>(&error)) return kRefused;
        return dynamic_cast<const Refused*>(&error) ? kRefused : kFailed;
    }
}
