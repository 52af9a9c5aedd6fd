// What a desktop gets of a window: a plain copy of its looks, which shares nothing that can change
// with the window's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rqau::ui {

enum class Kind {
    none,
    // Layout
    form,
    row,
    field,
    group,
    tabs,
    tab,
    buttons,
    stretch,
    alternatives,
    // Shown
    prompt,
    label,
    display,
    progress,
    // Filled in
    entry,
    spin,
    memo,
    check,
    radios,
    drop,
    // Pressed
    button,
    ok,
    cancel,
    lookup,
    calendar,
    file,
    // Rows
    list,
    tree,
};

constexpr bool is_entry(Kind kind) {
    return kind >= Kind::entry && kind <= Kind::memo;
}
constexpr bool is_button(Kind kind) {
    return kind >= Kind::button && kind <= Kind::file;
}
constexpr bool serves_entry(Kind kind) {
    return kind >= Kind::lookup && kind <= Kind::file;
}
constexpr bool is_list(Kind kind) {
    return kind == Kind::list || kind == Kind::tree;
}
constexpr bool takes_input(Kind kind) {
    return kind >= Kind::entry;
}

// The keys that a window can be told of. `history` is Ctrl+'.
enum class Key { alt_f11, alt_f12, history, insert, remove, f1 };

// 0xRRGGBB, or -1 for the list's own.
struct RowColours {
    int text = -1;
    int background = -1;
    int selected_text = -1;
    int selected_background = -1;
    bool operator==(const RowColours&) const = default;
};

struct RowView {
    std::vector<std::string> cells;
    RowColours colours;
    int level = 0;
    bool operator==(const RowView&) const = default;
};

// The rows of a list from `first` on. A tree has them all.
struct PageView {
    static constexpr int kRows = 120;
    // Where the page around a row begins.
    static constexpr int first_around(int row, int total) {
        const int first = row + kRows / 2 < total ? row - kRows / 2 : total - kRows;
        return first > 0 ? first : 0;
    }

    int total = 0;
    int first = 0;
    std::vector<RowView> rows;
    bool operator==(const PageView&) const = default;

    const RowView* find(int index) const {
        const int offset = index - first;
        return offset >= 0 && offset < static_cast<int>(rows.size()) ? &rows[offset] : nullptr;
    }
};

struct ColumnView {
    std::string title;
    std::string group;
    int width = 0;  // in characters
    bool numeric = false;
};

struct ControlView {
    // These never change.
    Kind kind = Kind::none;
    int parent = -1;
    int target = -1;  // the entry that a prompt or button serves, or the list that an entry locates
    std::string name;
    std::string tip;
    std::string icon;
    std::string pattern;  // what an empty entry of a date shows: "dd.mm.aaaa"
    int width = 0;        // in characters
    int limit = 0;        // of the characters typed; 0 for none
    int lines = 0;
    bool keeps_height = false;
    bool numeric = false;
    bool read_only = false;
    bool upper_case = false;
    bool immediate = false;
    bool strong = false;
    bool is_default = false;
    std::vector<ColumnView> columns;

    // These do. Hidden and disabled count the control's holders too.
    bool hidden = false;
    // Whether its room stays while it is hidden, so that showing or hiding it moves nothing: false
    // only for one hidden for good, in its definition and never shown since, or by the user's
    // rights.
    bool keeps_room = true;
    bool disabled = false;
    bool required = false;
    std::string text;   // its own caption
    std::string value;  // its variable, through its picture
    // The row, tab or choice; 1 for a ticked check box; the percentage of a bar.
    int selected = -1;
    std::vector<std::string> choices;
    std::shared_ptr<const PageView> page;
    int sort_column = -1;
    bool sort_descending = false;
    std::vector<int> menu;  // the buttons of a list's context menu
};

struct WindowView {
    std::string title;
    std::string status;
    // Why the last input was refused.
    std::string notice;
    // In the order of the definition: a control comes after its parent, and the first holds all.
    std::vector<ControlView> controls;
    bool hidden = false;
    // False only while the window waits for the user.
    bool busy = true;
    int focus = -1;
    // Grows each time that the procedure moves the focus.
    int focus_moves = 0;
    // The serial number of the last event that the window has taken.
    long long seen = 0;
    // Grows when input made until now must no longer count. See Event::epoch.
    int epoch = 0;
    // In pixels: the size with which it first appears, 0 for the one that its contents ask for;
    // then the size that the user gave it.
    int width = 0;
    int height = 0;
};

// A caption without the '&' that marks its accelerator; "&&" is one '&'.
std::string without_accelerator(const std::string& caption);

struct FileMask {
    std::string title;     // "Archivos de texto"
    std::string patterns;  // "*.txt;*.csv"
};

struct FileRequest {
    std::string title;
    std::vector<FileMask> masks;  // none: every file
    std::string start;            // the file or folder to begin at
    bool save = false;            // the file need not exist
    // Of a save: what the program adds to the name chosen to name the file that it writes (a
    // report's ".pdf", an export's ".xlsx"), unless the name ends so already; or always, where the
    // name is a `stem` (a report's "NOMBRE.tqx"). The dialog asks before it replaces that file,
    // not the one named, and refuses it if it is a company's.
    std::string ending;
    bool stem = false;
    // Of a save whose program asks before it replaces the file: the dialog does not ask too.
    bool asked_later = false;
};

}  // namespace rqau::ui
