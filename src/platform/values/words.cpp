/*
 * Joins the pieces without separators, dates through one picture that is built once, the rest by
 * Value::text.
 */
#include "platform/values/words.h"

#include "platform/values/picture.h"

namespace rqau {

std::string join_values(std::initializer_list<Value> pieces) {
    static const Picture kDate = "@d6.";
    std::string text;
    for (const Value& piece : pieces) text += piece.is_date() ? kDate.format(piece) : piece.text();
    return text;
}

}  // namespace rqau
