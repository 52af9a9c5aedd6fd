// The vocabulary of a window's definition (window.h opens with an example). Every word is a Node: a
// plain value that a function can return, so that a piece of form is written once.
//
// A control takes its use name first; "" will do where nothing refers to it. Variables, vectors and
// row sources are not copied, and must outlive the window. '&' in a text marks its accelerator.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/rows.h"
#include "platform/ui/view.h"
#include "platform/values/picture.h"
#include "platform/values/value.h"

namespace rqau::ui {

// A handler: any callable without arguments. One that returns nothing counts as true.
class Action {
public:
    Action() = default;
    template <class F, class Result = std::invoke_result_t<F&>>
    requires(!std::is_same_v<F, Action>) Action(F function) {
        if constexpr (std::is_void_v<Result>) {
            function_ = [function]() mutable { return function(), true; };
        } else {
            function_ = std::move(function);
        }
    }
    explicit operator bool() const { return static_cast<bool>(function_); }
    bool operator()() const { return !function_ || function_(); }

private:
    std::function<bool()> function_;
};

struct Choice {
    std::string text;
    // What its variable takes. Null: the text (cut to the variable), or, for a numeric variable and
    // a text that is no number, its position from 1.
    Value value;
};

class Choices : public std::vector<Choice> {
public:
    using vector::vector;
    // "Normal|Rango" or, with values, "Porcentaje|#P|Valor|#V".
    Choices(std::string_view list);
    Choices(const char* list) : Choices(std::string_view(list)) {}
    Choices(const std::string& list) : Choices(std::string_view(list)) {}
};

struct Column {
    std::string title;
    Picture picture;
    // Neighbours of one group stand under that heading.
    std::string group;
    // In characters; 0 takes it from the picture.
    int width = 0;
};

// What the window keeps of a Node.
struct Definition {
    ControlView view;
    ValueRef variable;
    Picture picture;
    Choices choices;  // of a check box: its values when ticked and when not
    std::optional<std::pair<double, double>> range;
    std::vector<Column> columns;
    std::shared_ptr<RowSource> rows;
    std::optional<Key> key;
    bool ignores_entries = false;  // of a button
    std::string target;  // the entry that a button serves, or the list that an entry locates in
    Action choose;
    Action exists;
    FileRequest file;
    std::vector<Action> on_accept;
    std::vector<Action> on_select;
    // The spelling under which the user's rights govern it; empty for none. See configurable().
    std::string rights_name;
    int rights_place = 0;
    // Controls inside it, marked by Node::configurable(inner, place).
    std::vector<std::pair<std::string, int>> inner_rights;
};

class Node {
public:
    // Nothing: it takes no room.
    Node() = default;

    // Gives a use name to a label, a group or any other piece of layout.
    Node& named(std::string_view name);
    Node& tip(std::string_view text);
    // Hidden so, it takes no room until the procedure shows it.
    Node& hidden(bool hidden = true);
    Node& disabled(bool disabled = true);
    // One more part, at the end.
    Node& add(const Node& part);
    // Marks a control whose use the user's rights may govern, under its use name spelt as here; or
    // the control inside this node that has that name in any case, under the spelling given, for
    // one that a shared piece of form names. The window lists them in the order of the
    // definition, or of `place` where some are given one (Window::configurable()).
    Node& configurable(int place = 0);
    Node& configurable(std::string_view inner, int place = 0);

    // After the user changed an entry, check box or choice (or pressed Enter in an entry), pressed
    // a button, or chose a row by double click or Enter. Returning false refuses an entry: the
    // focus goes back to it, and the click that took him out of it is dropped. Its variable keeps
    // what he typed, so a run must still check its own inputs. Handlers add up.
    Node& on_accept(Action handler);
    // After the user highlighted another row of a list, or brought another tab to the front.
    Node& on_select(Action handler);

    // Entries.
    Node& required(bool required = true);
    Node& read_only();
    Node& upper_case();
    // A number outside it is refused.
    Node& range(double lowest, double highest);
    // Accepted at every keystroke.
    Node& immediate();
    // A locator: as the user types, the list goes to the row that its source locates, and the
    // arrow keys move in the list.
    Node& locates(std::string_view list);

    // The width of an entry or display in characters, where its picture's will not do.
    Node& width(int characters);
    // The height of a list or memo; it grows with the window.
    Node& lines(int lines);
    // A list or memo that, once the window is open, keeps the height it opened with: what the user
    // adds to the window's height or takes from it goes to the window's other lists, and only what
    // they cannot give up comes from this one. Its part of the window must hold nothing else that
    // grows.
    Node& keeps_height();
    // Labels and displays: in bold, for a warning or a heading.
    Node& strong();

    // Buttons. The icon is a name of the desktop's theme; the usual texts get theirs unasked.
    Node& icon(std::string_view name);
    // The key presses it.
    Node& key(Key key);
    // Enter presses it.
    Node& is_default();
    // A button that does not act on the entries, such as help: it is heard even beside an entry
    // whose check threw, which any other Button or Ok sends the user back to.
    Node& ignores_entries();
    // Makes a Lookup guard its entry: when that is accepted, and is required or not blank, `exists`
    // is asked; if false the lookup opens, and leaving it without a choice refuses the entry.
    // When `exists`, the lookup or a handler of the entry throws, a Button or Ok sends the user
    // back to the entry until it is accepted or a choice is made.
    Node& checks(Action exists);
    // The entry of a Lookup, Calendar or FileButton, when it is not the nearest one before it.
    Node& serves(std::string_view entry);

    // Check boxes: what the variable takes, instead of 1 and 0.
    Node& values(Value ticked, Value unticked);

    const Definition& definition() const { return definition_; }
    const std::vector<Node>& parts() const { return parts_; }

protected:
    Node(Kind kind, std::string_view name, std::string_view text,
         std::initializer_list<Node> parts = {});
    Node(Kind kind, std::string_view name, ValueRef variable, const Picture& picture);

    Definition definition_;
    std::vector<Node> parts_;

private:
    template <class Setting, class To>
    Node& set(Setting& setting, To&& value) {
        setting = std::forward<To>(value);
        return *this;
    }
};

// ---- Layout

// Parts one below the other, with the prompts of its Fields in line. So are the parts of a Window,
// a Group and a Tab.
struct Form : Node {
    Form(std::initializer_list<Node> parts) : Node(Kind::form, "", "", parts) {}
};

// Parts side by side. Rows made of Fields line up in columns: from and to.
struct Row : Node {
    Row(std::initializer_list<Node> parts) : Node(Kind::row, "", "", parts) {}
};

// A prompt and, after it, its controls. It may hold further Fields: year, month, period.
struct Field : Node {
    template <class... Parts>
    explicit Field(std::string_view prompt, const Parts&... parts)
        : Node(Kind::field, "", prompt, {parts...}) {}
};

struct Group : Node {
    template <class... Parts>
    explicit Group(std::string_view title, const Parts&... parts)
        : Node(Kind::group, "", title, {parts...}) {}
};

struct Tab : Node {
    template <class... Parts>
    Tab(std::string_view name, std::string_view title, const Parts&... parts)
        : Node(Kind::tab, name, title, {parts...}) {}
};

struct Tabs : Node {
    template <class... Parts>
    explicit Tabs(std::string_view name, const Parts&... tabs)
        : Node(Kind::tabs, name, "", {tabs...}) {}
};

// A row of buttons, to the right; those before a Stretch stay on the left.
struct Buttons : Node {
    Buttons(std::initializer_list<Node> parts) : Node(Kind::buttons, "", "", parts) {}
};

struct Stretch : Node {
    Stretch() : Node(Kind::stretch, "", "") {}
};

// Lines of a form that stand in one place, each a line or a Form of lines, of which the procedure
// shows one at a time: they share one room, as tall as the tallest, so that swapping them moves
// nothing and leaves no blank room. Their prompts stay in line with the form's.
struct Alternatives : Node {
    Alternatives(std::initializer_list<Node> parts) : Node(Kind::alternatives, "", "", parts) {}
};

// ---- What is only shown

// A fixed text; '\n' breaks a line, and a long one wraps.
struct Label : Node {
    explicit Label(std::string_view text) : Node(Kind::label, "", text) {}
};

// A variable: the description beside an entry, or the employee in hand.
struct Display : Node {
    Display(std::string_view name, ValueRef variable, const Picture& picture)
        : Node(Kind::display, name, variable, picture) {}
    Display(ValueRef variable, const Picture& picture) : Display("", variable, picture) {}
};

// A percentage; the bar stops at 100.
struct Progress : Node {
    Progress(std::string_view name, ValueRef variable) : Node(Kind::progress, name, variable, {}) {}
};

// ---- What the user fills in

// A text that the picture cannot read is refused, and the variable stays as it was.
struct Entry : Node {
    Entry(std::string_view name, ValueRef variable, const Picture& picture)
        : Node(Kind::entry, name, variable, picture) {}
};

// An entry of a number or date, with arrows.
struct Spin : Node {
    Spin(std::string_view name, ValueRef variable, const Picture& picture)
        : Node(Kind::spin, name, variable, picture) {}
};

// Text of several lines.
struct Memo : Node {
    Memo(std::string_view name, ValueRef variable) : Node(Kind::memo, name, variable, {}) {}
};

struct Check : Node {
    Check(std::string_view name, ValueRef variable, std::string_view text);
};

// In both, nothing is chosen while the variable holds none of the values.
struct Radios : Node {
    Radios(std::string_view name, ValueRef variable, Choices choices);
};
struct Drop : Node {
    Drop(std::string_view name, ValueRef variable, Choices choices);
};

// ---- Buttons

struct Button : Node {
    Button(std::string_view name, std::string_view text, Action on_press = {});
};

// The default button of a form: its handler runs only when no required entry is blank. Unless the
// handler returns false, the window then closes.
struct Ok : Node {
    Ok(std::string_view name, std::string_view text, Action on_press = {});
};

// Cancels the window, as Esc and the close box do. It is the one button heard during a pass.
struct Cancel : Node {
    Cancel(std::string_view name, std::string_view text) : Node(Kind::cancel, name, text) {}
};

// The three that follow serve the nearest entry before them (or, with none, after them), where F4
// presses them. Their on_accept handlers run only when the user chose something.

// "...". `choose` opens the lookup, stores what was chosen and tells whether anything was.
struct Lookup : Node {
    Lookup(std::string_view name, Action choose);
};

// Opens the calendar on the entry's date and stores the day picked, unless `choose` does instead.
struct Calendar : Node {
    explicit Calendar(std::string_view name, Action choose = {}) : Node(Kind::calendar, name, "") {
        definition_.choose = std::move(choose);
    }
};

// Opens the file dialog and stores the path chosen; one too long for the variable is refused.
struct FileButton : Node {
    FileButton(std::string_view name, FileRequest request);
};

// ---- Lists

struct List : Node {
    // Without rows.
    List(std::string_view name, std::vector<Column> columns);
    List(std::string_view name, RowSource& source, std::vector<Column> columns);
    // Over a vector as it is at each moment; `row_of` gives the Cells, or the ListRow, of an item.
    template <class Item, class RowOf>
    List(std::string_view name, const std::vector<Item>& items, RowOf row_of,
         std::vector<Column> columns)
        : List(name, std::move(columns)) {
        definition_.rows = std::make_shared<VectorRows<Item, RowOf>>(items, std::move(row_of));
    }
};

// A list of one column whose items have a level: 1 for a root, and negative while the item's
// branch is closed. The user's opening and closing changes that sign in the vector.
struct Tree : Node {
    template <class Item, class RowOf>
    Tree(std::string_view name, std::vector<Item>& items, int Item::*level, RowOf row_of,
         std::string_view heading)
        : Node(Kind::tree, name, "") {
        definition_.columns = {{std::string(heading)}};
        definition_.rows = std::make_shared<TreeRows<Item, RowOf>>(items, level, std::move(row_of));
    }
};

}  // namespace rqau::ui
