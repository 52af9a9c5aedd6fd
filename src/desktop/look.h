// The looks that all windows share: style, language, colours, icons and measures.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <string_view>

class QApplication;
class QWidget;

namespace rqau::desktop {

inline constexpr QColor kAccentColour(0x1F, 0x5F, 0xA8);
inline constexpr QColor kRequiredColour(0xFF, 0xFB, 0xE0);
inline constexpr QColor kNoticeColour(0xB3, 0x26, 0x1E);
inline constexpr int kMargin = 12;
inline constexpr int kSpacing = 6;

void dress(QApplication& application);

inline QString qt_text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Null when the desktop's theme has none of that name.
QIcon theme_icon(std::string_view name);
// The icon that goes with a usual button text, such as "&Borrar"; null for any other.
QIcon icon_for_caption(const QString& caption);
// The room for so many digits or capitals in the widget's font.
int characters_wide(const QWidget& widget, int characters);
void set_bold(QWidget& widget, bool bold);
void set_text_colour(QWidget& widget, const QColor& colour);

}  // namespace rqau::desktop
