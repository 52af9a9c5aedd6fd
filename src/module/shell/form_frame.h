// The frame of the update forms. It carries out the request on the row in the table's buffer, and
// adds to the procedure frame the field rights, the change audit and the history key.
//
//   class CounterForm : public shell::UpdateForm {
//   public:
//       explicit CounterForm(Context& context)
//           : UpdateForm(context, "tnau:frmCNS", context.table<dat::CNS>()) {}
//
//   private:
//       ui::Window definition() override {
//           return {"Registro de Consecutivos de Nómina",
//                   ui::Field{"Modulo :",
//                             ui::Entry{"?CNS:MODULO_", cns.MODULO_, "@s8"}.configurable()}, ...,
//                   buttons()};
//       }
//       db::Table<dat::CNS>& cns = use<dat::CNS>();
//   };
//
// An add or a change is written on "Aceptar"; a delete asks and removes without a window; any other
// request only shows the row. The response is completed only when the row was written or removed.
#pragma once

#include <string>
#include <vector>

#include "module/shell/procedure_frame.h"

namespace rqau::shell {

// "Ayuda" (?Help), which asks the suite's help module for a topic. Browses have it too.
ui::Node help_button(Context& ctx, std::string topic);

class UpdateForm : public Procedure {
protected:
    // The field rights govern the entries that the definition marks configurable, each with a
    // prompt. Their rules and the history's name are those of `prefix`, by default the table's
    // name.
    UpdateForm(Context& context, std::string key, db::TableBase& table,
               std::string_view prefix = {});

    // For a form that finds its own record: reads it and calls set_request().
    virtual void find_record() {}
    // Gives a new row its first values; the buffer has been cleared.
    virtual void PrimeFields() {}
    // On "Aceptar", once no required entry is blank. False keeps the form open and saves nothing.
    // The entries are not accepted again unless this calls window().accept_all().
    virtual bool before_save() { return true; }

    // "Aceptar", "Cancelar" and "Ayuda", for the end of the definition. Their rights can be
    // configured, after those of the controls before them.
    ui::Node buttons();

    // What the status bar says.
    std::string adding_text = "Record Will Be Added";
    std::string changing_text = "Record Will Be Changed";

private:
    void before_window() final;
    void protect_fields() final;
    void closed() final;

    bool writes() const { return request() == Request::add || request() == Request::change; }
    void remove();
    bool save();
    void apply(const FieldRule& rule, ui::Control field);
    void recall_field();
    void audit();

    db::TableBase& table_;
    std::string prefix_;
    TableRule rule_;
    std::string image_before_;
    bool written_ = false;
};

}  // namespace rqau::shell
