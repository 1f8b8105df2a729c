// Character portraits: each face is drawn from its parameters in data/art/characters.txt.
// The eight pictures of a character differ only in the eyes, brows and mouth, so the
// talking and blinking animation never jumps.
#include "Draw.h"
#include "Generator.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace {

// What changes between the eight pictures.
enum Mouth
{
    kRest,
    kGrin,
    kFrown,
    kTalkSmall,
    kTalkMid,
    kTalkRound,
    kGasp
};
enum Eyes
{
    kOpen,
    kClosed,
    kWide,
    kHappyEyes
};
enum Brows
{
    kBrowNeutral,
    kBrowRaised,
    kBrowSad,
    kBrowHigh
};

// One row of kExpressions, picked by picture number. Features alone acts on it, so hair, body and
// hat come out the same in all eight pictures.
struct Expression
{
    Mouth mouth;
    Eyes eyes;
    Brows brows;
};

// 0 pleased, 1 dismayed, 2 blink, 3 at rest, 4 to 6 talking, 7 surprised.
const Expression kExpressions[8] = {
    {kGrin, kHappyEyes, kBrowRaised},  {kFrown, kOpen, kBrowSad},
    {kRest, kClosed, kBrowNeutral},    {kRest, kOpen, kBrowNeutral},
    {kTalkSmall, kOpen, kBrowNeutral}, {kTalkMid, kOpen, kBrowNeutral},
    {kTalkRound, kOpen, kBrowNeutral}, {kGasp, kWide, kBrowHigh},
};

// A character's parameters, filled by ReadFace and only read by the drawing functions. Style
// strings are compared literally and not checked: an unknown hair style gets a middle parting,
// unknown glasses get thin rectangular frames, unknown earrings become studs and an unknown hat
// draws nothing.
struct Face
{
    QColor skin, hair, eyes, shirt, shirt2, background, lips;
    std::string hairStyle, hat, glasses, beard, pattern, neck, earrings;
    QColor hatColor, neckColor, glassesColor, beardColor;
    // Sizes are factors around 1.0, but age is a level: 1 adds folds beside the nose, 2 adds
    // forehead and eye lines, 3 adds larger ears and pale brows.
    double faceWidth = 1.0, faceLength = 1.0, jaw = 1.0, age = 0, eyeSize = 1.0;
    double browWeight = 1.0;
    bool freckles = false, blush = false, kid = false, heavy = false;
    bool lashes = false, braces = false, shades = false;
};

// Turns one section of the character data into a Face. Each key comes with a default, so a section
// need only name what differs from it.
Face ReadFace(const ArtData& data, const std::string& s)
{
    Face f;
    f.skin = data.Color(s, "skin", QColor(241, 194, 160));
    f.hair = data.Color(s, "hair", QColor(98, 62, 40));
    f.eyes = data.Color(s, "eyes", QColor(98, 62, 40));
    f.shirt = data.Color(s, "shirt", QColor(0, 51, 153));
    // Must follow shirt, since the default is a lighter tone of it. In the same way beard_color
    // takes its default from hair.
    f.shirt2 = data.Color(s, "shirt2", f.shirt.lighter(140));
    f.background = data.Color(s, "background", QColor(153, 204, 255));
    f.lips = data.Color(s, "lips", QColor(190, 90, 90));
    f.hatColor = data.Color(s, "hat_color", QColor(160, 110, 60));
    f.neckColor = data.Color(s, "neck_color", QColor(204, 0, 0));
    f.glassesColor = data.Color(s, "glasses_color", QColor(20, 20, 20));
    f.beardColor = data.Color(s, "beard_color", f.hair);
    f.hairStyle = data.Get(s, "hair_style", "short");
    f.hat = data.Get(s, "hat", "none");
    f.glasses = data.Get(s, "glasses", "none");
    f.beard = data.Get(s, "beard", "none");
    f.pattern = data.Get(s, "shirt_pattern", "plain");
    f.neck = data.Get(s, "neck", "none");
    f.earrings = data.Get(s, "earrings", "none");
    f.faceWidth = data.Number(s, "face_width", 1.0);
    f.faceLength = data.Number(s, "face_length", 1.0);
    f.jaw = data.Number(s, "jaw", 1.0);
    f.age = data.Number(s, "age_lines", 0);
    f.eyeSize = data.Number(s, "eye_size", 1.0);
    f.browWeight = data.Number(s, "brow_weight", 1.0);
    // Flags are written as numbers: 0 is off and also the default, any other value is on.
    f.freckles = data.Number(s, "freckles", 0) != 0;
    f.blush = data.Number(s, "blush", 0) != 0;
    f.kid = data.Number(s, "kid", 0) != 0;
    f.heavy = data.Number(s, "heavy", 0) != 0;
    f.lashes = data.Number(s, "lashes", 0) != 0;
    f.braces = data.Number(s, "braces", 0) != 0;
    f.shades = data.Number(s, "sunglasses_up", 0) != 0;
    return f;
}

// Design space: 120 x 120.
struct Geo
{
    QPointF head;
    double fw, fh;
    // eyeDx is the distance from the middle line to each eye; the others are absolute heights,
    // with y growing downwards.
    double eyeY, eyeDx, browY, noseY, mouthY;
};

// Derives the landmarks from the head, so the features move along when its proportions change.
// With all factors 1.0 and no kid flag, fw is 25, fh 31, the head centre (60, 57), eyeY 54.52,
// eyeDx 10.5, browY 46.52, noseY 63.2 and mouthY 71.57.
Geo Layout(const Face& f)
{
    Geo g;
    g.fw = 25 * f.faceWidth;
    g.fh = 31 * f.faceLength;
    g.head = QPointF(60, f.kid ? 60 : 57);
    g.eyeY = g.head.y() - g.fh * 0.08;
    g.eyeDx = g.fw * 0.42;
    g.browY = g.eyeY - 8 * f.eyeSize;
    g.noseY = g.head.y() + g.fh * 0.2;
    g.mouthY = g.head.y() + g.fh * 0.47;
    return g;
}

QPainterPath HeadShape(const Face& f, const Geo& g)
{
    // Upper half an ellipse, lower half narrowing to the chin by the jaw factor.
    QPainterPath p;
    const double x = g.head.x(), y = g.head.y(), w = g.fw, h = g.fh;
    // Length of the curve handles on either side of the chin: the longer they are, the flatter and
    // broader the jaw. The default is 25 * 0.45 = 11.25, or 16.875 for a heavy face.
    const double chinW = w * 0.45 * f.jaw * (f.heavy ? 1.5 : 1.0);
    p.moveTo(x - w, y);
    // A cubic with both handles at one height goes three quarters of the way to them, so 1.35 puts
    // the crown at about 1.01 h above the centre.
    p.cubicTo(x - w, y - h * 1.35, x + w, y - h * 1.35, x + w, y);
    p.cubicTo(x + w, y + h * 0.55, x + chinW, y + h, x, y + h);
    p.cubicTo(x - chinW, y + h, x - w, y + h * 0.55, x - w, y);
    p.closeSubpath();
    return p;
}

// Draws neck, shirt, pattern, collar and neckwear in that order, each over the last. It runs
// before the head is painted, so the jaw covers the top of the neck.
void Body(QPainter& p, const Face& f, const Geo& g)
{
    const QColor shade = f.skin.darker(125);
    // Neck.
    const double nw = f.heavy ? 14 : (f.kid ? 8 : 10);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawRect(QRectF(g.head.x() - nw, g.head.y() + g.fh * 0.6, 2 * nw, 30));
    // Shoulders.
    QPainterPath body;
    const double top = g.head.y() + g.fh + 6;
    const double sw = f.heavy ? 56 : (f.kid ? 40 : 48);
    // The hem sits at 121, one unit below the 120 canvas, which keeps its outline out of the
    // picture.
    body.moveTo(60 - sw - 10, 121);
    body.cubicTo(60 - sw - 6, top + 4, 60 - sw * 0.6, top - 2, 60, top - 1);
    body.cubicTo(60 + sw * 0.6, top - 2, 60 + sw + 6, top + 4, 60 + sw + 10, 121);
    body.closeSubpath();
    p.setBrush(f.shirt);
    p.setPen(QPen(f.shirt.darker(150), 1));
    p.drawPath(body);
    p.save();
    // The patterns are laid out without regard to the shoulders and trimmed to the shirt by this
    // clip. The restore below lifts it before the collar is drawn.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    if (f.pattern == "hawaiian") {
        p.setBrush(f.shirt2);
        const QPointF flowers[] = {{22, 112},  {38, 104}, {84, 106},
                                   {100, 114}, {70, 116}, {50, 118}};
        for (const QPointF& c : flowers)
            for (int k = 0; k < 5; ++k) {
                // Five petals, 72 degrees apart. Their centres are about 4.1 units from one
                // another, less than a petal's width of 5.2, so they join into one flower.
                const double a = k * 2 * M_PI / 5;
                p.drawEllipse(QPointF(c.x() + 3.5 * std::cos(a), c.y() + 3.5 * std::sin(a)), 2.6,
                              2.6);
            }
        p.setBrush(QColor(255, 255, 102));
        for (const QPointF& c : flowers)
            p.drawEllipse(c, 1.5, 1.5);
    } else if (f.pattern == "plaid" || f.pattern == "flannel") {
        QColor band = f.shirt2;
        band.setAlpha(150);
        for (int x = 0; x < 120; x += 10)
            p.fillRect(QRectF(x, 90, 4, 40), band);
        for (int y = 92; y < 122; y += 10)
            p.fillRect(QRectF(0, y, 120, 4), band);
    } else if (f.pattern == "stripes") {
        for (int y = 92; y < 122; y += 6)
            p.fillRect(QRectF(0, y, 120, 2.5), f.shirt2);
    } else if (f.pattern == "dots") {
        p.setBrush(f.shirt2);
        for (int y = 96; y < 122; y += 7)
            for (int x = (y / 7) % 2 ? 4 : 0; x < 120; x += 8)
                p.drawEllipse(QPointF(x, y), 1.6, 1.6);
    }
    p.restore();
    // Collars and layers.
    p.setPen(QPen(f.shirt.darker(160), 1));
    // With these patterns shirt colours the outer garment and shirt2 the one beneath it. A tie or
    // other neckwear is drawn later and lies on top of this V.
    if (f.pattern == "suit" || f.pattern == "jacket" || f.pattern == "cardigan") {
        // Shirt front in the V of the jacket.
        QPainterPath v;
        v.moveTo(60 - 13, top);
        v.lineTo(60, 121);
        v.lineTo(60 + 13, top);
        v.closeSubpath();
        p.setBrush(f.shirt2);
        p.drawPath(v);
        if (f.pattern == "cardigan") {
            p.setBrush(QColor(230, 190, 60));
            for (int k = 0; k < 3; ++k) {
                p.drawEllipse(QPointF(60 - 6 + k * 1.5, top + 8 + k * 8), 1.2, 1.2);
            }
        }
    } else {
        QPainterPath collar;
        collar.moveTo(60 - 12, top - 1);
        collar.quadTo(60, top + 10, 60 + 12, top - 1);
        collar.lineTo(60 + 8, top - 3);
        collar.quadTo(60, top + 4, 60 - 8, top - 3);
        collar.closeSubpath();
        p.setBrush(f.shirt.darker(120));
        p.drawPath(collar);
    }
    if (f.neck == "tie") {
        QPainterPath tie;
        tie.moveTo(60 - 3, top + 1);
        tie.lineTo(60 + 3, top + 1);
        tie.lineTo(60 + 5, top + 22);
        tie.lineTo(60, top + 28);
        tie.lineTo(60 - 5, top + 22);
        tie.closeSubpath();
        p.setBrush(f.neckColor);
        p.drawPath(tie);
    } else if (f.neck == "bowtie") {
        QPainterPath bow;
        bow.moveTo(60, top + 3);
        bow.lineTo(60 - 9, top - 2);
        bow.lineTo(60 - 9, top + 8);
        bow.closeSubpath();
        bow.moveTo(60, top + 3);
        bow.lineTo(60 + 9, top - 2);
        bow.lineTo(60 + 9, top + 8);
        bow.closeSubpath();
        p.setBrush(f.neckColor);
        p.drawPath(bow);
        p.drawEllipse(QPointF(60, top + 3), 2.2, 2.2);
    } else if (f.neck == "bandana") {
        QPainterPath b;
        b.moveTo(60 - 14, top - 3);
        b.quadTo(60, top + 2, 60 + 14, top - 3);
        b.lineTo(60, top + 14);
        b.closeSubpath();
        p.setBrush(f.neckColor);
        p.drawPath(b);
    } else if (f.neck == "pearls" || f.neck == "shells") {
        p.setPen(Qt::NoPen);
        p.setBrush(f.neck == "pearls" ? QColor(255, 250, 240) : QColor(255, 235, 200));
        // Eleven beads hang on an arc. The middle one is at top + 2; the ends are 15 * sin(1.1) =
        // 13.4 units to either side and almost 4 units higher.
        for (int k = -5; k <= 5; ++k) {
            const double a = k * 0.22;
            p.drawEllipse(QPointF(60 + 15 * std::sin(a), top - 5 + 7 * std::cos(a)), 1.7, 1.7);
        }
    } else if (f.neck == "napkin") {
        QPainterPath n;
        n.moveTo(60 - 6, top - 3);
        n.lineTo(60 + 6, top - 3);
        n.lineTo(60 + 16, top + 24);
        n.lineTo(60 - 16, top + 24);
        n.closeSubpath();
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QPen(QColor(204, 204, 204), 1));
        p.drawPath(n);
        p.setPen(QPen(QColor(204, 0, 0), 1.5));
        p.drawLine(QPointF(60 - 12, top + 14), QPointF(60 + 12, top + 14));
    } else if (f.neck == "suspenders") {
        p.setPen(QPen(f.neckColor, 3));
        p.drawLine(QPointF(40, top + 2), QPointF(44, 121));
        p.drawLine(QPointF(80, top + 2), QPointF(76, 121));
    }
}

// Paints the hair that belongs behind the head. It runs first, so body, ears and face cover its
// inner parts and the outline shows around them. Styles without a branch here, such as short or
// bald, have nothing behind the head.
void HairBack(QPainter& p, const Face& f, const Geo& g)
{
    p.setPen(Qt::NoPen);
    p.setBrush(f.hair);
    const double x = g.head.x(), y = g.head.y(), w = g.fw, h = g.fh;
    const std::string& s = f.hairStyle;
    if (s == "long" || s == "wavy") {
        QPainterPath hair;
        hair.moveTo(x - w - 4, y - h * 0.4);
        hair.cubicTo(x - w - 12, y + h * 0.6, x - w - 10, y + h * 1.3, x - w + 2, y + h * 1.55);
        hair.lineTo(x + w - 2, y + h * 1.55);
        hair.cubicTo(x + w + 10, y + h * 1.3, x + w + 12, y + h * 0.6, x + w + 4, y - h * 0.4);
        hair.closeSubpath();
        p.drawPath(hair);
    } else if (s == "pigtails") {
        for (int side = -1; side <= 1; side += 2) {
            p.setBrush(f.hair);
            p.drawEllipse(QPointF(x + side * (w + 9), y + h * 0.15), 7, 13);
            p.setBrush(f.neckColor);
            p.drawEllipse(QPointF(x + side * (w + 4), y - h * 0.35), 4.5, 3);
        }
    } else if (s == "curly") {
        for (int k = 0; k < 16; ++k) {
            // Sixteen curls follow an arc from 153 to 387 degrees. As y grows downwards, the
            // negative sine in the middle of that range carries the arc over the top of the head.
            const double a = M_PI * (0.85 + k * 1.3 / 15);
            const double cx = x + (w + 6) * std::cos(a) * 1.15;
            const double cy = y - h * 0.2 + (h + 4) * std::sin(a) * 1.0;
            p.drawEllipse(QPointF(cx, cy), 9, 9);
        }
        p.drawEllipse(QPointF(x - w - 6, y + h * 0.5), 9, 10);
        p.drawEllipse(QPointF(x + w + 6, y + h * 0.5), 9, 10);
    } else if (s == "bob") {
        QPainterPath hair;
        hair.addRoundedRect(QRectF(x - w - 6, y - h * 1.1, 2 * w + 12, h * 1.85), 14, 14);
        p.drawPath(hair);
    } else if (s == "bun") {
        p.drawEllipse(QPointF(x, y - h * 1.08), 10, 8);
    } else if (s == "shaggy") {
        QPainterPath hair;
        hair.moveTo(x - w - 5, y - h * 0.5);
        // Odd points hang 6 units lower, which cuts ragged ends. The straight run between the two
        // sides is later hidden by the face.
        for (int k = 0; k <= 6; ++k)
            hair.lineTo(x - w - 5 + k * 2, y + h * 0.2 + (k % 2) * 6);
        hair.lineTo(x + w - 7, y + h * 0.2);
        for (int k = 0; k <= 6; ++k)
            hair.lineTo(x + w - 7 + k * 2, y + h * 0.2 + (k % 2) * 6);
        hair.lineTo(x + w + 5, y - h * 0.5);
        hair.closeSubpath();
        p.drawPath(hair);
    }
}

// The head is painted after the ears and covers their inner halves, so they need no exact join.
// From age level 3 they are a quarter larger.
void Ears(QPainter& p, const Face& f, const Geo& g)
{
    p.setPen(QPen(f.skin.darker(130), 0.8));
    p.setBrush(f.skin);
    const double big = f.age >= 3 ? 1.25 : 1.0;
    for (int side = -1; side <= 1; side += 2)
        p.drawEllipse(QPointF(g.head.x() + side * g.fw * 0.98, g.eyeY + 5), 4.5 * big, 7.5 * big);
}

// Paints the hair over the forehead. It runs after Features, so a fringe can fall over brows and
// forehead lines. The styles bald and receding draw their own pieces and return; the others share
// one cap whose lower edge, the hairline, depends on the style.
void HairFront(QPainter& p, const Face& f, const Geo& g)
{
    const double x = g.head.x(), y = g.head.y(), w = g.fw, h = g.fh;
    const std::string& s = f.hairStyle;
    p.setPen(Qt::NoPen);
    p.setBrush(f.hair);
    const double top = y - h * 1.02; // crown of the head
    if (s == "bald") {
        // A fringe over the ears only.
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath fr;
            fr.moveTo(x + side * (w - 2), y - h * 0.45);
            fr.quadTo(x + side * (w + 7), y - h * 0.2, x + side * (w + 2), y + h * 0.15);
            fr.lineTo(x + side * (w - 1), y + h * 0.05);
            fr.closeSubpath();
            p.drawPath(fr);
        }
        return;
    }
    if (s == "receding") {
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath fr;
            fr.moveTo(x + side * (w + 1), y + h * 0.05);
            fr.quadTo(x + side * (w + 3), y - h * 0.8, x + side * w * 0.35, y - h * 0.85);
            fr.quadTo(x + side * w * 0.6, y - h * 0.5, x + side * (w - 2), y - h * 0.3);
            fr.closeSubpath();
            p.drawPath(fr);
        }
        QPainterPath cap;
        cap.moveTo(x - w * 0.9, y - h * 0.75);
        cap.cubicTo(x - w * 0.6, top - 4, x + w * 0.6, top - 4, x + w * 0.9, y - h * 0.75);
        cap.quadTo(x, y - h * 0.95, x - w * 0.9, y - h * 0.75);
        p.drawPath(cap);
        return;
    }
    // Every other style starts with a cap of hair over the skull.
    QPainterPath cap;
    cap.moveTo(x - w - 2, y - h * 0.05);
    // The handles at 1.37 h lift the cap to about 1.04 h, just over the skull's 1.01 h, so no skin
    // shows along the crown. The path now stands at the right temple, and each branch below must
    // draw the hairline back to the left.
    cap.cubicTo(x - w - 4, top - h * 0.35, x + w + 4, top - h * 0.35, x + w + 2, y - h * 0.05);
    if (s == "side_part" || s == "short") {
        cap.quadTo(x + w * 0.7, y - h * 0.55, x + w * 0.1, y - h * 0.62);
        cap.quadTo(x - w * 0.6, y - h * 0.6, x - w + 2, y - h * 0.2);
    } else if (s == "bob" || s == "bangs") {
        cap.lineTo(x + w, y - h * 0.4);
        cap.lineTo(x - w, y - h * 0.4);
    } else if (s == "spiky" || s == "shaggy" || s == "mop") {
        // The points alternate between 0.62 h and 0.42 h above the centre, from right to left. A
        // mop takes one more step and hangs 6 units lower, towards the brows.
        const int n = s == "mop" ? 7 : 6;
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            const double px = x + w - t * 2 * w;
            const double py = y - h * ((k % 2) ? 0.42 : 0.62) + (s == "mop" ? 6 : 0);
            cap.lineTo(px, py);
        }
    } else if (s == "pompadour") {
        cap.quadTo(x + w * 0.5, y - h * 0.75, x - w * 0.2, y - h * 0.7);
        cap.quadTo(x - w * 0.8, y - h * 0.6, x - w + 2, y - h * 0.25);
    } else {
        // long, wavy, pigtails, curly, bun: a soft parting in the middle.
        cap.quadTo(x + w * 0.55, y - h * 0.8, x, y - h * 0.78);
        cap.quadTo(x - w * 0.55, y - h * 0.8, x - w - 2, y - h * 0.05);
    }
    cap.closeSubpath();
    p.drawPath(cap);
    if (s == "pompadour") {
        // A high wave of hair over the forehead, swept back.
        QPainterPath wave;
        wave.moveTo(x - w - 1, y - h * 0.45);
        wave.cubicTo(x - w * 1.1, top - h * 0.45, x + w * 0.4, top - h * 0.55, x + w + 1,
                     y - h * 0.6);
        wave.quadTo(x + w * 0.2, y - h * 0.72, x - w * 0.3, y - h * 0.62);
        wave.closeSubpath();
        p.drawPath(wave);
        p.setPen(QPen(f.hair.lighter(140), 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(x - w * 0.7, top - h * 0.3, w * 1.2, h * 0.5), 30 * 16, 120 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(f.hair);
    }
    if (s == "spiky") {
        for (int k = -2; k <= 2; ++k) {
            QPainterPath spike;
            spike.moveTo(x + k * 9 - 5, top + 4);
            // Tips are spaced 11 units apart against 9 at the base, so the outer spikes lean
            // outwards. The middle one rises 9 units above the crown and the outermost 5.
            spike.lineTo(x + k * 11, top - 9 + std::abs(k) * 2);
            spike.lineTo(x + k * 9 + 5, top + 4);
            spike.closeSubpath();
            p.drawPath(spike);
        }
    }
    // Strands for texture.
    p.setPen(QPen(f.hair.darker(135), 0.8));
    p.setBrush(Qt::NoBrush);
    if (s == "side_part" || s == "short") {
        p.drawLine(QPointF(x - w * 0.35, top + 1), QPointF(x - w * 0.4, y - h * 0.6));
    }
}

// Runs last, so a hat covers the hair under it. The raised sunglasses do not depend on the hat and
// come first, which lets a hat overlap them.
void Hat(QPainter& p, const Face& f, const Geo& g)
{
    const double x = g.head.x(), y = g.head.y(), w = g.fw, h = g.fh;
    if (f.shades) {
        // Sunglasses pushed up into the hair.
        p.setPen(QPen(QColor(20, 20, 20), 1.2));
        p.setBrush(QColor(0, 51, 102));
        for (int side = -1; side <= 1; side += 2)
            p.drawRoundedRect(QRectF(x + side * 10 - 7, y - h * 0.86 - 4, 14, 8), 3, 3);
        p.drawLine(QPointF(x - 3, y - h * 0.86), QPointF(x + 3, y - h * 0.86));
    }
    p.setPen(QPen(f.hatColor.darker(150), 1));
    p.setBrush(f.hatColor);
    if (f.hat == "cowboy") {
        QPainterPath brim;
        brim.moveTo(x - w - 22, y - h * 0.55);
        brim.quadTo(x, y - h * 0.95, x + w + 22, y - h * 0.55);
        brim.quadTo(x + w + 12, y - h * 0.9, x, y - h * 0.98);
        brim.quadTo(x - w - 12, y - h * 0.9, x - w - 22, y - h * 0.55);
        p.drawPath(brim);
        QPainterPath crown;
        crown.moveTo(x - w * 0.85, y - h * 0.85);
        crown.cubicTo(x - w * 0.9, y - h * 1.7, x - w * 0.2, y - h * 1.5, x, y - h * 1.45);
        crown.cubicTo(x + w * 0.2, y - h * 1.5, x + w * 0.9, y - h * 1.7, x + w * 0.85,
                      y - h * 0.85);
        crown.closeSubpath();
        p.drawPath(crown);
        p.setBrush(f.hatColor.darker(160));
        p.drawRect(QRectF(x - w * 0.85, y - h * 1.0, w * 1.7, 4));
    } else if (f.hat == "cap") {
        QPainterPath crown;
        crown.moveTo(x - w - 2, y - h * 0.5);
        // The handles at 1.45 h lift the crown to 0.25 * 0.5 + 0.75 * 1.45 = 1.21 h, clear of the
        // hair cap's 1.04 h.
        crown.cubicTo(x - w, y - h * 1.45, x + w, y - h * 1.45, x + w + 2, y - h * 0.5);
        crown.closeSubpath();
        p.drawPath(crown);
        QPainterPath bill;
        bill.moveTo(x - w * 0.2, y - h * 0.55);
        bill.quadTo(x + w * 0.8, y - h * 0.7, x + w * 1.45, y - h * 0.42);
        bill.quadTo(x + w * 0.7, y - h * 0.45, x - w * 0.2, y - h * 0.55);
        p.setBrush(f.hatColor.darker(130));
        p.drawPath(bill);
    }
}

// Paints what lies on the face, taking the lasting traits from f and the mood from e. The order is
// the layering: skin lines, cheeks and nose, then eyes and brows, beard, mouth, moustache, and at
// the end glasses and earrings.
void Features(QPainter& p, const Face& f, const Geo& g, const Expression& e)
{
    const double x = g.head.x();
    const QColor line = f.skin.darker(190);
    const QColor shade = f.skin.darker(125);
    // Age lines first, so glasses sit over them.
    p.setBrush(Qt::NoBrush);
    if (f.age >= 1) {
        p.setPen(QPen(shade, 0.9));
        for (int side = -1; side <= 1; side += 2) {
            QPainterPath fold;
            fold.moveTo(x + side * 7, g.noseY + 3);
            fold.quadTo(x + side * 12, g.mouthY - 2, x + side * 11, g.mouthY + 4);
            p.drawPath(fold);
        }
    }
    if (f.age >= 2) {
        p.setPen(QPen(shade, 0.8));
        // Level 3 gives three lines at browY - 5, browY - 8.2 and browY - 11.4, each one unit
        // shorter at both ends than the line below it.
        for (int k = 0; k < int(f.age); ++k) {
            const double yy = g.browY - 5 - k * 3.2;
            p.drawLine(QPointF(x - 9 + k, yy), QPointF(x + 9 - k, yy));
        }
        for (int side = -1; side <= 1; side += 2) {
            const double ex = x + side * (g.eyeDx + 7);
            p.drawLine(QPointF(ex, g.eyeY - 1), QPointF(ex + side * 3, g.eyeY - 2.5));
            p.drawLine(QPointF(ex, g.eyeY + 1.5), QPointF(ex + side * 3, g.eyeY + 3));
        }
    }
    if (f.heavy) {
        p.setPen(QPen(shade, 1));
        // Angles are in sixteenths of a degree, and 200 to 340 degrees is the bottom of the
        // ellipse. With default proportions it dips to about 91, just under the chin at 88, and
        // reads as a second chin.
        p.drawArc(QRectF(x - 12, g.head.y() + g.fh * 0.78, 24, 10), 200 * 16, 140 * 16);
    }
    // A grin tints the cheeks even without the blush trait, only more weakly: alpha 90 against
    // 170.
    if (f.blush || e.mouth == kGrin) {
        p.setPen(Qt::NoPen);
        QColor b(232, 150, 140);
        b.setAlpha(f.blush ? 170 : 90);
        p.setBrush(b);
        for (int side = -1; side <= 1; side += 2)
            p.drawEllipse(QPointF(x + side * (g.eyeDx + 3), g.noseY + 2), 5, 3);
    }
    if (f.freckles) {
        p.setPen(Qt::NoPen);
        p.setBrush(f.skin.darker(140));
        const QPointF dots[] = {{-12, 0}, {-9, 2}, {-14, 3}, {-7, -1},
                                {12, 0},  {9, 2},  {14, 3},  {7, -1}};
        for (const QPointF& d : dots)
            p.drawEllipse(QPointF(x + d.x(), g.noseY + d.y()), 0.9, 0.9);
    }
    // Nose.
    p.setPen(QPen(shade.darker(115), 1.1));
    QPainterPath nose;
    const double nw = f.heavy ? 5 : 3.5;
    nose.moveTo(x - 1, g.eyeY + 4);
    nose.quadTo(x - nw, g.noseY + 2, x - 1, g.noseY + 3);
    nose.quadTo(x + nw * 0.4, g.noseY + 4, x + nw * 0.8, g.noseY + 2);
    p.drawPath(nose);
    // Eyes.
    const double ew = 5.2 * f.eyeSize, eh = 3.6 * f.eyeSize * (e.eyes == kWide ? 1.35 : 1.0);
    for (int side = -1; side <= 1; side += 2) {
        const QPointF c(x + side * g.eyeDx, g.eyeY);
        if (e.eyes == kClosed) {
            p.setPen(QPen(line, 1.3));
            p.setBrush(Qt::NoBrush);
            // The lower arc alone stands for the shut lid. The continue then skips iris, glint and
            // lashes.
            p.drawArc(QRectF(c.x() - ew, c.y() - eh, 2 * ew, 2 * eh), 200 * 16, 140 * 16);
            continue;
        }
        p.setPen(QPen(line, 0.9));
        p.setBrush(QColor(255, 255, 255));
        if (e.eyes == kHappyEyes) {
            // Cheeks push the lower lid up.
            QPainterPath eye;
            eye.moveTo(c.x() - ew, c.y() + 0.5);
            // A quadratic goes only halfway to its control point. With eh = 3.6 the eye opens from
            // about 3.5 units above its centre to 0.1 above it, while an ordinary open eye also
            // reaches 3.6 below.
            eye.quadTo(c.x(), c.y() - eh * 2.1, c.x() + ew, c.y() + 0.5);
            eye.quadTo(c.x(), c.y() - eh * 0.2, c.x() - ew, c.y() + 0.5);
            p.drawPath(eye);
            p.save();
            p.setClipPath(eye);
            p.setPen(Qt::NoPen);
            p.setBrush(f.eyes);
            p.drawEllipse(QPointF(c.x(), c.y() - 1), 2.8 * f.eyeSize, 2.8 * f.eyeSize);
            p.restore();
            continue;
        }
        p.drawEllipse(c, ew, eh);
        p.setPen(Qt::NoPen);
        p.setBrush(f.eyes);
        const double ir = 2.7 * f.eyeSize;
        p.drawEllipse(c, ir, std::min(ir, eh));
        p.setBrush(QColor(0, 0, 0));
        p.drawEllipse(c, ir * 0.5, std::min(ir, eh) * 0.5);
        p.setBrush(QColor(255, 255, 255));
        // The glint sits up and to the right in both eyes instead of being mirrored, as light from
        // one side would give.
        p.drawEllipse(QPointF(c.x() + 0.9, c.y() - 0.9), 0.8, 0.8);
        // Upper lid line.
        p.setPen(QPen(line, 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - ew, c.y() - eh, 2 * ew, 2 * eh), 20 * 16, 140 * 16);
        if (f.lashes) {
            // Two lashes at the outer corner.
            const double ox = c.x() + side * ew * 0.85, oy = c.y() - eh * 0.45;
            p.drawLine(QPointF(ox, oy), QPointF(ox + side * 2.2, oy - 1.8));
            p.drawLine(QPointF(ox - side * 1.6, oy - eh * 0.4),
                       QPointF(ox - side * 0.4, oy - eh * 0.4 - 2.2));
        }
    }
    // Brows.
    const QColor browColor = f.age >= 3 ? QColor(235, 235, 235) : f.hair.darker(120);
    p.setPen(QPen(browColor, 1.8 * f.browWeight, Qt::SolidLine, Qt::RoundCap));
    for (int side = -1; side <= 1; side += 2) {
        const double bx = x + side * g.eyeDx;
        // Offsets in design units, negative upwards. For kBrowSad the inner end is at browY - 2.5
        // + 1 = browY - 1.5 and the outer end at browY + 2, so the brow slants up towards the
        // middle of the face.
        double inner = 0, outer = 0, lift = 0;
        switch (e.brows) {
        case kBrowRaised:
            lift = -1.5;
            break;
        case kBrowSad:
            inner = -2.5;
            outer = 1.0;
            break;
        case kBrowHigh:
            lift = -3.5;
            break;
        default:
            break;
        }
        QPainterPath brow;
        brow.moveTo(bx - side * 5.5, g.browY + lift + inner + 1);
        brow.quadTo(bx, g.browY + lift - 2 + (inner + outer) / 2, bx + side * 6,
                    g.browY + lift + outer + 1);
        p.drawPath(brow);
    }
    // Facial hair under the mouth goes first.
    const QColor bc = f.beardColor;
    if (f.beard == "stubble") {
        p.setPen(Qt::NoPen);
        // Shadow of a beard: a darker skin over the jaw.
        p.setBrush(f.skin.darker(108));
        QPainterPath jaw;
        jaw.moveTo(x - g.fw * 0.85, g.noseY + 4);
        jaw.quadTo(x - g.fw * 0.7, g.head.y() + g.fh * 1.02, x, g.head.y() + g.fh);
        jaw.quadTo(x + g.fw * 0.7, g.head.y() + g.fh * 1.02, x + g.fw * 0.85, g.noseY + 4);
        jaw.quadTo(x, g.mouthY - 4, x - g.fw * 0.85, g.noseY + 4);
        p.drawPath(jaw);
    } else if (f.beard == "full") {
        p.setPen(Qt::NoPen);
        p.setBrush(bc);
        // The beard starts beside the eyes and hangs to 1.25 h, below the chin at h. In the middle
        // its upper edge lies 3 units under mouthY, and the mouth is painted over it afterwards.
        QPainterPath b;
        b.moveTo(x - g.fw * 0.95, g.eyeY + 6);
        b.quadTo(x - g.fw * 0.9, g.head.y() + g.fh * 1.3, x, g.head.y() + g.fh * 1.25);
        b.quadTo(x + g.fw * 0.9, g.head.y() + g.fh * 1.3, x + g.fw * 0.95, g.eyeY + 6);
        b.quadTo(x + g.fw * 0.5, g.mouthY + 1, x, g.mouthY + 3);
        b.quadTo(x - g.fw * 0.5, g.mouthY + 1, x - g.fw * 0.95, g.eyeY + 6);
        p.drawPath(b);
    }
    // Mouth.
    const double my = g.mouthY;
    const double mw = f.kid ? 6 : 7;
    p.setPen(QPen(f.lips.darker(140), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Shared by the grin and two of the talking shapes. w is half the width, and h is the real
    // depth, because the control point at 2 * h pulls the lower lip only half as far. A larger
    // smile lowers the upper lip slightly. The pen set above outlines the lips.
    auto openMouth = [&](double w, double h, double smile) {
        QPainterPath m;
        m.moveTo(x - w, my);
        m.quadTo(x, my - 1.5 + smile * 0.3, x + w, my);
        m.quadTo(x, my + h * 2, x - w, my);
        m.closeSubpath();
        p.setBrush(QColor(110, 20, 30));
        p.drawPath(m);
        p.save();
        p.setClipPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        // The teeth start above the lip and are cut to shape by the clip. For the grin the strip
        // is 3.2 + 1.05 = 4.25 tall and ends 1.25 below my.
        p.drawRect(QRectF(x - w, my - 3, 2 * w, 3.2 + h * 0.25));
        // The wire runs along the teeth, 0.62 below my for the grin. Mouths drawn without
        // openMouth show no braces.
        if (f.braces) {
            p.setPen(QPen(QColor(153, 153, 153), 0.9));
            p.drawLine(QPointF(x - w, my + 0.2 + h * 0.1), QPointF(x + w, my + 0.2 + h * 0.1));
            p.setPen(Qt::NoPen);
        }
        p.setBrush(QColor(204, 102, 102));
        p.drawEllipse(QPointF(x, my + h * 1.6), w * 0.6, h * 0.55);
        p.restore();
    };
    switch (e.mouth) {
    case kRest: {
        p.setBrush(Qt::NoBrush);
        QPainterPath m;
        m.moveTo(x - mw, my - 0.5);
        // The corners sit at my - 0.5 and the middle at my + 1, halfway to the control point, so
        // the resting face smiles faintly.
        m.quadTo(x, my + 2.5, x + mw, my - 0.5);
        p.drawPath(m);
        break;
    }
    case kGrin:
        openMouth(mw + 2.5, 4.2, 1);
        break;
    case kFrown: {
        p.setBrush(Qt::NoBrush);
        QPainterPath m;
        m.moveTo(x - mw + 1, my + 2);
        m.quadTo(x, my - 2.5, x + mw - 1, my + 2);
        p.drawPath(m);
        break;
    }
    case kTalkSmall:
        openMouth(mw - 1, 1.6, 0);
        break;
    case kTalkMid:
        openMouth(mw, 3.0, 0);
        break;
    case kTalkRound:
    case kGasp: {
        // Both shapes are plain ovals without teeth; the gasp is taller, 4.8 against 3.8, and
        // barely wider.
        const double rw = e.mouth == kGasp ? 3.6 : 3.4, rh = e.mouth == kGasp ? 4.8 : 3.8;
        p.setBrush(QColor(110, 20, 30));
        p.drawEllipse(QPointF(x, my + 1.5), rw, rh);
        break;
    }
    }
    if (f.beard == "mustache" || f.beard == "full") {
        p.setPen(Qt::NoPen);
        // lighter(100) leaves a colour unchanged, so a mustache alone keeps beardColor. Over a
        // full beard it is made lighter, or the two would merge.
        p.setBrush(bc.lighter(f.beard == "full" ? 115 : 100));
        QPainterPath m;
        m.moveTo(x, my - 5.5);
        m.quadTo(x - 6, my - 7, x - 11, my - 1);
        m.quadTo(x - 6, my - 3, x, my - 3);
        m.quadTo(x + 6, my - 3, x + 11, my - 1);
        m.quadTo(x + 6, my - 7, x, my - 5.5);
        p.drawPath(m);
    }
    // Glasses over everything on the face.
    if (f.glasses != "none") {
        // Any name other than none gives glasses: round gets circles, thick gets larger and
        // heavier frames, and the rest get thin rounded rectangles.
        const bool round = f.glasses == "round";
        const bool thick = f.glasses == "thick";
        p.setPen(QPen(f.glassesColor, thick ? 2.4 : 1.2));
        QColor lens(255, 255, 255);
        lens.setAlpha(45);
        p.setBrush(lens);
        const double gw = thick ? 9 : 8, gh = thick ? 7.5 : 6.5;
        for (int side = -1; side <= 1; side += 2) {
            const QPointF c(x + side * g.eyeDx, g.eyeY);
            if (round)
                p.drawEllipse(c, gw * 0.85, gw * 0.85);
            else
                p.drawRoundedRect(QRectF(c.x() - gw, c.y() - gh, 2 * gw, 2 * gh), 3, 3);
        }
        p.setBrush(Qt::NoBrush);
        // With default proportions the bridge spans x - 3.7 to x + 3.7. For round frames that is
        // exactly edge to edge: 10.5 - 8 * 0.85 = 3.7.
        p.drawLine(QPointF(x - g.eyeDx + gw * 0.85, g.eyeY - 1),
                   QPointF(x + g.eyeDx - gw * 0.85, g.eyeY - 1));
        for (int side = -1; side <= 1; side += 2)
            p.drawLine(QPointF(x + side * (g.eyeDx + gw), g.eyeY - 1),
                       QPointF(x + side * g.fw * 0.98, g.eyeY - 2));
    }
    if (f.earrings != "none") {
        // Hoops are an outline without fill; any other name gives a filled stud without an
        // outline.
        p.setPen(f.earrings == "hoops" ? QPen(QColor(230, 190, 60), 1.4) : QPen(Qt::NoPen));
        p.setBrush(f.earrings == "hoops" ? QBrush(Qt::NoBrush) : QBrush(QColor(255, 250, 240)));
        for (int side = -1; side <= 1; side += 2) {
            // An ear of normal size ends 5 + 7.5 = 12.5 below the eye line, so 14 puts the earring
            // at the lobe.
            const QPointF c(g.head.x() + side * g.fw * 1.0, g.eyeY + 14);
            if (f.earrings == "hoops")
                p.drawEllipse(c, 3.5, 4.5);
            else
                p.drawEllipse(c, 2, 2);
        }
    }
}

// Renders one picture of a character at size x size pixels. The calls paint back to front, so
// their order decides what hides what: back hair, body, ears, head, features, front hair, hat.
// picture must be 0 to 7, since it indexes kExpressions unchecked.
QImage DrawPortrait(const Face& f, int picture, int size)
{
    const Expression& e = kExpressions[picture];
    // A new QImage has undefined pixels; the backdrop below covers the whole area before anything
    // else is blended onto it.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A flat backdrop: soft gradients band once reduced to the shared palette.
    p.fillRect(QRect(0, 0, size, size), f.background);
    // From here on everything is in 120 x 120 design units, pen widths included, so one set of
    // coordinates serves all sizes. The backdrop above is given in pixels and has to come before
    // this.
    p.scale(size / 120.0, size / 120.0);
    const Geo g = Layout(f);
    HairBack(p, f, g);
    Body(p, f, g);
    Ears(p, f, g);
    const QPainterPath head = HeadShape(f, g);
    p.setPen(QPen(f.skin.darker(140), 0.9));
    p.setBrush(f.skin);
    p.drawPath(head);
    Features(p, f, g, e);
    HairFront(p, f, g);
    Hat(p, f, g);
    p.end();
    return img;
}

} // namespace

// Queues 12 characters x 3 sizes x 8 pictures = 288 jobs. Nothing is drawn here; a job renders its
// picture when make is called.
void AddPortraitJobs(std::vector<Job>& jobs, const Context& ctx)
{
    for (int c = 0; c < 12; ++c) {
        const std::string section = "character " + std::to_string(c);
        const Face face = ReadFace(ctx.characters, section);
        // The section's text is the key of all 24 files of a character, so an edit to one
        // character leaves the keys of the others as they were.
        const std::string params = ctx.characters.SectionText(section);
        for (int d = 0; d < 3; ++d)
            for (int picture = 0; picture < 8; ++picture) {
                char name[40];
                // Sections count from 0 and file names from 1: character 0, picture 3 and size
                // letter A become CHR01_3A.BMP.
                std::snprintf(name, sizeof name, "BITMAPS/CHR%02d_%d%c.BMP", c + 1, picture,
                              Size(d).letter);
                const int size = Size(d).portrait;
                // Captured by value, because make can run after these loop variables are gone and
                // references to them would dangle.
                jobs.push_back({name, params, [face, picture, size] {
                                    return Bmp(DrawPortrait(face, picture, size));
                                }});
            }
    }
}
