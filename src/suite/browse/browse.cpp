/*
 * Shows the rows of a table as a list that can be limited, filtered, searched, sorted and tied to
 * the current row of another list. A new limit, filter or parent only marks the list as stale;
 * catch_up reads it again when rows are next needed. A reading takes its conditions and order from
 * range(), and PagedRows then serves rows by index. The window calls back into the Browse, which
 * must therefore stay in place while the window is in use.
 */
#include "suite/browse/browse.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "platform/values/number.h"
#include "suite/liquidation/visibility.h"

namespace rqau::browse {
namespace {

// The letters that a search takes for this one. Wildcards stand for themselves alone.
std::string_view alike(std::string_view letter) {
    for (const std::string_view letters : {"AÁ", "EÉ", "IÍ", "OÓ", "UÚÜ", "%", "_", "["}) {
        if (contains(letters, letter)) return letters;
    }
    return {};
}

// A LIKE pattern for the upper-case texts that contain `word`, with or without accents.
std::string containing(std::string_view word) {
    const std::string capitals = upper(word);
    std::string pattern = "%";
    for (int at = 1; at <= length(capitals); ++at) {
        // Goes by characters, so that an accented letter stays whole. "unión%" becomes
        // "%[UÚÜ]N[IÍ][OÓ]N[%]%", where the typed % is bracketed and matches only itself. N and Ñ
        // have no set and go in as they are.
        const std::string_view letter = sub(capitals, at, 1);
        const std::string_view letters = alike(letter);
        pattern += letters.empty() ? std::string(letter) : fmt::format("[{}]", letters);
    }
    return pattern + '%';
}

// The parentheses keep an OR inside a condition from mixing with the ANDs. The caller adds the
// values for its question marks to range.bound, in the order of the conditions.
void require(db::Range& range, const std::string& condition) {
    range.filter += fmt::format("{}({})", range.filter.empty() ? "" : " AND ", condition);
}

}  // namespace

Veto visible_concepts(Context& ctx) {
    return [&ctx](const db::Row& row) { return sees_concept(ctx, row["CONCEPTO"].text()); };
}

Veto visible_payrolls(Context& ctx) {
    return [&ctx](const db::Row& row) {
        return sees_payroll(ctx, row["TIPO_NOM"].text() + row["CLASE_NOM"].text());
    };
}

Browse::Browse(Context& ctx, db::TableBase& table, Setup setup)
    : ctx_(ctx), table_(table), setup_(std::move(setup)), typed_(setup_.orders.size()) {}

ui::Node Browse::list() {
    std::vector<ui::Column> columns;
    for (const Column& column : setup_.columns) {
        columns.push_back({column.title, column.picture, column.group, column.width});
    }
    return ui::List{setup_.list, *this, std::move(columns)}.on_select([this] { take_selection(); });
}

ui::Node Browse::tabs(const std::vector<ui::Node>& further) {
    ui::Tabs tabs{setup_.tabs};
    // A tab's index is its order's index, as use_tab expects. `further` is matched by position and
    // may be shorter.
    for (std::size_t at = 0; at < setup_.orders.size(); ++at) {
        const Order& order = setup_.orders[at];
        ui::Tab tab{order.tab, order.title, locator(at)};
        if (at < further.size()) tab.add(further[at]);
        tabs.add(tab);
    }
    return tabs.on_select([this] { use_tab(); });
}

ui::Node Browse::locator(std::size_t order) {
    const Locator& entry = setup_.orders[order].locator;
    if (entry.name.empty()) return {};
    ui::Node typed = ui::Entry{entry.name, typed_[order], entry.picture};
    typed.tip(entry.tip).locates(setup_.list);
    if (setup_.rights) typed.configurable(setup_.rights->locators);
    return ui::Field{entry.prompt, typed};
}

void Browse::attach(ui::Window& window, Request request) {
    window_ = &window;
    attach_buttons(request);
    if (request == Request::select) window.on_open([this] { start_at_buffer(); });
    // Idle ends the protection that locate gives the typed text. current() may read the list
    // again, so it runs before the buttons and the buffer are brought up to date.
    window.on_idle([this] {
        locating_ = false;
        const auto row = current();
        enable_buttons();
        if (setup_.fills_buffer) row ? table_.load(*row) : table_.clear();
    });
}

void Browse::limit(db::Values values) {
    limit_ = std::move(values);
    stale_ = true;
}

// The columns must match the leading columns of this list's key, in order, since catch_up puts the
// parent's values into limit_. The parent must outlive this list.
void Browse::follow(Browse& parent, std::vector<std::string> columns) {
    parent_ = &parent;
    link_ = std::move(columns);
    stale_ = true;
}

void Browse::filter(std::string condition, db::Values bound) {
    filter_ = std::move(condition);
    bound_ = std::move(bound);
    stale_ = true;
}

int Browse::count() {
    catch_up();
    return size();
}

std::optional<db::Row> Browse::current() {
    catch_up();
    const db::Row* row = nullptr;
    // If guarded absorbs an error, row stays null and the caller gets nothing.
    guarded([&] { row = rows_.at(control().selected()); });
    return row ? std::optional(*row) : std::nullopt;
}

bool Browse::fetch() {
    const auto shown = current();
    if (!shown) return false;
    const db::AnyTable& table = table_.live();
    // Starts at the shown row, inclusive: if that row has been deleted, the next one comes back,
    // its key differs, and the list is refreshed.
    db::Result found = table.read({.after = &*shown, .inclusive = true, .limit = 1});
    const auto same = [&](const std::string& key) { return found.row()[key] == (*shown)[key]; };
    if (!found.next() || !std::ranges::all_of(table.info().natural_order(), same)) {
        refresh();
        return false;
    }
    table_.load(found.row());
    return true;
}

void Browse::refresh() {
    read_around(current());
}

int Browse::size() {
    // The window takes its size from the rows that it is first drawn with.
    if (stale_ && window_) catch_up();
    return rows_.size();
}

ui::ListRow Browse::row(int index) {
    ui::Cells cells(setup_.columns.size());
    guarded([&] {
        const db::Row* row = rows_.at(index);
        for (std::size_t at = 0; row && at < cells.size(); ++at) {
            cells[at] = setup_.columns[at].source.value(*row);
        }
    });
    return cells;
}

std::optional<int> Browse::locate(std::string_view typed) {
    catch_up();
    locating_ = true;
    int index = 0;
    if (!setup_.searches.empty()) {
        typed_[order_] = search_ = typed;
        read();
    } else {
        // The search goes by the tab's own order, so an order set by a heading is dropped first,
        // with a new reading.
        if (std::exchange(heading_, -1) >= 0) read();
        if (!order().seeks.empty()) return seek(typed);
        const db::Column* column = table_.declaration().find(located_column());
        if (!column || db::is_date(column->type)) return std::nullopt;
        db::Values start = limit_;
        start.push_back(db::is_number(column->type) ? Value(to_number(typed)) : Value(clip(typed)));
        guarded([&] { index = rows_.find(std::move(start)); });
    }
    return size() > 0 ? std::optional(index) : std::nullopt;
}

std::optional<int> Browse::seek(std::string_view typed) {
    if (size() == 0) return std::nullopt;
    // Asks the table for the first row at or after the typed text, sorted by the same expression,
    // then finds that row's index in the list. The value is appended last, as its condition is.
    db::Range candidates = range();
    require(candidates, order().seeks + " >= ?");
    candidates.bound.emplace_back(clip(typed));
    candidates.first_by = order().seeks;
    candidates.limit = 1;
    std::optional<int> index;
    guarded([&] {
        db::Result found = table_.live().read(candidates);
        if (found.next()) index = rows_.find(found.row());
    });
    return index;
}

bool Browse::sort(int column, bool descending) {
    const Source& source = setup_.columns[column].source;
    if (!setup_.sorts_by_heading || (!source.joined() && source.own_column().empty())) return false;
    heading_ = column;
    descending_ = descending;
    stale_ = true;
    catch_up();
    return true;
}

std::string_view Browse::located_column() const {
    const auto parts = order().key.parts();
    // With a key of A, B, C and one limit value this is B; with three values it is empty.
    return limit_.size() < parts.size() ? parts[limit_.size()].column : std::string_view();
}

db::Range Browse::range() {
    // bound_ goes in first because the filter is the first condition; add_search appends its own
    // values after it.
    db::Range range{.order = order().key, .prefix = limit_, .bound = bound_};
    if (!is_blank(filter_)) require(range, filter_);
    add_search(range);
    if (heading_ < 0) return range;

    const Source& source = setup_.columns[heading_].source;
    if (source.joined()) {
        range.first_by = source.expression(table_.name()) + (descending_ ? " DESC" : "");
        return range;
    }
    heading_order_.clear();
    const auto parts = order().key.parts();
    // The limited columns stay in front, where the prefix applies to them: key A, B, C with one
    // limit value, sorted downwards by C, gives "A, -C".
    for (std::size_t at = 0; at < limit_.size(); ++at) {
        if (parts[at].column == source.own_column()) return range;  // the same in every row
        heading_order_ += fmt::format("{}, ", parts[at].column);
    }
    heading_order_ += fmt::format("{}{}", descending_ ? "-" : "", source.own_column());
    range.order = {.columns = heading_order_};
    return range;
}

void Browse::add_search(db::Range& range) const {
    // Each word must occur in at least one searched column. Two words over two columns make two
    // conditions joined by AND, with four values bound in the order of their tests.
    for (const std::string& word : split(search_, ' ')) {
        if (word.empty()) continue;
        std::vector<std::string> tests;
        for (const std::string& column : setup_.searches) {
            tests.push_back(fmt::format("UPPER({}) LIKE ?", column));
            range.bound.emplace_back(containing(word));
        }
        require(range, join(tests, " OR "));
    }
}

void Browse::read() {
    // Cleared before the reading: read_around calls size() afterwards, which would otherwise start
    // catch_up again without end.
    stale_ = false;
    rows_ = {};
    // Without a parent row the limit is empty, and a reading would not be narrowed to any parent.
    if (orphan_) return;
    const auto complete = [this](std::vector<db::Row>& page) {
        for (const Column& column : setup_.columns) {
            column.source.complete(table_.connection(), page);
        }
    };
    const db::AnyTable& table = table_.live();
    guarded([&] {
        rows_ = PagedRows(table, range(), setup_.shows, complete);
        rows_.at(ui::RowSource::kPage);  // a short list knows its vetoes before it is shown
    });
}

void Browse::read_around(const std::optional<db::Row>& row) {
    read();
    int index = 0;
    if (row) guarded([&] { index = rows_.find(*row); });
    if (size() > 0) control().select(index);
}

// Reads the list again if its limit, filter or parent's row has changed.
void Browse::catch_up() {
    if (parent_) {
        // The parent catches up first, so a chain of lists is brought up to date from the top
        // down.
        const auto row = parent_->current();
        db::Values values;
        if (row) {
            for (const std::string& column : link_) values.push_back((*row)[column]);
        }
        orphan_ = !row;
        if (values != limit_) limit(std::move(values));
    }
    if (stale_) read_around(std::nullopt);
}

void Browse::start_at_buffer() {
    catch_up();
    db::Values start = limit_;
    const auto parts = order().key.parts();
    for (std::size_t at = start.size(); at < parts.size(); ++at) {
        const Value value = table_.field(parts[at].column).get();
        // A prefix of the key can have no gap, so the first blank field ends it.
        if (value.blank()) break;
        start.push_back(value);
    }
    if (start.size() == limit_.size()) return;
    if (setup_.searches.empty()) typed_[order_] = start[limit_.size()].text();
    guarded([&] {
        if (const int index = rows_.find(std::move(start)); index >= 0) control().select(index);
    });
}

void Browse::take_selection() {
    const auto row = current();
    if (!row) return;
    if (setup_.fills_buffer) table_.load(*row);
    // What the user is typing is not replaced under his fingers.
    if (std::exchange(locating_, false) || !setup_.searches.empty()) return;
    if (!located_column().empty()) typed_[order_] = clip((*row)[located_column()].text());
}

void Browse::use_tab() {
    // Taken before order_ changes, while the selected index still belongs to the rows as shown;
    // read_around then looks for the same row in the new order.
    const auto row = current();
    const auto tab = static_cast<std::size_t>((*window_)[setup_.tabs].selected());
    order_ = tab < setup_.orders.size() ? tab : 0;
    heading_ = -1;
    read_around(row);
}

// A failure empties the list, so that it is reported once and not at every redraw.
void Browse::guarded(const std::function<void()>& reading) {
    try {
        reading();
    } catch (const db::Error& error) {
        rows_ = {};
        const bool refused =
            error.cause() == db::Cause::refused || error.cause() == db::Cause::structure;
        // With a filter set, a refused or structure error is absorbed and leaves the list empty,
        // while callers keep the values they started with. Other errors go on to the caller.
        if (!refused || is_blank(filter_)) throw;
    } catch (const Failure&) {
        rows_ = {};
        throw;
    }
}

}  // namespace rqau::browse
