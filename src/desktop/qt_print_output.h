// Preview, printer and PDF on Qt. Its calls come from procedures' threads while the main thread
// runs Qt's event loop.
#pragma once

#include <map>
#include <mutex>
#include <thread>

#include "platform/print/output.h"

namespace rqau::desktop {

class PreviewWindow;

class QtPrintOutput : public print::Output {
public:
    bool preview(const print::Document& document, const print::PrintJob& job,
                 print::PreviewSettings& settings,
                 const std::optional<print::PreviewAction>& extra) override;
    bool print(const print::Document& document, const print::PrintJob& job) override;
    std::optional<print::Bitmap> read_logo(const std::string& path) override;

private:
    // A preview from which the user asked for a print stays open behind the choice of printer,
    // and shows again if he backs out of it. One a thread at most.
    struct Kept {
        const print::Document* document;
        PreviewWindow* window;
    };
    void keep(const print::Document& document, PreviewWindow* window);
    // This thread's, if it shows that document; any other is closed.
    PreviewWindow* take_kept(const print::Document& document);

    std::mutex mutex_;
    std::map<std::thread::id, Kept> kept_;
};

}  // namespace rqau::desktop
