// What a report needs of a screen or a printer. The desktop hands one out. Every call is made from
// a procedure's thread and returns when its work is done; several threads may call at once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/print/page.h"

namespace rqau::print {

// How the preview looks; the caller keeps it from one report to the next.
struct PreviewSettings {
    static constexpr int kPageWidth = 0;
    static constexpr int kWholePage = -1;

    int zoom = kPageWidth;  // a percentage, or one of the two above
    int width = 960;        // of the window when it is not maximised
    int height = 720;
};

// One more button and menu item of the preview. It runs on the caller's thread, and the preview
// waits for it.
struct PreviewAction {
    std::string label;
    std::function<void()> run;
};

// Where printed pages go. It belongs to one report, so no choice outlives that report.
struct PrintJob {
    int copies = 1;
    std::string file;  // not empty: a PDF of this name in place of paper
    // Where the choice of printer proposes a PDF when there is no printer to choose.
    std::string folder;
};

class Output {
public:
    virtual ~Output() = default;

    // Shows the pages, maximised and from the first, until the user closes the window. True when he
    // asked for `job` to be printed. `settings` is left as he left it.
    virtual bool preview(const Document& document, const PrintJob& job, PreviewSettings& settings,
                         const std::optional<PreviewAction>& extra) = 0;

    // False when the user backs out of the choice of printer. Throws Failure when the printer or
    // the file cannot be written.
    virtual bool print(const Document& document, const PrintJob& job) = 0;

    // The picture in a file, reduced to the size of a logo; nothing when it cannot be read.
    virtual std::optional<Bitmap> read_logo(const std::string& path) = 0;
};

}  // namespace rqau::print
