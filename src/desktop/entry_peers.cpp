// The peers of entries, spin boxes and memos. Their text goes to the window only when the user has
// changed it, as he leaves the control or does anything else.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <functional>

#include "desktop/look.h"
#include "desktop/peer.h"

namespace rqau::desktop {
namespace {

using ui::ControlView;
using Type = ui::Event::Type;

// Keeps the user's text and the variable's value from overwriting each other. While edited_ is set
// the text belongs to the user and show() leaves it alone; commit() clears the flag and sends the
// text. The derived classes supply text() and set_text(), and call note_edit() for changes that
// come from the user.
class EditorPeer : public Peer {
public:
    EditorPeer(PeerPlace place, QWidget* widget) : Peer(place, widget) {
        widget->installEventFilter(this);
    }

    bool commit() override {
        // The flag falls before the send, so a second commit, even one from within send(), finds
        // nothing to do and returns false.
        if (!std::exchange(edited_, false)) return false;
        send(Type::edit, 0, text());
        return true;
    }
    void discard() override { edited_ = locating_ = false; }

protected:
    virtual QString text() const = 0;
    virtual void set_text(const QString& text) = 0;

    void note_edit() {
        edited_ = true;
        // commit() clears edited_ but not locating_, so a locator's text stays protected after it
        // is sent, until the user leaves the control or discard() is called.
        locating_ = control().target >= 0;
        if (control().immediate) commit();
    }

private:
    void show(const ControlView& view) override {
        // Painted ahead of the checks below, so a change of read_only or required shows even while
        // the user's own text is being kept.
        paint_background(view);
        if (edited_ || locating_ || !answered()) return;
        const QString value = qt_text(view.value);
        // The variable drops the blank that the user has just typed between two words.
        const bool mid_phrase = view.immediate && text().trimmed() == value.trimmed();
        // With immediate set, "New " typed and "New" sent back trim to the same, so the blank
        // stays. Equal text is not set again either, since set_text() would move the cursor.
        if (value != text() && !mid_phrase) set_text(value);
    }

    void paint_background(const ControlView& view) {
        QPalette palette = QApplication::palette();
        const QColor colour = view.read_only  ? palette.color(QPalette::Window)
                              : view.required ? kRequiredColour
                                              : palette.color(QPalette::Base);
        // background_ starts as an invalid colour, so the first view sets the palette and later
        // ones do so only on a change.
        if (std::exchange(background_, colour) == colour) return;
        // The disabled group is left out, so a disabled control keeps the application's own
        // colour.
        palette.setColor(QPalette::Active, QPalette::Base, colour);
        palette.setColor(QPalette::Inactive, QPalette::Base, colour);
        widget()->setPalette(palette);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        // Looking at another window, or at the context menu, is not leaving the entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            locating_ = false;
            commit();
        }
        // The event is only observed: the widget must still get it to handle its loss of focus.
        return false;
    }

    bool edited_ = false;
    // A locator's variable may follow the row found, but its text stays the user's.
    bool locating_ = false;
    QColor background_;
};

// Only a frame with arrows: the window does the stepping, on the variable itself.
class SpinBox : public QAbstractSpinBox {
public:
    using QAbstractSpinBox::lineEdit;
    // LinePeer sets it in its constructor. stepBy() calls it as it is, and an empty function would
    // throw.
    std::function<void(int)> on_step;

private:
    void stepBy(int steps) override { on_step(steps); }
    StepEnabled stepEnabled() const override {
        return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled;
    }
    // A wheel turned in passing must not change a date or an amount.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

// Serves plain entries and spin boxes alike: widget() is the outer control, which takes size and
// focus, and line_ is the line inside it, which holds the text. For a plain entry the two are the
// same.
class LinePeer : public EditorPeer {
public:
    LinePeer(PeerPlace place, QLineEdit* line) : LinePeer(place, line, line, 0) {}

    LinePeer(PeerPlace place, SpinBox* spin) : LinePeer(place, spin, spin->lineEdit(), kArrows) {
        // The box needs its own flag besides that of its line, because stepEnabled() reads it to
        // switch off the arrows.
        spin->setReadOnly(control().read_only);
        spin->on_step = [this](int steps) { send(Type::step, steps); };
    }

    void take_focus() override {
        widget()->setFocus();
        line_->selectAll();
    }

private:
    static constexpr int kArrows = 18;
    static constexpr int kFrame = 10;
    static constexpr int kWidest = 40;

    LinePeer(PeerPlace place, QWidget* widget, QLineEdit* line, int extra_width)
        : EditorPeer(place, widget), line_(line) {
        const ControlView& view = control();
        // A width from 1 to 40 is fixed, and widened if the pattern needs more. With no width, or
        // more than 40, the entry may grow from a minimum of 40 * 3 / 4 = 30 characters.
        if (view.width > 0 && view.width <= kWidest) {
            const int text = std::max(characters_wide(*widget, view.width),
                                      line->fontMetrics().horizontalAdvance(qt_text(view.pattern)));
            widget->setFixedWidth(text + kFrame + extra_width);
        } else {
            widget->setMinimumWidth(characters_wide(*widget, kWidest * 3 / 4));
        }
        line->setReadOnly(view.read_only);
        if (!view.read_only) line->setPlaceholderText(qt_text(view.pattern));
        // Tab passes over a read-only entry, but a click still reaches it, so its text can be
        // selected and copied.
        if (view.read_only) widget->setFocusPolicy(Qt::ClickFocus);
        if (view.numeric) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (view.limit > 0) line->setMaxLength(view.limit);
        // textEdited comes only from the user's typing and not from setText(), so neither
        // set_text() nor the upper-casing below counts as another edit.
        connect(line, &QLineEdit::textEdited, this, [this] {
            if (control().upper_case) {
                // setText() puts the cursor at the end, which would disturb typing in the middle
                // of a word.
                const int cursor = line_->cursorPosition();
                line_->setText(text().toUpper());
                line_->setCursorPosition(cursor);
            }
            note_edit();
        });
    }

    QString text() const override { return line_->text(); }

    void set_text(const QString& text) override {
        const int limit = control().limit;
        // setText() cuts text at the maximum length, so a longer value raises it first: with a
        // limit of 10, a value of 12 characters makes it 12, and the next short value brings it
        // back to 10.
        if (limit > 0) line_->setMaxLength(std::max(limit, static_cast<int>(text.size())));
        line_->setText(text);
        // Also while a selector has the keyboard, so that typing replaces what it brought back.
        if (widget()->window()->focusWidget() == widget()) {
            line_->selectAll();
        } else {
            // Shows the beginning of a text that is longer than the entry.
            line_->setCursorPosition(0);
        }
    }

    QLineEdit* line_;
};

class MemoBox : public QPlainTextEdit {
public:
    // Makes the layout ask for just the size that MemoPeer sets as the minimum, in place of the
    // text widget's built-in hint.
    QSize sizeHint() const override { return minimumSize(); }
};

class MemoPeer : public EditorPeer {
public:
    MemoPeer(PeerPlace place, MemoBox* memo) : EditorPeer(place, memo), memo_(memo) {
        const ControlView& view = control();
        memo->setReadOnly(view.read_only);
        // Tab moves on to the next control, as in the entries, rather than going into the text.
        memo->setTabChangesFocus(true);
        memo->setMinimumSize(
            characters_wide(*memo, 44),
            memo->fontMetrics().lineSpacing() * (view.lines > 0 ? view.lines : 4) + kMargin);
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!memo_->isReadOnly()) note_edit();
        });
    }

private:
    QString text() const override { return memo_->toPlainText(); }

    void set_text(const QString& text) override {
        // textChanged, unlike a line's textEdited, also fires for setPlainText(). Unblocked, each
        // value shown would count as an edit and be sent back.
        const QSignalBlocker not_an_edit(memo_);
        memo_->setPlainText(text);
    }

    MemoBox* memo_;
};

}  // namespace

std::unique_ptr<Peer> make_entry_peer(PeerPlace place) {
    switch (place.control().kind) {
        case ui::Kind::memo:
            return std::make_unique<MemoPeer>(place, new MemoBox);
        case ui::Kind::spin:
            return std::make_unique<LinePeer>(place, new SpinBox);
        default:
            return std::make_unique<LinePeer>(place, new QLineEdit);
    }
}

}  // namespace rqau::desktop
