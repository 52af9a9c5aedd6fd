/*
 * Shows a long list although only one page of its rows is in memory. The model reports the full
 * number of rows and answers with empty cells outside the page, so the scroll bar covers the whole
 * list. set_page widens the columns, swaps the page in the model and repaints; wanted_centre tells
 * the caller around which row to get the next one. It reckons with rows of one fixed height, which
 * the constructor sets.
 */
#include "desktop/page_table.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "desktop/look.h"

namespace rqau::desktop {
namespace {

// With kSpacing at 6 this is 18: the margins that the style leaves on both sides of a cell, and a
// little to spare.
constexpr int kCellPadding = 2 * kSpacing + 6;

// Headings on two lines: the upper one spans the neighbouring columns of a group.
class GroupedHeader : public QHeaderView {
public:
    explicit GroupedHeader(std::vector<ui::ColumnView> columns)
        : QHeaderView(Qt::Horizontal), columns_(std::move(columns)) {
        setSectionsClickable(true);
        setStretchLastSection(true);
        // Resizing one column shifts the centre of its whole group's heading, so the entire header
        // is painted anew.
        connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
    }

    QSize sizeHint() const override {
        const bool grouped = std::ranges::any_of(
            columns_, [](const ui::ColumnView& column) { return !column.group.empty(); });
        return {QHeaderView::sizeHint().width(),
                (fontMetrics().height() + 2 * kSpacing) * (grouped ? 2 : 1)};
    }

private:
    // A column in a group paints its title in the lower half and then the whole group's heading in
    // the upper one, clipped to itself. Two columns of 100 pixels each lay out a heading 200 wide
    // and show one half of it, so the text joins up even if just one is repainted.
    void paintSection(QPainter* painter, const QRect& rect, int column) const override {
        const std::string& group = columns_[column].group;
        if (group.empty()) return QHeaderView::paintSection(painter, rect, column);
        const int half = rect.height() / 2;
        painter->save();
        QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), column);
        painter->restore();

        // Only unbroken neighbours are joined: the same group name further on gets a heading of
        // its own.
        int first = column;
        int last = column;
        while (first > 0 && columns_[first - 1].group == group) --first;
        while (last + 1 < count() && columns_[last + 1].group == group) ++last;
        const int left = sectionViewportPosition(first);
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = {left, rect.top(), sectionViewportPosition(last) + sectionSize(last) - left,
                       half};
        option.text = qt_text(group);
        option.textAlignment = Qt::AlignCenter;
        painter->setClipRect(rect);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
    }

    std::vector<ui::ColumnView> columns_;
};

// A negative number means no colour; the invalid QVariant leaves the cell to the view's palette.
QVariant colour_or_none(int rgb) {
    return rgb < 0 ? QVariant() : QVariant(QColor::fromRgb(rgb));
}

}  // namespace

class PageTable::Model : public QAbstractTableModel {
public:
    Model(std::vector<ui::ColumnView> columns, QObject* parent)
        : QAbstractTableModel(parent), columns(std::move(columns)) {}

    // Not a reset, which would lose the user's place.
    void set_page(std::shared_ptr<const ui::PageView> next) {
        // The length changes at the end only: going from 100 to 120 announces rows 100 to 119,
        // going to 80 removes 80 to 99. The swap must fall between the begin and end calls, since
        // rowCount reads the page. An equal length sends no signal, so the caller repaints.
        const int before = page->total;
        const int after = next->total;
        if (after > before) beginInsertRows({}, before, after - 1);
        if (after < before) beginRemoveRows({}, after, before - 1);
        page = std::move(next);
        if (after > before) endInsertRows();
        if (after < before) endRemoveRows();
    }

    int rowCount(const QModelIndex&) const override { return page->total; }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(columns.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        const ui::RowView* row = page->find(index.row());
        if (!row) return {};
        switch (role) {
            case Qt::DisplayRole:
                return qt_text(row->cells[index.column()]);
            case Qt::TextAlignmentRole:
                return alignment(index.column());
            case Qt::ForegroundRole:
                return colour_or_none(row->colours.text);
            case Qt::BackgroundRole:
                return colour_or_none(row->colours.background);
            default:
                return {};
        }
    }

    QVariant headerData(int column, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) return {};
        if (role == Qt::TextAlignmentRole) return alignment(column);
        return role == Qt::DisplayRole ? qt_text(columns[column].title) : QVariant();
    }

    const std::vector<ui::ColumnView> columns;
    // Never null: it starts as a default page, and PageTable::set_page turns null away.
    std::shared_ptr<const ui::PageView> page = std::make_shared<const ui::PageView>();

private:
    int alignment(int column) const {
        return (Qt::AlignVCenter | (columns[column].numeric ? Qt::AlignRight : Qt::AlignLeft))
            .toInt();
    }
};

PageTable::PageTable(std::vector<ui::ColumnView> columns, int lines)
    : model_(new Model(columns, this)), lines_(lines) {
    setHorizontalHeader(new GroupedHeader(columns));
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setShowGrid(false);
    setWordWrap(false);

    // A column begins with room for its heading and a typical value, and widens to its rows.
    for (int at = 0; at < std::ssize(columns); ++at) {
        const ui::ColumnView& column = columns[at];
        // A width of 4 stays 4, one of 40 counts as 8 + 10 = 18, and a column without a width gets
        // 20.
        const int typical = column.width > 0 ? std::min(column.width, 8 + column.width / 4) : 20;
        const int heading = fontMetrics().horizontalAdvance(qt_text(column.title));
        fitted_widths_.push_back(std::max(heading, characters_wide(*this, typical)) + kCellPadding);
        setColumnWidth(at, fitted_widths_.back());
    }
}

void PageTable::set_page(std::shared_ptr<const ui::PageView> page) {
    if (!page || page == model_->page) return;
    // This must come before the move, which leaves page null.
    widen_columns(*page);
    model_->set_page(std::move(page));
    viewport()->update();
}

void PageTable::widen_columns(const ui::PageView& page) {
    const QFontMetrics metrics = fontMetrics();
    const int widest = characters_wide(*this, 48);
    for (int column = 0; column < std::ssize(fitted_widths_); ++column) {
        int width = 0;
        for (const ui::RowView& row : page.rows) {
            width = std::max(width, metrics.horizontalAdvance(qt_text(row.cells[column])));
        }
        width = std::min(width, widest) + kCellPadding;
        // fitted_widths_ holds the widest need so far and never shrinks, so columns do not jump
        // from page to page. It is kept apart from the actual width, which the user may change: a
        // column dragged narrower stays so until a row needs more than any before, and one dragged
        // wider is not cut back.
        if (width <= fitted_widths_[column]) continue;
        fitted_widths_[column] = width;
        if (width > columnWidth(column)) setColumnWidth(column, width);
    }
}

int PageTable::wanted_centre() const {
    constexpr int kRowsAhead = 15;
    const ui::PageView& page = *model_->page;
    if (page.total == 0) return -1;
    const int top = std::max(rowAt(0), 0);
    const int shown = viewport()->height() / verticalHeader()->defaultSectionSize() + 1;
    const int bottom = std::min(top + shown, page.total - 1);
    // With rows 100 to 116 on the screen, rows 85 and 131 must be at hand. Both are clamped to the
    // list, or its ends would seem to lack rows forever.
    if (page.find(std::max(top - kRowsAhead, 0)) &&
        page.find(std::min(bottom + kRowsAhead, page.total - 1))) {
        return -1;
    }
    const int centre = (top + bottom) / 2;
    // A page around the new centre may begin where the present one does, as near the ends; asking
    // for it would bring the same rows again.
    return ui::PageView::first_around(centre, page.total) == page.first ? -1 : centre;
}

QSize PageTable::sizeHint() const {
    // With some to spare, for the rows that come once the window is open.
    int width = verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 2 * kCellPadding;
    for (const int column : fitted_widths_) width += column;
    // Beyond this width the table scrolls sideways, and the bar's height is added below.
    const int widest = characters_wide(*this, 146);
    const int height = horizontalHeader()->sizeHint().height() + 2 * frameWidth() +
                       lines_ * verticalHeader()->defaultSectionSize() +
                       (width > widest ? horizontalScrollBar()->sizeHint().height() : 0);
    return {std::min(width, widest), height};
}

// Takes the place of Qt's search, which would find nothing in rows outside the page. Keys typed
// within a second of each other add up, so "a" and "b" call on_typed with "a" and then "ab". It
// must be set before the table gets keys, as an empty std::function throws.
void PageTable::keyboardSearch(const QString& text) {
    constexpr int kPauseMilliseconds = 1000;
    if (!since_typed_.isValid() || since_typed_.hasExpired(kPauseMilliseconds)) typed_.clear();
    since_typed_.start();
    if (text.isEmpty() || !text.front().isPrint()) return;
    typed_ += text;
    on_typed(typed_);
}

// The user moves by rows; the cell that Qt calls current means nothing to him.
void PageTable::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        // On an empty list End asks for row -1, and the model gives an invalid index.
        setCurrentIndex(model_->index(key == Qt::Key_Home ? 0 : model_->page->total - 1, 0));
    } else if (key == Qt::Key_Left || key == Qt::Key_Right) {
        horizontalScrollBar()->triggerAction(key == Qt::Key_Left ? QScrollBar::SliderSingleStepSub
                                                                 : QScrollBar::SliderSingleStepAdd);
    } else {
        QTableView::keyPressEvent(event);
    }
}

void PageTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Qt would also scroll sideways to bring the current cell into view, so the old place is put
    // back.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

}  // namespace rqau::desktop
