#include "dialogs/DialogText.h"

#include <QFontMetrics>

QFont FitFontToWidth(const QFont& font, const QString& text, int maxWidth)
{
    QFont fitted = font;
    const int start = font.pixelSize() > 0 ? font.pixelSize() : 15;
    for (int px = start; px > 8; --px) {
        fitted.setPixelSize(px);
        if (QFontMetrics(fitted).horizontalAdvance(text) <= maxWidth)
            break;
    }
    return fitted;
}
