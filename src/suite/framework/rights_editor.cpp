// KEV045. Every change is stored at once, and holds for the windows opened from then on.
#include <algorithm>

#include "suite/browse/browse.h"
#include "suite/framework/plain_window.h"
#include "suite/framework/rights.h"
#include "suite/tables/tables.h"

namespace rqau {
namespace {

using namespace ui;

// The values of access_: the general rights hold, the group has rights of its own, or the
// procedure is refused. They exist only in this editor; read derives them from the stored rule and
// save_access turns them back into one.
constexpr std::string_view kGeneral = "G";
constexpr std::string_view kOwn = "P";
constexpr std::string_view kRefused = "N";
// Stands in the window for a control without a rule. read puts it where LEERSCC answers two
// blanks, and save_control turns it back into a blank, which deletes the row.
constexpr std::string_view kFree = "-";

const Choices& control_rules() {
    static const Choices rules{{"Sin restricción", kFree},
                               {"Oculto", security::kHidden},
                               {"Deshabilitado", security::kDisabled},
                               {"Deshabilitado al cambiar", security::kDisabledOnChange}};
    return rules;
}

const char* yes(bool set) {
    return set ? "Sí" : "";
}

// The lambda keeps the pointer and not a copy of the text, so column must outlive the browse; the
// callers pass literals.
browse::Column flag(const char* column, const char* title, const char* group = "Derechos") {
    const auto text = [column](const db::Row& row) -> Value { return yes(!row[column].blank()); };
    return {browse::Computed{text}, title, "@s4", group};
}

// The procedure's boxes pass an action that stores at each click. The user form passes none,
// because its row is stored by the OK button.
Node rights_checks(const std::string& prefix, ValueRef add, ValueRef change, ValueRef remove,
                   ValueRef view, const Action& changed = {}) {
    return Row{Check{prefix + "A_ADI", add, "Insertar"}.on_accept(changed),
               Check{prefix + "A_MOD", change, "Cambiar"}.on_accept(changed),
               Check{prefix + "A_BOR", remove, "Borrar"}.on_accept(changed),
               Check{prefix + "A_VERONLY", view, "Ver"}.on_accept(changed)};
}

// Keeps the values shown in the window as members. A control's on_accept stores its member through
// the security functions, and read loads the members again from the database, so they are a copy
// that may be overwritten at any rest of the window. The group chosen in the first tab applies to
// the access, the control rules and, when the table asks for it, the field rules.
class RightsEditor {
public:
    RightsEditor(Context& ctx, const std::vector<std::string>& controls,
                 const std::vector<GovernedField>& fields)
        : ctx_(ctx), key_(ctx.kev.PROCESO.str()), group_(ctx.kev.GRUPO.str()) {
        // Taken before this editor has a window of its own, so it is the window of the procedure
        // being governed. It may be null or lack a control, and then the caption stays empty.
        const Window* caller = ctx.window();
        for (const std::string& name : controls) {
            controls_.push_back(
                {.name = name,
                 .caption = caller && caller->has(name) ? (*caller)[name].caption() : ""});
        }
        for (const GovernedField& field : fields) fields_.push_back({field.NOMBRECAMPO});
        // The fields are taken to belong to one table, that of the first; the other prefixes are
        // not looked at.
        if (!fields.empty()) prefix_ = fields.front().ARCHIVO;
    }

    void run() {
        Window window{"Seguridad de " + key_,
                      Tabs{"?Tabs", procedure_tab(), fields_tab(),
                           Tab{"?Users", "Usuarios", users_.list().lines(12), users_.buttons()}},
                      Buttons{Cancel{"?Close", "Salir"}}};
        // Must be set before any handler runs, since control and read reach the window through it.
        // It points to a local of run, so it is good only until run returns.
        window_ = &window;
        users_.attach(window);
        window["?Fields"].show(!fields_.empty());
        window.status("Los cambios rigen al abrir de nuevo el procedimiento");
        // Showing only what is stored keeps the window true after a change that failed.
        window.on_idle([this] { read(); });
        // A change can follow these before the window rests.
        window["?Group"].on_accept([this] { read(); });
        // read loads the rule of the newly selected row into the boxes. Without it, going from a
        // hidden control to a free one would leave "1O" in rule_, and the next save could give it
        // to the wrong row.
        for (const char* list : {"?Controls", "?FieldList"}) {
            window[list].on_select([this] { read(); });
        }
        run_plain_window(ctx_, window);
        ctx_.session().sync();
    }

private:
    // The rule is the stored code without trailing blanks, or kFree.
    struct ControlRow {
        std::string name;
        std::string caption;
        std::string rule;
    };
    struct FieldRow {
        std::string name;
        FieldRule rule;
    };

    Node procedure_tab() {
        const auto cells = [](const ControlRow& row) {
            // A code outside the four choices is shown as it is stored: "1D" appears as
            // "Deshabilitado", but "2X" as "2X".
            const auto rule = std::ranges::find(control_rules(), Value(row.rule), &Choice::value);
            return Cells{row.name, row.caption,
                         rule == control_rules().end() ? row.rule : rule->text};
        };
        // Shared by the list of accesses and the four boxes, so a click on one box stores the
        // access and all four rights together.
        const Action access = [this] { save_access(); };
        const Choices accesses{{"Con los derechos de cada usuario", kGeneral},
                               {"Con estos derechos", kOwn},
                               {"Denegado", kRefused}};
        // The group list starts with just the current group; read fills in the others.
        return Tab{"?Procedure",
                   "Procedimiento",
                   Field{"Grupo :", Drop{"?Group", group_, Choices{{group_}}}},
                   Field{"Acceso :", Drop{"?Access", access_, accesses}.on_accept(access)},
                   Field{"Derechos :", rights_checks("?", rights_.add, rights_.change,
                                                     rights_.remove, rights_.view, access)
                                           .named("?Rights")},
                   List{"?Controls",
                        controls_,
                        cells,
                        {{"Control", "@s30"}, {"En la ventana", "@s40"}, {"Regla", "@s25"}}},
                   Field{"Regla del control :", Drop{"?Rule", rule_, control_rules()}.on_accept(
                                                    [this] { save_control(); })}};
    }

    Node fields_tab() {
        const auto cells = [](const FieldRow& row) {
            const FieldRule& rule = row.rule;
            return Cells{row.name,        rule.SFCPROMPT,  yes(rule.SFCNV), yes(rule.SFCNC),
                         yes(rule.SFCNM), yes(rule.SFCSR), yes(rule.SFCNR)};
        };
        // Each of these two actions writes a whole rule, not just the control that was accepted.
        // That is why table_ and field_ must hold the stored values of the rest before the user
        // changes one.
        const Action table = [this] { security::set_table_rule(ctx_, prefix_, table_); };
        const Action field = [this] { save_field(); };
        return Tab{
            "?Fields",
            "Campos",
            Group{"Formularios de " + prefix_,
                  Field{"Histórico de cambios :",
                        Entry{"?History", table_.history, "@s18"}.on_accept(table)},
                  Row{Check{"?SFLSEGC", table_.SFLSEGC, "Aplicar las reglas"}.on_accept(table),
                      Check{"?SFLSEGU", table_.SFLSEGU, "Reglas por grupo"}.on_accept(table),
                      Check{"?SFLSEGT", table_.SFLSEGT, "Prohibir su uso"}.on_accept(table)}},
            Field{"Reglas de :", Display{"?Whose", whose_, "@s20"}},
            List{"?FieldList",
                 fields_,
                 cells,
                 {{"Campo", "@s20"},
                  {"Rótulo", "@s14"},
                  {"Oculto", "@s2"},
                  {"Fijo", "@s2"},
                  {"Fijo al cambiar", "@s2"},
                  {"Obligatorio", "@s2"},
                  {"Opcional", "@s2"}}}
                .lines(6),
            Field{"Rótulo :", Entry{"?SFCPROMPT", field_.SFCPROMPT, "@s20"}.on_accept(field)},
            Row{Check{"?SFCNV", field_.SFCNV, "Oculto"}.on_accept(field),
                Check{"?SFCNC", field_.SFCNC, "Fijo"}.on_accept(field),
                Check{"?SFCNM", field_.SFCNM, "Fijo al cambiar"}.on_accept(field),
                Check{"?SFCSR", field_.SFCSR, "Obligatorio"}.on_accept(field),
                Check{"?SFCNR", field_.SFCNR, "Opcional"}.on_accept(field)}};
    }

    Control control(std::string_view name) const { return (*window_)[name]; }
    // Whose field rules are read and saved: those of group_ when SFLSEGU is set, else the rule for
    // everybody, kept under a blank group. Both read and save_field ask here, so they address the
    // same row. Switching SFLSEGU only changes which rows are used; the others remain stored.
    std::string field_group() const { return table_.SFLSEGU ? group_ : ""; }

    // Reloads all that the first two tabs show, except the chosen group and the selected rows,
    // which decide what is loaded.
    void read() {
        Choices groups{};
        for (const db::Row& row :
             ctx_.database().query("SELECT DISTINCT GRUPO FROM SEGUSR ORDER BY GRUPO")) {
            const std::string group(clip(row[0].view()));
            groups.push_back({group, group});
        }
        control("?Group").choices(std::move(groups));

        const auto access = security::find_access(ctx_, group_, key_);
        // No rule gives "G", an allowing rule "P" and a refusing one "N".
        access_ = !access ? kGeneral : access->allowed ? kOwn : kRefused;
        // Outside "P" the rights go back to all four. So on changing from "G" to "P", save_access
        // first grants everything, and the boxes that then appear serve to take rights away.
        rights_ = access_ == kOwn ? access->rights : security::Rights{};
        window_->field("?A_ADI").show(access_ == kOwn);

        for (ControlRow& row : controls_) {
            row.rule = clip(LEERSCC(ctx_, ctx_.kev.APLICACION, key_, row.name, group_));
            // Two blanks clip to an empty text, which is not among the choices of the rule list.
            if (row.rule.empty()) row.rule = kFree;
        }
        // With no row selected rule_ keeps its value, and save_control then stores nothing.
        if (const int at = control("?Controls").selected(); at >= 0) rule_ = controls_[at].rule;

        // Without fields there is no table prefix to ask about and no row to select below.
        if (fields_.empty()) return;
        // The table's rule has to be loaded before the fields' rules, because field_group depends
        // on its SFLSEGU.
        table_ = LEERSFL(ctx_, prefix_);
        whose_ = table_.SFLSEGU ? "Grupo " + group_ : "Todos los usuarios";
        for (FieldRow& row : fields_) row.rule = LEERSFC(ctx_, prefix_, row.name, field_group());
        field_ = fields_[control("?FieldList").selected()].rule;
    }

    // Choosing the general rights deletes the rule instead of storing a copy, so later changes to
    // a user's own rights take effect here. When a refusal is turned down nothing is stored, and
    // the next read puts the earlier choice back.
    void save_access() {
        if (access_ == kGeneral) return security::forget_access(ctx_, group_, key_);
        if (access_ == kOwn) return security::grant(ctx_, group_, key_, rights_);
        // This editor opens only from inside the procedure, so he could not undo it.
        if (ctx_.kev.GRUPO == group_) return tell("No puede denegar el acceso a su propio grupo");
        security::refuse(ctx_, group_, key_);
    }

    // Applies to the row selected in the list, for the group chosen above it.
    void save_control() {
        const int at = control("?Controls").selected();
        if (at < 0) return;
        security::restrict_control(ctx_, group_, key_, controls_[at].name,
                                   rule_ == kFree ? "" : rule_);
    }

    // Stores the prompt and the five flags of field_ under the selected field's name. The row in
    // the list follows at the next read.
    void save_field() {
        const FieldRow& row = fields_[control("?FieldList").selected()];
        security::set_field_rule(ctx_, prefix_, row.name, field_group(), field_);
    }

    // Nobody can remove or demote himself, so a company always keeps an administrator.
    bool edit_user(Request request) {
        const bool is_new = request == Request::add;
        // A row being added is not yet anybody's account, so its name is not compared.
        const bool himself = !is_new && user_.USUARIO == ctx_.kev.USUARIO;
        if (request == Request::remove) {
            if (himself) tell("No puede borrar su propio usuario");
            // The order matters: his own row ends here without a question, and the row is removed
            // only after the confirmation. True is returned only if the removal succeeded.
            return !himself && confirm_removal(ctx_) && user_.remove();
        }
        // A new user starts with all four general rights; the form can take them off before the
        // row is stored.
        if (is_new) user_.A_ADI = user_.A_MOD = user_.A_BOR = user_.A_VERONLY = 1;
        // The name is the key of the row, so it can be typed only for a new user. For himself the
        // group and the administrator box are closed too, while his general rights stay open to
        // change.
        Window form{
            "Usuario",
            Field{"Usuario :",
                  Entry{"?USUARIO", user_.USUARIO, "@s30"}.required().disabled(!is_new).tip(
                      "Su cuenta en el sistema operativo")},
            Field{"Grupo :",
                  Entry{"?GRUPO", user_.GRUPO, "@s4"}.required().upper_case().disabled(himself)},
            Field{"Derechos :",
                  rights_checks("?", user_.A_ADI, user_.A_MOD, user_.A_BOR, user_.A_VERONLY)},
            Check{"?ADMINISTRA", user_.ADMINISTRA, "Administra usuarios y derechos"}.disabled(
                himself),
            Buttons{Ok{"?OK", "Aceptar", [&] { return save_row(ctx_, user_, is_new); }},
                    Cancel{"?Cancel", "Cancelar"}}};
        return run_plain_window(ctx_, form);
    }

    void tell(std::string_view text) { ctx_.desktop().message(text, "Revise", Icon::stop); }

    // Members are initialised in the order of declaration: ctx_ must precede user_, which takes
    // its session, and user_ must precede users_, which is built on it.
    Context& ctx_;
    Window* window_ = nullptr;
    // The procedure being governed, copied at the start from KEV:PROCESO.
    std::string key_;
    std::string group_;

    std::string access_;
    security::Rights rights_;
    std::vector<ControlRow> controls_;
    std::string rule_;

    std::string prefix_;
    TableRule table_;
    std::string whose_;
    std::vector<FieldRow> fields_;
    // A copy of the selected row's rule, which the boxes edit; fields_ itself is filled only by
    // read.
    FieldRule field_;

    db::Table<dat::SEGUSR> user_{ctx_.session()};
    browse::Browse users_{
        ctx_,
        user_,
        {.list = "?UserList",
         .columns = {{"USUARIO", "Usuario", "@s20"},
                     {"GRUPO", "Grupo", "@s4"},
                     flag("A_ADI", "Insertar"),
                     flag("A_MOD", "Cambiar"),
                     flag("A_BOR", "Borrar"),
                     flag("A_VERONLY", "Ver"),
                     flag("ADMINISTRA", "Administra")},
         .orders = {{dat::SEGUSR::SEGUSRLLAVE}},
         .updates = {"?Insert", "?Change", "?Delete",
                     [this](Request request) { return edit_user(request); }, false}}};
};

}  // namespace

void KEV045(Context& ctx, const std::vector<std::string>& controls,
            const std::vector<GovernedField>& fields) {
    // This key is granted by the administrator flag and leaves the rights in KEV: alone, so the
    // calling procedure keeps its own. Anyone else returns without a message.
    if (!O_VERIFI(ctx, ctx.kev.USUARIO, ctx.kev.APLICACION, "KEV045")) return;
    RightsEditor(ctx, controls, fields).run();
}

}  // namespace rqau
