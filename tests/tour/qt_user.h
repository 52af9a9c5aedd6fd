// Plays the user of the real Qt windows, with keys and clicks, from the main thread. It never
// counts on time passing: each action waits until the window in front is ready for the next.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rqau::test {

// Every member throws std::runtime_error when the screen does not let it do its job.
class QtUser : private QObject {
public:
    QtUser();

    static void await(std::string_view what, const std::function<bool()>& condition);
    // Of the windows on the screen, the last to appear; null when there is none.
    QWidget* front() const;
    // Whether there is a window in front that waits for the user.
    bool ready() const;
    QWidget& rest() const;

    // The title of the window in front and, of a message, ": " and its text.
    std::string sees() const;
    void await_title(std::string_view beginning) const;

    // Does with the control of that use name what one does with its kind: types `value` in an entry
    // and leaves it, picks the choice or the row that reads `value`, or clicks a button or a box.
    void use(std::string_view control, std::string_view value = {}) const;
    // Opens the selector of that entry with F4, types `words` in its search and takes the row.
    void choose(std::string_view control, std::string_view words) const;
    // These do not wait for a window to be ready: there may be none left.
    void click(std::string_view control) const;
    void agree() const;  // "Aceptar" or "Sí" to the message in front
    void escape() const;

private:
    bool eventFilter(QObject* target, QEvent* event) override;
    QWidget& find(std::string_view control) const;

    std::vector<QPointer<QWidget>> shown_;
};

}  // namespace rqau::test
