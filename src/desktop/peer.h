// A peer is the widget of one control: it shows the control's view and reports what the user does.
#pragma once

#include <QObject>
#include <memory>

#include "platform/ui/inbox.h"
#include "platform/ui/view.h"

class QWidget;

namespace rqau::desktop {

class Peer;

// What peers need of their window.
class PeerHost {
public:
    virtual const ui::WindowView& view() const = 0;
    // Sends the text being edited, if there is one, and then the event. Returns its serial number.
    virtual long long send(ui::Event event) = 0;
    // Sends the event alone.
    virtual long long post(ui::Event event) = 0;

protected:
    ~PeerHost() = default;
};

struct PeerPlace {
    PeerHost& host;
    int index;

    const ui::ControlView& control() const { return host.view().controls[index]; }
};

class Peer : public QObject {
public:
    // The widget belongs to the layout that it is put in.
    Peer(PeerPlace place, QWidget* widget);

    QWidget* widget() const { return widget_; }
    // Shows the host's view.
    void refresh();
    virtual void take_focus();
    // Sends what the user has typed and not sent yet; false when there is none.
    virtual bool commit() { return false; }
    // Forgets it instead.
    virtual void discard() {}

protected:
    virtual void show(const ui::ControlView&) {}

    const ui::ControlView& control() const { return place_.control(); }
    PeerHost& host() const { return place_.host; }
    ui::Event event_of(ui::Event::Type type, int number = 0, const QString& text = {}) const;
    void send(ui::Event::Type type, int number = 0, const QString& text = {});
    // Whether the view already tells what came of all that this peer sent. Until it does, showing
    // its value would undo, for a moment, what the user has just done.
    bool answered() const { return host().view().seen >= last_sent_; }

private:
    PeerPlace place_;
    QWidget* widget_;
    long long last_sent_ = 0;
    bool hidden_ = false;
};

// For any control that is not layout.
std::unique_ptr<Peer> make_peer(PeerPlace place);
std::unique_ptr<Peer> make_entry_peer(PeerPlace place);
std::unique_ptr<Peer> make_list_peer(PeerPlace place);

}  // namespace rqau::desktop
