#include "games/common/SheetFont.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Advance widths of Times Roman in thousandths of the em.
int TimesAdvance(QChar c)
{
    static const int kUpper[26] = {722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889,
                                   722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611};
    static const int kLower[26] = {444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778,
                                   500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444};
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return kUpper[u - 'A'];
    if (u >= 'a' && u <= 'z')
        return kLower[u - 'a'];
    switch (u) {
    case ' ':
    case '.':
    case ',':
        return 250;
    case ':':
    case ';':
        return 278;
    case '!':
    case '-':
    case '(':
    case ')':
    case '\'':
        return 333;
    default:
        return 500; // digits and the rest
    }
}

// A sample of what the sheets show: names, headings and numbers.
const QString kSample =
    QStringLiteral("Nerdy Norbert Grandpa Abe Hand Total Score Game: 0123456789");

} // namespace

double TimesTextWidth(const QString& text, int pixelSize)
{
    double units = 0;
    for (QChar c : text)
        units += TimesAdvance(c);
    return units * pixelSize / 1000.0;
}

QFont SheetFont(int pixelSize)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixelSize);
    const double actual = QFontMetricsF(font).horizontalAdvance(kSample);
    const double wanted = TimesTextWidth(kSample, pixelSize);
    // Within a few per cent is Times or a face made to its widths: leave it alone.
    if (actual > wanted * 1.03)
        font.setStretch(std::max(50, static_cast<int>(std::floor(100.0 * wanted / actual))));
    return font;
}
