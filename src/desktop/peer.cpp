// The base of all peers, and those of labels, choices and buttons.
#include "desktop/peer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "desktop/dialogs.h"
#include "desktop/look.h"

namespace rqau::desktop {

using ui::ControlView;
using ui::Kind;
using Type = ui::Event::Type;

// Name and tip are set once, from the control as it stands now; refresh does not touch them again,
// so a derived peer may put its own tip afterwards.
Peer::Peer(PeerPlace place, QWidget* widget) : place_(place), widget_(widget) {
    widget->setObjectName(qt_text(control().name));
    widget->setToolTip(qt_text(control().tip));
}

void Peer::refresh() {
    const ControlView& view = control();
    // Showing or hiding a control must move nothing else in its window.
    if (QSizePolicy policy = widget_->sizePolicy();
        policy.retainSizeWhenHidden() != view.keeps_room) {
        policy.setRetainSizeWhenHidden(view.keeps_room);
        widget_->setSizePolicy(policy);
    }
    // Pages are shown and hidden by their sheet.
    if (view.kind != Kind::tab && std::exchange(hidden_, view.hidden) != view.hidden) {
        // Reached only when the view's own wish changes: exchange remembers it in the same step
        // that compares it.
        widget_->setHidden(view.hidden);
    }
    widget_->setEnabled(!view.disabled);
    show(view);
}

void Peer::take_focus() {
    if (widget_->focusPolicy() != Qt::NoFocus || widget_->focusProxy()) widget_->setFocus();
}

// The event carries the view's epoch at this very moment, so it matters when it is made, not just
// when it is sent.
ui::Event Peer::event_of(Type type, int number, const QString& text) const {
    return {type, place_.index, number, text.toStdString(), 0, host().view().epoch};
}

void Peer::send(Type type, int number, const QString& text) {
    last_sent_ = host().send(event_of(type, number, text));
}

namespace {

QString caption_of(const ControlView& view) {
    return qt_text(view.text).trimmed();
}

template <class Widget>
class PeerOf : public Peer {
public:
    explicit PeerOf(PeerPlace place) : Peer(place, new Widget) {}

protected:
    // The constructor makes exactly a Widget, so the static_cast needs no check.
    Widget& own() const { return *static_cast<Widget*>(widget()); }
};

class LabelPeer : public PeerOf<QLabel> {
public:
    explicit LabelPeer(PeerPlace place) : PeerOf(place) {
        // Plain text keeps signs such as < from being read as markup.
        own().setTextFormat(Qt::PlainText);
        if (control().strong) set_bold(own(), true);
        if (control().kind == Kind::prompt) own().setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    void show(const ControlView& view) override {
        constexpr int kLongestLine = 80;
        const QString text = caption_of(view);
        if (text == own().text()) return;
        // One line of more than 80 characters makes the whole label wrap. It then gets room for 80
        // * 3 / 4 = 60, since a wrapping label could otherwise be squeezed into a narrow column; 0
        // lifts that again.
        const bool wraps = std::ranges::any_of(
            text.split('\n'), [](const QString& line) { return line.size() > kLongestLine; });
        own().setWordWrap(wraps);
        own().setMinimumWidth(wraps ? characters_wide(own(), kLongestLine * 3 / 4) : 0);
        own().setText(text);
    }
};

// Its width comes from its picture, never from its text, so that a run does not shake the window.
class DisplayPeer : public PeerOf<QLabel> {
public:
    explicit DisplayPeer(PeerPlace place) : PeerOf(place) {
        constexpr int kCode = 12;
        const ControlView& view = control();
        own().setTextFormat(Qt::PlainText);
        // Bold comes first, because characters_wide measures the font that the label has by then.
        if (view.strong) set_bold(own(), true);
        set_text_colour(own(), kAccentColour);
        // Numbers and codes of 1 to 12 characters get a fixed width; other texts may grow beyond
        // theirs.
        if (view.numeric || (view.width > 0 && view.width <= kCode)) {
            own().setFixedWidth(characters_wide(own(), view.width));
        } else {
            own().setMinimumWidth(characters_wide(own(), view.width));
        }
        if (view.numeric) own().setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Nor its height: an empty one is as tall as a filled one.
        own().setMinimumHeight(own().fontMetrics().height());
    }

private:
    void show(const ControlView& view) override {
        own().setText(qt_text(view.value));
        // Without a tip of its own the label shows its full value there, as a fixed width may cut
        // it off. Escaping keeps markup signs in the value from acting as tags.
        if (view.tip.empty()) own().setToolTip(own().text().toHtmlEscaped());
    }
};

class ProgressPeer : public PeerOf<QProgressBar> {
public:
    explicit ProgressPeer(PeerPlace place) : PeerOf(place) {
        own().setMinimumWidth(characters_wide(own(), 30));
        // Empty and white, it would pass for an entry.
        QPalette palette = own().palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window).darker(106));
        own().setPalette(palette);
    }

private:
    // The bar keeps QProgressBar's default range of 0 to 100, and a value outside it changes
    // nothing.
    void show(const ControlView& view) override { own().setValue(view.selected); }
};

class CheckPeer : public PeerOf<QCheckBox> {
public:
    explicit CheckPeer(PeerPlace place) : PeerOf(place) {
        // clicked comes from the user and not from setChecked, so that show does not send an event
        // back.
        connect(&own(), &QCheckBox::clicked, this, [this](bool on) { send(Type::select, on); });
    }

private:
    void show(const ControlView& view) override {
        own().setText(caption_of(view));
        // Until answered() holds, the user's own choice stays on the box. Only 1 counts as
        // checked.
        if (answered()) own().setChecked(view.selected == 1);
    }
};

class DropPeer : public PeerOf<QComboBox> {
public:
    explicit DropPeer(PeerPlace place) : PeerOf(place) {
        own().setSizeAdjustPolicy(QComboBox::AdjustToContents);
        own().setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        own().setMaxVisibleItems(20);
        connect(&own(), &QComboBox::activated, this, [this](int at) { send(Type::select, at); });
    }

private:
    void show(const ControlView& view) override {
        // Refilled only on a real change, since clear would drop the selection, even one not yet
        // answered.
        if (std::exchange(choices_, view.choices) != view.choices) {
            own().clear();
            for (const std::string& choice : choices_) own().addItem(qt_text(choice));
        }
        if (answered()) own().setCurrentIndex(view.selected);
    }

    std::vector<std::string> choices_;
};

// Each button's id in group_ is its place in choices_, and that number is both sent to the host
// and compared with view.selected.
class RadiosPeer : public PeerOf<QWidget> {
public:
    explicit RadiosPeer(PeerPlace place) : PeerOf(place), grid_(new QGridLayout(&own())) {
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setHorizontalSpacing(kMargin);
        connect(&group_, &QButtonGroup::idClicked, this,
                [this](int at) { send(Type::select, at); });
        lay_out(control().choices);
    }

private:
    // On one line when they fit; otherwise in as many columns as do.
    void lay_out(const std::vector<std::string>& choices) {
        constexpr int kLine = 72;
        constexpr int kMark = 4;
        // A deleted button leaves its group and its layout by itself, so the ids and cells are
        // free again.
        qDeleteAll(group_.buttons());
        choices_ = choices;
        int total = 0;
        int longest = 1;
        for (const std::string& choice : choices) {
            total += static_cast<int>(choice.size()) + kMark;
            longest = std::max(longest, static_cast<int>(choice.size()) + kMark);
        }
        const int count = static_cast<int>(choices.size());
        // Texts of 10, 20 and 30 bytes take 14 + 24 + 34 = 72 and fit on one line. With 31 for the
        // last the total is 73 and the longest 35, and 72 / 35 gives 2 columns. An empty list or a
        // text longer than the line still gives at least 1, by which the loop below divides.
        const int columns = std::max(total <= kLine ? count : kLine / longest, 1);
        for (int at = 0; at < count; ++at) {
            auto* radio = new QRadioButton(qt_text(choices[at]).trimmed());
            group_.addButton(radio, at);
            grid_->addWidget(radio, at / columns, at % columns);
        }
        // The empty column after the last takes up spare width and keeps the buttons to the left.
        grid_->setColumnStretch(columns, 1);
    }

    void show(const ControlView& view) override {
        if (view.choices != choices_) lay_out(view.choices);
        if (!answered() || group_.checkedId() == view.selected) return;
        // An exclusive group would not let its last button go.
        group_.setExclusive(false);
        for (QAbstractButton* radio : group_.buttons()) {
            // An id that fits no button, such as -1, clears them all.
            radio->setChecked(group_.id(radio) == view.selected);
        }
        group_.setExclusive(true);
    }

    void take_focus() override {
        // With nothing chosen checkedId is -1, so the first button gets the focus; without buttons
        // nothing happens.
        if (auto* radio = group_.button(std::max(group_.checkedId(), 0))) radio->setFocus();
    }

    QGridLayout* grid_;
    QButtonGroup group_;
    std::vector<std::string> choices_;
};

template <class Widget>
class ButtonPeer : public PeerOf<Widget> {
public:
    explicit ButtonPeer(PeerPlace place) : PeerOf<Widget>(place) {
        // The click counts from when it began: leaving an entry for it may void it meanwhile.
        Peer::connect(&this->own(), &Widget::pressed, this,
                      [this] { click_ = this->event_of(Type::accept); });
        // Sends the event stamped at the press, not a new one. It goes straight to the host and
        // leaves last_sent_ alone.
        Peer::connect(&this->own(), &Widget::clicked, this, [this] { this->host().send(click_); });
    }

private:
    ui::Event click_;
};

// Enter presses it, as Space does, and once however long the key is held.
class PushButton : public QPushButton {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
            return QPushButton::keyPressEvent(event);
        }
        // click also gives out pressed, so ButtonPeer has a fresh event to send.
        if (!held_down(*event)) click();
    }
};

class PushPeer : public ButtonPeer<PushButton> {
public:
    explicit PushPeer(PeerPlace place) : ButtonPeer(place) {
        const ControlView& view = control();
        // Chosen once, from the first caption; a text that changes later keeps this icon.
        own().setIcon(view.icon.empty() ? icon_for_caption(caption_of(view))
                                        : theme_icon(view.icon));
        own().setDefault(view.is_default);
        own().setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        own().setMinimumHeight(own().fontMetrics().height() + kMargin);
        // A click on it must not leave the entry in hand, which might be refused.
        if (view.kind == Kind::cancel) own().setFocusPolicy(Qt::TabFocus);
    }

private:
    void show(const ControlView& view) override {
        // With neither text nor icon the button would be blank, so it shows its tip.
        const bool bare = view.text.empty() && own().icon().isNull();
        const QString caption = bare ? qt_text(view.tip) : caption_of(view);
        own().setText(caption.isEmpty() ? caption : " " + caption + " ");
    }
};

// The small button beside an entry.
class ToolPeer : public ButtonPeer<QToolButton> {
public:
    explicit ToolPeer(PeerPlace place) : ButtonPeer(place) {
        const ControlView& view = control();
        const bool calendar = view.kind == Kind::calendar;
        // The dots show only when there is no icon: a tool button by default prefers its icon to
        // its text.
        own().setText("...");
        own().setIcon(theme_icon(calendar ? "x-office-calendar" : view.icon));
        if (view.tip.empty() && view.target >= 0) {
            own().setToolTip(calendar ? "Calendario (F4)" : "Buscar (F4)");
        }
    }
};

}  // namespace

// Tests for whole groups of kinds come before the single ones. A button captioned "..." becomes a
// small tool button even if it serves no entry.
std::unique_ptr<Peer> make_peer(PeerPlace place) {
    const ControlView& view = place.control();
    if (ui::is_entry(view.kind)) return make_entry_peer(place);
    if (ui::is_list(view.kind)) return make_list_peer(place);
    if (ui::is_button(view.kind)) {
        if (ui::serves_entry(view.kind) || view.text == "...") {
            return std::make_unique<ToolPeer>(place);
        }
        return std::make_unique<PushPeer>(place);
    }
    switch (view.kind) {
        case Kind::display:
            return std::make_unique<DisplayPeer>(place);
        case Kind::progress:
            return std::make_unique<ProgressPeer>(place);
        case Kind::check:
            return std::make_unique<CheckPeer>(place);
        case Kind::drop:
            return std::make_unique<DropPeer>(place);
        case Kind::radios:
            return std::make_unique<RadiosPeer>(place);
        default:
            // Prompts and whatever else is not named above end up as labels.
            return std::make_unique<LabelPeer>(place);
    }
}

}  // namespace rqau::desktop
