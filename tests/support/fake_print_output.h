// The report side of the scripted desktop: it keeps what was previewed and printed, so that a test
// can read the pages as lines of text.
#pragma once

#include <string>
#include <vector>

#include "platform/print/output.h"

namespace rqau::test {

// The texts of a page, one string for each height at which something is printed, from the top. The
// texts of a line are joined from the left with " | "; blank ones are left out.
std::vector<std::string> printed_lines(const print::Page& page);

class FakePrintOutput : public print::Output {
public:
    // What the user does in each preview; set them before the report runs.
    bool press_extra = false;
    // After a print that failed, the user leaves the preview that shows again.
    bool press_print = false;
    std::optional<int> zoom_to;

    std::vector<print::Document> previewed;
    std::vector<print::PrintJob> printed;
    // Of the last preview, as it opened.
    std::string extra_label;
    int zoom_shown = 0;

    // The lines of all pages of the last report previewed; none when there was no preview.
    std::vector<std::string> lines() const;

    bool preview(const print::Document& document, const print::PrintJob& job,
                 print::PreviewSettings& settings,
                 const std::optional<print::PreviewAction>& extra) override;
    // The file that the job names is refused as the desktop's output refuses it.
    bool print(const print::Document& document, const print::PrintJob& job) override;
    // Any file that exists reads as one black pixel.
    std::optional<print::Bitmap> read_logo(const std::string& path) override;

private:
    bool print_failed_ = false;
};

}  // namespace rqau::test
