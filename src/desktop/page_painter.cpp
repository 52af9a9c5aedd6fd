/*
 * Draws the logos, lines and texts of one page, in that order, through the given QPainter.
 * Coordinates and sizes stay in page units, and one scaling of the painter turns them into device
 * pixels. The two fonts are built once from the document and shared by all texts.
 */
#include "desktop/page_painter.h"

#include <QFontMetricsF>
#include <algorithm>

#include "desktop/look.h"

namespace rqau::desktop {
namespace {

// Sized in the page's units and unhinted, so that a text takes the same room at every zoom.
QFont qt_font(const print::Font& font, bool bold) {
    QFont result(qt_text(font.typeface));
    result.setPixelSize(qRound(font.em()));
    result.setBold(bold || font.bold);
    result.setItalic(font.italic);
    result.setKerning(false);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QColor qt_color(std::uint32_t color) {
    // The low byte holds red, the reverse of QRgb, so 0x0000FF comes out as pure red.
    return QColor::fromRgb(qBlue(color), qGreen(color), qRed(color));
}

}  // namespace

// logo_ reads the document's pixels in place, without a copy, so they must not move or change. The
// row length is given because QImage otherwise expects rows padded to four bytes: 5 pixels take 15
// bytes here, not 16.
PagePainter::PagePainter(const print::Document& document)
    : document_(document),
      logo_(document.logo.pixels.data(), document.logo.width, document.logo.height,
            qsizetype{3} * document.logo.width, QImage::Format_RGB888),
      plain_(qt_font(document.font, false)),
      bold_(qt_font(document.font, true)) {}

void PagePainter::paint(QPainter& painter, const print::Page& page, double scale) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    for (const auto& box : page.logos) {
        painter.drawImage(QRect(box.x, box.y, box.width, box.height), logo_);
    }
    painter.setPen(QPen(Qt::black, print::kLineWidth));
    for (const auto& box : page.lines) {
        painter.drawLine(box.x, box.y, box.x + box.width, box.y + box.height);
    }
    painter.setPen(qt_color(document_.font.color));
    for (const auto& placed : page.texts) paint_text(painter, placed);
    painter.restore();
}

void PagePainter::paint_text(QPainter& painter, const print::PlacedText& placed) const {
    const QFont& font = placed.bold ? bold_ : plain_;
    const QString text = qt_text(placed.text);
    // At least 1, so that an empty text does not divide by zero. A text is narrowed but never
    // widened: 120 units in a room of 100 are scaled by 100 / 120.
    const double natural = std::max(QFontMetricsF(font).horizontalAdvance(text), 1.0);
    const double width = std::min<double>(natural, placed.width);

    const QTransform page = painter.transform();
    // The move comes before the scaling, or the offset would shrink too; drawText starts at the
    // baseline, hence the ascent.
    painter.translate(placed.left(qRound(width)), placed.y + document_.font.ascent());
    painter.scale(width / natural, 1);
    painter.setFont(font);
    painter.drawText(QPointF(), text);
    painter.setTransform(page);
}

}  // namespace rqau::desktop
