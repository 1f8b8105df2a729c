#include "dialogs/DialogText.h"

#include <QFontMetrics>

namespace {

// The face substituted for "Times New Roman" is often wider; narrowed this far it takes
// about the room the dialogs were laid out for, still at the height they give.
constexpr int kNarrowest = 78;

bool AllFit(const QFont& font, const QStringList& texts, int maxWidth)
{
    const QFontMetrics metrics(font);
    for (const QString& text : texts)
        if (metrics.horizontalAdvance(text) > maxWidth)
            return false;
    return true;
}

} // namespace

QFont FitFontToWidth(const QFont& font, const QString& text, int maxWidth)
{
    return FitFontToWidths(font, QStringList{text}, maxWidth);
}

QFont FitFontToWidths(const QFont& font, const QStringList& texts, int maxWidth)
{
    QFont fitted = font;
    if (AllFit(fitted, texts, maxWidth))
        return fitted;
    // Narrower first, so the line keeps its height; smaller only when that is not enough.
    for (int stretch = 98; stretch >= kNarrowest; stretch -= 2) {
        fitted.setStretch(stretch);
        if (AllFit(fitted, texts, maxWidth))
            return fitted;
    }
    const int start = font.pixelSize() > 0 ? font.pixelSize() : 15;
    for (int px = start - 1; px > 8; --px) {
        fitted.setPixelSize(px);
        if (AllFit(fitted, texts, maxWidth))
            break;
    }
    return fitted;
}
