/*
 * Runs a modal window over a Selector: one list, or two when a second table details the first.
 * Browsing leaves the table buffers alone; they are filled only at the moment of choosing, which
 * is what lets a cancelled lookup leave them as they were. The request is consumed on entry and
 * the response is written on exit, so callers learn the result from either the returned value or
 * GLOBALRESPONSE.
 */
#include "suite/lookups/selector.h"

#include <fmt/core.h>

#include <utility>

#include "suite/framework/plain_window.h"

namespace rqau::lookups {
namespace {

constexpr const char* kList = "?Browse:1";
constexpr const char* kDetail = "?Browse:2";
constexpr const char* kSelect = "?Select";

// With fills_buffer off, moving the highlight does not load the row into the table's buffer;
// choose() does that.
browse::Setup main_setup(const Selector& selector) {
    browse::Setup setup{
        .list = kList,
        .columns = selector.columns,
        .orders = {{.key = selector.key, .locator = {"?Search", "Buscar :", "@s40"}}},
        .shows = selector.shows,
        .sorts_by_heading = true,
        .fills_buffer = false};
    // For employees this searches the code, both names and the document, and leaves out the date
    // of entry, whose picture is not text, and the state, which is "@s1".
    for (const browse::Column& column : selector.columns) {
        // A one-letter state would match far too much.
        if (column.picture.kind() == Picture::Kind::text && column.picture.width() > 1) {
            setup.searches.emplace_back(column.source.own_column());
        }
    }
    return setup;
}

class SelectorWindow {
public:
    // The limit and the filter are in place before the second list begins to follow the first. The
    // narrowing is on from the start, because narrowed_ is already true when apply_filter runs.
    SelectorWindow(Context& ctx, const Selector& selector)
        : ctx_(ctx), selector_(selector), rows_(ctx, selector.table, main_setup(selector)) {
        rows_.limit(selector.limit);
        apply_filter();
        const Detail& detail = selector.detail;
        if (!detail.table) return;
        detail_.emplace(ctx, *detail.table,
                        browse::Setup{.list = kDetail,
                                      .columns = detail.columns,
                                      .orders = {{detail.key}},
                                      .fills_buffer = false});
        detail_->follow(rows_, {detail.link});
    }

    bool run(bool may_choose) {
        ui::Window window = definition();
        // The callbacks reach the window through this pointer, which is good only while run() is
        // on the stack.
        window_ = &window;
        rows_.attach(window, Request::select);
        if (detail_) detail_->attach(window, Request::select);
        // Hiding the button also closes the other ways to choose, because choose() tests it before
        // doing anything.
        if (!may_choose) window[kSelect].lock_hidden();
        // Checked again whenever the window is idle, so the button goes dead when a search or the
        // filter leaves no row highlighted.
        window.on_idle([this] { (*window_)[kSelect].enable(rows_.current().has_value()); });
        return run_plain_window(ctx_, window);
    }

private:
    ui::Window definition() {
        using namespace ui;
        Form lists{rows_.list().lines(detail_ ? 8 : 15).on_accept([this] { take_main_row(); })};
        if (detail_) {
            lists.add(Label{selector_.detail.title}.strong());
            lists.add(detail_->list().lines(6).on_accept([this] { choose(); }));
        }
        return {selector_.title, rows_.locator(),
                Check{"?Narrow", narrowed_, selector_.narrowed_to}
                    .hidden(selector_.narrowing.sql.empty())
                    .on_accept([this] { apply_filter(); }),
                lists,
                Buttons{Button{kSelect, "&Seleccionar", [this] { choose(); }}.is_default(),
                        Cancel{"?Close", "Salir"}}};
    }

    // Runs at the start and whenever the box is ticked or cleared. It works on a copy of the
    // selector's filter, so clearing the box brings the plain filter back.
    void apply_filter() {
        Condition all = selector_.filter;
        if (const Condition& more = selector_.narrowing; narrowed_ && !more.sql.empty()) {
            // The bound values are appended in the order of the SQL. A filter "A = ?" narrowed by
            // "B = ?" becomes "(A = ?) AND B = ?", with the value of A first.
            all.sql = all.sql.empty() ? more.sql : fmt::format("({}) AND {}", all.sql, more.sql);
            all.bound.insert(all.bound.end(), more.bound.begin(), more.bound.end());
        }
        rows_.filter(std::move(all.sql), std::move(all.bound));
    }

    // A double click must not settle for the first of several rows below, such as bank accounts.
    void take_main_row() {
        if (detail_ && detail_->count() > 1) {
            (*window_)[kDetail].focus();
        } else {
            choose();
        }
    }

    void choose() {
        // The fetch loads the chosen row into the buffer. If it fails, the window stays open and
        // nothing has been chosen.
        if ((*window_)[kSelect].hidden() || !rows_.fetch()) return;
        // Without a row below, the second buffer is cleared; otherwise it would keep an older row
        // that does not belong to the one chosen.
        if (detail_ && !detail_->fetch()) selector_.detail.table->clear();
        window_->close();
    }

    Context& ctx_;
    // Held by reference, so the selector must outlive the window; select() ensures this by running
    // the window within its own call.
    const Selector& selector_;
    ui::Window* window_ = nullptr;
    bool narrowed_ = true;
    browse::Browse rows_;
    std::optional<browse::Browse> detail_;
};

}  // namespace

bool select(Context& ctx, const Selector& selector) {
    // Taking the request also resets it, so that it does not carry over to the next procedure that
    // reads it.
    const bool may_choose = std::exchange(ctx.GLOBALREQUEST, Request::none) != Request::view;
    // Cancelled until a row is chosen, so an exception thrown by the window leaves that response
    // too.
    ctx.GLOBALRESPONSE = Response::cancelled;
    if (!SelectorWindow(ctx, selector).run(may_choose)) return false;
    ctx.GLOBALRESPONSE = Response::completed;
    return true;
}

}  // namespace rqau::lookups
