// The browse: a list over a table of any size, with its orders, locators and update buttons.
//
//   browse::Browse counters{ctx, cns, {
//       .list = "?Browse:1",
//       .columns = {{"MODULO_", "Modulo", "@s8"}, {"CONSECUTIVO", "Consecutivo", "@n08"}},
//       .orders = {{cns.CNSLLAVE, "?Tab:2", "Por Modulo", {"?CNS:MODULO_", "Modulo :", "@s8"}}},
//       .select = "?Select:2",
//       .updates = {"?Insert:3", "?Change:3", "?Delete:3",
//                   [this](Request request) { return call(Tnau::FrmCNS, request); }}}};
//
//   definition():  return {"Consecutivos", counters.tabs(), counters.list(), counters.buttons(),
//                          Buttons{Cancel{"?Close", "Salir"}}};
//   prepare():     counters.attach(window(), request());
//
// Whenever the window waits for the user, the table's buffer holds the highlighted row, or is
// cleared when the list is empty. A handler that is going to write the row calls fetch() first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "suite/browse/columns.h"
#include "suite/browse/paged_rows.h"
#include "suite/context.h"

namespace rqau::browse {

// The entry in which typing goes to the first row at or past the text, by the first column of the
// order that no limit fixes. It shows that column of the highlighted row. Typing in the list itself
// does the same, with or without an entry.
struct Locator {
    std::string name;
    std::string prompt;
    Picture picture;
    std::string tip;
};

// The first is the one in force at the start, and the only one of a browse without tabs().
struct Order {
    db::Key key;
    std::string tab;
    std::string title;
    Locator locator;
    // When given, typing seeks this column, which the rows are not ordered by: it goes to the first
    // row that has the least value at or past the text.
    std::string seeks;
};

// The use names of the three buttons, and what they call. `form` finds the highlighted row in the
// buffer (for an add, a cleared one with the limit's values), and tells whether it completed.
struct Updates {
    std::string insert;
    std::string change;
    std::string remove;
    std::function<bool(Request)> form;
    bool by_rights = true;  // false: the rights bytes do not govern them
};

// False leaves the row out of a list.
using Veto = std::function<bool(const db::Row&)>;
// Those of the user's visibility: by the column CONCEPTO, and by TIPO_NOM and CLASE_NOM.
Veto visible_concepts(Context& ctx);
Veto visible_payrolls(Context& ctx);

struct Setup {
    std::string list = "?Browse:1";
    std::vector<Column> columns;
    std::string tabs = "?CurrentTab";
    std::vector<Order> orders;
    // It is asked only of the rows that are read, and of each once.
    Veto shows;
    // A click on a heading orders by that column, until a tab or a locator is used.
    bool sorts_by_heading = false;
    // When given, typing does not locate: it keeps the rows that have every word typed, in any
    // case and with any accents, in one of these columns.
    std::vector<std::string> searches;
    // The use name of "Seleccionar", which is shown only to select.
    std::string select;
    Updates updates;
    // False: the buffer is touched only by fetch(), and so when a row is selected.
    bool fills_buffer = true;
    // Given, the locators and the select and update buttons are marked configurable for the
    // procedure's rights (ui::Node::configurable()), at these places in the rights editor's list.
    struct Rights {
        int locators = 0;
        int buttons = 0;
    };
    std::optional<Rights> rights;
};

class Browse final : private ui::RowSource {
public:
    Browse(Context& ctx, db::TableBase& table, Setup setup);
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    // ---- Pieces of the window's definition

    ui::Node list();
    // A tab for each order, with its locator and then, if given, that order's further controls.
    ui::Node tabs(const std::vector<ui::Node>& further = {});
    // The locator of one order, for a window that lays it out itself.
    ui::Node locator(std::size_t order = 0);
    // A row with the select and update buttons that the setup names.
    ui::Node buttons();

    // Call it once, before the window runs, while the rights bytes are this procedure's: an update
    // whose right is missing is hidden, unless the user has no right at all. `request` is the
    // window's own: `select` starts at the row nearest to the buffer's key, and choosing a row
    // fetches it and closes the window; `view` detaches the updates.
    void attach(ui::Window& window, Request request = Request::none);

    // ---- Which rows. Each call replaces the last of its kind, and reads the list again.

    // Those whose first columns, in every order, have these values.
    void limit(db::Values values);
    // The same, with the values of these columns in the row highlighted in `parent`.
    void follow(Browse& parent, std::vector<std::string> columns);
    // Those that meet an SQL condition; all, if it is blank. One that the database refuses leaves
    // no rows and gives no message, since it may be all that guards them.
    void filter(std::string condition, db::Values bound = {});

    // How many there are; with a veto, too many until all have been read.
    int count();

    // ---- The highlighted row

    // As the list shows it; nothing when the list is empty.
    std::optional<db::Row> current();
    // Reads it afresh into the buffer. False when there is none, or when somebody has removed it;
    // the list is then read again.
    [[nodiscard]] bool fetch();
    // Reads the list again, and stays on that row or else on the one that follows it.
    void refresh();

private:
    int size() override;
    ui::ListRow row(int index) override;
    std::optional<int> locate(std::string_view typed) override;
    bool sort(int column, bool descending) override;
    bool sorted_by(int column) override { return column == heading_; }

    ui::Control control() const { return (*window_)[setup_.list]; }
    const Order& order() const { return setup_.orders[order_]; }
    std::string_view located_column() const;
    std::optional<int> seek(std::string_view typed);
    db::Range range();
    void add_search(db::Range& range) const;
    void read();
    void read_around(const std::optional<db::Row>& row);
    void catch_up();
    void start_at_buffer();
    void take_selection();
    void use_tab();
    void guarded(const std::function<void()>& reading);

    // browse_buttons.cpp
    void attach_buttons(Request request);
    void enable_buttons();
    void press(const std::string& button);
    void choose();
    void update(Request request);

    Context& ctx_;
    db::TableBase& table_;
    Setup setup_;
    ui::Window* window_ = nullptr;
    PagedRows rows_;
    bool stale_ = true;

    std::size_t order_ = 0;
    int heading_ = -1;
    bool descending_ = false;
    std::string heading_order_;       // what the range's key refers to under a heading's order
    std::vector<std::string> typed_;  // by order
    std::string search_;
    bool locating_ = false;

    db::Values limit_;
    Browse* parent_ = nullptr;
    std::vector<std::string> link_;
    bool orphan_ = false;  // the parent has no row
    std::string filter_;
    db::Values bound_;
};

}  // namespace rqau::browse
