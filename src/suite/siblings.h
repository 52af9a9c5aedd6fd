// The seam to the sibling libraries that this module calls but does not contain. As it stands, each
// procedure tells the user that its part of the suite is not installed. An installation or a test
// overrides what it has and names its object in Process::Setup.
//
//     ctx.process().siblings().INISRFRFTE(ctx, cpt.POL_FNOM);
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rqau {

class Context;
class ErrorClass;
namespace os {
class Settings;
}

// A row of the menu tree, as the help module takes it.
struct MenuRow {
    std::string TEXTO;
    int NORMALFG = 0;
    int NORMALBG = -1;
    int SELECTEDFG = 0;
    int SELECTEDBG = 0;
    int ICONO = 0;
    int LEVEL = 0;  // negative: its branch is collapsed
    int BOTON = 0;
    std::string ORDEN;
    std::string PROCEDIMIENTO;
    std::string PROCESO;
    std::string MODULO;
};

class Siblings {
public:
    virtual ~Siblings() = default;

    // The INIT and KILL entries of a library ("DAT55", "RQNOM", ...). Either manager may be null.
    // The stand-ins have nothing to start or stop.
    virtual void INIT(std::string_view library, ErrorClass* errors, os::Settings* settings);
    virtual void KILL(std::string_view library);

    // DAT55: binds the calling thread's file manager of a table to an error manager, opening
    // nothing. The stand-in has nothing to keep: its tables throw, on every thread, and what no
    // procedure reports reaches Process::GlobalErrors, which is the manager that is bound.
    virtual void SetErrors(std::string_view table, ErrorClass& errors);

    // TLGEN: extraction of novelties.
    virtual void EXTRAENV(Context& ctx);

    // HVX: the help module.
    virtual void BrwTHY(Context& ctx, std::string_view tree);
    virtual void TreeAyuda(Context& ctx, std::string_view tree);
    virtual void GenAyuda(Context& ctx, std::string_view tree, std::string_view title,
                          std::span<const MenuRow> rows);

    // KEV55: the document of a procedure (Alt+F11).
    virtual void O_TRAERTF(Context& ctx, std::string_view file, std::string_view application,
                           std::string_view module, std::string_view procedure);

    // RQFMT: the semester withholding calculation. The stand-in also notes the run as failed.
    virtual void INISRFRFTE(Context& ctx, std::string_view policy);
};

}  // namespace rqau
