#include "desktop/layout.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

#include "desktop/look.h"

namespace rqau::desktop {
namespace {

using ui::ControlView;
using ui::Kind;

class GroupPeer : public Peer {
public:
    GroupPeer(PeerPlace place, QWidget* content) : Peer(place, new QGroupBox) {
        set_bold(*widget(), true);
        set_bold(*content, false);
        auto* layout = new QVBoxLayout(widget());
        layout->setContentsMargins(kMargin, kSpacing + 2, kMargin, kSpacing + 2);
        layout->addWidget(content);
    }

private:
    void show(const ControlView& view) override {
        static_cast<QGroupBox*>(widget())->setTitle(qt_text(view.text).trimmed());
    }
};

class TabsPeer : public Peer {
public:
    TabsPeer(PeerPlace place, QTabWidget* sheet, std::vector<int> tabs)
        : Peer(place, sheet), sheet_(sheet), tabs_(std::move(tabs)) {
        sheet->setUsesScrollButtons(false);
        connect(sheet, &QTabWidget::currentChanged, this, [this](int position) {
            if (!showing_) send(ui::Event::Type::select, position);
        });
    }

private:
    void show(const ControlView& view) override {
        if (view.hidden) return;
        const QScopedValueRollback showing(showing_, true);
        for (int at = 0; at < std::ssize(tabs_); ++at) {
            const ControlView& tab = host().view().controls[tabs_[at]];
            const QString title = qt_text(tab.text).trimmed();
            if (sheet_->isTabVisible(at) == tab.hidden) sheet_->setTabVisible(at, !tab.hidden);
            if (sheet_->isTabEnabled(at) == tab.disabled) sheet_->setTabEnabled(at, !tab.disabled);
            if (sheet_->tabText(at) != title) sheet_->setTabText(at, title);
        }
        if (answered()) sheet_->setCurrentIndex(view.selected);
    }

    QTabWidget* sheet_;
    std::vector<int> tabs_;
    bool showing_ = false;
};

// Holds a part at the height it had when the window first changed size: from then on it asks for
// no more than that, and may still give some up when the window is too short for its neighbours.
class HeightHolder : public QObject {
public:
    explicit HeightHolder(QWidget* part) : QObject(part), part_(part) {
        part->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == part_ && event->type() == QEvent::Show && !window_) {
            // The window is at the size it opens with: the next change is the user's. The
            // application hears of it before the window's layout does, while the part is as it was.
            part_->removeEventFilter(this);
            window_ = part_->window();
            qApp->installEventFilter(this);
        } else if (watched == window_ && event->type() == QEvent::Resize && window_->isVisible()) {
            qApp->removeEventFilter(this);
            part_->setMaximumHeight(part_->height());
            // Or the heights asked for before would give the change to the part, for a moment.
            for (QWidget* widget = part_; widget != window_; widget = widget->parentWidget()) {
                widget->updateGeometry();
            }
        }
        return false;
    }

    QWidget* part_;
    QWidget* window_ = nullptr;
};

class Builder {
public:
    explicit Builder(PeerHost& host)
        : host_(host), controls_(host.view().controls), peers_(controls_.size()) {}

    std::vector<std::unique_ptr<Peer>> build_all() {
        build(0);
        for (std::size_t index = 0; index < controls_.size(); ++index) {
            const ControlView& prompt = controls_[index];
            if (prompt.kind != Kind::prompt || prompt.target < 0) continue;
            static_cast<QLabel*>(peers_[index]->widget())
                ->setBuddy(peers_[prompt.target]->widget());
        }
        return std::move(peers_);
    }

private:
    std::vector<int> children(int parent) const {
        std::vector<int> found;
        for (int index = parent + 1; index < std::ssize(controls_); ++index) {
            if (controls_[index].parent == parent) found.push_back(index);
        }
        return found;
    }

    // Whether it can use more height.
    bool grows(int index) const {
        const Kind kind = controls_[index].kind;
        if (controls_[index].keeps_height) return false;
        return ui::is_list(kind) || kind == Kind::memo ||
               std::ranges::any_of(children(index), [this](int child) { return grows(child); });
    }

    // Whether it is, or holds, a list that keeps its height.
    bool keeps_height(int index) const {
        return controls_[index].keeps_height ||
               std::ranges::any_of(children(index),
                                   [this](int child) { return keeps_height(child); });
    }

    int height_of(int index) const {
        if (peers_[index]) return peers_[index]->widget()->sizeHint().height();
        int height = 0;
        for (const int child : children(index)) height = std::max(height, height_of(child));
        return height;
    }

    // Whether it can use more width.
    bool widens(int index) const {
        const Kind kind = controls_[index].kind;
        if (kind == Kind::stretch || kind == Kind::group || kind == Kind::tabs) return true;
        if (kind == Kind::field || kind == Kind::row || kind == Kind::form ||
            kind == Kind::alternatives) {
            return std::ranges::any_of(children(index),
                                       [this](int child) { return widens(child); });
        }
        const QWidget& widget = *peers_[index]->widget();
        return (widget.sizePolicy().expandingDirections() & Qt::Horizontal) &&
               widget.maximumWidth() == QWIDGETSIZE_MAX;
    }

    // The Fields that make up one line of a form; none when the line is anything else.
    std::vector<int> fields_of(int line) const {
        if (controls_[line].kind == Kind::field) return {line};
        if (controls_[line].kind != Kind::row) return {};
        const std::vector<int> parts = children(line);
        const auto is_field = [this](int part) { return controls_[part].kind == Kind::field; };
        return std::ranges::all_of(parts, is_field) ? parts : std::vector<int>();
    }

    // The lines of the form that one of its Alternatives stands for.
    std::vector<int> lines_of(int alternative) const {
        if (controls_[alternative].kind == Kind::form) return children(alternative);
        return {alternative};
    }

    QWidget* adopt(int index, std::unique_ptr<Peer> peer) {
        peers_[index] = std::move(peer);
        return peers_[index]->widget();
    }
    QWidget* adopt(int index, QWidget* widget) {
        return adopt(index, std::make_unique<Peer>(PeerPlace{host_, index}, widget));
    }

    QWidget* build(int index) {
        switch (controls_[index].kind) {
            case Kind::form:
                return adopt(index, form(index, 0));
            case Kind::tab:
                return adopt(index, form(index, children(index).empty() ? 0 : kSpacing + 2));
            case Kind::group:
                return adopt(index,
                             std::make_unique<GroupPeer>(PeerPlace{host_, index}, form(index, 0)));
            case Kind::tabs:
                return sheet(index);
            case Kind::row:
            case Kind::field:
            case Kind::buttons:
                return adopt(index, line(index, children(index)));
            case Kind::stretch:
                return adopt(index, new QWidget);
            case Kind::alternatives:
                return adopt(index, form({index}, 0, grows(index)));
            default:
                return adopt(index, make_peer({host_, index}));
        }
    }

    QWidget* sheet(int index) {
        auto* sheet = new QTabWidget;
        const std::vector<int> tabs = children(index);
        for (const int tab : tabs) sheet->addTab(build(tab), QString());
        return adopt(index, std::make_unique<TabsPeer>(PeerPlace{host_, index}, sheet, tabs));
    }

    QWidget* line(int index, const std::vector<int>& parts) {
        const Kind kind = controls_[index].kind;
        auto* widget = new QWidget;
        auto* layout = new QHBoxLayout(widget);
        layout->setContentsMargins(0, kind == Kind::buttons ? kSpacing : 0, 0, 0);
        layout->setSpacing(kind == Kind::row ? kMargin : kSpacing);
        // Lists side by side begin at their own widths, and share what is left over.
        if (kind == Kind::row && grows(index)) {
            for (const int part : parts) layout->addWidget(build(part));
            return widget;
        }
        bool filled = false;
        for (const int part : parts) {
            QWidget* built = build(part);
            const bool wide = widens(part);
            layout->addWidget(built, wide ? 1 : 0);
            filled = filled || wide;
        }
        // Spare room goes before buttons, and after anything else.
        layout->insertStretch(kind == Kind::buttons ? 0 : -1, filled ? 0 : 1);
        return widget;
    }

    // A grid with two columns for each Field of its fullest line: prompts, and what follows them.
    QWidget* form(int index, int margin) { return form(children(index), margin, grows(index)); }

    QWidget* form(const std::vector<int>& lines, int margin, bool has_growth) {
        auto* widget = new QWidget;
        auto* grid = new QGridLayout(widget);
        grid->setContentsMargins(margin, margin, margin, margin);
        grid->setSpacing(kSpacing);
        int fields = 0;
        const auto count_fields = [&](int line) {
            fields = std::max(fields, static_cast<int>(fields_of(line).size()));
        };
        for (const int part : lines) {
            if (controls_[part].kind != Kind::alternatives) {
                count_fields(part);
                continue;
            }
            for (const int alternative : children(part)) {
                std::ranges::for_each(lines_of(alternative), count_fields);
            }
        }
        const int columns = std::max(2 * fields, 1);
        grid->setColumnStretch(columns - 1, 1);

        const bool ends_in_buttons =
            !lines.empty() && controls_[lines.back()].kind == Kind::buttons;
        int row = 0;
        for (const int part : lines) {
            if (!has_growth && ends_in_buttons && part == lines.back())
                grid->setRowStretch(row++, 1);
            // A bar stands apart from the fields above it.
            if (controls_[part].kind == Kind::progress) grid->setRowMinimumHeight(row++, 1);
            if (controls_[part].kind == Kind::alternatives) {
                // Each begins on the same line of the grid, over the others; the hidden keep their
                // room (Peer::refresh), so the room is that of the tallest.
                int tallest = 0;
                for (const int alternative : children(part)) {
                    const std::vector<int> own = lines_of(alternative);
                    for (int line = 0; line < std::ssize(own); ++line) {
                        place(*grid, row + line, columns, own[line]);
                    }
                    tallest = std::max(tallest, static_cast<int>(own.size()));
                }
                row += tallest;
                continue;
            }
            place(*grid, row, columns, part);
            // The whole part keeps its height, so that its neighbours within keep theirs.
            if (has_growth && !grows(part) && keeps_height(part)) {
                new HeightHolder(peers_[part]->widget());
            }
            // In proportion to the heights asked for, or a short memo would be as tall as a list.
            grid->setRowStretch(row++, grows(part) ? height_of(part) : 0);
        }
        if (!has_growth && !ends_in_buttons) grid->setRowStretch(row, 1);
        return widget;
    }

    void place(QGridLayout& grid, int row, int columns, int part) {
        const std::vector<int> fields = fields_of(part);
        if (fields.empty()) {
            // Options stand in line with the entries.
            const Kind kind = controls_[part].kind;
            const int first = columns > 1 && (kind == Kind::check || kind == Kind::radios) ? 1 : 0;
            grid.addWidget(build(part), row, first, 1, columns - first);
            return;
        }
        int column = 0;
        for (const int field : fields) {
            const std::vector<int> parts = children(field);
            QWidget* prompt = build(parts.front());
            prompt->setContentsMargins(column > 0 ? kMargin : 0, grows(field) ? kSpacing : 0, 0, 0);
            grid.addWidget(prompt, row, column++, grows(field) ? Qt::AlignTop : Qt::Alignment());
            QWidget* rest = adopt(field, line(field, {parts.begin() + 1, parts.end()}));
            grid.addWidget(rest, row, column, 1, field == fields.back() ? columns - column : 1);
            ++column;
        }
    }

    PeerHost& host_;
    const std::vector<ControlView>& controls_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace

std::vector<std::unique_ptr<Peer>> lay_out(PeerHost& host) {
    return Builder(host).build_all();
}

}  // namespace rqau::desktop
