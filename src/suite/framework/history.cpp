#include "suite/framework/history.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

#include "platform/os/file.h"
#include "platform/values/picture.h"
#include "suite/context.h"
#include "suite/process.h"

namespace rqau {
namespace {

// Records are mostly zeros and blanks.
constexpr std::size_t kShortestRun = 4;

std::string escaped(std::string_view bytes) {
    std::string text;
    while (!bytes.empty()) {
        const unsigned char byte = bytes.front();
        if (byte < ' ' || byte > '~' || byte == '\\') {
            text += fmt::format("\\x{:02X}", byte);
        } else {
            text += bytes.front();
        }
        const std::size_t run = std::min(bytes.find_first_not_of(bytes.front()), bytes.size());
        const bool counted = (byte == 0 || byte == ' ') && run >= kShortestRun;
        if (counted) text += fmt::format("\\{{{}}}", run);
        bytes.remove_prefix(counted ? run : 1);
    }
    return text;
}

std::string unescaped(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with("\\x") && rest.size() >= 4) {
            bytes += static_cast<char>(std::stoi(std::string(rest.substr(2, 2)), nullptr, 16));
            at += 3;
        } else if (rest.starts_with("\\{") && contains(rest, "}") && !bytes.empty()) {
            const std::size_t close = rest.find('}');
            bytes.append(std::stoul(std::string(rest.substr(2, close - 2))) - 1, bytes.back());
            at += close;
        } else {
            bytes += text[at];
        }
    }
    return bytes;
}

std::string history_folder(Context& ctx) {
    const std::string_view folder = clip(ctx.glo.PATH);
    return folder.empty() ? ctx.process().home() : ctx.process().in_home(folder);
}

// The name is typed by a user, so it must not lead out of the folder.
std::string history_file(const std::string& folder, std::string_view name) {
    const std::string file = std::string(name) + ".HIS";
    if (name.empty() ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        throw os::Error("escribir", file, EINVAL, "no es un nombre de histórico válido");
    }
    return os::join_path(folder, file);
}

}  // namespace

HistoryBatch::HistoryBatch(Context& ctx, std::string_view history)
    : folder_(history_folder(ctx)), name_(clip(history)) {}

void HistoryBatch::MAKELOG(std::string_view prefix, std::string_view image, int action,
                           std::string_view user, Date date, int time) {
    lines_ += fmt::format("{}\t{}.{:02}\t{}\t{}\t{}\t{}\r\n", date.iso(), format(time, "@t4"),
                          time > 0 ? (time - 1) % 100 : 0, escaped(clip(user)),
                          escaped(clip(prefix)), action, escaped(image));
}

void HistoryBatch::write() {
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
    const DateTime now = ctx.clock().now();
    history.MAKELOG(prefix, history_image(row.image(), kImageWidth), kLogDeleted, ctx.glo.USUARIO,
                    now.date, now.time);
}

std::vector<HistoryEntry> read_history(Context& ctx, std::string_view history) {
    std::vector<HistoryEntry> entries;
    const std::string path = history_file(history_folder(ctx), clip(history));
    if (!os::file_exists(path)) return entries;
    for (const std::string& line : os::read_lines(path)) {
        const auto parts = split(line, '\t');
        if (parts.size() != 6) throw os::Error("leer", path, EINVAL, "no es un histórico");
        entries.push_back({parts[0], parts[1], unescaped(parts[2]), unescaped(parts[3]),
                           static_cast<int>(Value(parts[4]).integer()), unescaped(parts[5])});
    }
    return entries;
}

}  // namespace rqau
