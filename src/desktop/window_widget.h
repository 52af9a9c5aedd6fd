// A procedure's window on the screen. Main thread only.
//
// For tests that drive it: each control's widget has its use name as object name, and the window's
// property "idle" is true while the procedure has answered all input and waits for more.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "desktop/peer.h"

class QLabel;

namespace rqau::desktop {

class WindowWidget final : public QWidget, private PeerHost {
public:
    // Modal to `parent`, if there is one. It appears at the first draw().
    WindowWidget(ui::WindowView view, std::shared_ptr<ui::Inbox> inbox, QWidget* parent);

    void draw(ui::WindowView view);
    // Hides it, and deletes it soon.
    void take_away();

private:
    const ui::WindowView& view() const override { return view_; }
    long long send(ui::Event event) override;
    long long post(ui::Event event) override;

    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* target, QEvent* event) override;

    void appear();
    void show_status();
    void set_working(bool working);
    void press_enter(int focus);
    void show_default(int focus);
    void press_key(ui::Key key);
    void press(int control);
    void focus_next_field();
    // The control that a widget is, or is part of; -1 for none.
    int control_of(const QWidget* widget) const;
    // The first usable control that passes the test; -1 for none.
    template <class Test>
    int first_usable(Test test) const;

    ui::WindowView view_;
    std::shared_ptr<ui::Inbox> inbox_;
    std::vector<std::unique_ptr<Peer>> peers_;
    QLabel* status_;
    QTimer working_soon_;
    long long last_sent_ = 0;
    int focus_moves_ = 0;
    bool sized_ = false;
    QSize first_size_;
};

}  // namespace rqau::desktop
