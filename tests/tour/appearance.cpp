/*
 * Judges a window by the geometry that Qt reports for its widgets, and paints its picture.
 * flaws_of() runs the checks one after another on a single list, to which each adds lines through
 * note(), and leaves the window as it was. save_picture() does change it: the texts that name the
 * home folder are rewritten in the widgets themselves, so a check of the real texts has to come
 * first.
 */
#include "appearance.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <map>
#include <stdexcept>

namespace rqau::test {
namespace {

using Flaws = std::vector<std::string>;

// Height of the title bar that save_picture() draws, which flaws_of() also takes off the screen's
// height, since a widget's size leaves out its frame.
constexpr int kTitleBar = 28;

// findChildren() also goes down into dialogs whose parent is in this window; comparing window()
// leaves their controls out.
template <class Widget>
QList<Widget*> visible(QWidget& window) {
    QList<Widget*> found = window.findChildren<Widget*>();
    found.removeIf([&](Widget* one) { return !one->isVisible() || one->window() != &window; });
    return found;
}

void note(Flaws& flaws, const char* flaw, const QString& where) {
    flaws.push_back(flaw + (": " + where).toStdString());
}

void find_cut_texts(QWidget& window, Flaws& flaws) {
    for (const QLabel* label : visible<QLabel>(window)) {
        // A wrapped label keeps to its width and grows downwards, so its height tells whether text
        // is lost; one without wrapping is judged by its width.
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                           : label->sizeHint().width() > label->width();
        if (cut && !label->text().isEmpty()) note(flaws, "cut text", label->text());
    }
    for (const QAbstractButton* button : visible<QAbstractButton>(window)) {
        if (button->sizeHint().width() > button->width() && !button->text().isEmpty()) {
            note(flaws, "cut caption", button->text());
        }
    }
}

void find_shared_accelerators(QWidget& window, Flaws& flaws) {
    QStringList captions;
    for (const QAbstractButton* button : visible<QAbstractButton>(window)) {
        captions << button->text();
    }
    for (const QLabel* label : visible<QLabel>(window)) {
        // Only a label with a buddy acts on its accelerator, by moving the focus there.
        if (label->buddy()) captions << label->text();
    }
    std::map<QKeySequence, QString> taken;
    for (const QString& caption : captions) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        // emplace() keeps the first caption under a key, so "&Salir" and then "&Seleccionar", both
        // Alt+S, are reported as a pair, and a third would be paired with "&Salir" too. Captions
        // without a mnemonic give an empty key.
        if (!key.isEmpty() && !taken.emplace(key, caption).second) {
            note(flaws, "one accelerator", taken[key] + ", " + caption);
        }
    }
}

// Tab may go up only to the top of a column further right.
void find_backward_tabs(QWidget& window, Flaws& flaws) {
    QRect last;
    for (QWidget* next = window.nextInFocusChain(); next != &window;
         next = next->nextInFocusChain()) {
        if (!next->isVisible() || !(next->focusPolicy() & Qt::TabFocus) || next->focusProxy()) {
            continue;
        }
        const QRect place(next->mapTo(&window, QPoint()), next->size());
        // After a control at (0, 100) of 100 x 30, whose bottom is 129 and right 99, one at (0, 0)
        // is a flaw, as 0 <= 129 and 0 < 99; one at (110, 0) starts a column further right and
        // passes.
        if (!last.isNull() && place.top() <= last.bottom() && place.left() < last.right()) {
            note(flaws, "Tab goes back to", next->objectName());
        }
        last = place;
    }
}

template <class Widget>
void show_usual_home(QWidget& window, const QString& home) {
    for (Widget* widget : visible<Widget>(window)) {
        if (!widget->text().contains(home)) continue;
        widget->setText(widget->text().replace(home, "~/.local/share/rqau"));
    }
}

// A procedure's window is no taller than its contents ask, the room that its hidden controls keep
// among them, at the width that it has.
void find_dead_room(QWidget& window, Flaws& flaws) {
    if (!window.property("idle").isValid() || window.inherits("QMainWindow") ||
        window.isMaximized()) {
        return;
    }
    // A window with the `idle` property must have a layout by now.
    const QLayout& layout = *window.layout();
    const int asked = layout.hasHeightForWidth() ? layout.totalHeightForWidth(window.width())
                                                 : layout.totalSizeHint().height();
    if (window.height() > asked) {
        note(flaws, "room to spare", QString("%1 px").arg(window.height() - asked));
    }
}

}  // namespace

Flaws flaws_of(QWidget& window) {
    Flaws flaws;
    const QSize room = window.screen()->availableSize() - QSize(0, kTitleBar);
    // expandedTo() takes the larger of each dimension, so the result differs from the room as soon
    // as either the width or the height exceeds it.
    if (!window.isMaximized() && room.expandedTo(window.size()) != room) {
        note(flaws, "larger than the screen",
             QString("%1 x %2").arg(window.width()).arg(window.height()));
    }
    find_dead_room(window, flaws);
    find_cut_texts(window, flaws);
    find_shared_accelerators(window, flaws);
    if (!window.inherits("QDialog") && !window.inherits("QMainWindow"))
        find_backward_tabs(window, flaws);
    return flaws;
}

void save_picture(QWidget& window, const std::string& home, const std::string& file) {
    show_usual_home<QLabel>(window, QString::fromStdString(home));
    show_usual_home<QLineEdit>(window, QString::fromStdString(home));
    const QPixmap content = window.grab();

    // One point of border at the left, the right and the bottom. The pixmap is sized in device
    // pixels: at a ratio of 2, a window 400 wide gives (400 + 2) * 2 = 804. Once the ratio is set,
    // the painter works in points again.
    const QRect whole(0, 0, window.width() + 2, window.height() + kTitleBar + 1);
    QPixmap picture(whole.size() * content.devicePixelRatio());
    picture.setDevicePixelRatio(content.devicePixelRatio());
    picture.fill(QColor(0x44, 0x50, 0x60));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, whole.width(), kTitleBar), Qt::AlignCenter, window.windowTitle());
    painter.drawPixmap(1, kTitleBar, content);
    if (!picture.save(QString::fromStdString(file)))
        throw std::runtime_error("cannot write " + file);
}

}  // namespace rqau::test
