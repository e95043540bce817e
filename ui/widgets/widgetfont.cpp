#include "ui/widgets/widgetfont.h"

#include <QFontDatabase>

namespace ui {

QFont widgetFont()
{
    // Asking the font database once is enough: fonts are not installed while the program runs.
    static const QString family =
        QFontDatabase::hasFamily(QStringLiteral("Segoe UI")) ? QStringLiteral("Segoe UI") : QStringLiteral("Carlito");
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace ui
