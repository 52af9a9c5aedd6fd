// Text of limited width, and the operations on text. All text is UTF-8; every width, length and
// position counts characters, not bytes. A blank is the space character only.
#pragma once

#include <compare>
#include <concepts>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace rqau {

// Without its trailing blanks. The result, like that of left, trim, cut and sub, is a view of the
// argument and must not outlive it.
constexpr std::string_view clip(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}
// Without its leading blanks.
constexpr std::string_view left(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}
constexpr std::string_view trim(std::string_view text) {
    return left(clip(text));
}
constexpr bool is_blank(std::string_view text) {
    return clip(text).empty();
}
// Whether any of the fields is blank.
constexpr bool any_blank(std::initializer_list<std::string_view> fields) {
    for (const std::string_view field : fields) {
        if (is_blank(field)) return true;
    }
    return false;
}

// True for one or more decimal digits and nothing else.
bool is_digits(std::string_view text);

int length(std::string_view text);
// The first `width` characters.
std::string_view cut(std::string_view text, int width);
// `count` characters from `position`, the first being 1; fewer where the text ends before.
std::string_view sub(std::string_view text, int position, int count);
// Exactly `width` characters: cut, or filled on the right.
std::string pad(std::string_view text, int width, char fill = ' ');
// At least `width` characters, filled on the left. Never cuts, since it serves numbers.
std::string pad_left(std::string_view text, int width, char fill = ' ');

// Case folding covers ñ and the accented letters.
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// Equal in any case, trailing blanks aside.
bool same_text(std::string_view a, std::string_view b);
// Orders by character code, the shorter text filled with blanks: below, equal to or above 0.
int compare_text(std::string_view a, std::string_view b);
bool contains(std::string_view text, std::string_view part);

std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
// Each control character, DEL too, as a blank: for a file of lines and fields, in which a tab, a
// line end or a NUL inside a value would move what follows it.
std::string blank_controls(std::string_view text);
// Empty pieces are kept: "a||b" has three, "" has one.
std::vector<std::string> split(std::string_view text, char separator);
std::string join(const std::vector<std::string>& pieces, std::string_view separator);

// What Text and VarText share, for code that takes text of any width. Assignment keeps the width
// of the target and cuts the value to it. Comparisons respect case and ignore trailing blanks.
class TextBase {
public:
    TextBase& operator=(std::string_view text);
    TextBase& operator=(const TextBase& other) { return *this = other.view(); }
    // Appends to the value as it is held: without trailing blanks, in a Text.
    TextBase& operator+=(std::string_view text);

    operator std::string_view() const { return value_; }
    std::string_view view() const { return value_; }
    const std::string& str() const { return value_; }
    // Filled with blanks to the full width.
    std::string padded() const { return pad(value_, width_); }
    bool blank() const { return is_blank(value_); }
    int width() const { return width_; }
    // True for a VarText.
    bool keeps_blanks() const { return keeps_blanks_; }
    void clear() { value_.clear(); }

    friend bool operator==(const TextBase& a, std::string_view b) { return clip(a) == clip(b); }
    friend bool operator==(const TextBase& a, const TextBase& b) { return clip(a) == clip(b); }
    friend std::weak_ordering operator<=>(const TextBase& a, std::string_view b) {
        return compare_text(a, b) <=> 0;
    }
    friend std::weak_ordering operator<=>(const TextBase& a, const TextBase& b) {
        return compare_text(a, b) <=> 0;
    }

protected:
    TextBase(int width, bool keeps_blanks) : width_(width), keeps_blanks_(keeps_blanks) {}
    TextBase(const TextBase&) = default;
    TextBase(TextBase&&) = default;
    ~TextBase() = default;

private:
    std::string value_;
    int width_;
    bool keeps_blanks_;
};

// Joining uses the value as it is held; ask for padded() where the filling blanks count.
std::string operator+(const TextBase& a, const TextBase& b);
std::string operator+(const TextBase& a, std::string_view b);
std::string operator+(std::string_view a, const TextBase& b);
std::string operator+(const TextBase& a, char b);
std::ostream& operator<<(std::ostream& out, const TextBase& text);

template <class T>
concept AnyText = std::convertible_to<const T&, std::string_view>;

template <int N, bool KeepsBlanks>
class LimitedText : public TextBase {
public:
    static constexpr int kWidth = N;

    LimitedText() : TextBase(N, KeepsBlanks) {}
    LimitedText(const char* text) : LimitedText() { TextBase::operator=(text); }
    template <AnyText T>
    LimitedText(const T& text) : LimitedText() {
        TextBase::operator=(std::string_view(text));
    }
    template <AnyText T>
    LimitedText& operator=(const T& text) {
        TextBase::operator=(std::string_view(text));
        return *this;
    }
};

// At most N characters, held without trailing blanks.
template <int N>
using Text = LimitedText<N, false>;

// At most N characters, trailing blanks kept.
template <int N>
using VarText = LimitedText<N, true>;

}  // namespace rqau
