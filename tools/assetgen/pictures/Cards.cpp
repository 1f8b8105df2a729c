// Card faces (one sheet per table size) and the sixteen card backs.
#include "Cards.h"
#include "Bmp8.h"
#include "Draw.h"
#include "Generator.h"

#include <QPainterPath>

#include <cmath>

namespace {

// Indexed directly by rank, so slot 0 only fills the gap and rank 13 lands on "K".
const char* kRankText[14] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};

// Pip centres for two to ten, as fractions of the card: x in columns, y in rows.
struct Pip
{
    double x, y;
};

// Ranks outside 2 to 10 give an empty list, so a caller looping over it draws nothing.
// DrawCardFace handles the ace and the courts itself and never asks for them.
std::vector<Pip> PipLayout(int rank)
{
    // Left and right add up to 1, as do top and bottom, so each layout maps onto itself when the
    // card is turned, apart from the seven with its single extra pip. Keep the pairs matched when
    // moving a row or column.
    const double l = 0.345, m = 0.5, r = 0.655;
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
        // 0.35 is halfway between the top row (0.2) and the centre row (0.5); the eight adds its
        // mirror at 0.65.
        return {{l, t}, {r, t}, {m, 0.35}, {l, c}, {r, c}, {l, b}, {r, b}};
    case 8:
        return {{l, t}, {r, t}, {m, 0.35}, {l, c}, {r, c}, {m, 0.65}, {l, b}, {r, b}};
    case 9:
        return {{l, t}, {r, t}, {l, q1}, {r, q1}, {m, c}, {l, q2}, {r, q2}, {l, b}, {r, b}};
    case 10:
        // The two middle pips sit halfway between the outer and inner rows: 0.3 between 0.2 and
        // 0.4, and 0.7 between 0.6 and 0.8.
        return {{l, t},  {r, t},  {m, 0.3}, {l, q1}, {r, q1},
                {l, q2}, {r, q2}, {m, 0.7}, {l, b},  {r, b}};
    default:
        return {};
    }
}

// Draws the rank with the small suit below it in the top left corner, then runs the same code
// under a half turn for the bottom right one.
void DrawIndex(QPainter& p, int suit, int rank, int w, int h)
{
    const QColor ink = IsRed(suit) ? kCardRed : kCardBlack;
    const double cx = w * 0.125 + 0.5;
    const double textH = h * 0.125;
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        // Moving the origin to (w, h) and turning by 180 degrees sends (x, y) to (w - x, h - y).
        // The save and restore around each pass keep this from leaking into later drawing.
        if (corner == 1) {
            p.translate(w, h);
            p.rotate(180);
        }
        p.setPen(ink);
        // On a 52 by 82 card textH is 10.25, so the text is centred at (7, 9) and the suit below
        // it at about (7, 18.8).
        DrawTextCentred(p, kRankText[rank], QPointF(cx, h * 0.035 + textH / 2 + 1), textH * 1.25,
                        true, w * 0.2, "DejaVu Sans Condensed");
        DrawSuit(p, suit, QPointF(cx, h * 0.035 + textH + 1 + w * 0.07 + 1), w * 0.14);
        p.restore();
    }
}

// A double-headed court figure in the centre frame: the top half is drawn, the bottom is
// the same half turned about the centre, as on real cards. u and v are the half frame's
// width and height; v is the centre line.
void DrawCourtHalf(QPainter& p, int suit, int rank, double u, double v)
{
    // Indexed by suit without a check, so suit must be 0 to 3.
    const QColor robes[4] = {QColor(0, 51, 153), QColor(0, 102, 51), QColor(204, 0, 0),
                             QColor(153, 0, 102)};
    const QColor robe = robes[suit];
    // Red suits get a blue front and black suits a red one; the jack's cap reuses this colour.
    const QColor panel = IsRed(suit) ? QColor(0, 51, 153) : QColor(204, 0, 0);
    const QColor gold(230, 190, 60);
    const QColor skin(250, 214, 185);
    const QColor ink(20, 20, 20);
    // The floor keeps outlines visible on small cards. A 52 pixel card has u = 31.2, and 31.2 / 45
    // = 0.69 is raised to 0.7; an 82 pixel card gets about 1.09.
    const double lw = std::max(0.7, u / 45);
    const QPen outline(ink, lw);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF head(0.5 * u, 0.34 * v);
    const double hr = 0.17 * u, hv = 0.16 * v;

    // What the figure holds stands behind it.
    p.setPen(outline);
    if (rank == 13) {
        // A sword, blade up, behind the left shoulder.
        QPainterPath blade;
        // Starts at the tip and goes round clockwise; closing the path draws the left slope back
        // up to it.
        blade.moveTo(0.14 * u, 0.02 * v);
        blade.lineTo(0.19 * u, 0.08 * v);
        blade.lineTo(0.19 * u, 0.74 * v);
        blade.lineTo(0.09 * u, 0.74 * v);
        blade.lineTo(0.09 * u, 0.08 * v);
        blade.closeSubpath();
        p.setBrush(QColor(220, 220, 220));
        p.drawPath(blade);
        p.setBrush(gold);
        p.drawRect(QRectF(0.03 * u, 0.72 * v, 0.22 * u, 0.05 * v));
    } else if (rank == 11) {
        // A halberd at the right.
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(0.84 * u, 0.04 * v, 0.05 * u, 0.96 * v));
        QPainterPath axe;
        axe.moveTo(0.89 * u, 0.1 * v);
        // The control point lies outside the frame, but the curve only leans towards it and
        // reaches about 0.98 u, so the clip does not cut the blade.
        axe.quadTo(1.02 * u, 0.16 * v, 0.97 * u, 0.3 * v);
        axe.lineTo(0.89 * u, 0.26 * v);
        axe.closeSubpath();
        p.setBrush(QColor(220, 220, 220));
        p.drawPath(axe);
    }
    // Hair behind the head.
    if (rank == 12) {
        p.setBrush(QColor(220, 180, 90));
        QPainterPath hair;
        hair.addRoundedRect(QRectF(head.x() - hr * 1.45, head.y() - hv * 1.05, hr * 2.9, hv * 2.9),
                            hr, hr);
        p.drawPath(hair);
    }
    // Robe over the shoulders.
    QPainterPath body;
    // The hem (0.02 to 0.98) and the front panel (0.36 to 0.64) are both symmetric about 0.5 u. At
    // the centre line they therefore meet the turned half without a step.
    body.moveTo(0.02 * u, v);
    body.lineTo(0.06 * u, 0.72 * v);
    body.quadTo(0.12 * u, 0.6 * v, 0.5 * u, 0.58 * v);
    body.quadTo(0.88 * u, 0.6 * v, 0.94 * u, 0.72 * v);
    body.lineTo(0.98 * u, v);
    body.closeSubpath();
    p.setPen(outline);
    p.setBrush(robe);
    p.drawPath(body);
    QPainterPath front;
    front.moveTo(0.36 * u, v);
    front.lineTo(0.4 * u, 0.62 * v);
    front.lineTo(0.6 * u, 0.62 * v);
    front.lineTo(0.64 * u, v);
    front.closeSubpath();
    p.setBrush(panel);
    p.drawPath(front);
    // Gold zigzag down the front.
    p.setPen(QPen(gold, lw * 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath zig;
    // Each step switches sides and goes down 0.055 v, so the sixth ends at 0.66 + 0.33 = 0.99 v,
    // just above the centre line.
    zig.moveTo(0.44 * u, 0.66 * v);
    for (int i = 1; i <= 6; ++i)
        zig.lineTo((i % 2 ? 0.56 : 0.44) * u, (0.66 + i * 0.055) * v);
    p.drawPath(zig);
    p.setPen(outline);
    if (rank == 13) {
        // Ermine collar.
        QPainterPath collar;
        // The two curves share their end points and part to about 0.58 v and 0.71 v in the middle,
        // which leaves room for the spots at 0.65 v.
        collar.moveTo(0.14 * u, 0.66 * v);
        collar.quadTo(0.5 * u, 0.5 * v, 0.86 * u, 0.66 * v);
        collar.quadTo(0.5 * u, 0.76 * v, 0.14 * u, 0.66 * v);
        p.setBrush(Qt::white);
        p.drawPath(collar);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        for (double x : {0.27, 0.5, 0.73})
            p.drawEllipse(QPointF(x * u, 0.65 * v), lw * 0.9, lw * 1.4);
        // The spots were drawn without a pen; without this the face below would lose its outline.
        p.setPen(outline);
    } else {
        p.setBrush(gold);
        QPainterPath collar;
        collar.moveTo(0.28 * u, 0.62 * v);
        collar.quadTo(0.5 * u, 0.72 * v, 0.72 * u, 0.62 * v);
        collar.quadTo(0.5 * u, 0.66 * v, 0.28 * u, 0.62 * v);
        p.drawPath(collar);
    }
    // Face.
    p.setBrush(skin);
    p.drawEllipse(head, hr, hv);
    if (rank == 13) {
        QPainterPath beard;
        // Comes after the collar and the face because it overlaps both, hanging down to 0.34 + 2.1
        // * 0.16 = 0.676 v.
        beard.moveTo(head.x() - hr * 0.95, head.y() + hv * 0.1);
        beard.quadTo(head.x() - hr * 1.0, head.y() + hv * 1.9, head.x(), head.y() + hv * 2.1);
        beard.quadTo(head.x() + hr * 1.0, head.y() + hv * 1.9, head.x() + hr * 0.95,
                     head.y() + hv * 0.1);
        beard.quadTo(head.x(), head.y() + hv * 0.75, head.x() - hr * 0.95, head.y() + hv * 0.1);
        p.setBrush(QColor(235, 235, 235));
        p.drawPath(beard);
    } else if (rank == 11) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(124, 80, 52));
        p.drawEllipse(QPointF(head.x() - hr * 0.95, head.y() + hv * 0.1), hr * 0.35, hv * 0.55);
        p.drawEllipse(QPointF(head.x() + hr * 0.95, head.y() + hv * 0.1), hr * 0.35, hv * 0.55);
        p.setPen(outline);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const double eye = std::max(0.6, u / 42);
    p.drawEllipse(QPointF(head.x() - hr * 0.38, head.y() - hv * 0.12), eye, eye);
    p.drawEllipse(QPointF(head.x() + hr * 0.38, head.y() - hv * 0.12), eye, eye);
    p.setPen(QPen(QColor(190, 90, 90), std::max(0.6, u / 42)));
    if (rank == 13) {
        // Replaces the pen set just above. The king's line also sits higher, since the beard's
        // upper edge is at about 0.43 hv in the middle and a line at 0.45 would fall on the beard.
        p.setPen(QPen(QColor(179, 179, 179), lw * 1.3));
        p.drawLine(QPointF(head.x() - hr * 0.45, head.y() + hv * 0.38),
                   QPointF(head.x() + hr * 0.45, head.y() + hv * 0.38));
    } else {
        p.drawLine(QPointF(head.x() - hr * 0.28, head.y() + hv * 0.45),
                   QPointF(head.x() + hr * 0.28, head.y() + hv * 0.45));
    }
    // Headwear.
    p.setPen(outline);
    if (rank == 13 || rank == 12) {
        const double base = head.y() - hv * 0.7;
        // The king's tips reach 0.34 - 1.9 * 0.16 = 0.036 v, close under the top of the frame; a
        // taller crown would be clipped by DrawCourt.
        const double top = base - hv * (rank == 13 ? 1.2 : 0.85);
        const double half = hr * (rank == 13 ? 1.05 : 0.9);
        const int points = rank == 13 ? 3 : 5;
        QPainterPath crown;
        crown.moveTo(head.x() - half, base);
        // Even steps are tips and odd ones the notches between them, halfway down to the base.
        // Three points take steps 0 to 4, five points 0 to 8, so the crown starts and ends on a
        // tip.
        for (int i = 0; i <= 2 * points - 2; ++i) {
            const double x = head.x() - half + i * (2 * half) / (2 * points - 2);
            crown.lineTo(x, i % 2 == 0 ? top : top + (base - top) * 0.5);
        }
        crown.lineTo(head.x() + half, base);
        crown.closeSubpath();
        p.setBrush(gold);
        p.drawPath(crown);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(204, 0, 0));
        p.drawEllipse(QPointF(head.x(), base - (base - top) * 0.22), lw * 1.2, lw * 1.2);
        p.setPen(outline);
    } else {
        // A cap with a feather.
        QPainterPath cap;
        cap.moveTo(head.x() - hr * 1.2, head.y() - hv * 0.45);
        cap.quadTo(head.x() - hr * 0.6, head.y() - hv * 1.75, head.x() + hr * 1.3,
                   head.y() - hv * 0.6);
        cap.closeSubpath();
        p.setBrush(panel);
        p.drawPath(cap);
        QPainterPath feather;
        feather.moveTo(head.x() + hr * 0.5, head.y() - hv * 0.9);
        feather.quadTo(head.x() + hr * 1.6, head.y() - hv * 2.0, head.x() + hr * 2.0,
                       head.y() - hv * 2.1);
        feather.quadTo(head.x() + hr * 1.3, head.y() - hv * 1.2, head.x() + hr * 0.5,
                       head.y() - hv * 0.9);
        p.setBrush(gold);
        p.drawPath(feather);
    }
    // A hand at the chest holding a rose (queen) or the weapon (jack, king).
    if (rank == 12) {
        // Hands are drawn last so that they cover the stem, shaft or sword they hold. Both radii
        // use u, which keeps them round although u and v differ.
        p.setPen(QPen(QColor(0, 110, 50), lw * 1.2));
        p.drawLine(QPointF(0.72 * u, 0.86 * v), QPointF(0.8 * u, 0.55 * v));
        p.setPen(outline);
        p.setBrush(QColor(204, 0, 0));
        p.drawEllipse(QPointF(0.8 * u, 0.52 * v), 0.07 * u, 0.07 * u);
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.74 * u, 0.8 * v), 0.06 * u, 0.06 * u);
    } else if (rank == 11) {
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.86 * u, 0.78 * v), 0.06 * u, 0.06 * u);
    } else {
        p.setBrush(skin);
        p.drawEllipse(QPointF(0.14 * u, 0.8 * v), 0.06 * u, 0.06 * u);
    }
    // The suit beside the head.
    DrawSuit(p, suit, QPointF(rank == 13 ? 0.82 * u : 0.17 * u, 0.14 * v), 0.2 * u);
}

// Paints the background, then both halves, and the border last so that it covers their cut edges.
void DrawCourt(QPainter& p, int suit, int rank, int w, int h)
{
    const QRectF frame(w * 0.2, h * 0.1, w * 0.6, h * 0.8);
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
            // From the bottom right corner, turned by 180 degrees, the second half also runs from
            // (0, 0) towards the centre line, so DrawCourtHalf needs no second case.
            p.translate(frame.bottomRight());
            p.rotate(180);
        }
        // Set after the transform, so the rectangle is in the half's own coordinates. It stops
        // strokes from spilling over the centre line into the other half, and the restore lifts it
        // before the border is drawn.
        p.setClipRect(QRectF(0, 0, frame.width(), half));
        DrawCourtHalf(p, suit, rank, frame.width(), half);
        p.restore();
    }
    p.setPen(QPen(IsRed(suit) ? kCardRed : kCardBlack, std::max(1.0, w / 52.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);
    p.drawLine(QPointF(frame.left(), frame.center().y()),
               QPointF(frame.right(), frame.center().y()));
    p.restore();
}

} // namespace

// Rank picks the middle: one large suit for the ace, pips up to ten, a court figure above. The
// corner indices are common to all.
QImage DrawCardFace(int suit, int rank, int w, int h)
{
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    DrawIndex(p, suit, rank, w, h);
    if (rank == 1) {
        // The ace of spades is larger than the others, 27 pixels against 19 on a 52 pixel card,
        // and carries a white ring.
        const double size = suit == kSpades ? w * 0.52 : w * 0.36;
        DrawSuit(p, suit, QPointF(w / 2.0, h / 2.0), size);
        if (suit == kSpades) {
            p.setPen(QPen(QColor(255, 255, 255), std::max(1.0, w / 40.0)));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(w / 2.0, h / 2.0 - size * 0.05), size * 0.12, size * 0.12);
        }
    } else if (rank <= 10) {
        const double size = w * 0.19;
        // The flag is set for pips in the lower half. Comparing with 0.51 rather than 0.5 keeps
        // the centre row out of it.
        for (const Pip& pip : PipLayout(rank))
            DrawSuit(p, suit, QPointF(pip.x * w, pip.y * h), size, pip.y > 0.51);
    } else {
        DrawCourt(p, suit, rank, w, h);
    }
    // Qt allows one active painter per image, so this one must finish before the frame step works
    // on the picture.
    p.end();
    ApplyCardFrame(img);
    return img;
}

pal::Indexed FaceSheet(int w, int h)
{
    pal::Indexed sheet;
    // Neighbouring cards share one pixel column and row, hence w - 1 per card plus one closing
    // column. Cards of 52 by 82 give 13 * 51 + 1 = 664 by 4 * 81 + 1 = 325, and the king starts at
    // 612 and ends at 663. Code cutting cards from the sheet must use the same step.
    sheet.width = 13 * (w - 1) + 1;
    sheet.height = 4 * (h - 1) + 1;
    sheet.pixels.assign(size_t(sheet.width) * size_t(sheet.height), pal::kTransparent);
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const pal::Indexed card = pal::Quantize(DrawCardFace(suit, rank, w, h));
            const int x0 = (rank - 1) * (w - 1), y0 = suit * (h - 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Transparent pixels are skipped so that a card does not wipe out what its
                    // neighbour already put in the shared row or column. Where both are opaque,
                    // the later card wins.
                    const uint8_t c = card.At(x, y);
                    if (c != pal::kTransparent)
                        sheet.At(x0 + x, y0 + y) = c;
                }
        }
    return sheet;
}

// Queues one face sheet and sixteen backs per display size, 51 jobs in all. Nothing is drawn here;
// the pictures are made when a job's function runs.
void AddCardJobs(std::vector<Job>& jobs, const Context& ctx)
{
    const char* sheetNames[3] = {"front640.bmp", "front800.bmp", "front102.bmp"};
    for (int d = 0; d < 3; ++d) {
        const DisplaySize s = Size(d);
        // Captured by value, because s is gone by the time the job runs.
        jobs.push_back({std::string("BITMAPS/") + sheetNames[d], "faces",
                        [s] { return EncodeBmp8(FaceSheet(s.cardW, s.cardH)); }});
        for (int b = 1; b <= 16; ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "BITMAPS/B%02d_%c.bmp", b, s.letter);
            const std::string section = "back " + std::to_string(b);
            // The job carries the full text of its section, so this string differs whenever a
            // setting of that back does.
            const std::string params = ctx.backs.SectionText(section);
            // Only the pointer is copied into the job, so the context must outlive the job list.
            const ArtData* backs = &ctx.backs;
            jobs.push_back({name, params, [s, backs, section] {
                                return Bmp(DrawCardBack(*backs, section, s.cardW, s.cardH));
                            }});
        }
    }
}
