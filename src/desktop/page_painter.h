// Draws a report's pages with Qt, alike on the screen, on paper and in a PDF.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/print/page.h"

namespace rqau::desktop {

class PagePainter {
public:
    // The document must outlive the painter.
    explicit PagePainter(const print::Document& document);

    // Draws with the paper's top left at the painter's origin, `scale` device pixels to a unit.
    void paint(QPainter& painter, const print::Page& page, double scale) const;

private:
    void paint_text(QPainter& painter, const print::PlacedText& placed) const;

    const print::Document& document_;
    QImage logo_;
    QFont plain_;
    QFont bold_;
};

}  // namespace rqau::desktop
