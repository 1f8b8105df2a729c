// The program's own small pictures: the four suit symbols, the icon and the hand cursor,
// written as PNG files for the program to embed.
#include "Cards.h"
#include "Draw.h"
#include "Generator.h"

#include <QPainterPath>

namespace {

// Draws the small pictures and queues the jobs that write them into ui-art. Nothing is painted
// while the list is built: each job holds a lambda that does its drawing when a worker thread in
// main.cpp calls it. The painters are ended before the image is returned, since a painter must
// have let go of its image before it is handed on.
QImage SuitSymbol(int suit)
{
    QImage img = Canvas(12, 12);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    DrawSuit(p, suit, QPointF(6, 6), 11.5);
    p.end();
    return img;
}

QImage Icon(int size)
{
    QImage img = Canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The layout is given for a 32-pixel icon and scaled by u. At size 48, u is 1.5, so each card
    // is 27 x 39 pixels, centred at x = 18 and x = 30.
    const double u = size / 32.0;
    const int cw = int(18 * u), ch = int(26 * u);
    for (int i = 0; i < 2; ++i) {
        QImage card = DrawCardFace(i ? kHearts : kSpades, 1, cw, ch);
        p.save();
        p.translate(size / 2.0 + (i ? 4 : -4) * u, size * 0.55);
        p.rotate(i ? 14 : -14);
        p.drawImage(QPointF(-cw / 2.0, -ch / 2.0), card);
        p.restore();
    }
    p.end();
    return img;
}

// A pointing hand; its hot spot, the fingertip, is at (9, 1) of the 32 x 32 picture.
QImage HandCursor()
{
    QImage img = Canvas(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    // Index finger.
    hand.addRoundedRect(QRectF(7.5, 1, 4, 15), 2, 2);
    // Folded fingers.
    hand.addRoundedRect(QRectF(11, 8.5, 4, 9), 2, 2);
    hand.addRoundedRect(QRectF(14.5, 9.5, 4, 9), 2, 2);
    hand.addRoundedRect(QRectF(18, 11, 3.8, 8.5), 1.9, 1.9);
    // Palm and wrist.
    hand.addRoundedRect(QRectF(7.5, 13, 14.3, 12), 4, 4);
    // Thumb.
    QPainterPath thumb;
    thumb.moveTo(8, 19);
    thumb.quadTo(4, 14, 2.5, 15.5);
    thumb.quadTo(1.5, 17, 4.5, 21);
    thumb.quadTo(6.5, 24, 9, 25);
    thumb.closeSubpath();
    hand.addPath(thumb);
    // The finger shapes overlap each other and the palm, and the default odd-even rule would leave
    // those strips unfilled. It must be set before simplified(), which works out the outline from
    // the filled area.
    hand.setFillRule(Qt::WindingFill);
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(QPointF(11.2, 13), QPointF(11.2, 16.5));
    p.drawLine(QPointF(14.7, 13.5), QPointF(14.7, 17.5));
    p.drawLine(QPointF(18.2, 14), QPointF(18.2, 18.5));
    p.end();
    return img;
}

} // namespace

void AddUiArtJobs(std::vector<Job>& jobs, const Context&)
{
    const char* names[4] = {"spade", "club", "heart", "diamond"};
    const int suits[4] = {kSpades, kClubs, kHearts, kDiamonds};
    // The lambda copies its suit, because the local array is gone by the time the job runs.
    for (int i = 0; i < 4; ++i)
        jobs.push_back({std::string("ui-art/") + names[i] + ".png", "suit",
                        [s = suits[i]] { return Png(SuitSymbol(s)); }});
    for (int size : {16, 32, 48, 64})
        jobs.push_back({"ui-art/icon" + std::to_string(size) + ".png", "icon",
                        [size] { return Png(Icon(size)); }});
    jobs.push_back({"ui-art/hand.png", "hand", [] { return Png(HandCursor()); }});
    // A resource list, so the program can embed the folder with rcc as it stands.
    jobs.push_back({"ui-art/ui-art.qrc", "qrc", [] {
                        // The names are relative to this file's folder. They repeat by hand the
                        // pictures queued above, so a new picture needs an entry in both places.
                        std::string q = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource "
                                        "prefix=\"/ui-art\">\n";
                        for (const char* f :
                             {"spade.png", "club.png", "heart.png", "diamond.png", "icon16.png",
                              "icon32.png", "icon48.png", "icon64.png", "hand.png"})
                            q += std::string("  <file>") + f + "</file>\n";
                        q += "</qresource>\n</RCC>\n";
                        return std::vector<uint8_t>(q.begin(), q.end());
                    }});
}
