/*
 * Supplies shared drawing helpers for cards and text. SuitPath builds an outline around the
 * origin, and DrawSuit moves, turns and fills it. CardCornerRadius feeds InsideCard, whose test of
 * single pixels lets ApplyCardFrame clear the corners and colour the edge. Font makes the fonts
 * that DrawTextCentred measures, narrows where needed and draws.
 */
#include "Draw.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

QPainterPath SuitPath(int suit, double s)
{
    QPainterPath path;
    auto heart = [&](double flip) {
        // Lobes on top, point at the bottom (flip = -1 turns it over for the spade).
        QPainterPath h;
        h.moveTo(0, 0.5 * s * flip);
        h.cubicTo(-0.16 * s, 0.3 * s * flip, -0.5 * s, 0.08 * s * flip, -0.5 * s, -0.18 * s * flip);
        h.cubicTo(-0.5 * s, -0.44 * s * flip, -0.12 * s, -0.56 * s * flip, 0, -0.28 * s * flip);
        h.cubicTo(0.12 * s, -0.56 * s * flip, 0.5 * s, -0.44 * s * flip, 0.5 * s, -0.18 * s * flip);
        h.cubicTo(0.5 * s, 0.08 * s * flip, 0.16 * s, 0.3 * s * flip, 0, 0.5 * s * flip);
        h.closeSubpath();
        return h;
    };
    auto stem = [&] {
        QPainterPath t;
        t.moveTo(-0.04 * s, 0.1 * s);
        t.quadTo(-0.06 * s, 0.38 * s, -0.24 * s, 0.5 * s);
        t.lineTo(0.24 * s, 0.5 * s);
        t.quadTo(0.06 * s, 0.38 * s, 0.04 * s, 0.1 * s);
        t.closeSubpath();
        return t;
    };
    switch (suit) {
    case kHearts:
        path = heart(1);
        break;
    case kSpades: {
        // Moving up and then squashing puts the tip at (-0.5 - 0.1) * 0.82 = -0.492 s, inside the
        // box; the reverse order would reach -0.51 s. The notch ends at about 0.148 s, so the body
        // overlaps the stem's top at 0.1 s.
        QPainterPath body = heart(-1);
        body.translate(0, -0.1 * s);
        body = QTransform().scale(1.0, 0.82).map(body);
        path = body.united(stem());
        break;
    }
    case kDiamonds:
        path.moveTo(0, -0.5 * s);
        path.quadTo(0.12 * s, -0.2 * s, 0.4 * s, 0);
        path.quadTo(0.12 * s, 0.2 * s, 0, 0.5 * s);
        path.quadTo(-0.12 * s, 0.2 * s, -0.4 * s, 0);
        path.quadTo(-0.12 * s, -0.2 * s, 0, -0.5 * s);
        path.closeSubpath();
        break;
    default: {
        const double r = 0.23 * s;
        QPainterPath c;
        c.addEllipse(QPointF(0, -0.25 * s), r, r);
        c.addEllipse(QPointF(-0.26 * s, 0.07 * s), r, r);
        c.addEllipse(QPointF(0.26 * s, 0.07 * s), r, r);
        c.addRect(QRectF(-0.1 * s, -0.15 * s, 0.2 * s, 0.25 * s));
        // The circles and the rectangle overlap. Winding fill keeps the overlaps solid, where the
        // default odd-even rule would punch holes in them.
        c.setFillRule(Qt::WindingFill);
        path = c.simplified().united(stem());
        break;
    }
    }
    return path;
}

void DrawSuit(QPainter& p, int suit, QPointF centre, double size, bool upsideDown, QColor color)
{
    if (!color.isValid())
        color = IsRed(suit) ? kCardRed : kCardBlack;
    p.save();
    p.translate(centre);
    if (upsideDown)
        p.rotate(180);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(SuitPath(suit, size));
    p.restore();
}

int CardCornerRadius(int width)
{
    // A width of 100 gives 8.5, which rounds to 9; narrow cards keep at least 3.
    return std::max(3, int(std::lround(width * 0.085)));
}

bool InsideCard(int x, int y, int w, int h)
{
    const int r = CardCornerRadius(w);
    const int mx = std::min(x, w - 1 - x), my = std::min(y, h - 1 - y);
    if (mx < 0 || my < 0)
        return false;
    if (mx >= r || my >= r)
        return true;
    // Measured from pixel centres to the centre of the corner circle. With r = 6, pixel (2, 2)
    // gives 24.5, within 36, while (1, 1) gives 40.5 and is outside.
    const double dx = r - (mx + 0.5), dy = r - (my + 0.5);
    return dx * dx + dy * dy <= double(r) * r;
}

void ApplyCardFrame(QImage& card, QColor border)
{
    const int w = card.width(), h = card.height();
    const QRgb b = border.rgba();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The test uses coordinates alone, so pixels already changed in this pass cannot
            // affect their neighbours.
            if (!InsideCard(x, y, w, h))
                line[x] = 0;
            else if (!InsideCard(x - 1, y, w, h) || !InsideCard(x + 1, y, w, h) ||
                     !InsideCard(x, y - 1, w, h) || !InsideCard(x, y + 1, w, h))
                line[x] = b;
        }
    }
}

QFont Font(const char* family, double pixelSize, bool bold, double stretch)
{
    QFont f(family);
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setBold(bold);
    f.setStretch(int(stretch));
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DrawTextCentred(QPainter& p, const QString& text, QPointF centre, double pixelSize, bool bold,
                     double maxWidth, const char* family)
{
    QFont f = Font(family, pixelSize, bold);
    QFontMetricsF m(f);
    double w = m.horizontalAdvance(text);
    if (w > maxWidth && w > 0) {
        // Text 200 wide with a limit of 150 gets stretch 75. The width is measured again because
        // the centring below needs the narrowed value.
        f.setStretch(std::max(50, int(100 * maxWidth / w)));
        m = QFontMetricsF(f);
        w = m.horizontalAdvance(text);
    }
    p.setFont(f);
    const QRectF tight = m.tightBoundingRect(text);
    // drawText takes a baseline position. Subtracting the middle of the tight box, measured from
    // the baseline, centres the visible glyphs rather than the line height.
    p.drawText(QPointF(centre.x() - w / 2, centre.y() - tight.center().y()), text);
}
