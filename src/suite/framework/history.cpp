/*
 * Keeps audit entries as lines of text that can be turned back into the bytes they came from.
 * HistoryBatch gathers finished lines in memory, and its write() appends them to the file and
 * syncs it; the free MAKELOG() is a batch of one entry. read_history() goes the other way, line by
 * line. Both directions rest on escaped(), which leaves no raw tab or line break in user, prefix
 * or image, so tabs can part the fields and line ends the entries.
 */
#include "suite/framework/history.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/os/file.h"
#include "platform/values/number.h"
#include "platform/values/picture.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau {
namespace {

// Records are mostly zeros and blanks.
constexpr std::size_t kShortestRun = 4;
// A longer run is written as several. unescaped() refuses a larger count, so that one damaged
// number cannot claim boundless memory.
constexpr std::size_t kLongestRun = 65'535;

std::string escaped(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const unsigned char byte = bytes.front();
        if (byte < ' ' || byte > '~' || byte == '\\') {
            text += fmt::format("\\x{:02X}", byte);
        } else {
            text += bytes.front();
        }
        // find_first_not_of() answers npos when the rest is all one byte, and the size is then the
        // smaller. Five zeros become \x00\{5}, while three blanks stay three blanks.
        const std::size_t run =
            std::min({bytes.find_first_not_of(bytes.front()), bytes.size(), kLongestRun});
        const bool counted = (byte == 0 || byte == ' ') && run >= kShortestRun;
        if (counted) text += fmt::format("\\{{{}}}", run);
        bytes.remove_prefix(counted ? run : 1);
    }
    return text;
}

// Takes a number of so many digits off the front of `text`.
std::optional<std::size_t> take_number(std::string_view& text, std::size_t digits, int base) {
    // Also refuses npos, which unescaped() passes when the closing brace is missing.
    if (digits > text.size()) return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, number, base);
    // A sign, a blank or a stray letter stops the reading short of the digits asked for, and that
    // counts as no number.
    if (error != std::errc() || end != text.data() + digits) return std::nullopt;
    text.remove_prefix(digits);
    return number;
}

// Nothing for a text that escaped() cannot have written.
std::optional<std::string> unescaped(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        if (text.starts_with("\\x")) {
            text.remove_prefix(2);
            const auto byte = take_number(text, 2, 16);
            if (!byte) return std::nullopt;
            bytes += static_cast<char>(*byte);
        } else if (text.starts_with("\\{")) {
            text.remove_prefix(2);
            const std::size_t run = take_number(text, text.find('}'), 10).value_or(0);
            if (run == 0 || run > kLongestRun || bytes.empty()) return std::nullopt;
            // The count includes the byte already written: \x00\{12} adds 11 zeros to the first.
            bytes.append(run - 1, bytes.back());
            text.remove_prefix(1);
        } else {
            bytes += text.front();
            text.remove_prefix(1);
        }
    }
    return bytes;
}

std::optional<HistoryEntry> entry_of(std::string_view line) {
    const auto parts = split(line, '\t');
    if (parts.size() != 6) return std::nullopt;
    const auto user = unescaped(parts[2]);
    const auto prefix = unescaped(parts[3]);
    const auto image = unescaped(parts[5]);
    if (!user || !prefix || !image) return std::nullopt;
    return HistoryEntry{parts[0], parts[1], *user, *prefix, to_long(parts[4]), *image};
}

std::string history_folder(Context& ctx) {
    const std::string_view folder = clip(ctx.glo.PATH);
    return folder.empty() ? ctx.process().home() : ctx.process().in_home(folder);
}

// The name is typed by a user, so it must not lead out of the folder.
std::string history_file(const std::string& folder, std::string_view name) {
    const std::string file = std::string(name) + ".HIS";
    // The length of 3 keeps the zero byte in the set; without it the literal would end before that
    // byte.
    if (name.empty() ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        throw os::Error("escribir", file, EINVAL, "no es un nombre de histórico válido");
    }
    return os::join_path(folder, file);
}

}  // namespace

// The folder is fixed here, so a later change of GLO:PATH does not move the batch. The name is
// tested when write() has something to write.
HistoryBatch::HistoryBatch(Context& ctx, std::string_view history)
    : folder_(history_folder(ctx)), name_(clip(history)) {}

void HistoryBatch::MAKELOG(std::string_view prefix, std::string_view image, int action,
                           std::string_view user, Date date, int time) {
    // The clock's time counts from 1: 151 gives (151 - 1) % 100 = 50 hundredths. The test keeps a
    // time of 0 from giving a remainder of -1. The image is not clipped, as its trailing blanks
    // belong to the record.
    lines_ += fmt::format("{}\t{}.{:02}\t{}\t{}\t{}\t{}\r\n", date.iso(), format(time, "@t4"),
                          time > 0 ? (time - 1) % 100 : 0, escaped(clip(user)),
                          escaped(clip(prefix)), action, escaped(image));
}

void HistoryBatch::write() {
    // Emptied before anything can fail, so that a later write does not bring back the entries of a
    // failed one.
    const std::string lines = std::exchange(lines_, {});
    if (lines.empty()) return;
    // One writer at a time: taking a failed write off the file must not take another's with it.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    os::FileWriter file(history_file(folder_, name_), os::FileWriter::Mode::append);
    file.write(lines);
    file.sync();
}

void MAKELOG(Context& ctx, std::string_view history, std::string_view prefix,
             std::string_view image, int action, std::string_view user, Date date, int time) {
    HistoryBatch batch(ctx, history);
    batch.MAKELOG(prefix, image, action, user, date, time);
    batch.write();
}

std::string history_image(std::string record, std::size_t width) {
    record.resize(width, ' ');
    return record;
}

void log_purged_row(Context& ctx, HistoryBatch& history, std::string_view prefix,
                    const db::TableBase& row) {
    constexpr std::size_t kImageWidth = 750;
    // Read once, so that date and time belong together at midnight too.
    const DateTime now = ctx.clock().now();
    history.MAKELOG(prefix, history_image(row.image(), kImageWidth), kLogDeleted, ctx.glo.USUARIO,
                    now.date, now.time);
}

std::vector<HistoryEntry> read_history(Context& ctx, std::string_view history) {
    std::vector<HistoryEntry> entries;
    const std::string path = history_file(history_folder(ctx), clip(history));
    if (!os::file_exists(path)) return entries;
    for (const std::string& line : os::read_lines(path)) {
        const auto entry = entry_of(line);
        // One bad line refuses the whole history, so a caller does not get part of it unawares.
        if (!entry) throw os::Error("leer", path, EINVAL, "no es un histórico");
        entries.push_back(*entry);
    }
    return entries;
}

}  // namespace rqau
