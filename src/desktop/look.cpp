/*
 * Gives the whole program one look and supplies the small measures and icons its windows share.
 * dress sets it up once: language, style, palette, font and icon theme, and last the window icon,
 * which already needs the theme. The other functions serve single widgets: a caption leads through
 * a table of word beginnings to a theme icon, and widths are reckoned from the widget's own font.
 * Run dress before building windows, since their widgets measure that font as they are made.
 */
#include "desktop/look.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QProxyStyle>
#include <QTranslator>
#include <QWidget>
#include <string_view>
#include <utility>

namespace rqau::desktop {
namespace {

// The first entry that begins the caption wins, so a longer beginning must stand ahead of a
// shorter one that it contains. Keep them in lower case, because icon_for_caption compares lowered
// words.
constexpr std::pair<const char*, const char*> kCaptionIcons[] = {
    {"salir", "application-exit"}, {"cerrar", "window-close"}, {"cancel", "window-close"},
    {"aceptar", "object-select"},  {"ok", "object-select"},    {"confirma", "object-select"},
    {"selec", "object-select"},    {"insertar", "list-add"},   {"cambiar", "document-edit"},
    {"borrar", "edit-delete"},     {"ayuda", "help-about"},    {"imprimir", "document-print"},
    {"buscar", "edit-find"},
};

// Room between the cells of a list, so that an amount does not run into the text after it.
class Style : public QProxyStyle {
public:
    Style() : QProxyStyle("Fusion") {}

    // Item views pad a cell's text by this focus margin plus one pixel, so a kSpacing of 6 leaves
    // 7 on either side. A null widget fails the cast and gets Fusion's measure.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const bool in_cell =
            metric == PM_FocusFrameHMargin && qobject_cast<const QAbstractItemView*>(widget);
        if (in_cell || metric == PM_HeaderMargin) return kSpacing;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Qt's own texts that its Spanish catalogue lacks. It is asked only after the catalogue.
class MissingSpanish : public QTranslator {
public:
    using QTranslator::QTranslator;

    // A null string means no answer: Qt then asks the next translator and, when none knows the
    // text, shows the English source.
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // QT_LAYOUT_DIRECTION is not a text to show; Qt looks it up to learn which way the
        // interface runs.
        constexpr std::pair<const char*, const char*> kTexts[] = {
            {"QT_LAYOUT_DIRECTION", "LTR"},
            {"Drive", "Unidad"},
            {"Folder", "Carpeta"},
            {"Shortcut", "Acceso directo"},
            {"Unknown", "Desconocido"},
            {"Pages", "Páginas"},
            {"Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Indique páginas o intervalos separados por comas. Un intervalo son dos números "
             "separados por un guion. Por ejemplo, 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
            {"Double Sided Printing", "Impresión a doble cara"},
            {"Off", "No"},
            {"Long side binding", "Encuadernación por el lado largo"},
            {"Short side binding", "Encuadernación por el lado corto"},
            {"Advanced", "Avanzado"},
            {"There are conflicts in some options. Please fix them.",
             "Algunas opciones están en conflicto. Corríjalas."},
        };
        // Only Qt's classes ask: the program's own texts are Spanish already.
        if (context == nullptr || context[0] != 'Q') return {};
        for (const auto& [english, spanish] : kTexts) {
            // The string_view makes this compare characters; two bare pointers would compare
            // addresses.
            if (std::string_view(source) == english) return QString::fromUtf8(spanish);
        }
        return {};
    }
    // Without a loaded file the base class would report itself empty.
    bool isEmpty() const override { return false; }
};

QPalette light_palette() {
    const QColor window(0xF3, 0xF4, 0xF6);
    const QColor text(0x1C, 0x1F, 0x24);
    QPalette palette(window, window);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF8, 0xFC));
    palette.setColor(QPalette::Highlight, kAccentColour);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA5, 0xAE));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    // Setting a role without a group sets it for all groups, so the grey for disabled widgets must
    // come after it.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
        palette.setColor(QPalette::Disabled, role, QColor(0x8A, 0x8F, 0x98));
    }
    return palette;
}

}  // namespace

void dress(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Colombia));
    // The translator installed last is asked first.
    QApplication::installTranslator(new MissingSpanish(&application));
    auto* spanish = new QTranslator(&application);
    // If the catalogue cannot be loaded it is not installed, and of Qt's texts just the few above
    // are translated.
    if (spanish->load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(spanish);
    }

    QApplication::setStyle(new Style);
    // Set after the style, because a change of style may put Qt's palette back.
    QApplication::setPalette(light_palette());
    constexpr int kSmallestPoints = 10;
    // A font sized in pixels reports -1 points, so it too is raised to 10.
    if (QFont font = QApplication::font(); font.pointSize() < kSmallestPoints) {
        font.setPointSize(kSmallestPoints);
        QApplication::setFont(font);
    }
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") {
        QIcon::setThemeName("Adwaita");
    }
    QApplication::setWindowIcon(theme_icon("x-office-spreadsheet"));
}

QIcon theme_icon(std::string_view name) {
    if (name.empty()) return {};
    // Themes name their one-colour icons in either of the last two ways.
    for (const char* suffix : {"", "-symbolic", "-symbolic.symbolic"}) {
        const QString full = qt_text(name) + suffix;
        if (QIcon::hasThemeIcon(full)) return QIcon::fromTheme(full);
    }
    return {};
}

QIcon icon_for_caption(const QString& caption) {
    const QString word = QString(caption).remove('&').trimmed().toLower();
    if (word.contains(' ')) return {};
    for (const auto& [start, icon] : kCaptionIcons) {
        if (word.startsWith(start)) return theme_icon(icon);
    }
    return {};
}

int characters_wide(const QWidget& widget, int characters) {
    // A short code may be all wide capitals; over a longer text the widths even out.
    const QFontMetrics metrics = widget.fontMetrics();
    const int digit = metrics.horizontalAdvance('0');
    // With digits 8 and M 12 pixels wide, 2 characters take 16 + 8 = 24 and 10 take 80 + 12 = 92.
    return digit * characters + (metrics.horizontalAdvance('M') - digit) * std::min(characters, 3);
}

void set_bold(QWidget& widget, bool bold) {
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

void set_text_colour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    // The disabled group is left alone, so a disabled widget still turns grey.
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    widget.setPalette(palette);
}

}  // namespace rqau::desktop
