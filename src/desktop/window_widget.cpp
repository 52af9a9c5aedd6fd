#include "desktop/window_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <utility>

#include "desktop/dialogs.h"
#include "desktop/layout.h"
#include "desktop/look.h"

namespace rqau::desktop {
namespace {

using ui::ControlView;
using ui::Kind;
using Type = ui::Event::Type;

constexpr std::pair<QKeyCombination, ui::Key> kShortcuts[] = {
    {Qt::ALT | Qt::Key_F11, ui::Key::alt_f11},
    {Qt::ALT | Qt::Key_F12, ui::Key::alt_f12},
    {Qt::CTRL | Qt::Key_Apostrophe, ui::Key::history},
    {Qt::Key_F1, ui::Key::f1},
};

// A handler that is done sooner never takes the keyboard from a quick typist.
constexpr int kWorkingAfterMilliseconds = 250;

bool moves_in_list(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown;
}

}  // namespace

WindowWidget::WindowWidget(ui::WindowView view, std::shared_ptr<ui::Inbox> inbox, QWidget* parent)
    : QWidget(parent, parent ? Qt::Dialog : Qt::Window),
      view_(std::move(view)),
      inbox_(std::move(inbox)),
      peers_(lay_out(*this)),
      status_(new QLabel) {
    if (parent) setWindowModality(Qt::WindowModal);
    setCursor(Qt::ArrowCursor);  // not its busy parent's
    status_->setObjectName("status");
    status_->setTextFormat(Qt::PlainText);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Its line is there when empty too: a notice must not push the buttons up.
    status_->setFixedHeight(status_->fontMetrics().height());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kSpacing / 2);
    layout->setSpacing(kSpacing / 2);
    layout->addWidget(peers_.front()->widget(), 1);
    layout->addWidget(status_);

    for (const auto& [keys, key] : kShortcuts) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, key = key] { press_key(key); });
    }
    // The timer, a member, is the context: the connection must end before the peers do.
    connect(qApp, &QApplication::focusChanged, &working_soon_, [this](QWidget*, QWidget* now) {
        if (now == nullptr || now->window() != this) return;
        const int control = control_of(now);
        show_default(control);
        if (control >= 0) post({.type = Type::focus, .control = control});
    });
    working_soon_.setSingleShot(true);
    working_soon_.setInterval(kWorkingAfterMilliseconds);
    working_soon_.callOnTimeout([this] { set_working(true); });
}

void WindowWidget::draw(ui::WindowView view) {
    const bool new_epoch = view.epoch != view_.epoch;
    view_ = std::move(view);
    setWindowTitle(qt_text(view_.title).trimmed());
    for (const auto& peer : peers_) {
        if (peer && new_epoch) peer->discard();
    }
    for (const auto& peer : peers_) {
        if (peer) peer->refresh();
    }
    show_status();

    if (view_.hidden) {
        hide();
    } else if (!isVisible()) {
        appear();
    }
    if (std::exchange(focus_moves_, view_.focus_moves) != view_.focus_moves &&
        peers_[view_.focus]) {
        peers_[view_.focus]->take_focus();
    }
    if (!view_.busy) {
        working_soon_.stop();
        set_working(false);
    } else if (!working_soon_.isActive()) {
        working_soon_.start();
    }
    setProperty("idle", !view_.busy && view_.seen >= last_sent_);
}

void WindowWidget::appear() {
    if (!std::exchange(sized_, true)) {
        // Its hidden controls keep their room (Peer::refresh), so it is as tall as all of them
        // and showing one later neither grows it nor moves anything. Until it is shown, its
        // layouts keep the sizes that their widgets had while empty.
        for (QWidget* widget : findChildren<QWidget*>()) widget->updateGeometry();
        // Wide enough for the title bar to show the title.
        const int title = fontMetrics().horizontalAdvance(windowTitle()) * 5 / 4 + 140;
        const QSize room = screen()->availableSize() * 0.92;
        const QSize whole = sizeHint();
        const QSize given(view_.width, view_.height);
        resize((given.isEmpty() ? whole.expandedTo({title, 0}) : given).boundedTo(room));
        first_size_ = size();
        // A window manager centres a dialog on its parent, but puts any other in a free corner.
        if (!parentWidget()) {
            const QPoint title_bar(0, fontMetrics().height());
            move(screen()->availableGeometry().center() - rect().center() - title_bar);
        }
        const int first = first_usable([this](const ControlView& control) {
            const auto& peer = peers_[&control - view_.controls.data()];
            return ui::takes_input(control.kind) && !control.read_only &&
                   peer->widget()->isVisibleTo(this);
        });
        if (first >= 0) peers_[first]->take_focus();
    }
    show();
    activateWindow();
}

// Only the sizes that the user gives it go back, to be remembered.
void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!sized_ || isMaximized() || event->size() == first_size_ ||
        event->size() == QSize(view_.width, view_.height)) {
        return;
    }
    post({.type = Type::resize, .number = width(), .parameter = height()});
}

void WindowWidget::take_away() {
    hide();
    if (parentWidget()) parentWidget()->activateWindow();
    deleteLater();
}

void WindowWidget::show_status() {
    const bool notice = !view_.notice.empty();
    status_->setText(qt_text(notice ? view_.notice : view_.status));
    status_->setToolTip(status_->text().toHtmlEscaped());
    set_text_colour(*status_, notice ? kNoticeColour : palette().color(QPalette::WindowText));
}

void WindowWidget::set_working(bool working) {
    setCursor(working ? Qt::BusyCursor : Qt::ArrowCursor);
    if (working) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

// While the procedure works, only the ways to cancel reach the window.
bool WindowWidget::eventFilter(QObject* target, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || widget->window() != this) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return false;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut: {
            const int control = control_of(widget);
            return control < 0 || view_.controls[control].kind != Kind::cancel;
        }
        default:
            return false;
    }
}

long long WindowWidget::post(ui::Event event) {
    setProperty("idle", false);
    return last_sent_ = inbox_->post(std::move(event));
}

long long WindowWidget::send(ui::Event event) {
    const bool cancels = event.control >= 0 && view_.controls[event.control].kind == Kind::cancel;
    for (const auto& peer : peers_) {
        if (peer && !cancels) peer->commit();
    }
    return post(std::move(event));
}

int WindowWidget::control_of(const QWidget* widget) const {
    if (!widget || widget->window() != this) return -1;
    for (; widget != this; widget = widget->parentWidget()) {
        for (int index = 0; index < std::ssize(peers_); ++index) {
            if (peers_[index] && peers_[index]->widget() == widget) return index;
        }
    }
    return -1;
}

template <class Test>
int WindowWidget::first_usable(Test test) const {
    for (int index = 0; index < std::ssize(view_.controls); ++index) {
        const ControlView& control = view_.controls[index];
        if (!control.hidden && !control.disabled && test(control)) return index;
    }
    return -1;
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    event->ignore();  // the procedure decides
    post({.type = Type::cancel, .epoch = view_.epoch});
}

void WindowWidget::press(int control) {
    if (control >= 0) send({.type = Type::accept, .control = control, .epoch = view_.epoch});
}

void WindowWidget::press_key(ui::Key key) {
    send({.type = Type::key, .number = static_cast<int>(key), .epoch = view_.epoch});
}

// The keys that the widget with the focus did not use.
void WindowWidget::keyPressEvent(QKeyEvent* event) {
    const int focus = control_of(focusWidget());
    const int key = event->key();
    if (moves_in_list(key) && focus >= 0 && ui::is_entry(view_.controls[focus].kind)) {
        // To the list alone: what it does not use must not come back here.
        const int list = view_.controls[focus].target;
        if (list >= 0) static_cast<QObject*>(peers_[list]->widget())->event(event);
        return;
    }
    // A key held down must not go through one window after another.
    if (held_down(*event)) return;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return press_enter(focus);
        case Qt::Key_Escape:
            return press(first_usable([](const ControlView& c) { return c.kind == Kind::cancel; }));
        case Qt::Key_F4:
            return press(first_usable([focus](const ControlView& c) {
                return ui::serves_entry(c.kind) && focus >= 0 && c.target == focus;
            }));
        case Qt::Key_Insert:
            return press_key(ui::Key::insert);
        case Qt::Key_Delete:
            return press_key(ui::Key::remove);
        default:
            QWidget::keyPressEvent(event);
    }
}

// The button that has the focus, or the list's row; from elsewhere, the default button where the
// window has one.
void WindowWidget::press_enter(int focus) {
    const Kind kind = focus < 0 ? Kind::none : view_.controls[focus].kind;
    if (ui::is_button(kind) || ui::is_list(kind)) return press(focus);
    if (ui::is_entry(kind) && !peers_[focus]->commit()) press(focus);

    const int preferred = first_usable([](const ControlView& c) { return c.is_default; });
    if (preferred >= 0) return press(preferred);
    if (ui::is_entry(kind) && view_.controls[focus].target >= 0) {
        return peers_[view_.controls[focus].target]->take_focus();
    }
    focus_next_field();
}

// The button that Enter presses looks like the default: the one that has the focus, or else the
// window's default.
void WindowWidget::show_default(int focus) {
    const bool on_button = focus >= 0 && ui::is_button(view_.controls[focus].kind);
    for (int index = 0; index < std::ssize(peers_); ++index) {
        if (!peers_[index]) continue;
        if (auto* button = qobject_cast<QPushButton*>(peers_[index]->widget())) {
            button->setDefault(on_button ? index == focus : view_.controls[index].is_default);
        }
    }
}

void WindowWidget::focus_next_field() {
    for (std::size_t tries = 0; tries < peers_.size() && focusNextChild(); ++tries) {
        const int control = control_of(focusWidget());
        if (control < 0 || !ui::serves_entry(view_.controls[control].kind)) return;
    }
}

}  // namespace rqau::desktop
