// The fields that the windows of the increases from a text file, by oficio, by union relation and
// by category have in common.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "module/shell/procedure_frame.h"
#include "suite/tables/tables.h"

namespace rqau::increases {

// The motive of an increase, with its lookup ("?CallLookup:2") and description. The increase by
// parameters has it too.
shell::CodedEntry motive_entry(shell::Procedure& procedure, std::string_view name, TextBase& code);

class EngineWindow : public shell::Procedure {
protected:
    // One end of a range: the use name of its "..." button, and its entry's help text.
    struct End {
        std::string_view button;
        std::string_view tip = {};
    };

    // The pieces below mark their own configurable controls.
    EngineWindow(Context& context, std::string key);

    // Edits the TMT buffer, where the engines look for the motive.
    ui::Node motive_entry();
    // For an unattended run: the motive stays blank unless it exists.
    void take_motive(std::string_view code);

    // Rows of a first and a last code, under their two headings.
    ui::Node conditions(std::initializer_list<ui::Node> ranges);
    ui::Node union_range(End first, End last);
    ui::Node oficio_range(End first, End last);

    // Which limit holds the new salary, and when; at first none.
    ui::Node adjustment_options();
    void reset_adjustment();

    // The employee in hand, the bar, "Confirma " and "Salir".
    ui::Node run_controls(ui::Action confirm);
    ui::Node buttons(ui::Action confirm);

    // Whether none of these, nor the motive, is blank, and there is a date.
    bool filled(std::initializer_list<std::string_view> fields) const;
    void refuse(std::string_view text);

    db::Table<dat::TMT>& tmt = use<dat::TMT>();

private:
    // The code at one end, its entry and its lookup marked configurable under their use names.
    ui::Node range_end(std::string_view prompt, const ui::Entry& entry, End end,
                       const shell::CodeSource& source);
};

}  // namespace rqau::increases
