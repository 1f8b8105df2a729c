// The title screen picture and the ten game buttons (up and pressed) of each size.
#include "Cards.h"
#include "Draw.h"
#include "Generator.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QStringList>

#include <cmath>

namespace {

// A game's number is its index here plus one. That number picks the case in Emblem and goes into
// the button's file name, so reordering this list means reordering those cases too.
const char* kGames[10] = {"Crazy 8's", "Spades", "Auction Pitch", "Hearts", "Cribbage",
                          "Euchre",    "Whist",  "Oh Hell",       "31",     "Pinochle"};

struct TitleSize
{
    // w and h are the title picture in pixels, bw and bh one button. The rows are indexed by the
    // same d that is passed to Size().
    int w, h, bw, bh;
};
const TitleSize kTitle[3] = {{640, 420, 52, 82}, {800, 540, 65, 103}, {1024, 708, 81, 128}};

void Felt(QPainter& p, int w, int h)
{
    // The radius reaches past the corners, so the last stop is never fully shown. At 640 by 420
    // the centre is (320, 231) and the radius 480, while the farthest corner is about 395 away,
    // some 0.82 of the way out.
    QRadialGradient g(QPointF(w / 2.0, h * 0.55), w * 0.75);
    g.setColorAt(0, QColor(20, 130, 70));
    g.setColorAt(0.6, QColor(0, 100, 45));
    g.setColorAt(1, QColor(0, 60, 25));
    p.fillRect(QRect(0, 0, w, h), g);
}

// Paints back to front: felt, rail, cards, name, tagline. Each layer covers part of the one
// before, so the order of the blocks matters.
QImage DrawTitle(int d)
{
    const TitleSize t = kTitle[d];
    const DisplaySize s = Size(d);
    const double f = s.factor;
    QImage img(t.w, t.h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A QImage made from a size starts with undefined pixels. This fill covers the whole picture,
    // so it has to come before anything that blends with what is below.
    Felt(p, t.w, t.h);
    // A wooden rail behind the game buttons.
    const QRectF rail(0, 0, t.w, int(102 * f));
    QLinearGradient wood(rail.topLeft(), rail.bottomLeft());
    wood.setColorAt(0, QColor(130, 85, 45));
    wood.setColorAt(0.5, QColor(160, 110, 60));
    wood.setColorAt(1, QColor(100, 65, 35));
    p.fillRect(rail, wood);
    p.fillRect(QRectF(0, rail.bottom() - 2 * f, t.w, 2 * f), QColor(60, 40, 25));
    // Fan of four aces.
    const QPointF pivot(t.w / 2.0, t.h * 1.15);
    // Left to right in the fan; each later card overlaps the one before it.
    const int order[4] = {kSpades, kHearts, kClubs, kDiamonds};
    for (int i = 0; i < 4; ++i) {
        const QImage card = DrawCardFace(order[i], 1, int(s.cardW * 1.6), int(s.cardH * 1.6));
        // Saved and restored on each pass, so that every card turns from the upright position and
        // the angles don't add up.
        p.save();
        p.translate(pivot);
        // Gives -27, -9, 9 and 27 degrees, a fan symmetrical about the vertical.
        p.rotate(-27 + i * 18);
        // The pivot lies below the bottom edge of the picture. Each card is centred across its own
        // axis and spans from 0.55 to 1.55 card heights above the pivot, which spreads the cards
        // along an arc.
        p.drawImage(QPointF(-card.width() / 2.0, -card.height() * 1.55), card);
        p.restore();
    }
    // The name.
    const QPointF centre(t.w / 2.0, t.h * 0.39);
    const double size = 96 * f;
    QFont font = Font("DejaVu Serif", size, true);
    font.setItalic(true);
    QPainterPath text;
    text.addText(0, 0, font, "Vantrell");
    const QRectF box = text.boundingRect();
    // The path was laid out with its baseline at the origin. Moving it by the centre of its
    // bounding box centres the drawn outlines themselves, whatever the font's ascent and descent.
    text.translate(centre.x() - box.center().x(), centre.y() - box.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 15));
    // The shadow is an offset copy, drawn first so that the gold lettering lies over it; text
    // itself stays where it is.
    p.drawPath(text.translated(4 * f, 4 * f));
    // Runs over exactly the height of the centred lettering, so the first and last colours fall on
    // its top and bottom edges.
    QLinearGradient goldFill(QPointF(0, centre.y() - box.height() / 2),
                             QPointF(0, centre.y() + box.height() / 2));
    goldFill.setColorAt(0, QColor(255, 240, 150));
    goldFill.setColorAt(0.5, QColor(230, 190, 60));
    goldFill.setColorAt(1, QColor(170, 120, 30));
    p.setBrush(goldFill);
    p.setPen(QPen(QColor(90, 50, 10), 1.5 * f));
    p.drawPath(text);
    p.setPen(QColor(255, 240, 180));
    DrawTextCentred(p, "Ten card games at one table", QPointF(t.w / 2.0, centre.y() + 62 * f),
                    17 * f, false, t.w * 0.8, "DejaVu Serif");
    p.end();
    return img;
}

// Draws the emblem for a game number from 1 to 10 inside r. Shapes scale with s, the shorter side
// of r, while pen widths and corner radii scale with u. Pen and brush are left as the last shape
// set them, so the caller must set its own afterwards.
void Emblem(QPainter& p, int game, QRectF r, double u)
{
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height());
    p.setPen(Qt::NoPen);
    switch (game) {
    case 1: {
        QFont f = Font("DejaVu Serif", s * 0.95, true);
        QPainterPath eight;
        eight.addText(0, 0, f, "8");
        const QRectF b = eight.boundingRect();
        eight.translate(c.x() - b.center().x(), c.y() - b.center().y());
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(204, 0, 0));
        g.setColorAt(0.5, QColor(255, 153, 0));
        g.setColorAt(1, QColor(0, 51, 153));
        p.setBrush(g);
        p.setPen(QPen(QColor(0, 0, 0), 0.8 * u));
        p.drawPath(eight);
        break;
    }
    case 2:
        DrawSuit(p, kSpades, c, s * 0.85);
        break;
    case 3: {
        // A gavel.
        p.save();
        p.translate(c);
        p.rotate(-35);
        p.setPen(QPen(QColor(60, 40, 25), 0.8 * u));
        p.setBrush(QColor(160, 110, 60));
        // The handle starts at -0.1 s, just where the head below ends (-0.36 s + 0.26 s), so the
        // two parts meet.
        p.drawRect(QRectF(-s * 0.06, -s * 0.1, s * 0.12, s * 0.55));
        p.setBrush(QColor(130, 85, 45));
        p.drawRoundedRect(QRectF(-s * 0.32, -s * 0.36, s * 0.64, s * 0.26), 2 * u, 2 * u);
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(QRectF(-s * 0.2, -s * 0.36, s * 0.06, s * 0.26));
        p.drawRect(QRectF(s * 0.14, -s * 0.36, s * 0.06, s * 0.26));
        p.restore();
        break;
    }
    case 4:
        DrawSuit(p, kHearts, c, s * 0.85);
        break;
    case 5: {
        // A little pegging board.
        const QRectF b(c.x() - s * 0.22, c.y() - s * 0.45, s * 0.44, s * 0.9);
        p.setPen(QPen(QColor(60, 40, 25), 0.8 * u));
        p.setBrush(QColor(190, 140, 80));
        p.drawRoundedRect(b, 3 * u, 3 * u);
        p.setPen(Qt::NoPen);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 8; ++row) {
                // Columns sit at 25, 50 and 75 percent of the width; rows run from 10 to 90.5
                // percent of the height.
                const QPointF h(b.left() + b.width() * (0.25 + 0.25 * col),
                                b.top() + b.height() * (0.1 + row * 0.115));
                const bool peg = (col == 0 && row == 2) || (col == 2 && row == 5);
                p.setBrush(peg ? (col == 0 ? QColor(204, 0, 0) : QColor(0, 51, 153))
                               : QColor(60, 40, 25));
                const double rr = peg ? 1.6 * u : 0.8 * u;
                p.drawEllipse(h, rr, rr);
            }
        break;
    }
    case 6: {
        // The two bowers: a jack's letter between a heart and a diamond.
        p.setPen(QColor(0, 0, 0));
        DrawTextCentred(p, "J", c, s * 0.75, true, s, "DejaVu Serif");
        DrawSuit(p, kHearts, QPointF(c.x() - s * 0.3, c.y() - s * 0.3), s * 0.28);
        DrawSuit(p, kDiamonds, QPointF(c.x() + s * 0.3, c.y() + s * 0.3), s * 0.28);
        break;
    }
    case 7: {
        // A trick: four small cards in a cross.
        const double cw = s * 0.3, ch = s * 0.42;
        // Card centres as fractions of s from the middle. Neighbouring cards overlap slightly at
        // their corners, and the later one lies on top.
        const QPointF at[4] = {{0, -0.25}, {0.27, 0}, {0, 0.25}, {-0.27, 0}};
        const int suits[4] = {kClubs, kHearts, kSpades, kDiamonds};
        for (int i = 0; i < 4; ++i) {
            const QRectF card(c.x() + at[i].x() * s - cw / 2, c.y() + at[i].y() * s - ch / 2, cw,
                              ch);
            p.setPen(QPen(QColor(38, 38, 38), 0.7 * u));
            p.setBrush(Qt::white);
            p.drawRoundedRect(card, 1.5 * u, 1.5 * u);
            DrawSuit(p, suits[i], card.center(), cw * 0.6);
        }
        break;
    }
    case 8: {
        // A target: the exact bid.
        const QColor ring[2] = {QColor(204, 0, 0), QColor(255, 255, 255)};
        // Largest disc first, so each smaller one leaves a ring of the last visible. Even k is red
        // and odd k white, which makes the outside red and the centre white.
        for (int k = 4; k >= 1; --k) {
            p.setBrush(ring[k % 2]);
            p.setPen(QPen(QColor(100, 0, 0), 0.5 * u));
            p.drawEllipse(c, s * 0.11 * k, s * 0.11 * k);
        }
        break;
    }
    case 9:
        p.setPen(QColor(0, 51, 153));
        DrawTextCentred(p, "31", c, s * 0.7, true, s * 0.95, "DejaVu Serif");
        break;
    default: {
        // The classic meld: queen of spades and jack of diamonds.
        const double cw = s * 0.42, ch = s * 0.6;
        for (int i = 0; i < 2; ++i) {
            p.save();
            p.translate(c.x() + (i ? 0.14 : -0.14) * s, c.y());
            p.rotate(i ? 12 : -12);
            const QRectF card(-cw / 2, -ch / 2, cw, ch);
            p.setPen(QPen(QColor(38, 38, 38), 0.7 * u));
            p.setBrush(Qt::white);
            p.drawRoundedRect(card, 1.5 * u, 1.5 * u);
            p.setPen(i ? kCardRed : kCardBlack);
            DrawTextCentred(p, i ? "J" : "Q", QPointF(0, -ch * 0.18), ch * 0.4, true, cw);
            DrawSuit(p, i ? kDiamonds : kSpades, QPointF(0, ch * 0.22), cw * 0.45);
            p.restore();
        }
        break;
    }
    }
}

// A button's label: two-word names on two lines, but for the one that reads as one.
QStringList LabelLines(int game)
{
    // game must be 1 to 10, as it indexes the table without a check.
    const QString name = kGames[game - 1];
    const int space = name.indexOf(' ');
    // Splits at the first space: "Auction Pitch" gives "Auction" and "Pitch", while "Whist" has no
    // space and stays whole.
    if (space > 0 && name != "Oh Hell")
        return {name.left(space), name.mid(space + 1)};
    return {name};
}

// One label size for all ten buttons of a size: the largest at which every line fits, but
// never so small that it stops being legible (the drawing then narrows the face).
double LabelPixelSize(double u, double room)
{
    double fs = 9.5 * u;
    // With u = 1 this tries 9.5, 9.25 and so on down to 8.25. If none fits, the loop ends and 8 is
    // returned without being measured.
    for (; fs > 8 * u; fs -= 0.25 * u) {
        const QFontMetricsF m(Font("DejaVu Sans", fs, true));
        bool fits = true;
        for (int game = 1; game <= 10 && fits; ++game)
            for (const QString& line : LabelLines(game))
                fits = fits && m.horizontalAdvance(line) <= room;
        if (fits)
            break;
    }
    return fs;
}

QImage DrawButton(int d, int game, bool pressed)
{
    const TitleSize t = kTitle[d];
    const int w = t.bw, h = t.bh;
    // The unit for all button details: 1 for the 52 pixel button, 1.25 for the 65 pixel one.
    const double u = w / 52.0;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient face(QPointF(0, 0), QPointF(0, h));
    face.setColorAt(0, pressed ? QColor(220, 220, 220) : QColor(255, 255, 255));
    face.setColorAt(1, pressed ? QColor(179, 179, 179) : QColor(235, 235, 235));
    p.fillRect(QRect(0, 0, w, h), face);
    // Set after the face is filled, so the background still covers the whole canvas and only the
    // bevel, emblem and label move when pressed.
    const double shift = pressed ? 1.0 * u : 0;
    p.translate(shift, shift);
    // Bevel: light above and left, shade below and right; reversed when pressed.
    const QColor light = pressed ? QColor(128, 128, 128) : QColor(255, 255, 255);
    const QColor dark = pressed ? QColor(255, 255, 255) : QColor(128, 128, 128);
    p.setPen(QPen(light, 1.5 * u));
    p.drawLine(QPointF(2 * u, 2 * u), QPointF(w - 3 * u, 2 * u));
    p.drawLine(QPointF(2 * u, 2 * u), QPointF(2 * u, h - 3 * u));
    // Drawn after the light lines, so the dark colour wins at the two corners they share.
    p.setPen(QPen(dark, 1.5 * u));
    p.drawLine(QPointF(2 * u, h - 3 * u), QPointF(w - 3 * u, h - 3 * u));
    p.drawLine(QPointF(w - 3 * u, 2 * u), QPointF(w - 3 * u, h - 3 * u));
    // In all three sizes the width is the shorter side: at 52 by 82 the box is 40 by 42.64, so the
    // emblem is scaled to 40.
    Emblem(p, game, QRectF(6 * u, 6 * u, w - 12 * u, h * 0.52), u);
    p.setPen(pressed ? QColor(153, 0, 0) : QColor(0, 0, 0));
    const QStringList lines = LabelLines(game);
    // Clear of the bevel on both sides, whatever face the machine substitutes.
    const double room = w - 10 * u;
    // Depends only on the button size, never on the game, so the ten labels match.
    const double fs = LabelPixelSize(u, room);
    if (lines.size() == 2) {
        DrawTextCentred(p, lines[0], QPointF(w / 2.0, h * 0.72), fs, true, room);
        DrawTextCentred(p, lines[1], QPointF(w / 2.0, h * 0.72 + fs * 1.15), fs, true, room);
    } else {
        // A single line sits about midway between the two line positions used above.
        DrawTextCentred(p, lines[0], QPointF(w / 2.0, h * 0.78), fs, true, room);
    }
    // An image can have only one active painter, so this one is closed before the image is handed
    // on to be framed.
    p.end();
    ApplyCardFrame(img, pressed ? QColor(0, 0, 0) : QColor(38, 38, 38));
    return img;
}

} // namespace

// Queues 21 pictures for each of the three sizes: one title and ten buttons in two states. Nothing
// is drawn here; the drawing happens when a job's function is called. The functions capture their
// loop values by copy, because the loop variables are gone by then.
void AddTitleJobs(std::vector<Job>& jobs, const Context&)
{
    for (int d = 0; d < 3; ++d) {
        const char letter = Size(d).letter;
        jobs.push_back({std::string("BITMAPS/TITLE_") + letter + ".BMP", "title",
                        [d] { return Bmp(DrawTitle(d), true); }});
        for (int game = 1; game <= 10; ++game)
            for (int state = 1; state <= 2; ++state) {
                char name[40];
                // State 1 is up and 2 is pressed, so the pressed Whist button's name ends in
                // "2_07.BMP". The result is 20 characters long, well within the buffer.
                std::snprintf(name, sizeof name, "BITMAPS/MN_%c%d_%02d.BMP", letter, state, game);
                jobs.push_back({name, std::string("button ") + kGames[game - 1],
                                [d, game, state] { return Bmp(DrawButton(d, game, state == 2)); }});
            }
    }
}
