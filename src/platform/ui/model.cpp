/*
 * Flattens a tree of definitions into one vector, parents before children, where the descendants
 * of a part fill the positions from the one after it up to its `end`. Upward walks follow `parent`
 * and downward ones use `end`, so positions must not change after construction. What the procedure
 * asked for stays in the parts, while the effective hidden, disabled and selected states are
 * worked out on demand from the part and those around it. read_lists() fetches the rows, and
 * view() copies everything into a WindowView without asking the sources; it must therefore come
 * second to carry fresh rows.
 */
#include "platform/ui/model.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

#include "platform/ui/binding.h"
#include "platform/values/text.h"

namespace rqau::ui {
namespace {

// These take no room once all that they hold is hidden.
bool is_bare_layout(Kind kind) {
    return kind == Kind::form || kind == Kind::row || kind == Kind::field ||
           kind == Kind::buttons || kind == Kind::alternatives;
}

RowView row_view(const ListRow& row, const std::vector<Column>& columns) {
    RowView view{.colours = row.colours, .level = row.level};
    for (std::size_t column = 0; column < columns.size(); ++column) {
        // A row with fewer cells than columns is filled up with empty text, and surplus cells are
        // dropped, so cells and columns match one to one.
        view.cells.push_back(column < row.cells.size()
                                 ? shown_text(row.cells[column], columns[column].picture)
                                 : std::string());
    }
    return view;
}

}  // namespace

Model::Model(const Node& root, std::string_view title) {
    frame.title = title;
    add(root, -1);
    // All names go in before any link is made, since a target may name a control further down the
    // list. Prompts get their names during linking, so they cannot take one that a control already
    // has.
    for (int index = 0; index < size(); ++index) add_name(index);
    for (int index = 0; index < size(); ++index) link(index);
}

void Model::add(const Node& node, int parent) {
    const Definition& definition = node.definition();
    // Leaves out the node together with all its parts.
    if (definition.view.kind == Kind::none) return;
    // The part is reached by this index after the recursion, not by a reference, because adding
    // children may reallocate the vector.
    const int index = size();
    parts_.push_back({definition});
    parts_.back().view.parent = parent;
    parts_.back().hidden_from_start = definition.view.hidden;
    measure(parts_.back());
    if (definition.view.kind == Kind::field) {
        // The prompt goes directly after its field, ahead of the field's own parts, with no
        // descendants: for a field at 4 it is 5 and ends at 6. The tests on a field's children
        // rely on it being the first.
        Part prompt{.end = index + 2};
        prompt.view = {.kind = Kind::prompt, .parent = index, .text = definition.view.text};
        parts_.push_back(std::move(prompt));
    }
    for (const Node& part : node.parts()) add(part, index);
    // Known only once the whole subtree is in: a field at 4 with its prompt at 5 and one entry at
    // 6 ends at 7.
    parts_[index].end = size();
    // Needs `end` set. Inner parts have made their marks by now, so a mark by an outer part on the
    // same control replaces theirs.
    mark_inner_rights(index);
}

void Model::mark_inner_rights(int index) {
    for (const auto& mark : parts_[index].inner_rights) {
        const std::string wanted = upper(clip(mark.first));
        // Searches the part itself and its descendants only, without regard to case; a name that
        // is not there stops the construction.
        const auto inside =
            std::find_if(parts_.begin() + index, parts_.begin() + parts_[index].end,
                         [&](const Part& part) { return upper(part.view.name) == wanted; });
        if (inside == parts_.begin() + parts_[index].end) {
            throw std::logic_error(
                fmt::format("La ventana «{}» no tiene el control {}", frame.title, mark.first));
        }
        inside->rights_name = mark.first;
        inside->rights_place = mark.second;
    }
}

std::vector<std::string> Model::configurable() const {
    std::vector<const Part*> marked;
    for (const Part& part : parts_) {
        if (!part.rights_name.empty()) marked.push_back(&part);
    }
    // Stable, so that controls with an equal place keep their order in the window.
    std::stable_sort(marked.begin(), marked.end(), [](const Part* left, const Part* right) {
        return left->rights_place < right->rights_place;
    });
    std::vector<std::string> names;
    for (const Part* part : marked) names.push_back(part->rights_name);
    return names;
}

void Model::add_name(int index) {
    const std::string& name = parts_[index].view.name;
    if (!name.empty() && !by_name_.emplace(upper(name), index).second) {
        throw std::logic_error(
            fmt::format("La ventana «{}» repite el control {}", frame.title, name));
    }
}

void Model::link(int index) {
    Part& part = parts_[index];
    if (part.view.kind == Kind::prompt) {
        // A prompt is linked by its field, and an explicit target wins over the nearest entry.
        link_prompt(index);
    } else if (!part.target.empty()) {
        part.view.target = find(part.target);
    } else if (serves_entry(part.view.kind)) {
        part.view.target = nearest_entry(index);
    }
}

// A prompt belongs to the first control of its field that takes input, or else that has a name.
void Model::link_prompt(int prompt) {
    ControlView& view = parts_[prompt].view;
    for (int index = prompt + 1; index < parts_[view.parent].end; ++index) {
        const ControlView& candidate = parts_[index].view;
        // A control inside a nested field belongs to the prompt of that field, so it is skipped
        // here.
        if (field_of(index) != view.parent || candidate.name.empty()) continue;
        // A named control that takes no input is held as a fallback. With a named button before a
        // named entry, the button is taken first, then the entry replaces it and ends the search.
        if (view.target < 0 || takes_input(candidate.kind)) view.target = index;
        if (takes_input(candidate.kind)) break;
    }
    if (view.target < 0) return;
    const std::string name = parts_[view.target].view.name + ":PROMPT";
    // If a control already bears that name, the prompt stays unnamed.
    if (by_name_.emplace(upper(name), prompt).second) view.name = name;
}

int Model::nearest_entry(int button) const {
    const auto is_served = [this](int index) { return is_entry(parts_[index].view.kind); };
    // Widens the search one container at a time. In each, it looks backwards from the button and
    // then forwards: with entries at 6 and 8 and the button at 7, entry 6 is chosen.
    for (int holder = parts_[button].view.parent; holder >= 0;
         holder = parts_[holder].view.parent) {
        for (int index = button - 1; index > holder; --index) {
            if (is_served(index)) return index;
        }
        for (int index = button + 1; index < parts_[holder].end; ++index) {
            if (is_served(index)) return index;
        }
        // Does not go beyond the outermost field, so a button in a field with no entry gets -1
        // rather than the entry of a neighbouring field.
        if (parts_[holder].view.kind == Kind::field && field_of(parts_[holder].view.parent) < 0) {
            break;
        }
    }
    return -1;
}

bool Model::has(std::string_view name) const {
    return by_name_.contains(upper(clip(name)));
}

int Model::find(std::string_view name) const {
    const auto found = by_name_.find(upper(clip(name)));
    if (found == by_name_.end()) {
        throw std::logic_error(
            fmt::format("La ventana «{}» no tiene el control {}", frame.title, name));
    }
    return found->second;
}

std::vector<int> Model::children(int index) const {
    std::vector<int> children;
    // Going to each child's `end` steps over the grandchildren: a child at 2 that ends at 5 is
    // followed by the one at 5.
    for (int child = index + 1; child < parts_[index].end; child = parts_[child].end) {
        children.push_back(child);
    }
    return children;
}

int Model::field_of(int index) const {
    while (index >= 0 && parts_[index].view.kind != Kind::field) index = parts_[index].view.parent;
    return index;
}

bool Model::is_orphan_prompt(int index) const {
    if (parts_[index].view.kind != Kind::prompt) return false;
    const std::vector<int> field = children(parts_[index].view.parent);
    // The first child is the prompt itself and is left out. Without the size test, a field holding
    // nothing but a prompt would count as all hidden.
    return field.size() > 1 && std::all_of(field.begin() + 1, field.end(),
                                           [this](int part) { return parts_[part].view.hidden; });
}

bool Model::hidden(int index) const {
    if (is_orphan_prompt(index)) return true;
    // Starts with the control itself, then goes up to the root: one hidden container hides all
    // that it holds.
    for (; index >= 0; index = parts_[index].view.parent) {
        if (parts_[index].view.hidden || parts_[index].locked_hidden) return true;
    }
    return false;
}

bool Model::hidden_for_good(int index) const {
    if (parts_[index].view.kind == Kind::prompt) {
        const std::vector<int> field = children(parts_[index].view.parent);
        // Skipping the prompt, the first child, also keeps it from asking about itself without
        // end.
        if (field.size() > 1 && std::all_of(field.begin() + 1, field.end(),
                                            [this](int part) { return hidden_for_good(part); })) {
            return true;
        }
    }
    for (; index >= 0; index = parts_[index].view.parent) {
        if (parts_[index].hidden_from_start || parts_[index].locked_hidden) return true;
    }
    return false;
}

bool Model::disabled(int index) const {
    for (; index >= 0; index = parts_[index].view.parent) {
        if (parts_[index].view.disabled || parts_[index].locked_disabled) return true;
    }
    return false;
}

int Model::selected(int index) const {
    const Part& part = parts_[index];
    // No selection counts as the first position. A list of 3 rows gives 0 for -1 and 2 for 9; an
    // empty list gives -1.
    const int wanted = std::max(part.view.selected, 0);
    if (is_list(part.view.kind)) return std::min(wanted, (part.rows ? part.rows->size() : 0) - 1);
    if (part.view.kind != Kind::tabs) return chosen(part);

    const std::vector<int> tabs = children(index);
    const auto is_shown = [this](int tab) {
        return !parts_[tab].view.hidden && !parts_[tab].locked_hidden;
    };
    // If the wanted tab is hidden or past the end, the first one shown stands in for it; -1 means
    // that none is shown.
    if (wanted < std::ssize(tabs) && is_shown(tabs[wanted])) return wanted;
    const auto first = std::ranges::find_if(tabs, is_shown);
    return first == tabs.end() ? -1 : static_cast<int>(first - tabs.begin());
}

void Model::select(int index, int position) {
    Part& part = parts_[index];
    part.view.selected = position;
    // The page is centred anew only when the present one lacks the row, so it stays still while
    // the highlight moves within it.
    if (!part.view.page || !part.view.page->find(position)) part.page_centre = position;
    if (part.view.kind == Kind::tree) open_branches_above(index, selected(index));
}

void Model::open_branches_above(int tree, int row) {
    if (row < 0) return;
    RowSource& source = *parts_[tree].rows;
    // The sign of a level only tells open from closed, so depth is its absolute value. From the
    // last row of levels 1, -2, 3, 3, the walk passes the other 3, opens the row at -2, then the
    // one at 1.
    int depth = std::abs(source.row(row).level);
    while (--row >= 0) {
        const int level = std::abs(source.row(row).level);
        if (level >= depth) continue;
        source.expand(row, true);
        depth = level;
    }
}

void Model::focus(int index) {
    frame.focus = focused = index;
    // Counts a move to the same control too, which is how accept_entry() learns that a handler set
    // the focus itself.
    ++frame.focus_moves;
    // Brings forward each tab that holds the control, at every depth. This changes the model only;
    // no `on_select` handler runs.
    for (; index > 0; index = parts_[index].view.parent) {
        if (parts_[index].view.kind != Kind::tab) continue;
        const int sheet = parts_[index].view.parent;
        const std::vector<int> tabs = children(sheet);
        select(sheet, static_cast<int>(std::ranges::find(tabs, index) - tabs.begin()));
    }
}

void Model::refuse(int index, std::string_view notice) {
    focus(index);
    // An empty notice leaves standing one that a handler has already set.
    if (!notice.empty()) frame.notice = notice;
    ++frame.epoch;
}

void Model::read_lists() {
    for (int index = 0; index < size(); ++index) {
        if (parts_[index].rows) read_list(index);
    }
}

void Model::read_list(int index) {
    Part& list = parts_[index];
    PageView page{.total = list.rows->size()};
    int end = page.total;
    // Only this kind is read a page at a time; the rows of other kinds are read whole.
    if (list.view.kind == Kind::list) {
        page.first = PageView::first_around(list.page_centre, page.total);
        end = std::min(end, page.first + PageView::kRows);
    }
    for (int row = page.first; row < std::min(end, page.total); ++row) {
        const ListRow read = list.rows->row(row);
        // Asked again after each row, since row() may lower an estimated size. If it falls from
        // 100 to 40 while row 40 is read, that row is dropped and the loop ends.
        page.total = list.rows->size();
        if (row < page.total) page.rows.push_back(row_view(read, list.columns));
    }
    // The size fell to the start of the page or below it, so the page is placed again with the new
    // total.
    if (page.rows.empty() && page.first > 0) return read_list(index);
    // Written back, unlike in selected(): position 9 in a list cut to 3 rows becomes 2 and stays
    // there if the list grows again. An empty list gives -1.
    list.view.selected = std::min(std::max(list.view.selected, 0), page.total - 1);
    // Once the source has left that order the arrow goes, and the next click on the heading sorts
    // ascending.
    if (list.view.sort_column >= 0 && !list.rows->sorted_by(list.view.sort_column)) {
        list.view.sort_column = -1;
    }
    if (!list.view.page || *list.view.page != page) {
        // A changed page replaces the old one and is never altered in place, so views that share
        // the old page keep their rows.
        list.view.page = std::make_shared<const PageView>(std::move(page));
    }
}

WindowView Model::view() const {
    WindowView window = frame;
    window.controls.reserve(parts_.size());
    for (int index = 0; index < size(); ++index) {
        ControlView& view = window.controls.emplace_back(parts_[index].view);
        view.hidden = hidden(index);
        view.keeps_room = !hidden_for_good(index);
        view.disabled = disabled(index);
        if (parts_[index].variable) read_variable(parts_[index], view);
        if (view.kind == Kind::tabs) view.selected = selected(index);
        // Buttons that are hidden or disabled are left out of the menu altogether.
        std::erase_if(view.menu, [this](int button) { return !usable(button); });
    }
    // Runs backwards because children stand after their parents: an inner row is settled before
    // the one that holds it. A layout with no children at all becomes hidden and keeps no room.
    for (int index = size() - 1; index > 0; --index) {
        if (!is_bare_layout(parts_[index].view.kind)) continue;
        window.controls[index].hidden = std::ranges::all_of(
            children(index), [&](int child) { return window.controls[child].hidden; });
        window.controls[index].keeps_room = std::ranges::any_of(
            children(index), [&](int child) { return window.controls[child].keeps_room; });
    }
    return window;
}

}  // namespace rqau::ui
