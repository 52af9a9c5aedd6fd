// Where a list gets its rows. A window asks only for the rows near those on the screen, so a source
// that reads a page at a time makes a long list as quick as a short one.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/view.h"
#include "platform/values/value.h"

namespace rqau::ui {

// One value a column; the column's picture formats it.
using Cells = std::vector<Value>;

struct ListRow {
    ListRow() = default;
    ListRow(Cells values, RowColours row_colours = {})
        : cells(std::move(values)), colours(row_colours) {}

    Cells cells;
    RowColours colours;
    int level = 0;  // in a tree
};

// Called on the window's thread only. Rows count from 0.
class RowSource {
public:
    // After every event the window asks for size() and, in rising order, for at most this many
    // neighbouring rows, so a source that is slow to read keeps both at hand.
    static constexpr int kPage = PageView::kRows;

    virtual ~RowSource() = default;
    virtual int size() = 0;
    // A source whose size() was an estimate may lower it here, even to `index` or less.
    virtual ListRow row(int index) = 0;

    // The row to go to for what the user typed, in a locator entry or in the list itself. By
    // default, the first whose first cell begins so, in any case.
    virtual std::optional<int> locate(std::string_view typed);
    // A click on a column's heading; the next click reverses it. False when the order stays.
    virtual bool sort(int /*column*/, bool /*descending*/) { return false; }
    // The column by which sort() still orders the rows, for the heading's arrow: a source that has
    // gone back to an order of its own says no.
    virtual bool sorted_by(int /*column*/) { return true; }
    // The user opened or closed a branch of a tree.
    virtual void expand(int /*index*/, bool /*expanded*/) {}
};

// A pointer that does not own the source.
inline std::shared_ptr<RowSource> borrow(RowSource& source) {
    return {std::shared_ptr<void>(), &source};
}

template <class Item, class RowOf>
class VectorRows : public RowSource {
public:
    VectorRows(const std::vector<Item>& items, RowOf row_of)
        : items_(items), row_of_(std::move(row_of)) {}
    int size() override { return static_cast<int>(items_.size()); }
    ListRow row(int index) override { return row_of_(items_[index]); }

private:
    const std::vector<Item>& items_;
    RowOf row_of_;
};

template <class Item, class RowOf>
class TreeRows : public VectorRows<Item, RowOf> {
public:
    TreeRows(std::vector<Item>& items, int Item::*level, RowOf row_of)
        : VectorRows<Item, RowOf>(items, std::move(row_of)), items_(items), level_(level) {}
    ListRow row(int index) override {
        ListRow row = VectorRows<Item, RowOf>::row(index);
        row.level = items_[index].*level_;
        return row;
    }
    void expand(int index, bool expanded) override {
        int& level = items_[index].*level_;
        level = expanded ? std::abs(level) : -std::abs(level);
    }

private:
    std::vector<Item>& items_;
    int Item::*level_;
};

}  // namespace rqau::ui
