#include "module/reassign/counterpart.h"

#include "module/shell/statement.h"
#include "platform/values/words.h"
#include "suite/context.h"
#include "suite/liquidation/calculations.h"
#include "suite/liquidation/user_variables.h"
#include "suite/tables/employee_name.h"

namespace rqau::reassign {
namespace {

void split_at_first_blank(std::string_view text, TextBase& first, TextBase& rest) {
    const std::size_t blank = text.find(' ');
    first = text.substr(0, blank);
    rest = blank == std::string_view::npos ? "" : text.substr(blank + 1);
}

}  // namespace

Counterparts::Counterparts(Context& context)
    : ctx(context),
      payable_(LEERVSV(context, "Emp:CuentaCXP", 0, "Cuenta por pagar empleado", "Alfanumerica",
                       "220501")),
      receivable_(LEERVSV(context, "Emp:CuentaCXC", 0, "Cuenta por cobrar empleado", "Alfanumerica",
                          "130505")) {}

void Counterparts::ActualizaTercero(const dat::EMP& emp) {
    const std::string_view document = clip(emp.DOCTO_IDENT);
    if (document.empty()) return;
    auto& pro = ctx.table<dat::PRO>();
    bool exists = false;
    const auto form = shell::forms::halt([&](const shell::Fault& fault) {
        return words(exists ? "ERROR MODIFICANDO PRO " : "ERROR CREANDO PRO ", document, " ",
                     fault.error, " ", fault.code, " ", fault.table);
    });
    shell::attempt(ctx, form, [&] {
        exists = pro.fetch(pro.PROLLAVE, document);
        LlenaTercero(pro, emp);
        exists ? pro.put() : pro.add();
    });
}

void Counterparts::LlenaTercero(dat::PRO& pro, const dat::EMP& emp) const {
    pro.IDTERCERO = clip(emp.DOCTO_IDENT);
    pro.DOCTO_IDENT = clip(emp.DOCTO_IDENT);
    pro.DIGITO = DIGITODV(pro.DOCTO_IDENT);
    pro.CLASE_DOCTO = clip(emp.CLASE_DOCTO);
    pro.TIPO_PERSONA = "Natural";
    pro.CLASES = "(Empleado,Cliente,Proveedor)";

    pro.NOMBRE = full_name(emp);
    split_at_first_blank(clip(emp.APELLIDO), pro.APELLIDO1, pro.APELLIDO2);
    split_at_first_blank(clip(emp.NOMBRE), pro.NOMBRE1, pro.NOMBRE2);
    pro.DIRECCION = clip(emp.DIRECCION);
    pro.CIUDAD = clip(emp.CIUDAD);
    pro.TELEFONO = clip(emp.TELEFONO);
    pro.TELEFONO2 = clip(emp.TELE_OFC);
    pro.E_MAIL = clip(emp.E_MAIL);

    pro.F_NACE = emp.F_NACE;
    pro.F_INGRESO = emp.F_INGRESO;
    pro.F_ANTIGUEDAD = emp.F_ANTIGUEDAD;
    pro.F_VCMT_CONTR = emp.F_VCMT_CONTR;

    pro.BANCO = clip(emp.BANCO);
    pro.SUCURSAL = clip(emp.SUCURSAL);
    pro.CTA_BCO = clip(emp.CTA_BCO);
    pro.TIPO_CTA = emp.TIPO_CTA == "A" ? "S" : "D";
    pro.CTA_PAGAR = payable_;
    pro.CTA_COBRAR = receivable_;

    pro.INDICADOR = "S";
    pro.USR_MDF = ctx.glo.USUARIO;
    pro.FCH_MDF = ctx.clock().today();
}

}  // namespace rqau::reassign
