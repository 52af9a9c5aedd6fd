/*
 * Passes each call on a window or one of its controls to the EventLoop that the window owns,
 * mostly as a change to its model. A Control is just the loop's address and an index, so it looks
 * its Part up in the model on each call, and its setters return the control for chaining. Setters
 * change only the model and draw nothing themselves. Input goes through accept(), which runs the
 * handlers and may then end the loop; a Mailbox reaches the same loop through its inbox.
 */
#include "platform/ui/window.h"

#include "platform/ui/event_loop.h"
#include "platform/values/text.h"

namespace rqau::ui {

Part& Control::part() const {
    return loop_->model[index_];
}

Control& Control::show(bool shown) {
    part().view.hidden = !shown;
    // Once shown, the control no longer counts as hidden from its definition on, and hiding it
    // again does not bring that mark back.
    if (shown) part().hidden_from_start = false;
    return *this;
}

Control& Control::enable(bool enabled) {
    part().view.disabled = !enabled;
    return *this;
}

Control& Control::lock_hidden() {
    // Kept apart from view.hidden, which show() overwrites, so a later show() cannot undo the
    // lock.
    part().locked_hidden = true;
    return *this;
}

Control& Control::lock_disabled() {
    part().locked_disabled = true;
    return *this;
}

Control& Control::require(bool required) {
    part().view.required = required;
    return *this;
}

Control& Control::prompt(std::string_view text) {
    const int field = loop_->model.field_of(index_);
    // The prompt is the control right after its Field in the model, hence field + 1. A control
    // that stands in no Field takes the text itself.
    loop_->model[field < 0 ? index_ : field + 1].view.text = text;
    return *this;
}

Control& Control::text(std::string_view text) {
    if (part().view.kind == Kind::field) return prompt(text);
    part().view.text = text;
    return *this;
}

Control& Control::choices(Choices choices) {
    // Stored in the part itself, not in view.choices, which is the list that a desktop gets.
    part().choices = std::move(choices);
    return *this;
}

Control& Control::request(FileRequest request) {
    part().file = std::move(request);
    return *this;
}

Control& Control::focus() {
    loop_->model.focus(index_);
    return *this;
}

bool Control::hidden() const {
    // Asks the model, because view.hidden holds only what show() last set and knows nothing of
    // locks or holders.
    return loop_->model.hidden(index_);
}
bool Control::enabled() const {
    return !loop_->model.disabled(index_);
}
bool Control::required() const {
    return part().view.required;
}
const std::string& Control::name() const {
    return part().view.name;
}
ValueRef Control::variable() const {
    return part().variable;
}
// Joins the prompt and the control's own text: "Motivo :" before a lookup button gives "Motivo :
// ...", since buttons that serve an entry show dots in place of their text. The tip is used only
// when both are blank.
std::string Control::caption() const {
    const ControlView& view = part().view;
    const int field = loop_->model.field_of(index_);
    std::string text = field < 0 ? "" : std::string(trim(loop_->model[field + 1].view.text));
    text += ' ' + (serves_entry(view.kind) ? "..." : view.text);
    return replace_all(is_blank(text) ? view.tip : trim(text), "&", "");
}
int Control::selected() const {
    return loop_->model.selected(index_);
}

Control& Control::select(int index) {
    loop_->model.select(index_, index);
    return *this;
}

bool Control::accept() {
    const Kind kind = part().view.kind;
    // A refusal returns before the loop is ended, so an OK or Cancel button whose handler refuses
    // leaves the window open.
    if (!loop_->input().accept(index_)) return false;
    if (kind == Kind::ok) loop_->end(EventLoop::Ending::closed);
    if (kind == Kind::cancel) loop_->end(EventLoop::Ending::cancelled);
    return true;
}

void Control::press() {
    if (!hidden() && enabled()) accept();
}

Control& Control::menu(const std::vector<std::string>& buttons) {
    // Emptied first, so a second call replaces the menu instead of adding to it. The buttons are
    // kept as indices into the model.
    part().view.menu.clear();
    for (const std::string& name : buttons) part().view.menu.push_back(loop_->model.find(name));
    return *this;
}

Control& Control::on_accept(Action handler) {
    part().on_accept.push_back(std::move(handler));
    return *this;
}

Control& Control::on_select(Action handler) {
    part().on_select.push_back(std::move(handler));
    return *this;
}

void Mailbox::post(int code, int parameter) const {
    // A default Mailbox has no inbox and drops the event. Otherwise it shares ownership, so the
    // inbox still exists when the window is already gone.
    if (inbox_) inbox_->post({.type = Event::Type::posted, .number = code, .parameter = parameter});
}

void Mailbox::close() const {
    if (inbox_) inbox_->post({.type = Event::Type::close});
}

// The loop lives on the heap, so moving the Window leaves its address alone and controls taken
// earlier still point to it.
Window::Window(const Form& root, std::string_view title)
    : loop_(std::make_unique<EventLoop>(root, title)) {}
// These are defaulted here and not in the header, where EventLoop is only declared and a
// unique_ptr could not delete it.
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;
Window::~Window() = default;

Control Window::operator[](std::string_view name) const {
    return {*loop_, loop_->model.find(name)};
}

Control Window::field(std::string_view name) const {
    const int control = loop_->model.find(name);
    const int field = loop_->model.field_of(control);
    // A control outside any Field is returned itself, so callers need not tell the two cases
    // apart.
    return {*loop_, field < 0 ? control : field};
}

std::vector<std::string> Window::configurable() const {
    return loop_->model.configurable();
}

bool Window::has(std::string_view name) const {
    return loop_->model.has(name);
}

std::string Window::focused() const {
    const Model& model = loop_->model;
    return model.focused < 0 ? std::string() : model[model.focused].view.name;
}

void Window::title(std::string_view text) {
    loop_->model.frame.title = text;
}
void Window::status(std::string_view text) {
    loop_->model.frame.status = text;
}
void Window::size(int width, int height) {
    loop_->model.frame.width = width;
    loop_->model.frame.height = height;
}
int Window::width() const {
    return loop_->model.frame.width;
}
int Window::height() const {
    return loop_->model.frame.height;
}
void Window::show(bool shown) {
    loop_->model.frame.hidden = !shown;
}
bool Window::hidden() const {
    return loop_->model.frame.hidden;
}

void Window::open(Desktop& desktop) {
    // Only the address is kept, so the desktop must live as long as the loop uses it.
    loop_->desktop = &desktop;
}
bool Window::run() {
    return loop_->run();
}
bool Window::run(Desktop& desktop) {
    open(desktop);
    return run();
}
void Window::close() {
    // Differs from cancel() only in the ending that it gives the loop, from which run() draws its
    // result.
    loop_->end(EventLoop::Ending::closed);
}
void Window::cancel() {
    loop_->end(EventLoop::Ending::cancelled);
}
Mailbox Window::mailbox() const {
    return Mailbox(loop_->inbox);
}

void Window::display() {
    loop_->display();
}
void Window::redraw() {
    loop_->redraw();
}
bool Window::pass() {
    return loop_->pass();
}
bool Window::wait(int milliseconds) {
    return loop_->wait(milliseconds);
}
bool Window::accept_all() {
    return loop_->input().accept_all();
}

void Window::on_open(Action handler) {
    loop_->handlers.open.push_back(std::move(handler));
}
void Window::on_idle(Action handler) {
    loop_->handlers.idle.push_back(std::move(handler));
}
void Window::on_key(Key key, Action handler) {
    loop_->handlers.keys.emplace_back(key, std::move(handler));
}
void Window::on_event(std::function<void(int, int)> handler) {
    loop_->handlers.events.push_back(std::move(handler));
}
void Window::guard(std::function<void(const std::function<void()>&)> guard) {
    // Assigned, not added: unlike the handlers above, a second guard replaces the first.
    loop_->handlers.guard = std::move(guard);
}

}  // namespace rqau::ui
