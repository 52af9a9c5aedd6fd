// Preview, printer and PDF on Qt. Its calls come from procedures' threads while the main thread
// runs Qt's event loop.
#pragma once

#include "platform/print/output.h"

namespace rqau::desktop {

class QtPrintOutput : public print::Output {
public:
    bool preview(const print::Document& document, const print::PrintJob& job,
                 print::PreviewSettings& settings,
                 const std::optional<print::PreviewAction>& extra) override;
    bool print(const print::Document& document, const print::PrintJob& job) override;
    std::optional<print::Bitmap> read_logo(const std::string& path) override;
};

}  // namespace rqau::desktop
