/*
 * Stands in for the desktop's print output by recording what it is handed and playing the user
 * from preset fields. A preview stores the document and answers whether the user prints; a print
 * stores the job or throws, and a throw makes the next "yes" a "no". Tests then read the last
 * document back as lines.
 */
#include "support/fake_print_output.h"

#include <filesystem>
#include <map>
#include <utility>

#include "platform/os/company_files.h"

namespace rqau::test {

std::vector<std::string> printed_lines(const print::Page& page) {
    // Both maps sort by position, and the multimap keeps texts that share an x: "B" at (50, 10),
    // "A" at (5, 10) and "C" at (5, 30) give "A | B", then "C".
    std::map<int, std::multimap<int, std::string>> rows;
    for (const auto& placed : page.texts) rows[placed.y].emplace(placed.x, placed.text);

    std::vector<std::string> lines;
    for (const auto& [y, texts] : rows) {
        std::string& line = lines.emplace_back();
        for (const auto& [x, text] : texts) line += (line.empty() ? "" : " | ") + text;
    }
    return lines;
}

std::vector<std::string> FakePrintOutput::lines() const {
    std::vector<std::string> all;
    if (previewed.empty()) return all;
    for (const auto& page : previewed.back().pages) {
        for (auto& line : printed_lines(page)) all.push_back(std::move(line));
    }
    return all;
}

bool FakePrintOutput::preview(const print::Document& document, const print::PrintJob&,
                              print::PreviewSettings& settings,
                              const std::optional<print::PreviewAction>& extra) {
    previewed.push_back(document);
    zoom_shown = settings.zoom;
    settings.zoom = zoom_to.value_or(settings.zoom);
    extra_label = extra ? extra->label : "";
    if (extra && press_extra) extra->run();
    // The exchange clears the flag, so one failed print turns down a single preview.
    return press_print && !std::exchange(print_failed_, false);
}

bool FakePrintOutput::print(const print::Document&, const print::PrintJob& job) {
    try {
        if (!job.file.empty()) os::refuse_guarded(job.file, os::Access::write);
    } catch (const os::Error&) {
        print_failed_ = true;
        throw;
    }
    printed.push_back(job);
    return true;
}

std::optional<print::Bitmap> FakePrintOutput::read_logo(const std::string& path) {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return print::Bitmap{1, 1, {0, 0, 0}};
}

}  // namespace rqau::test
