/*
 * Holds the files that a stopped run left in a home folder against the bytes that a Reference kept
 * from a play without failures. torn_files() walks the reference's files, not the folder, so it
 * says nothing of a file that the reference lacks. It sends files written by lines, and lists that
 * may be shorter, to torn_lines(), and the others to is_whole(). Where contents are compared, the
 * reference's home folder is first replaced by this play's.
 */
#include "written_files.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <set>

#include "platform/os/file.h"
#include "platform/os/path.h"
#include "platform/values/text.h"
#include "support/by_hand.h"

namespace rqau::test {
namespace {

// Reads little-endian, from the highest byte down: the bytes 04 01 at width 2 give 1, then 1 << 8
// | 4 = 260. The cast keeps a byte above 0x7F from being sign-extended over the others. The caller
// must see that at + width lies within the bytes.
std::uint32_t number_at(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t number = 0;
    for (int i = width - 1; i >= 0; --i) {
        number = number << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return number;
}

// Its last record, without a comment, closes the directory that comes just before it: a zip that
// was cut short, or is still being written, lacks it.
bool is_whole_zip(std::string_view bytes) {
    constexpr std::size_t kEndRecord = 22;
    if (bytes.size() < kEndRecord) return false;
    const std::size_t end = bytes.size() - kEndRecord;
    if (bytes.substr(end, 4) != "PK\x05\x06") return false;
    const std::uint32_t size = number_at(bytes, end + 12, 4);
    const std::uint32_t offset = number_at(bytes, end + 16, 4);
    // A directory of 50 bytes at offset 100 needs its end record at 150. An archive without
    // entries fails, as no entry stands at the offset.
    return offset + size == end && bytes.substr(offset, 4) == "PK\x01\x02";
}

// A comma-separated report lists what the run did: one that stopped lists less.
bool lists_what_was_done(const std::string& name) {
    return upper(name).ends_with(".TQX");
}

// Each line of `part` is one of those of `whole`, each of them once at most.
bool lines_are_among(const std::string& part, const std::string& whole) {
    std::multiset<std::string> lines;
    for (const std::string& line : split(whole, '\n')) lines.insert(line);
    for (const std::string& line : split(part, '\n')) {
        const auto found = lines.find(line);
        if (found == lines.end()) return false;
        // Takes out one copy, not all equal lines: "b" twice passes against a, b, b, but three
        // times does not.
        lines.erase(found);
    }
    return true;
}

}  // namespace

bool grows_by_lines(const std::string& name) {
    return upper(name) == "BITACORA.TXT" || upper(name).ends_with(".HIS");
}

bool is_whole(const Reference& well, const std::string& home, const std::string& name) {
    const std::string path = os::join_path(home, name);
    const auto written = well.written.find(name);
    if (written == well.written.end() || !std::filesystem::is_regular_file(path)) return false;
    // A log may name what differs from one play to the next, such as the second database.
    if (grows_by_lines(name)) return std::filesystem::file_size(path) == written->second.size();
    const std::string found = read_by_hand(path);
    return found == replace_all(written->second, well.home, home) ||
           (name.ends_with(".xlsx") && is_whole_zip(found));
}

Lines torn_files(const Reference& well, const std::string& home, Ending ending) {
    Lines faults;
    for (const auto& [name, bytes] : well.written) {
        const std::string path = os::join_path(home, name);
        // A killed run gets no such allowance: its list must match in full.
        const bool may_list_less = ending == Ending::ended && lists_what_was_done(name);
        if (grows_by_lines(name) || may_list_less) {
            Lines torn = torn_lines(path, ending);
            // A broken line is reported alone, without the comparison. A missing file has no torn
            // lines either, so its existence is checked before it is read.
            if (torn.empty() && may_list_less && std::filesystem::exists(path) &&
                !lines_are_among(read_by_hand(path), replace_all(bytes, well.home, home))) {
                torn.push_back(name + " has lines that a run that went well does not write");
            }
            std::ranges::move(torn, std::back_inserter(faults));
            continue;
        }
        if (!std::filesystem::exists(path) || is_whole(well, home, name)) continue;
        faults.push_back(
            fmt::format("{} is torn: {} bytes, of the {} that a run that went well "
                        "writes",
                        name, std::filesystem::file_size(path), bytes.size()));
    }
    return faults;
}

Lines torn_lines(const std::string& path, Ending ending) {
    if (!std::filesystem::is_regular_file(path)) return {};
    const std::string bytes = read_by_hand(path);
    std::size_t start = 0;
    for (int number = 1; start < bytes.size(); ++number) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == bytes.npos && ending == Ending::killed) break;
        if (end == bytes.npos || bytes.compare(end, 2, "\r\n") != 0) {
            return {fmt::format("line {} of {} is not whole: \"{}\"", number, os::file_name(path),
                                bytes.substr(start, std::min<std::size_t>(end - start, 80)))};
        }
        start = end + 2;
    }
    return {};
}

}  // namespace rqau::test
