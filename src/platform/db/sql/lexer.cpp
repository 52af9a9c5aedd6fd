/*
 * Cuts a statement into tokens and replaces its literals with marks. Lexer::next() skips blanks
 * and comments and chooses the kind of token from the first characters. Tokens are views, so the
 * text must outlive them. lift_literals() reads statements as written, while tokenize() reads the
 * resulting shapes, and only there does a mark count as a parameter.
 */
#include "platform/db/sql/lexer.h"

#include <algorithm>
#include <charconv>

#include "platform/db/error.h"

namespace rqau::db::sql {
namespace {

using Kind = Token::Kind;

[[noreturn]] void refuse(const char* why) {
    throw Error(Cause::refused, why);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_mark(char c) {
    // Relies on the three marks having consecutive codes, from text to real.
    return c >= kTextMark && c <= kRealMark;
}
bool is_letter(char c) {
    // Bytes with the high bit set count as letters, which keeps accented letters inside a word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (c & 0x80) != 0;
}

class Lexer {
public:
    Lexer(std::string_view text, bool is_shape) : rest_(text), is_shape_(is_shape) {}

    Token next() {
        skip_blanks();
        // One closing semicolon is accepted if only blanks and comments follow: "SELECT 1;"
        // passes, "SELECT 1; SELECT 2" is refused.
        if (at(0) == ';') {
            rest_.remove_prefix(1);
            skip_blanks();
            if (!rest_.empty()) refuse("Solo se admite una sentencia en cada envío");
        }
        if (rest_.empty()) return {};
        // Must come before the test for letters, or the N would become a word of its own. The
        // token then starts at the quote.
        if (at(0) == 'N' && at(1) == '\'') rest_.remove_prefix(1);
        const char c = at(0);
        if (c == '\'') return take(Kind::string, quoted_length('\''));
        if (c == '"') return take(Kind::name, quoted_length('"'));
        if (c == '[') return take(Kind::name, quoted_length(']'));
        if (is_letter(c)) return take(Kind::word, word_length());
        if (is_digit(c) || (c == '.' && is_digit(at(1))))
            return take(Kind::number, number_length());
        // Outside a shape, a mark falls through to the check for control characters and is
        // refused, so it cannot pass for a lifted literal.
        if (c == '?' || (is_shape_ && is_mark(c))) return take(Kind::parameter, 1);
        if (c < ' ') refuse("La sentencia tiene un carácter de control");
        const bool pair = (at(1) == '=' && (c == '<' || c == '>' || c == '!')) ||
                          (c == '<' && at(1) == '>') || (c == '|' && at(1) == '|');
        return take(Kind::symbol, pair ? 2 : 1);
    }

private:
    // Gives a zero character past the end, so that callers can look ahead without checking the
    // length.
    char at(std::size_t i) const { return i < rest_.size() ? rest_[i] : '\0'; }

    Token take(Kind kind, std::size_t length) {
        const Token token{kind, rest_.substr(0, length)};
        rest_.remove_prefix(length);
        return token;
    }

    void skip_blanks() {
        for (;;) {
            if (is_space(at(0))) {
                rest_.remove_prefix(1);
            } else if (at(0) == '-' && at(1) == '-') {
                // Stops before the line break, which the next pass skips as a blank. A comment on
                // the last line runs to the end of the text.
                rest_.remove_prefix(std::min(rest_.find('\n'), rest_.size()));
            } else if (at(0) == '/' && at(1) == '*') {
                const std::size_t end = rest_.find("*/", 2);
                if (end == std::string_view::npos) refuse("Comentario sin cerrar");
                rest_.remove_prefix(end + 2);
            } else {
                return;
            }
        }
    }

    std::size_t quoted_length(char close) const {
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            // Quoted names stay in the shape, where a mark would be ambiguous; a name that holds
            // one ends in the refusal below.
            if (close != '\'' && is_mark(rest_[i])) break;
            // A doubled closing quote stands for one character, and the increment steps over its
            // first half. In 'it''s' the quote at 3 is followed by another and the scan goes on;
            // the one at 6 is not, so the length is 7.
            if (rest_[i] == close && at(++i) != close) return i;
        }
        refuse("Comillas sin cerrar");
    }

    std::size_t word_length() const {
        std::size_t i = 1;
        while (is_letter(at(i)) || is_digit(at(i))) ++i;
        return i;
    }

    std::size_t number_length() const {
        std::size_t i = 0;
        while (is_digit(at(i)) || at(i) == '.') ++i;
        // The index where the exponent's digits would start: 3 in "1e-5", 2 in "1e5". If no digit
        // is there, the number ends before the e.
        const std::size_t digits = i + (at(i + 1) == '-' || at(i + 1) == '+' ? 2 : 1);
        if ((at(i) == 'e' || at(i) == 'E') && is_digit(at(digits))) {
            for (i = digits; is_digit(at(i));) ++i;
        }
        return i;
    }

    std::string_view rest_;
    bool is_shape_;
};

template <class Number>
bool read_number(std::string_view text, Values& values) {
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be used up; otherwise "1.5" would pass as the integer 1.
    if (error != std::errc() || end != text.end()) return false;
    values.emplace_back(number);
    return true;
}

char lift_number(std::string_view text, Values& values) {
    // Integers are tried first, so 5 stays an integer, while 1.5 or a number too large for long
    // long becomes a real. "1.2.3" fits neither and is refused.
    if (read_number<long long>(text, values)) return kIntegerMark;
    if (read_number<double>(text, values)) return kRealMark;
    refuse("Número mal escrito");
}

bool is_word(const Token& token, std::string_view word) {
    return token.kind == Kind::word && token.text.size() == word.size() &&
           same_text(token.text, word);
}

bool compares(const Token& token) {
    return token.kind == Kind::symbol && token.text.find_first_of("=<>") != std::string_view::npos;
}

}  // namespace

std::string Token::content() const {
    if (kind != Kind::name && kind != Kind::string) return std::string(text);
    std::string content;
    // Skips the outer quotes and steps over the second of each doubled pair: 'it''s' gives it's,
    // and [a]]b] gives a]b.
    for (std::size_t i = 1; i + 1 < text.size(); i += text[i] == text.back() ? 2 : 1) {
        content += text[i];
    }
    return content;
}

std::string first_word(std::string_view sql) {
    return upper(Lexer(sql, false).next().text);
}

void require_one_statement(std::string_view sql) {
    // The body is empty because next() does the checking: it throws at a second statement, an
    // unclosed quote or comment, or a control character.
    for (Lexer lexer(sql, false); lexer.next().kind != Kind::end;) {
    }
}

// Values end up in the order in which their places appear. "A = 5 AND B = ?" with 7 bound leaves 5
// and 7, and its shape has an integer mark for the 5 and keeps the ?.
std::string lift_literals(std::string_view sql, Values& values) {
    Values all;
    std::string shape;
    shape.reserve(sql.size());
    auto bound = values.begin();
    const char* copied = sql.data();
    bool inserting = false;
    Lexer lexer(sql, false);
    for (Token previous, token; (token = lexer.next()).kind != Kind::end; previous = token) {
        // Stays set for the rest of the statement once VALUES has been seen.
        inserting |= is_word(token, "VALUES");
        char mark = 0;
        // The ? gets no mark, so it reaches the shape with the surrounding text; only its value is
        // moved across.
        if (token.kind == Kind::parameter) {
            if (bound == values.end()) refuse("Faltan valores para la sentencia");
            all.push_back(std::move(*bound++));
        } else if (token.kind == Kind::string && !is_word(previous, "ESCAPE")) {
            all.emplace_back(token.content());
            mark = kTextMark;
        } else if (token.kind == Kind::number &&
                   (compares(previous) || (inserting && previous.kind == Kind::symbol))) {
            mark = lift_number(token.text, all);
        }
        if (mark == 0) continue;
        // Copies all text since the last lifted literal unchanged, spaces and comments included.
        shape.append(copied, token.text.data());
        // The N of N'...' goes with its string.
        if (shape.ends_with('N') && previous.text.end() != token.text.data()) shape.pop_back();
        shape += mark;
        copied = token.text.end();
    }
    if (bound != values.end()) refuse("Sobran valores para la sentencia");
    values = std::move(all);
    return shape.append(copied, sql.end());
}

std::vector<Token> tokenize(std::string_view shape) {
    std::vector<Token> tokens;
    Lexer lexer(shape, true);
    // The end token is stored before the test, so the list is never empty.
    do {
        tokens.push_back(lexer.next());
    } while (tokens.back().kind != Kind::end);
    return tokens;
}

}  // namespace rqau::db::sql
