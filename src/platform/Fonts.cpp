/*
 * Builds the serif font for a pixel height, raising heights below 1.
 */
#include "platform/Fonts.h"

#include <QString>
#include <algorithm>

QFont TimesFont(int pixelSize)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(std::max(1, pixelSize));
    return font;
}
