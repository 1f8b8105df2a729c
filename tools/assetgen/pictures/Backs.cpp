// The sixteen card back designs. Each is a pattern in two colours inside a white margin;
// data/art/backs.txt chooses the pattern and colours of each back.
#include "Cards.h"
#include "Draw.h"

#include <QPainterPath>

#include <cmath>

namespace {

// The lines slant at 45 degrees because each moves sideways by the height it crosses. The range of
// t runs a full height past both sides so that lines entering through the left or right edge are
// drawn too; what falls outside r is left for the caller's clip to cut.
void Lattice(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    p.setPen(QPen(ink, 1.2 * u));
    const double step = 6 * u;
    for (double t = -r.height(); t < r.width() + r.height(); t += step) {
        p.drawLine(QPointF(r.left() + t, r.top()), QPointF(r.left() + t - r.height(), r.bottom()));
        p.drawLine(QPointF(r.left() + t, r.top()), QPointF(r.left() + t + r.height(), r.bottom()));
    }
}

// Laid out from the centre, where four squares meet, so both halves of the card match in extent.
// The loops reach 20 squares of 5u each way, or 100u. Comparing the remainder with 0 also works
// for negative sums.
void Checks(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    const double step = 5 * u;
    const QPointF c = r.center();
    for (int i = -20; i < 20; ++i)
        for (int j = -20; j < 20; ++j)
            if ((i + j) % 2 == 0)
                p.fillRect(QRectF(c.x() + i * step, c.y() + j * step, step, step), ink);
}

void Stripes(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    p.setPen(QPen(ink, 2 * u));
    for (double t = -r.height(); t < r.width() + r.height(); t += 5 * u)
        p.drawLine(QPointF(r.left() + t, r.top()), QPointF(r.left() + t + r.height(), r.bottom()));
    // Drawn after the stripes, because these lines show only where they cut through ink; over the
    // ground they vanish.
    p.setPen(QPen(ground, 0.8 * u));
    for (double t = -r.height(); t < r.width() + r.height(); t += 10 * u)
        p.drawLine(QPointF(r.left() + t, r.top()), QPointF(r.left() + t - r.height(), r.bottom()));
}

void Diamonds(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ink);
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    // Largest first, as each smaller diamond covers the middle of the last and leaves a ring. k =
    // 14 merges with the ink field, k = 1 is the ground-coloured heart reaching 3.5u sideways, and
    // k = 0 has no area.
    for (int k = 14; k >= 0; --k) {
        const double s = k * 3.5 * u;
        QPainterPath d;
        d.moveTo(c.x(), c.y() - s * 1.5);
        d.lineTo(c.x() + s, c.y());
        d.lineTo(c.x(), c.y() + s * 1.5);
        d.lineTo(c.x() - s, c.y());
        d.closeSubpath();
        p.setBrush(k % 2 ? ground : ink);
        p.drawPath(d);
    }
}

void Dots(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    const double step = 7 * u;
    const QPointF c = r.center();
    for (int i = -10; i <= 10; ++i)
        for (int j = -14; j <= 14; ++j) {
            // Odd rows move by half a step; for negative odd j the remainder is -1, which still
            // counts as true. Rows 0.87 of a step apart, near half the square root of 3, put
            // neighbouring dots about 7u from each other in all directions.
            const double x = c.x() + i * step + ((j % 2) ? step / 2 : 0);
            p.drawEllipse(QPointF(x, c.y() + j * step * 0.87), 1.8 * u, 1.8 * u);
        }
}

void Waves(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    p.setPen(QPen(ink, 1.3 * u));
    p.setBrush(Qt::NoBrush);
    for (double y = r.top() - 4 * u; y < r.bottom() + 4 * u; y += 4.5 * u) {
        QPainterPath w;
        w.moveTo(r.left(), y);
        for (double x = r.left(); x < r.right() + 8 * u; x += 8 * u) {
            // One period is 8u wide, a crest and then a trough. A quadratic curve rises half as
            // far as its control point, so 2.5u here gives a crest of 1.25u.
            w.quadTo(x + 2 * u, y - 2.5 * u, x + 4 * u, y);
            w.quadTo(x + 6 * u, y + 2.5 * u, x + 8 * u, y);
        }
        p.drawPath(w);
    }
}

void Rosette(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ink);
    const QPointF c = r.center();
    p.setPen(QPen(ground, 0.9 * u));
    p.setBrush(Qt::NoBrush);
    const double rad = std::min(r.width(), r.height()) * 0.3;
    // Each circle's centre lies rad / 2 from the middle and its radius is the same, so all twelve
    // pass through the middle and touch the circle of radius rad drawn next.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * rad / 2, c.y() + std::sin(a) * rad / 2),
                      rad / 2, rad / 2);
    }
    p.drawEllipse(c, rad, rad);
    p.drawEllipse(c, rad * 1.25, rad * 1.25);
    for (int corner = 0; corner < 4; ++corner) {
        // The remainder picks left or right, the quotient top or bottom. With the centres on the
        // corners, the clip leaves quarter rings.
        const QPointF q(corner % 2 ? r.right() : r.left(), corner / 2 ? r.bottom() : r.top());
        for (int k = 1; k <= 3; ++k)
            p.drawEllipse(q, k * 4 * u, k * 4 * u);
    }
}

void Plaid(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    QColor light = ink;
    // Partly transparent so that crossings build up: one band covers about 43 % of the ground (110
    // of 255), two together about 68 %.
    light.setAlpha(110);
    const double step = 10 * u;
    const QPointF c = r.center();
    for (int i = -8; i <= 8; ++i) {
        p.fillRect(QRectF(c.x() + i * step - 2 * u, r.top(), 4 * u, r.height()), light);
        p.fillRect(QRectF(r.left(), c.y() + i * step - 2 * u, r.width(), 4 * u), light);
    }
    p.setPen(QPen(ink, 0.8 * u));
    for (int i = -8; i <= 8; ++i) {
        p.drawLine(QPointF(c.x() + i * step + step / 2, r.top()),
                   QPointF(c.x() + i * step + step / 2, r.bottom()));
        p.drawLine(QPointF(r.left(), c.y() + i * step + step / 2),
                   QPointF(r.right(), c.y() + i * step + step / 2));
    }
}

void Sunburst(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Longer than the way from the centre to a corner, so the straight outer edge of a ray falls
    // outside the clip.
    const double far = r.width() + r.height();
    for (int i = 0; i < 24; i += 2) {
        const double a0 = i * M_PI / 12, a1 = (i + 1) * M_PI / 12;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c.x() + std::cos(a0) * far, c.y() + std::sin(a0) * far);
        ray.lineTo(c.x() + std::cos(a1) * far, c.y() + std::sin(a1) * far);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.setBrush(ground);
    p.drawEllipse(c, 7 * u, 7 * u);
    p.setBrush(ink);
    p.drawEllipse(c, 4.5 * u, 4.5 * u);
    Q_UNUSED(u);
}

void Scales(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    p.setPen(QPen(ground, 0.8 * u));
    p.setBrush(ink);
    const double step = 8 * u;
    int row = 0;
    // Rows go from bottom to top, and each covers the upper part of the row below, so the lower
    // curves stay visible as scales. Rows are 3.6u apart and circles 8u across; the
    // ground-coloured outline separates them.
    for (double y = r.bottom() + step; y > r.top() - step; y -= step * 0.45, ++row)
        for (double x = r.left() - step + ((row % 2) ? step / 2 : 0); x < r.right() + step;
             x += step)
            p.drawEllipse(QPointF(x, y), step / 2, step / 2);
}

void Maze(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    // The square cap carries each line half a pen width past its end, which fills the outer corner
    // where two separate lines meet.
    p.setPen(QPen(ink, 1.4 * u, Qt::SolidLine, Qt::SquareCap));
    const double s = 6 * u;
    const QPointF c = r.center();
    for (int i = -8; i <= 8; ++i)
        for (int j = -12; j <= 12; ++j) {
            const double x = c.x() + i * s, y = c.y() + j * s;
            // A key pattern: each cell draws two sides of a square spiral.
            if ((i + j) % 2 == 0) {
                p.drawLine(QPointF(x, y), QPointF(x + s * 0.7, y));
                p.drawLine(QPointF(x + s * 0.7, y), QPointF(x + s * 0.7, y + s * 0.7));
            } else {
                p.drawLine(QPointF(x, y + s * 0.7), QPointF(x, y));
                p.drawLine(QPointF(x, y + s * 0.7), QPointF(x + s * 0.7, y + s * 0.7));
            }
        }
}

void Hexagons(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ink);
    p.setPen(QPen(ground, 1.0 * u));
    p.setBrush(Qt::NoBrush);
    const double s = 4.5 * u;
    const QPointF c = r.center();
    for (int i = -10; i <= 10; ++i)
        for (int j = -14; j <= 14; ++j) {
            // The cells have flat tops and side s. Columns 1.5 s apart, rows s times the square
            // root of 3 apart and odd columns moved by half a row make neighbouring outlines
            // coincide.
            const double x = c.x() + i * s * 1.5;
            const double y =
                c.y() + j * s * std::sqrt(3.0) + ((i % 2) ? s * std::sqrt(3.0) / 2 : 0);
            QPainterPath h;
            for (int k = 0; k < 6; ++k) {
                const QPointF q(x + s * std::cos(k * M_PI / 3), y + s * std::sin(k * M_PI / 3));
                if (k == 0)
                    h.moveTo(q);
                else
                    h.lineTo(q);
            }
            h.closeSubpath();
            p.drawPath(h);
        }
}

void Stars(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    auto star = [&](QPointF c, double s) {
        QPainterPath path;
        for (int k = 0; k < 10; ++k) {
            // Starts straight up, since y grows downwards, and turns 36 degrees a point. Odd
            // points take 0.4 of the radius: 2.6u outside, 1.04u inside.
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double rr = (k % 2) ? s * 0.4 : s;
            const QPointF q(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
            if (k == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    const double step = 9 * u;
    const QPointF c = r.center();
    for (int i = -6; i <= 6; ++i)
        for (int j = -8; j <= 8; ++j)
            star(QPointF(c.x() + i * step + ((j % 2) ? step / 2 : 0), c.y() + j * step * 0.8),
                 2.6 * u);
}

void Monogram(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    // The colours change places: the field is ink and the lines a slightly darker ground. The
    // smaller unit narrows the spacing from 6u to 4.2u.
    Lattice(p, r, u * 0.7, ground.darker(115), ink);
    const QPointF c = r.center();
    p.setPen(QPen(ground, 1.2 * u));
    p.setBrush(ink);
    p.drawEllipse(c, r.width() * 0.34, r.width() * 0.34);
    p.setPen(ground);
    DrawTextCentred(p, "V", c, r.width() * 0.5, true, r.width() * 0.5, "DejaVu Serif");
}

void Weave(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    const double s = 5 * u;
    const QPointF c = r.center();
    for (int i = -12; i <= 12; ++i)
        for (int j = -16; j <= 16; ++j) {
            const QRectF cell(c.x() + i * s, c.y() + j * s, s, s);
            // Even cells lose 15 % at top and bottom and read as strands running across; odd cells
            // lose it at the sides and run down, in darker ink. Ground shows through the gaps.
            if ((i + j) % 2 == 0)
                p.fillRect(cell.adjusted(0, s * 0.15, 0, -s * 0.15), ink);
            else
                p.fillRect(cell.adjusted(s * 0.15, 0, -s * 0.15, 0), ink.darker(140));
        }
}

void Circles(QPainter& p, QRectF r, double u, QColor ink, QColor ground)
{
    p.fillRect(r, ground);
    p.setPen(QPen(ink, 1.0 * u));
    p.setBrush(Qt::NoBrush);
    const double s = 8 * u;
    const QPointF c = r.center();
    // The radius of 5.76u exceeds half the diagonal distance between centres, about 5.66u, so
    // circles overlap their diagonal neighbours too.
    for (int i = -8; i <= 8; ++i)
        for (int j = -10; j <= 10; ++j)
            p.drawEllipse(QPointF(c.x() + i * s, c.y() + j * s), s * 0.72, s * 0.72);
}

using Pattern = void (*)(QPainter&, QRectF, double, QColor, QColor);
struct Design
{
    const char* name;
    Pattern draw;
};
// The design setting is compared with these names exactly, including case. A new pattern needs the
// common signature and an entry here to be reachable.
const Design kDesigns[] = {
    {"lattice", Lattice},   {"checks", Checks},     {"stripes", Stripes}, {"diamonds", Diamonds},
    {"dots", Dots},         {"waves", Waves},       {"rosette", Rosette}, {"plaid", Plaid},
    {"sunburst", Sunburst}, {"scales", Scales},     {"maze", Maze},       {"hexagons", Hexagons},
    {"stars", Stars},       {"monogram", Monogram}, {"weave", Weave},     {"circles", Circles},
};

} // namespace

// Works in units of u, 1/52 of the card width, so a design scales with the card: at w = 104, u is
// 2 and the margin 7 pixels. Ink is read before edge because it is the fallback for edge.
QImage DrawCardBack(const ArtData& backs, const std::string& section, int w, int h)
{
    const std::string design = backs.Get(section, "design", "lattice");
    const QColor ink = backs.Color(section, "ink", QColor(0, 51, 153));
    const QColor ground = backs.Color(section, "ground", QColor(255, 255, 255));
    const QColor edge = backs.Color(section, "edge", ink);
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    const double u = w / 52.0;
    const double margin = std::max(3.0, 3.5 * u);
    const QRectF area(margin, margin, w - 2 * margin, h - 2 * margin);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(area, 2 * u, 2 * u);
    p.setClipPath(clip);
    // Stays in force when no name matches, so an unknown design gives a lattice and not an error.
    Pattern draw = Lattice;
    for (const Design& d : kDesigns)
        if (design == d.name)
            draw = d.draw;
    draw(p, area, u, ink, ground);
    // Drops the clip before the border is stroked, as it would cut off the part of a wide line
    // lying outside the area. The pattern's pen and brush go with it.
    p.restore();
    p.setPen(QPen(edge, std::max(1.0, 1.2 * u)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 2 * u, 2 * u);
    p.end();
    ApplyCardFrame(img);
    return img;
}
