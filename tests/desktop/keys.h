// The keys by which a clerk moves among the buttons of a window or dialog, and what the screen
// shows of the one that Enter presses.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

namespace rqau::test {

// A push button by its text, without the '&'; a small one, which shows an icon or "...", by its
// object name.
inline std::string name_of(const QAbstractButton& button) {
    if (qobject_cast<const QToolButton*>(&button)) return button.objectName().toStdString();
    return QString(button.text()).remove('&').trimmed().toStdString();
}

// Those of its push buttons that the style is told to draw as the default.
inline std::vector<std::string> drawn_defaults(QWidget& window) {
    struct StyleOf : QPushButton {
        static bool looks_default(const QPushButton& button) {
            QStyleOptionButton option;
            (button.*(&StyleOf::initStyleOption))(&option);
            return (option.features & QStyleOptionButton::DefaultButton) != 0;
        }
    };
    std::vector<std::string> drawn;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->window() == &window && button->isVisible() && StyleOf::looks_default(*button)) {
            drawn.push_back(name_of(*button));
        }
    }
    return drawn;
}

// Those that should look like the default while the focus is where it is: the push button that has
// it, none while a small button has it, and otherwise the window's default, if it has one.
inline std::vector<std::string> defaults_for_focus(const std::string& preset) {
    const auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (qobject_cast<const QPushButton*>(button)) return {name_of(*button)};
    if (qobject_cast<const QToolButton*>(button) || preset.empty()) return {};
    return {preset};
}

// The ways in which a clerk moves the focus to a button.
enum class Way { tab, arrow, focus };

inline const char* name_of(Way way) {
    constexpr const char* kNames[] = {"Tab", "an arrow", "setFocus"};
    return kNames[static_cast<int>(way)];
}

// Moves the focus to the button by `way`; false when it cannot get there so. The arrows take the
// focus along the button's row, the buttons of its parent that stand in line with it, from the one
// that has it or else from one end; none leads to a button alone in its row.
inline bool reach(QAbstractButton& button, Way way) {
    constexpr int kMostSteps = 60;
    const auto there = [&] { return QApplication::focusWidget() == &button; };
    if (way == Way::focus) {
        button.setFocus();
        return there();
    }
    if (way == Way::tab) {
        for (int step = 0; step < kMostSteps && !there(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return there();
    }
    QList<QAbstractButton*> row = button.parentWidget()->findChildren<QAbstractButton*>(
        QString(), Qt::FindDirectChildrenOnly);
    row.removeIf([&](const QAbstractButton* one) {
        return !one->isVisible() || !one->isEnabled() || !(one->focusPolicy() & Qt::TabFocus) ||
               one->geometry().center().y() != button.geometry().center().y();
    });
    if (row.size() < 2) return false;
    auto* start = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!row.contains(start)) {
        start = row.front() == &button ? row.back() : row.front();
        start->setFocus();
    }
    const Qt::Key arrow = button.x() > start->x() ? Qt::Key_Right : Qt::Key_Left;
    for (int step = 0; step < row.size() && !there(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), arrow);
        if (!row.contains(QApplication::focusWidget())) return false;
    }
    return there();
}

}  // namespace rqau::test
