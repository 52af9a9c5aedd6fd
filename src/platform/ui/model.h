// The inside of a Window: its controls in one flat list, and the view made from them. Nothing
// outside this folder uses it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/controls.h"

namespace rqau::ui {

// A control. Here `view.hidden` and `view.disabled` are only what the procedure asked of it.
struct Part : Definition {
    int end = 0;  // its descendants are the controls after it and before this one
    bool locked_hidden = false;
    bool locked_disabled = false;
    // Hidden in its definition and never shown since: it takes no room, as a locked one.
    bool hidden_from_start = false;
    int page_centre = 0;
    // Of an entry: its acceptance threw, in a check, a lookup or a handler, so that its value was
    // neither accepted nor refused.
    bool unaccepted = false;
};

class Model {
public:
    Model(const Node& root, std::string_view title);

    int size() const { return static_cast<int>(parts_.size()); }
    Part& operator[](int index) { return parts_[index]; }
    const Part& operator[](int index) const { return parts_[index]; }
    bool has(std::string_view name) const;
    // Throws std::logic_error for an unknown name.
    int find(std::string_view name) const;
    std::vector<int> children(int index) const;
    // The rights names of the controls marked configurable, by place and then in order.
    std::vector<std::string> configurable() const;
    // The Field that it is, or the nearest that holds it; -1 for none.
    int field_of(int index) const;

    bool hidden(int index) const;
    // Hidden in its definition and never shown, or by the user's rights, or held by such a part.
    bool hidden_for_good(int index) const;
    bool disabled(int index) const;
    bool usable(int index) const { return !hidden(index) && !disabled(index); }

    int selected(int index) const;
    void select(int index, int position);
    void focus(int index);
    // Sends the user back to a control, and voids what he did after leaving it.
    void refuse(int index, std::string_view notice);

    // Asks the sources for the rows that the next views will carry.
    void read_lists();
    WindowView view() const;

    // All of the view but its controls.
    WindowView frame;
    // Where the focus is now; `frame.focus` is where the procedure last sent it.
    int focused = -1;

private:
    void add(const Node& node, int parent);
    void add_name(int index);
    void mark_inner_rights(int index);
    void link(int index);
    void link_prompt(int prompt);
    int nearest_entry(int button) const;
    bool is_orphan_prompt(int index) const;
    void read_list(int index);
    void open_branches_above(int tree, int row);

    std::vector<Part> parts_;
    std::unordered_map<std::string, int> by_name_;
};

}  // namespace rqau::ui
