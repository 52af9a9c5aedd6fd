/*
 * Builds the items of a band as plain values and draws nothing. bold() and within() change a copy
 * and return it, so they can be chained on what label() or field() gives.
 */
#include "platform/print/band.h"

namespace rqau::print {

Item Item::bold() const {
    Item item = *this;
    item.is_bold = true;
    return item;
}

Item Item::within(int width, Align where) const {
    Item item = *this;
    item.box.width = width;
    item.align = where;
    return item;
}

Item label(int x, int y, std::string_view text) {
    return {Item::Kind::text, {x, y}, std::string(clip(text))};
}

Item field(int x, int y, const Value& value, const Picture& picture) {
    const std::string text = picture.format(value);
    // Blanks that a picture puts before a number would push it away from x; those in a text
    // picture's result are kept, but for the trailing ones that label() clips.
    return label(x, y, picture.kind() == Picture::Kind::text ? text : trim(text));
}

Item text_box(Box box, std::string_view text) {
    return {Item::Kind::text_box, box, std::string(clip(text))};
}

Item page_number(int x, int y) {
    return {Item::Kind::page_number, {x, y}};
}

Item line(int x, int y, int width) {
    return {Item::Kind::line, {x, y, width}};
}

Item logo(Box box) {
    return {Item::Kind::logo, box};
}

}  // namespace rqau::print
