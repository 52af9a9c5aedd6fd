// The peers of lists and trees.
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <limits>

#include "desktop/look.h"
#include "desktop/page_table.h"
#include "desktop/peer.h"

namespace rqau::desktop {
namespace {

using ui::ControlView;
using Type = ui::Event::Type;

// Rows with some air, and no focus frame round one cell of the highlighted row.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

private:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, kSpacing);
    }
};

// What tables and trees share: the menu, the colours of the highlight, and the guard that tells
// the user's actions from the program's. Derived classes fill in show_rows() and pass selections
// through report().
class RowsPeer : public Peer {
public:
    RowsPeer(PeerPlace place, QAbstractItemView* rows) : Peer(place, rows), rows_(rows) {
        // A view does not own its delegate, so the rows are made its parent to have it deleted
        // with them.
        rows->setItemDelegate(new RowDelegate(rows));
        rows->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(rows, &QWidget::customContextMenuRequested, this, &RowsPeer::open_menu);
        connect(rows, &QAbstractItemView::doubleClicked, this, [this] { send(Type::accept); });
    }

protected:
    virtual void show_rows(const ControlView& view) = 0;
    // Only what the user does is reported, not what showing a view sets off.
    void report(Type type, int row) {
        // A row of -1 stands for no current row, as when the rows are cleared, and is dropped.
        if (!showing_ && row >= 0) send(type, row);
    }

private:
    void show(const ControlView& view) override {
        if (!view.page) return;
        // Changing the current row emits the same signals as a click does. The rollback resets the
        // flag however this function is left.
        const QScopedValueRollback showing(showing_, true);
        show_rows(view);
        // The highlight has one colour for the whole widget, so it is changed to suit whichever
        // row is selected. A row outside the page leaves it as it was.
        if (const ui::RowView* row = view.page->find(view.selected)) set_highlight(row->colours);
    }

    void set_highlight(const ui::RowColours& colours) {
        if (std::exchange(colours_, colours) == colours) return;
        // Starts afresh from the application's palette, so that a row with no colours of its own
        // (-1) does not inherit those of the row before.
        QPalette palette = QApplication::palette();
        if (colours.selected_background >= 0) {
            palette.setColor(QPalette::Highlight, QColor::fromRgb(colours.selected_background));
        }
        if (colours.selected_text >= 0) {
            palette.setColor(QPalette::HighlightedText, QColor::fromRgb(colours.selected_text));
        }
        rows_->setPalette(palette);
    }

    void open_menu(const QPoint& at) {
        if (control().menu.empty()) return;
        auto* menu = new QMenu(rows_);
        // popup() returns at once, so the menu has to live on after this function and delete
        // itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const int button : control().menu) {
            const QString caption = qt_text(host().view().controls[button].text).trimmed();
            ui::Event press = event_of(Type::accept);
            // The event goes out in the name of the button, as if that had been pressed, and not
            // of the list. It is copied into the action, which runs later.
            press.control = button;
            menu->addAction(icon_for_caption(caption), caption, this,
                            [this, press] { host().send(press); });
        }
        // A scrolling view gives the menu's position relative to its viewport, not to its outer
        // frame.
        menu->popup(rows_->viewport()->mapToGlobal(at));
    }

    QAbstractItemView* rows_;
    ui::RowColours colours_;
    bool showing_ = false;
};

// Shows one page of rows at a time. Scrolling leads to ask_for_rows(), which posts the row wanted
// at the centre; the view that follows brings a page to show_rows(), which checks again whether
// more is wanted.
class TablePeer : public RowsPeer {
public:
    TablePeer(PeerPlace place, PageTable* table) : RowsPeer(place, table), table_(table) {
        table->on_typed = [this](const QString& text) { send(Type::locate, 0, text); };
        connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { report(Type::select, current.row()); });
        connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int column) { send(Type::sort, column); });
        // Queued, so that the table has come to rest on its rows.
        connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &TablePeer::ask_for_rows, Qt::QueuedConnection);
        // A change of size or of the number of rows can bring other rows into sight without moving
        // the bar.
        connect(table->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                &TablePeer::ask_for_rows, Qt::QueuedConnection);
    }

private:
    void show_rows(const ControlView& view) override {
        // The page goes in first, because highlight() looks its row up in the model.
        table_->set_page(view.page);
        QHeaderView* header = table_->horizontalHeader();
        header->setSortIndicatorShown(view.sort_column >= 0);
        header->setSortIndicator(view.sort_column,
                                 view.sort_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        if (answered()) highlight(view.selected);
        QMetaObject::invokeMethod(this, &TablePeer::ask_for_rows, Qt::QueuedConnection);
    }

    void highlight(int row) {
        // The row may be current and yet not selected, so both are checked before leaving the
        // table alone.
        if (table_->currentIndex().row() == row && table_->selectionModel()->hasSelection()) return;
        const QModelIndex index = table_->model()->index(row, 0);
        // Measured before setCurrentIndex(), which may itself scroll the row into sight. A row
        // whose bottom edge is cut off counts as out of sight.
        const bool in_sight =
            table_->viewport()->rect().contains(QPoint(0, table_->visualRect(index).bottom()));
        table_->setCurrentIndex(index);
        if (!in_sight)
            static_cast<QTableView*>(table_)->scrollTo(index, QTableView::PositionAtCenter);
    }

    // One request at a time: dragging the scroll bar asks for where it is, not for all it passed.
    void ask_for_rows() {
        const ui::WindowView& window = host().view();
        const int centre = table_->wanted_centre();
        // While `seen` is behind the last request, nothing more is asked. If the bar goes from 200
        // past 500 to 900 in that time, the next view's call of this function asks for 900 alone.
        if (centre < 0 || window.busy || window.seen < last_request_) return;
        // A source that failed to give them is not asked again until the user moves.
        if (std::exchange(asked_, {centre, control().page}) == asked_) return;
        last_request_ = host().post(event_of(Type::scroll, centre));
    }

    PageTable* table_;
    long long last_request_ = 0;
    // The centre and page of the last request. A new page makes the same centre worth asking for
    // again. Holding the page also keeps its address from being reused by another, which would
    // then compare as equal.
    std::pair<int, std::shared_ptr<const ui::PageView>> asked_;
};

// The rows in sight while the branches stand as given: those under no closed branch.
int rows_in_sight(const std::vector<ui::RowView>& rows) {
    // Higher than any level, so that no row is hidden while no branch is closed.
    constexpr int kNone = std::numeric_limits<int>::max();
    int in_sight = 0;
    int closed = kNone;  // the level of the closed branch that hides what follows
    for (const ui::RowView& row : rows) {
        // The sign tells whether a branch is closed (negative), the size how deep it lies. For 1,
        // -2, 3, 3, 2 the second row closes level 2, both threes are skipped, and the last row,
        // being no deeper than 2, counts again: three rows in sight.
        const int level = std::abs(row.level);
        if (level > closed) continue;
        closed = row.level < 0 ? level : kNone;
        ++in_sight;
    }
    return in_sight;
}

// A tree that asks for room by its contents. fit() must run after each change of rows, as the size
// hints rest on what it measured.
class TreeBox : public QTreeWidget {
public:
    explicit TreeBox(int lines) : lines_(lines) {}
    // The rows in sight as it first opens, and never fewer than its lines, where the screen
    // allows. Opening a branch later scrolls the tree, rather than growing the window.
    QSize sizeHint() const override {
        return {std::max(characters_wide(*this, 44), widest_row_),
                height_for(std::max(lines_, in_sight_))};
    }
    // Its lines stay in sight: a window too small for everything takes the room from elsewhere.
    QSize minimumSizeHint() const override {
        return {QTreeWidget::minimumSizeHint().width(), height_for(lines_)};
    }

    // Asks for the width of the longest row, open or not, as if it were in bold.
    void fit(const std::vector<ui::RowView>& rows, const QFont& bold) {
        const int margins = verticalScrollBar()->sizeHint().width() + 2 * kMargin;
        in_sight_ = rows_in_sight(rows);
        for (const ui::RowView& row : rows) {
            // Branches are set in bold, which is wider, and any row is measured as if it were one.
            // The width only grows, so later and shorter rows do not narrow the tree.
            const int text = QFontMetrics(bold).horizontalAdvance(qt_text(row.cells.front()));
            widest_row_ =
                std::max(widest_row_, std::abs(row.level) * indentation() + text + margins);
        }
        // Tells the layout that the size hint has changed; otherwise it could go on using the old
        // one.
        updateGeometry();
    }

private:
    int height_for(int rows) const {
        // A real row includes the spacing that the delegate adds. An empty tree has none to
        // measure, so the height is worked out from the font and the same spacing.
        const int row =
            topLevelItemCount() > 0 ? sizeHintForRow(0) : fontMetrics().height() + kSpacing;
        const int heading = isHeaderHidden() ? 0 : header()->sizeHint().height();
        return rows * row + heading + 2 * frameWidth();
    }

    int lines_;
    int in_sight_ = 0;
    int widest_row_ = 0;
};

// Keeps items_ in step with the page, so that an item's position there is its row number in events
// and views. The tree is rebuilt only when its rows change, not when branches open or close.
class TreePeer : public RowsPeer {
public:
    TreePeer(PeerPlace place, TreeBox* tree) : RowsPeer(place, tree), tree_(tree) {
        tree->setHeaderLabel(qt_text(control().columns.front().title));
        tree->setHeaderHidden(control().columns.front().title.empty());
        // height_for() multiplies the height of the first row, which holds only if all are equally
        // high.
        tree->setUniformRowHeights(true);
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* item) { report(Type::select, row_of(item)); });
        connect(tree, &QTreeWidget::itemExpanded, this,
                [this](QTreeWidgetItem* item) { report(Type::expand, row_of(item)); });
        connect(tree, &QTreeWidget::itemCollapsed, this,
                [this](QTreeWidgetItem* item) { report(Type::collapse, row_of(item)); });
    }

private:
    int row_of(const QTreeWidgetItem* item) const {
        const auto found = std::ranges::find(items_, item);
        // A null item, which the tree reports when nothing is current, is not found either and
        // gives -1, which report() drops.
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }

    void show_rows(const ControlView& view) override {
        std::vector<ui::RowView> shape = view.page->rows;
        // Without the signs, a page that differs only in open and closed branches equals the old
        // shape, so the tree and its scroll position are kept.
        for (ui::RowView& row : shape) row.level = std::abs(row.level);
        // Done even when the view is not yet answered, because the loops below index items_ by the
        // page's rows.
        if (shape != shape_) plant(std::move(shape), view.page->rows);
        if (!answered()) return;

        for (std::size_t row = 0; row < items_.size(); ++row) {
            items_[row]->setExpanded(view.page->rows[row].level > 0);
        }
        if (view.selected < 0) return;
        // Inside a closed branch, the highlight shows on the branch: scrolling to it would open it.
        QTreeWidgetItem* current = items_[view.selected];
        // The climb goes right up to the top and the last closed branch found wins: with a closed
        // branch inside another closed one, only the outer is in sight.
        for (QTreeWidgetItem* above = current->parent(); above; above = above->parent()) {
            if (!above->isExpanded()) current = above;
        }
        if (current != tree_->currentItem()) tree_->setCurrentItem(current);
        // The highlight has moved to a branch that the window did not select, so it has to be
        // told. report() would stay silent here, as showing_ is set. Once a view selects the
        // branch itself, the two agree and nothing more is sent.
        if (current != items_[view.selected] && !host().view().busy && !view.hidden &&
            !view.disabled) {
            send(Type::select, row_of(current));
        }
    }

    // `as_shown` has the shape's rows with their branches open or closed.
    void plant(std::vector<ui::RowView> shape, const std::vector<ui::RowView>& as_shown) {
        shape_ = std::move(shape);
        // Emptied before clear() deletes the items, so that no signal on the way can find a dead
        // pointer here.
        items_.clear();
        tree_->clear();
        for (const ui::RowView& row : shape_) {
            // The parent is the nearest earlier row of a lower level. For levels 1, 2, 3, 2 the
            // last row passes over the 3 and the 2 and hangs under the 1. With none lower, it goes
            // to the top.
            int above = static_cast<int>(items_.size()) - 1;
            while (above >= 0 && shape_[above].level >= row.level) --above;
            auto* item = new QTreeWidgetItem(above < 0 ? tree_->invisibleRootItem() : items_[above],
                                             {qt_text(row.cells.front())});
            if (row.colours.text >= 0) item->setForeground(0, QColor::fromRgb(row.colours.text));
            if (row.colours.background >= 0) {
                item->setBackground(0, QColor::fromRgb(row.colours.background));
            }
            items_.push_back(item);
        }
        QFont branch = tree_->font();
        branch.setBold(true);
        tree_->fit(as_shown, branch);
        // Only once all rows are planted is it known which of them have children.
        for (QTreeWidgetItem* item : items_) {
            if (item->childCount() > 0) item->setFont(0, branch);
        }
    }

    TreeBox* tree_;
    std::vector<ui::RowView> shape_;  // the rows, every branch open
    std::vector<QTreeWidgetItem*> items_;
};

}  // namespace

// Anything that is not a tree becomes a table. Where the view gives no number of lines, a tree
// gets 20 and a table 10.
std::unique_ptr<Peer> make_list_peer(PeerPlace place) {
    const ControlView& view = place.control();
    if (view.kind == ui::Kind::tree) {
        return std::make_unique<TreePeer>(place, new TreeBox(view.lines > 0 ? view.lines : 20));
    }
    return std::make_unique<TablePeer>(
        place, new PageTable(view.columns, view.lines > 0 ? view.lines : 10));
}

}  // namespace rqau::desktop
