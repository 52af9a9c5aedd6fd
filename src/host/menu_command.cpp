// `rqau` with no command: the menu, on the company in use.
#include <fmt/core.h>

#include <atomic>
#include <cstdlib>

#include "desktop/application.h"
#include "host/commands.h"
#include "host/module_library.h"
#include "host/office.h"
#include "platform/os/file_system.h"

namespace rqau::host {
namespace {

// One started from the desktop has no terminal in which to read why it ends.
void refuse_network_folder_on_screen(const KnownCompany& company) {
    try {
        refuse_network_folder(company);
    } catch (const os::OnNetwork& refusal) {
        if (desktop::display_available()) {
            desktop::Application application;
            application.run([&] {
                application.desktop().message(refusal.what(), "Empresa en una carpeta de red",
                                              ui::Icon::stop);
            });
        }
        throw;
    }
}

}  // namespace

int open_menu(Office& office) {
    const KnownCompany company = office.company_in_use();
    refuse_network_folder_on_screen(company);
    if (!desktop::display_available()) {
        throw Failure(
            "No hay una pantalla en la que abrir el menú. Los procesos desatendidos no la "
            "necesitan: vea «rqau run --help».");
    }

    desktop::Application application;
    std::atomic<bool> menu_opened = false;
    Process::Setup setup = office.setup_for(company, application.desktop());
    setup.on_notify = [&](const Notification& notification) {
        if (notification.code == kMenuReady) menu_opened = true;
        bring_menu_back(*Process::current(), notification);
    };
    // At once, so that no other thread commits anything more. Open units of work are lost whole.
    setup.on_end_program = [] { std::_Exit(kFailed); };
    Process process(std::move(setup));
    if (Context first(process); !enter_company(first, company)) return kRefused;

    const ModuleLibrary module(process);
    auto* const menu = module.entry<void()>("RQAUM_TREEAPP");
    application.run([&] {
        process.start([menu](Context&) { menu(); });
        process.wait_for_all();  // closing the menu never cuts a run short
    });

    if (menu_opened) return kDone;
    if (process.outcome() == Outcome::failed) return kFailed;
    fmt::print(stderr, "rqau: Su usuario no tiene acceso al menú de {}.\n", company.name);
    return kRefused;
}

}  // namespace rqau::host
