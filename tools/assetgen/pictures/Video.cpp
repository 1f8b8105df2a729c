// The three short videos: the logo at start, and the winning and losing clips. Each is
// drawn frame by frame, encoded as Motion-JPEG with a synthesized sound track.
#include "AviWriter.h"
#include "Cards.h"
#include "Draw.h"
#include "Generator.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>

namespace {

// Draws and scores three clips and queues each as a job. MakeClip drives the work: a frame
// function paints each picture, Jpeg compresses it, Render mixes a list of notes into samples, and
// EncodeAvi joins the two. A frame is worked out from its number, with nothing carried over from
// the one before. Pictures and notes both count seconds from the start of the clip, so moving an
// event in a frame function means moving its note in MakeClip too.
constexpr int kW = 320, kH = 240, kFps = 15, kRate = 22050;

std::vector<uint8_t> Jpeg(const QImage& frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    frame.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 85);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// ---- Sound -----------------------------------------------------------------------------

struct Note
{
    double start, length, freq, volume;
    int voice; // 0 bell, 1 brass, 2 soft sine
};

// Sums all notes in floating point and converts to 16 bits only at the end, so overlapping notes
// do not clip on the way. Starts must not be negative; a note that runs past the end is cut there.
std::vector<int16_t> Render(const std::vector<Note>& notes, double seconds)
{
    std::vector<double> mix(size_t(seconds * kRate), 0.0);
    for (const Note& n : notes) {
        const size_t s0 = size_t(n.start * kRate);
        const size_t len = size_t(n.length * kRate);
        for (size_t i = 0; i < len && s0 + i < mix.size(); ++i) {
            const double t = double(i) / kRate;
            const double ph = 2 * M_PI * n.freq * t;
            double v, env;
            const double attack = std::min(1.0, t / 0.01);
            const double release = std::min(1.0, (n.length - t) / 0.05);
            switch (n.voice) {
            case 0:
                // The upper partial sits slightly off the harmonic, at 3.01, so it drifts against
                // the others as in a struck bell. The decay leaves about 5 percent after one
                // second.
                v = std::sin(ph) + 0.4 * std::sin(2 * ph) + 0.15 * std::sin(3.01 * ph);
                env = attack * std::exp(-t * 3.0);
                break;
            case 1:
                v = std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.33 * std::sin(3 * ph) +
                    0.2 * std::sin(4 * ph);
                env = std::min(1.0, t / 0.04) * (0.8 + 0.2 * std::sin(2 * M_PI * 5 * t));
                break;
            default:
                v = std::sin(ph);
                env = std::min(1.0, t / 0.08);
                break;
            }
            mix[s0 + i] += v * env * std::max(0.0, release) * n.volume;
        }
    }
    std::vector<int16_t> out(mix.size());
    // A lone sine at volume 0.28 peaks near 2520, and the sum can reach about 3.6 before the clamp
    // acts. The clamp must come before the cast, as a double outside the int16_t range has no
    // defined conversion.
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::clamp(mix[i] * 9000.0, -32767.0, 32767.0));
    return out;
}

double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// ---- Pictures --------------------------------------------------------------------------

void Felt(QPainter& p, double dim = 1.0)
{
    QRadialGradient g(QPointF(kW / 2.0, kH / 2.0), kW * 0.7);
    g.setColorAt(0, QColor(int(20 * dim), int(130 * dim), int(70 * dim)));
    g.setColorAt(1, QColor(0, int(60 * dim), int(25 * dim)));
    p.fillRect(QRect(0, 0, kW, kH), g);
}

// Draws the text as a path, which allows an outline and a gradient, and centres it by the bounding
// box of its shape. The shadow goes first, so the letters cover it.
void Title(QPainter& p, const QString& text, QPointF centre, double size, double alpha, QColor top,
           QColor bottom)
{
    QFont font = Font("DejaVu Serif", size, true);
    font.setItalic(true);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre.x() - box.center().x(), centre.y() - box.center().y());
    p.save();
    p.setOpacity(alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 30, 10));
    p.drawPath(path.translated(3, 3));
    QLinearGradient g(QPointF(0, centre.y() - box.height() / 2),
                      QPointF(0, centre.y() + box.height() / 2));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 30, 0), 1.2));
    p.drawPath(path);
    p.restore();
}

// Cubic ease-out: fast at first, then slowing to a stop, so 0.5 gives 0.875. The clamp lets
// callers pass times before the start or after the end and get 0 or 1.
double Ease(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

struct Cards
{
    QImage face[4];
    Cards()
    {
        const int suits[4] = {kSpades, kHearts, kClubs, kDiamonds};
        for (int i = 0; i < 4; ++i)
            face[i] = DrawCardFace(suits[i], 1, 64, 102);
    }
};

QImage LogoFrame(const Cards& cards, int frame, int total)
{
    const double t = double(frame) / kFps;
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Felt(p);
    // The four aces fly in from the corners and settle into a fan.
    const QPointF from[4] = {{-60, -80}, {kW + 60, -80}, {-60, kH + 80}, {kW + 60, kH + 80}};
    // The pivot lies below the frame, at y = 292.8, and the cards are drawn with their top edge
    // about 163 pixels above it, so turning them about this shared point spreads the fan.
    const QPointF pivot(kW / 2.0, kH * 1.22);
    for (int i = 0; i < 4; ++i) {
        // Each ace starts 0.2 s after the one before and takes 0.9 s. Its bell in MakeClip sounds
        // 0.6 s after its start, when it is 96 percent of the way home.
        const double k = Ease((t - 0.2 * i) / 0.9);
        const double angle = -27 + i * 18;
        const QPointF fanned = pivot;
        const QPointF at = from[i] + (fanned - from[i]) * k;
        p.save();
        p.translate(at);
        p.rotate(angle * k + (1 - k) * 200);
        p.drawImage(QPointF(-32, -102 * 1.6), cards.face[i]);
        p.restore();
    }
    const double a = std::clamp((t - 1.6) / 0.8, 0.0, 1.0);
    const double grow = 0.8 + 0.2 * Ease((t - 1.6) / 0.8);
    Title(p, "Vantrell", QPointF(kW / 2.0, kH * 0.24), 54 * grow, a, QColor(255, 240, 150),
          QColor(200, 140, 30));
    // A glint runs across the name.
    if (t > 2.6 && t < 3.4) {
        const double x = (t - 2.6) / 0.8 * (kW + 80) - 40;
        QLinearGradient glint(QPointF(x - 20, 0), QPointF(x + 20, 0));
        glint.setColorAt(0, QColor(255, 255, 255, 0));
        glint.setColorAt(0.5, QColor(255, 255, 255, 120));
        glint.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(x - 20, kH * 0.24 - 30, 40, 60), glint);
    }
    // Fades to black at the end, painted last so that it covers everything. With 60 frames, frame
    // 53 is still clear and frame 59 is fully black.
    const double fade = std::clamp((total - 1 - frame) / 6.0, 0.0, 1.0);
    if (fade < 1)
        p.fillRect(QRect(0, 0, kW, kH), QColor(0, 0, 0, int(255 * (1 - fade))));
    p.end();
    return img;
}

QImage WinFrame(const Cards& cards, int frame)
{
    const double t = double(frame) / kFps;
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Felt(p);
    // Bursts of confetti in the card colours.
    const QColor colors[4] = {QColor(255, 204, 0), QColor(204, 0, 0), QColor(255, 255, 255),
                              QColor(0, 102, 204)};
    for (int burst = 0; burst < 4; ++burst) {
        const double t0 = 0.3 + burst * 0.7;
        if (t < t0)
            continue;
        const double dt = t - t0;
        // The remainder is taken before the additions, so the four centres lie at x = 80, 147, 214
        // and 81.
        const QPointF c(60 + burst * 67 % 200 + 20, 60 + (burst % 2) * 40);
        for (int k = 0; k < 24; ++k) {
            const double a = k * 2 * M_PI / 24 + burst;
            const double speed = 70 + (k * 37 % 30);
            const QPointF q(c.x() + std::cos(a) * speed * dt,
                            c.y() + std::sin(a) * speed * dt + 40 * dt * dt);
            p.setPen(Qt::NoPen);
            QColor col = colors[(k + burst) % 4];
            col.setAlpha(int(255 * std::clamp(1.2 - dt / 1.6, 0.0, 1.0)));
            p.setBrush(col);
            p.drawEllipse(q, 2.5, 2.5);
        }
    }
    // The aces jump up one after another.
    for (int i = 0; i < 4; ++i) {
        // k is zero before the card's turn and again about 1.05 s after it, so the bouncing sine
        // in the translate below begins and ends with the card at rest.
        const double k = std::sin(std::clamp((t - 0.15 * i) * 3.0, 0.0, M_PI));
        p.save();
        p.translate(50 + i * 74, kH - 20 - 50 * std::abs(std::sin((t - 0.15 * i) * 4)) * k);
        p.rotate(std::sin(t * 3 + i) * 10);
        p.drawImage(QPointF(-24, -76),
                    cards.face[i].scaled(48, 76, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.restore();
    }
    const double s = 1.0 + 0.06 * std::sin(t * 6);
    Title(p, "You win!", QPointF(kW / 2.0, kH * 0.3), 48 * s * Ease(t / 0.5), 1.0,
          QColor(255, 250, 180), QColor(230, 160, 20));
    p.end();
    return img;
}

QImage LoseFrame(const Cards& cards, int frame, int total)
{
    const double t = double(frame) / kFps;
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Felt(p, 1.0 - 0.5 * std::clamp(t / 3.0, 0.0, 1.0));
    // The aces topple and slide off the table.
    for (int i = 0; i < 4; ++i) {
        const double start = 0.4 + i * 0.35;
        // Until its start time dt stays 0 and the card stands still. The drop then grows with the
        // square of dt, and the tilt stops at 95 degrees after about 0.8 s.
        const double dt = std::max(0.0, t - start);
        const double y = kH * 0.62 + 90 * dt * dt;
        p.save();
        p.translate(55 + i * 70, y);
        p.rotate(std::min(95.0, dt * 120) * (i % 2 ? 1 : -1));
        p.drawImage(QPointF(-24, -38),
                    cards.face[i].scaled(48, 76, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.restore();
    }
    const double droop = std::clamp((t - 1.0) / 2.0, 0.0, 1.0);
    Title(p, "You lose", QPointF(kW / 2.0, kH * 0.28 + 12 * droop), 46, 1.0, QColor(220, 220, 230),
          QColor(120, 120, 140));
    const double fade = std::clamp((total - 1 - frame) / 6.0, 0.0, 1.0);
    if (fade < 1)
        p.fillRect(QRect(0, 0, kW, kH), QColor(0, 0, 0, int(255 * (1 - fade))));
    p.end();
    return img;
}

std::vector<uint8_t> MakeClip(int which)
{
    const double seconds = which == 0 ? 4.0 : which == 1 ? 4.0 : 4.0;
    const int total = int(seconds * kFps);
    // Worker threads may build several clips at once. The language has the first one set up the
    // static while the others wait, and afterwards it is only read.
    static const Cards cards;
    AviClip clip;
    clip.width = kW;
    clip.height = kH;
    clip.fps = kFps;
    clip.sampleRate = kRate;
    for (int f = 0; f < total; ++f) {
        const QImage frame = which == 0   ? LogoFrame(cards, f, total)
                             : which == 1 ? WinFrame(cards, f)
                                          : LoseFrame(cards, f, total);
        clip.jpegFrames.push_back(Jpeg(frame));
    }
    std::vector<Note> notes;
    if (which == 0) {
        // Four card landings, then a bright chord under the name.
        const int land[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            notes.push_back({0.6 + 0.2 * i, 0.6, Midi(land[i]), 0.5, 0});
        for (int n : {60, 64, 67, 72})
            notes.push_back({1.6, 2.2, Midi(n), 0.28, 2});
        notes.push_back({2.6, 1.2, Midi(96), 0.25, 0});
    } else if (which == 1) {
        // A short fanfare.
        const double beat = 0.18;
        const int tune[] = {67, 67, 67, 72, 0, 76, 79};
        const double lens[] = {1, 1, 1, 2, 1, 1, 4};
        double at = 0.2;
        for (size_t i = 0; i < std::size(tune); ++i) {
            // A 0 in the tune is a rest: no note is added, but the time still moves on.
            if (tune[i])
                notes.push_back({at, lens[i] * beat * 0.95, Midi(tune[i]), 0.35, 1});
            at += lens[i] * beat;
        }
        // The tune has ended at 2.18 s, so stepping back four beats puts the chord under the long
        // last note, which starts at 1.46 s.
        for (int n : {60, 64, 67, 72})
            notes.push_back({at - 4 * beat, 1.6, Midi(n), 0.18, 1});
        // One bell for each confetti burst; these times must match t0 in WinFrame.
        for (int i = 0; i < 4; ++i)
            notes.push_back({0.3 + i * 0.7, 0.5, Midi(96 + i * 2), 0.15, 0});
    } else {
        // Falling "wah wah wah waaah".
        const int tune[] = {67, 66, 65, 64};
        for (int i = 0; i < 4; ++i)
            notes.push_back({0.3 + i * 0.55, i == 3 ? 1.8 : 0.5, Midi(tune[i] - 12), 0.45, 1});
    }
    clip.samples = Render(notes, seconds);
    return EncodeAvi(clip);
}

} // namespace

void AddVideoJobs(std::vector<Job>& jobs, const Context&)
{
    // The position in this list is the number MakeClip gets, so the order decides which clip lands
    // in which file.
    const char* names[3] = {"BITMAPS/ZLMLIK30.AVI", "BITMAPS/UWIN.AVI", "BITMAPS/ULOSE.AVI"};
    for (int i = 0; i < 3; ++i)
        jobs.push_back({names[i], "video", [i] { return MakeClip(i); }});
}
