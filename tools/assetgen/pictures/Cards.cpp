// Card faces (one sheet per table size) and the sixteen card backs.
#include "Cards.h"
#include "Bmp8.h"
#include "Draw.h"
#include "Generator.h"

#include <QPainterPath>

#include <cmath>

namespace {

const char* kRankText[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip centres for two to ten, as fractions of the card: x in columns, y in rows.
struct Pip
{
    double x, y;
};

std::vector<Pip> PipLayout(int rank)
{
    const double l = 0.31, m = 0.5, r = 0.69;
    const double t = 0.2, b = 0.8, c = 0.5;
    const double q1 = 0.4, q2 = 0.6; // inner rows of the four-row cards
    switch (rank) {
    case 2:
        return {{m, t}, {m, b}};
    case 3:
        return {{m, t}, {m, c}, {m, b}};
    case 4:
        return {{l, t}, {r, t}, {l, b}, {r, b}};
    case 5:
        return {{l, t}, {r, t}, {m, c}, {l, b}, {r, b}};
    case 6:
        return {{l, t}, {r, t}, {l, c}, {r, c}, {l, b}, {r, b}};
    case 7:
        return {{l, t}, {r, t}, {m, 0.35}, {l, c}, {r, c}, {l, b}, {r, b}};
    case 8:
        return {{l, t}, {r, t}, {m, 0.35}, {l, c}, {r, c}, {m, 0.65}, {l, b}, {r, b}};
    case 9:
        return {{l, t}, {r, t}, {l, q1}, {r, q1}, {m, c}, {l, q2}, {r, q2}, {l, b}, {r, b}};
    case 10:
        return {{l, t},  {r, t},  {m, 0.3}, {l, q1}, {r, q1},
                {l, q2}, {r, q2}, {m, 0.7}, {l, b},  {r, b}};
    default:
        return {};
    }
}

void DrawIndex(QPainter& p, int suit, int rank, int w, int h)
{
    const QColor ink = IsRed(suit) ? kCardRed : kCardBlack;
    const double cx = w * 0.125 + 0.5;
    const double textH = h * 0.125;
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            p.translate(w, h);
            p.rotate(180);
        }
        p.setPen(ink);
        DrawTextCentred(p, kRankText[rank], QPointF(cx, h * 0.035 + textH / 2 + 1), textH * 1.25,
                        true, w * 0.2, "DejaVu Sans Condensed");
        DrawSuit(p, suit, QPointF(cx, h * 0.035 + textH + 1 + w * 0.07 + 1), w * 0.14);
        p.restore();
    }
}

// A double-headed court figure in the centre frame: the top half is drawn, the bottom is
// the same half turned about the centre, as on real cards.
void DrawCourtHalf(QPainter& p, int suit, int rank, double fw, double fh)
{
    const bool red = IsRed(suit);
    const QColor robe = red ? QColor(204, 0, 0) : QColor(0, 51, 153);
    const QColor inner = red ? QColor(0, 51, 153) : QColor(204, 0, 0);
    const QColor gold(230, 190, 60);
    const QColor skin(250, 214, 185);
    const QColor line(20, 20, 20);
    const double u = fw, v = fh; // half frame: width u, height v (v is the centre line)
    p.setRenderHint(QPainter::Antialiasing);
    QPen outline(line, std::max(0.6, u / 48));
    // Robe and collar.
    QPainterPath body;
    body.moveTo(0.08 * u, v);
    body.lineTo(0.16 * u, 0.66 * v);
    body.quadTo(0.5 * u, 0.5 * v, 0.84 * u, 0.66 * v);
    body.lineTo(0.92 * u, v);
    body.closeSubpath();
    p.setPen(outline);
    p.setBrush(robe);
    p.drawPath(body);
    QPainterPath panel;
    panel.moveTo(0.38 * u, v);
    panel.lineTo(0.42 * u, 0.62 * v);
    panel.lineTo(0.58 * u, 0.62 * v);
    panel.lineTo(0.62 * u, v);
    panel.closeSubpath();
    p.setBrush(inner);
    p.drawPath(panel);
    p.setBrush(gold);
    p.drawRect(QRectF(0.16 * u, 0.82 * v, 0.68 * u, 0.05 * v));
    QPainterPath collar;
    collar.moveTo(0.24 * u, 0.62 * v);
    collar.quadTo(0.5 * u, 0.78 * v, 0.76 * u, 0.62 * v);
    collar.quadTo(0.5 * u, 0.66 * v, 0.24 * u, 0.62 * v);
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(collar);
    // Hair behind the head.
    const QPointF head(0.5 * u, 0.4 * v);
    const double hr = 0.16 * u, hv = 0.17 * v;
    if (rank == 12) {
        p.setBrush(QColor(220, 180, 90));
        p.drawEllipse(QRectF(head.x() - hr * 1.45, head.y() - hv * 0.9, hr * 2.9, hv * 2.6));
    }
    // Face.
    p.setBrush(skin);
    p.drawEllipse(head, hr, hv);
    if (rank == 13) {
        // Beard.
        QPainterPath beard;
        beard.moveTo(head.x() - hr, head.y());
        beard.quadTo(head.x() - hr * 0.9, head.y() + hv * 2.0, head.x(), head.y() + hv * 2.1);
        beard.quadTo(head.x() + hr * 0.9, head.y() + hv * 2.0, head.x() + hr, head.y());
        beard.quadTo(head.x(), head.y() + hv * 0.9, head.x() - hr, head.y());
        p.setBrush(QColor(245, 245, 245));
        p.drawPath(beard);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(line);
    const double eye = std::max(0.7, u / 40);
    p.drawEllipse(QPointF(head.x() - hr * 0.4, head.y() - hv * 0.1), eye, eye);
    p.drawEllipse(QPointF(head.x() + hr * 0.4, head.y() - hv * 0.1), eye, eye);
    p.setPen(QPen(QColor(190, 90, 90), std::max(0.7, u / 40)));
    p.drawLine(QPointF(head.x() - hr * 0.3, head.y() + hv * 0.45),
               QPointF(head.x() + hr * 0.3, head.y() + hv * 0.45));
    // Headwear.
    p.setPen(outline);
    if (rank == 13 || rank == 12) {
        const double top = head.y() - hv * (rank == 13 ? 2.0 : 1.7);
        const double base = head.y() - hv * 0.75;
        QPainterPath crown;
        const int points = rank == 13 ? 3 : 5;
        crown.moveTo(head.x() - hr * 1.05, base);
        for (int i = 0; i <= 2 * points - 2; ++i) {
            const double x = head.x() - hr * 1.05 + i * (2.1 * hr) / (2 * points - 2);
            crown.lineTo(x, i % 2 == 0 ? top : top + (base - top) * 0.55);
        }
        crown.lineTo(head.x() + hr * 1.05, base);
        crown.closeSubpath();
        p.setBrush(gold);
        p.drawPath(crown);
    } else {
        // The jack's cap with a feather.
        QPainterPath cap;
        cap.moveTo(head.x() - hr * 1.2, head.y() - hv * 0.55);
        cap.quadTo(head.x() - hr * 0.2, head.y() - hv * 2.0, head.x() + hr * 1.3,
                   head.y() - hv * 0.7);
        cap.closeSubpath();
        p.setBrush(inner);
        p.drawPath(cap);
        QPainterPath feather;
        feather.moveTo(head.x() + hr * 0.6, head.y() - hv * 1.0);
        feather.quadTo(head.x() + hr * 1.9, head.y() - hv * 2.2, head.x() + hr * 2.3,
                       head.y() - hv * 2.6);
        feather.quadTo(head.x() + hr * 1.4, head.y() - hv * 1.4, head.x() + hr * 0.6,
                       head.y() - hv * 1.0);
        p.setBrush(gold);
        p.drawPath(feather);
    }
    // What the figure holds.
    p.setPen(outline);
    if (rank == 13) {
        p.setBrush(QColor(204, 204, 204));
        p.drawRect(QRectF(0.13 * u, 0.12 * v, 0.05 * u, 0.66 * v));
        p.setBrush(gold);
        p.drawRect(QRectF(0.06 * u, 0.72 * v, 0.19 * u, 0.05 * v));
    } else if (rank == 12) {
        p.setBrush(QColor(0, 110, 50));
        p.drawRect(QRectF(0.79 * u, 0.45 * v, 0.035 * u, 0.4 * v));
        p.setBrush(QColor(204, 0, 0));
        p.drawEllipse(QPointF(0.81 * u, 0.42 * v), 0.07 * u, 0.07 * u);
    } else {
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(0.83 * u, 0.1 * v, 0.04 * u, 0.8 * v));
        p.setBrush(QColor(204, 204, 204));
        QPainterPath blade;
        blade.moveTo(0.85 * u, 0.12 * v);
        blade.quadTo(1.0 * u, 0.2 * v, 0.87 * u, 0.32 * v);
        blade.closeSubpath();
        p.drawPath(blade);
    }
    // The suit beside the head.
    DrawSuit(p, suit, QPointF(0.17 * u, 0.16 * v), 0.2 * u);
}

void DrawCourt(QPainter& p, int suit, int rank, int w, int h)
{
    const QRectF frame(w * 0.22, h * 0.115, w * 0.56, h * 0.77);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 235, 200));
    p.drawRect(frame);
    const double half = frame.height() / 2;
    for (int turn = 0; turn < 2; ++turn) {
        p.save();
        if (turn == 0) {
            p.translate(frame.topLeft());
        } else {
            p.translate(frame.bottomRight());
            p.rotate(180);
        }
        p.setClipRect(QRectF(0, 0, frame.width(), half));
        DrawCourtHalf(p, suit, rank, frame.width(), half);
        p.restore();
    }
    p.setPen(QPen(IsRed(suit) ? kCardRed : QColor(0, 51, 153), std::max(1.0, w / 52.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.drawLine(QPointF(frame.left(), frame.center().y()),
               QPointF(frame.right(), frame.center().y()));
    p.restore();
}

} // namespace

QImage DrawCardFace(int suit, int rank, int w, int h)
{
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    DrawIndex(p, suit, rank, w, h);
    if (rank == 1) {
        const double size = suit == kSpades ? w * 0.52 : w * 0.36;
        DrawSuit(p, suit, QPointF(w / 2.0, h / 2.0), size);
        if (suit == kSpades) {
            p.setPen(QPen(QColor(255, 255, 255), std::max(1.0, w / 40.0)));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(w / 2.0, h / 2.0 - size * 0.05), size * 0.12, size * 0.12);
        }
    } else if (rank <= 10) {
        const double size = w * 0.2;
        for (const Pip& pip : PipLayout(rank))
            DrawSuit(p, suit, QPointF(pip.x * w, pip.y * h), size, pip.y > 0.51);
    } else {
        DrawCourt(p, suit, rank, w, h);
    }
    p.end();
    ApplyCardFrame(img);
    return img;
}

pal::Indexed FaceSheet(int w, int h)
{
    pal::Indexed sheet;
    sheet.width = 13 * (w - 1) + 1;
    sheet.height = 4 * (h - 1) + 1;
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), pal::kTransparent);
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const pal::Indexed card = pal::Quantize(DrawCardFace(suit, rank, w, h));
            const int x0 = (rank - 1) * (w - 1), y0 = suit * (h - 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const uint8_t c = card.At(x, y);
                    if (c != pal::kTransparent)
                        sheet.At(x0 + x, y0 + y) = c;
                }
        }
    return sheet;
}

void AddCardJobs(std::vector<Job>& jobs, const Context& ctx)
{
    const char* sheetNames[3] = {"front640.bmp", "front800.bmp", "front102.bmp"};
    for (int d = 0; d < 3; ++d) {
        const DisplaySize s = Size(d);
        jobs.push_back({std::string("BITMAPS/") + sheetNames[d], "faces",
                        [s] { return EncodeBmp8(FaceSheet(s.cardW, s.cardH)); }});
        for (int b = 1; b <= 16; ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "BITMAPS/B%02d_%c.bmp", b, s.letter);
            const std::string section = "back " + std::to_string(b);
            const std::string params = ctx.backs.SectionText(section);
            const ArtData* backs = &ctx.backs;
            jobs.push_back({name, params, [s, backs, section] {
                                return Bmp(DrawCardBack(*backs, section, s.cardW, s.cardH));
                            }});
        }
    }
}
