/*
 * Builds the description of a window as a tree of nodes, each with a definition and its parts. The
 * constructors set the kind of control and what is particular to it, and the chained methods fill
 * in the rest, returning the node itself. Nothing is shown or stored here; the definitions are
 * what the code that binds controls to variables reads. Captions, lists of choices and the search
 * by typed text are handled here as well.
 */
#include "platform/ui/controls.h"

#include "platform/values/text.h"

namespace rqau::ui {

std::string without_accelerator(const std::string& caption) {
    std::string text;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        // The mark is skipped and the character after it is kept, even another mark: "&Abrir"
        // gives "Abrir" and "A && B" gives "A & B". A mark at the very end stays.
        if (caption[at] == '&' && at + 1 < caption.size()) ++at;
        text += caption[at];
    }
    return text;
}

std::optional<int> RowSource::locate(std::string_view typed) {
    const std::string wanted = upper(typed);
    // Reads rows in order until the first cell of one starts with the typed text, whatever the
    // case. Empty input finds the first row that has cells, and a row without cells is passed
    // over.
    for (int index = 0, count = size(); index < count; ++index) {
        const Cells cells = row(index).cells;
        if (!cells.empty() && upper(cells.front().text()).starts_with(wanted)) return index;
    }
    return std::nullopt;
}

Choices::Choices(std::string_view list) {
    if (list.empty()) return;
    for (const std::string& piece : split(list, '|')) {
        // A piece that starts with # gives the value of the choice before it: "Alta|#A|Baja|#B"
        // makes two choices with the values A and B. With no choice before it, such a piece is a
        // caption itself, and a second # piece in a row replaces the first.
        if (piece.starts_with('#') && !empty()) {
            back().value = piece.substr(1);
        } else {
            push_back({piece});
        }
    }
}

Node::Node(Kind kind, std::string_view name, std::string_view text,
           std::initializer_list<Node> parts)
    : parts_(parts) {
    definition_.view.kind = kind;
    definition_.view.name = name;
    definition_.view.text = text;
}

Node::Node(Kind kind, std::string_view name, ValueRef variable, const Picture& picture)
    : Node(kind, name, "") {
    definition_.variable = variable;
    definition_.picture = picture;
}

Node& Node::named(std::string_view name) {
    return set(definition_.view.name, name);
}
Node& Node::configurable(int place) {
    // Copies the name as it is now, so a control must be named before this call.
    definition_.rights_name = definition_.view.name;
    definition_.rights_place = place;
    return *this;
}
Node& Node::configurable(std::string_view inner, int place) {
    // Adds to a list, so it can be called once for each inner name.
    definition_.inner_rights.emplace_back(inner, place);
    return *this;
}
Node& Node::tip(std::string_view text) {
    return set(definition_.view.tip, text);
}
Node& Node::hidden(bool hidden) {
    return set(definition_.view.hidden, hidden);
}
Node& Node::disabled(bool disabled) {
    return set(definition_.view.disabled, disabled);
}
Node& Node::required(bool required) {
    return set(definition_.view.required, required);
}
Node& Node::read_only() {
    return set(definition_.view.read_only, true);
}
Node& Node::upper_case() {
    return set(definition_.view.upper_case, true);
}
Node& Node::range(double lowest, double highest) {
    return set(definition_.range, std::pair(lowest, highest));
}
Node& Node::immediate() {
    return set(definition_.view.immediate, true);
}
Node& Node::locates(std::string_view list) {
    // Shares its field with serves, so the later of the two calls decides the target.
    return set(definition_.target, list).immediate();
}
Node& Node::width(int characters) {
    return set(definition_.view.width, characters);
}
Node& Node::lines(int lines) {
    return set(definition_.view.lines, lines);
}
Node& Node::keeps_height() {
    return set(definition_.view.keeps_height, true);
}
Node& Node::strong() {
    return set(definition_.view.strong, true);
}
Node& Node::icon(std::string_view name) {
    return set(definition_.view.icon, name);
}
Node& Node::key(Key key) {
    return set(definition_.key, key);
}
Node& Node::is_default() {
    return set(definition_.view.is_default, true);
}
Node& Node::ignores_entries() {
    return set(definition_.ignores_entries, true);
}
Node& Node::checks(Action exists) {
    return set(definition_.exists, std::move(exists));
}
Node& Node::serves(std::string_view entry) {
    return set(definition_.target, entry);
}
Node& Node::values(Value ticked, Value unticked) {
    // The ticked value has to be first, since the check box is read and stored by position. The
    // captions stay empty, and a new call replaces both values.
    return set(definition_.choices, Choices{{"", std::move(ticked)}, {"", std::move(unticked)}});
}

Node& Node::add(const Node& part) {
    // The part goes in as it stands, so it should be set up completely before this call.
    parts_.push_back(part);
    return *this;
}
Node& Node::on_accept(Action handler) {
    // Handlers accumulate: a new one joins those already there and does not replace them.
    definition_.on_accept.push_back(std::move(handler));
    return *this;
}
Node& Node::on_select(Action handler) {
    definition_.on_select.push_back(std::move(handler));
    return *this;
}

Check::Check(std::string_view name, ValueRef variable, std::string_view text)
    : Node(Kind::check, name, text) {
    definition_.variable = variable;
    // The usual pair, 1 for ticked and 0 for not, until a call of values replaces it.
    values(1, 0);
}

Radios::Radios(std::string_view name, ValueRef variable, Choices choices)
    : Node(Kind::radios, name, variable, {}) {
    // The picture is left at its default, because the choices determine both what is shown and
    // what is stored.
    definition_.choices = std::move(choices);
}

Drop::Drop(std::string_view name, ValueRef variable, Choices choices)
    : Node(Kind::drop, name, variable, {}) {
    definition_.choices = std::move(choices);
}

Button::Button(std::string_view name, std::string_view text, Action on_press)
    : Node(Kind::button, name, text) {
    // The action becomes the first handler, and further calls of on_accept add to it.
    on_accept(std::move(on_press));
}

Ok::Ok(std::string_view name, std::string_view text, Action on_press) : Node(Kind::ok, name, text) {
    is_default().on_accept(std::move(on_press));
}

Lookup::Lookup(std::string_view name, Action choose) : Node(Kind::lookup, name, "...") {
    definition_.choose = std::move(choose);
}

FileButton::FileButton(std::string_view name, FileRequest request) : Node(Kind::file, name, "...") {
    definition_.file = std::move(request);
}

List::List(std::string_view name, std::vector<Column> columns) : Node(Kind::list, name, "") {
    // These stay in the definition; measure later derives the view's columns from them.
    definition_.columns = std::move(columns);
}

List::List(std::string_view name, RowSource& source, std::vector<Column> columns)
    : List(name, std::move(columns)) {
    definition_.rows = borrow(source);
}

}  // namespace rqau::ui
