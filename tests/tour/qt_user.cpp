/*
 * Works real Qt windows through key and mouse events and keeps its own record of which window is
 * in front. An event filter on the application notes each window as it is shown, and the newest
 * one still visible counts as the front. Controls are looked up through rest(), which lets Qt
 * handle events until that window is active and idle, or throws. The object therefore needs a
 * running QApplication and must exist before the windows that it is to notice. Even calls that
 * read like plain queries, such as sees(), can run the program's handlers while they wait.
 */
#include "qt_user.h"

#include <fmt/core.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>

#include "desktop/look.h"

namespace rqau::test {
namespace {

using desktop::qt_text;

// An upper limit only: the wait ends as soon as its condition holds, so a long limit costs time
// just when something fails.
constexpr int kPatienceMilliseconds = 120'000;

void click_on(QWidget& button) {
    // Near the left edge, where a box or a radio button has its mark.
    QTest::mouseClick(&button, Qt::LeftButton, {}, {8, button.height() / 2});
}

// Empties the entry, types the text and leaves with Tab, so that whatever the entry does on losing
// the focus happens too. A blank text just clears it.
void type_in(QWidget& entry, const QString& text) {
    QTest::keyClick(&entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&entry, Qt::Key_Backspace);
    for (const QChar letter : text) {
        // Sent as an event that carries the character itself, so letters such as "ñ" or "ª" need
        // no key code.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, {}, letter);
        QApplication::sendEvent(&entry, &key);
    }
    QTest::keyClick(&entry, Qt::Key_Tab);
}

bool pick(QComboBox& drop, const QString& text) {
    const int wanted = drop.findText(text);
    if (wanted < 0) return false;
    drop.setCurrentIndex(wanted);
    // Setting the index from code does not emit this signal, which Qt keeps for a choice made by
    // the user, so handlers tied to it would not run.
    emit drop.activated(wanted);
    return true;
}

bool pick(QAbstractItemView& list, const QString& text) {
    const QAbstractItemModel& rows = *list.model();
    for (int column = 0; column < rows.columnCount(); ++column) {
        const QModelIndexList found = rows.match(rows.index(0, column), Qt::DisplayRole, text, 1,
                                                 Qt::MatchExactly | Qt::MatchRecursive);
        if (found.empty()) continue;
        // A row outside the visible part has to be brought into view first, or the click would
        // miss it.
        list.scrollTo(found.front());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(found.front()).center());
        return true;
    }
    return false;
}

bool operate(QWidget& control, const QString& value) {
    if (auto* drop = qobject_cast<QComboBox*>(&control)) return pick(*drop, value);
    if (auto* list = qobject_cast<QAbstractItemView*>(&control)) return pick(*list, value);
    if (qobject_cast<QLineEdit*>(&control) || qobject_cast<QAbstractSpinBox*>(&control)) {
        type_in(control, value);
        return true;
    }
    if (qobject_cast<QAbstractButton*>(&control)) {
        click_on(control);
        return true;
    }
    // Reached by a control that is none of the kinds above, such as a box around radio buttons:
    // the one whose text equals the value is clicked. False tells use() that there was nothing to
    // pick.
    for (QRadioButton* radio : control.findChildren<QRadioButton*>()) {
        if (radio->text() == value) return operate(*radio, {});
    }
    return false;
}

}  // namespace

QtUser::QtUser() {
    qApp->installEventFilter(this);
}

bool QtUser::eventFilter(QObject* target, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(target);
    // The pointers turn null when a window is destroyed, and front() skips those. A window shown
    // again is added again, which makes it the latest. Returning false lets the event go on to its
    // target.
    if (event->type() == QEvent::Show && widget && widget->isWindow()) shown_.emplace_back(widget);
    return false;
}

void QtUser::await(std::string_view what, const std::function<bool()>& condition) {
    if (!QTest::qWaitFor(condition, kPatienceMilliseconds)) {
        throw std::runtime_error(fmt::format("waited in vain for {}", what));
    }
}

QWidget* QtUser::front() const {
    for (auto window = shown_.rbegin(); window != shown_.rend(); ++window) {
        if (*window && (*window)->isVisible()) return *window;
    }
    return nullptr;
}

bool QtUser::ready() const {
    QWidget* window = front();
    if (!window) return false;
    if (QApplication::activeWindow() != window) {
        window->activateWindow();  // there is no window manager to do it
        return false;
    }
    // The dialogs have no such property: they are never at work.
    const QVariant idle = window->property("idle");
    return !idle.isValid() || idle.toBool();
}

QWidget& QtUser::rest() const {
    await("a window that waits for the user", [this] { return ready(); });
    return *front();
}

std::string QtUser::sees() const {
    const QWidget& window = rest();
    const auto* box = qobject_cast<const QMessageBox*>(&window);
    return (box ? window.windowTitle() + ": " + box->text().simplified() : window.windowTitle())
        .toStdString();
}

void QtUser::await_title(std::string_view beginning) const {
    // ready() is asked first because sees() would otherwise start a wait of its own inside this
    // one.
    await(beginning, [&] { return ready() && sees().starts_with(beginning); });
}

QWidget& QtUser::find(std::string_view control) const {
    // Use names match in any case, as the window's own lookups do.
    const QString name = qt_text(control);
    QWidget* found = nullptr;
    for (QWidget* child : rest().findChildren<QWidget*>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            found = child;
            break;
        }
    }
    if (!found || !found->isVisible() || !found->isEnabled()) {
        throw std::runtime_error(fmt::format("{} cannot be used in \"{}\"", control, sees()));
    }
    return *found;
}

void QtUser::use(std::string_view control, std::string_view value) const {
    find(control).setFocus();
    // Looked up again, since moving the focus may run handlers that hide or disable the control.
    if (!operate(find(control), qt_text(value))) {
        throw std::runtime_error(fmt::format("{} offers no \"{}\"", control, value));
    }
    rest();
}

void QtUser::choose(std::string_view control, std::string_view words) const {
    find(control).setFocus();
    QTest::keyClick(&find(control), Qt::Key_F4);
    // The selector is in front by now, so both names are looked up in it and not in the window of
    // the entry.
    use("?Search", words);
    use("?Select");
}

void QtUser::click(std::string_view control) const {
    click_on(find(control));
}

void QtUser::agree() const {
    // Throws std::bad_cast when the window in front is not a message.
    auto& box = dynamic_cast<QMessageBox&>(rest());
    QAbstractButton* yes = box.button(QMessageBox::Yes);
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    click_on(yes ? *yes : ok ? *ok : *box.defaultButton());
}

void QtUser::escape() const {
    QWidget& window = rest();
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
    // Closing the window or setting it to work both count as an answer. Only the address is
    // compared, so the window may already be gone.
    await("Esc to be heeded", [&] { return front() != &window || !ready(); });
}

}  // namespace rqau::test
