// Cribbage boards and pegs, and the peg tables of the two track boards. Each board's
// picture and its table come from the one description below, so every hole painted is
// where the table puts a peg.
#include "Bmp8.h"
#include "Draw.h"
#include "Generator.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <tuple>

namespace {

// ---- Shared geometry -------------------------------------------------------------------

int PegSize(int d)
{
    return d == 0 ? 7 : d == 1 ? 9 : 11;
}
int PegCentre(int d)
{
    return (PegSize(d) - 1) / 2;
}
double HoleRadius(int d)
{
    return d == 0 ? 1.9 : d == 1 ? 2.4 : 3.1;
}

// A path sampled densely enough that nearest-point lookups are exact to a tenth of a pixel.
class Path
{
public:
    void Line(QPointF a, QPointF b)
    {
        const int n = std::max(2, int(QLineF(a, b).length() * 8));
        for (int i = 0; i <= n; ++i)
            Add(a + (b - a) * (double(i) / n));
    }
    // Ellipse arc from angle a0 to a1 (radians, screen coordinates).
    void Arc(QPointF c, double rx, double ry, double a0, double a1)
    {
        const int n = std::max(8, int(std::abs(a1 - a0) * std::max(rx, ry) * 8));
        for (int i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            Add(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)));
        }
    }
    double Length() const { return len_.empty() ? 0 : len_.back(); }
    QPointF At(double t) const
    {
        const size_t i = Index(t);
        if (i + 1 >= pts_.size())
            return pts_.back();
        const double span = len_[i + 1] - len_[i];
        const double f = span > 0 ? (t - len_[i]) / span : 0;
        return pts_[i] + (pts_[i + 1] - pts_[i]) * f;
    }
    // Unit heading at t.
    QPointF Heading(double t) const
    {
        const QPointF a = At(std::max(0.0, t - 1.5)), b = At(std::min(Length(), t + 1.5));
        const QPointF d = b - a;
        const double l = std::hypot(d.x(), d.y());
        return l > 0 ? d / l : QPointF(0, 1);
    }
    double Project(QPointF q) const
    {
        double best = 1e18, t = 0;
        for (size_t i = 0; i < pts_.size(); ++i) {
            const QPointF d = pts_[i] - q;
            const double dd = d.x() * d.x() + d.y() * d.y();
            if (dd < best) {
                best = dd;
                t = len_[i];
            }
        }
        return t;
    }
    QPainterPath Painter(double scale, QPointF shift) const
    {
        QPainterPath p;
        for (size_t i = 0; i < pts_.size(); i += 4) {
            const QPointF q = pts_[i] * scale + shift;
            if (i == 0)
                p.moveTo(q);
            else
                p.lineTo(q);
        }
        p.lineTo(pts_.back() * scale + shift);
        return p;
    }

private:
    void Add(QPointF p)
    {
        if (!pts_.empty()) {
            const QPointF d = p - pts_.back();
            const double l = std::hypot(d.x(), d.y());
            if (l < 1e-9)
                return;
            len_.push_back(len_.back() + l);
        } else {
            len_.push_back(0);
        }
        pts_.push_back(p);
    }
    size_t Index(double t) const
    {
        const auto it = std::upper_bound(len_.begin(), len_.end(), t);
        const size_t i = size_t(it - len_.begin());
        return i == 0 ? 0 : i - 1;
    }
    std::vector<QPointF> pts_;
    std::vector<double> len_;
};

QPointF Normal(QPointF heading)
{
    return QPointF(heading.y(), -heading.x());
}

// Heavier spacing after every fifth hole, as the holes are grouped on a real board.
double StepWeight(int fromHole)
{
    return (fromHole > 0 && fromHole % 5 == 0) ? 1.35 : 1.0;
}

// Arc-length parameters for holes lo..hi spread between two fixed ones.
void Spread(std::vector<double>& t, int lo, int hi)
{
    double total = 0;
    for (int k = lo; k < hi; ++k)
        total += StepWeight(k);
    double acc = 0;
    for (int k = lo + 1; k < hi; ++k) {
        acc += StepWeight(k - 1);
        t[size_t(k)] = t[size_t(lo)] + (t[size_t(hi)] - t[size_t(lo)]) * acc / total;
    }
}

struct Hole
{
    double x0, y0, x1, y1;
};

// Shifts a lane so it passes exactly through the fixed holes, fading the correction
// linearly between them.
void Pin(std::vector<QPointF>& lane, const std::vector<std::pair<int, QPointF>>& fixed)
{
    std::vector<QPointF> delta(lane.size(), QPointF(0, 0));
    for (size_t a = 0; a < fixed.size(); ++a) {
        const int i = fixed[a].first;
        const QPointF di = fixed[a].second - lane[size_t(i)];
        delta[size_t(i)] = di;
        if (a + 1 < fixed.size()) {
            const int j = fixed[a + 1].first;
            const QPointF dj = fixed[a + 1].second - lane[size_t(j)];
            for (int k = i + 1; k < j; ++k)
                delta[size_t(k)] = di + (dj - di) * (double(k - i) / (j - i));
        } else {
            for (size_t k = size_t(i) + 1; k < lane.size(); ++k)
                delta[k] = di;
        }
    }
    for (size_t k = 0; k < lane.size(); ++k)
        lane[k] += delta[k];
}

// ---- The two track boards, in 640 x 480 table pixels (x relative to the table's offset) --

struct TrackBoard
{
    int number;     // 2 Race Track, 3 S-Shaped
    int offset[3];  // x offset of the table per size
    double originX; // where the picture goes, before scaling
    double originY;
    Path centre;                 // the middle of the track
    std::array<Hole, 122> holes; // design holes for the smallest size
};

// One lane of holes beside a track's middle line: the point at centre parameter t lies
// side * width(t) away along the normal. Holes are spaced along the lane itself, so an
// inner lane in a bend keeps the same distance between holes as the outer one.
class Lane
{
public:
    Lane(const Path& centre, double side, std::function<double(double)> width, double t0, double t1)
        : centre_(centre), side_(side), width_(std::move(width))
    {
        const double len = centre.Length();
        for (double t = t0;; t += 0.25) {
            const double tt = std::min(t, t1);
            const double wrapped = std::fmod(tt, len);
            const QPointF q =
                centre.At(wrapped) + Normal(centre.Heading(wrapped)) * side_ * width_(tt);
            s_.push_back(s_.empty() ? 0 : s_.back() + QLineF(pts_.back(), q).length());
            t_.push_back(tt);
            pts_.push_back(q);
            if (tt >= t1)
                break;
        }
    }
    // Lane length up to centre parameter t.
    double LengthAt(double t) const
    {
        const size_t i = size_t(std::lower_bound(t_.begin(), t_.end(), t) - t_.begin());
        return s_[std::min(i, s_.size() - 1)];
    }
    QPointF PointAtLength(double s) const
    {
        const size_t i = size_t(std::lower_bound(s_.begin(), s_.end(), s) - s_.begin());
        if (i == 0)
            return pts_.front();
        if (i >= s_.size())
            return pts_.back();
        const double f = (s - s_[i - 1]) / std::max(1e-9, s_[i] - s_[i - 1]);
        return pts_[i - 1] + (pts_[i] - pts_[i - 1]) * f;
    }

    // Holes first..last; the anchors (hole, centre t, exact place) are kept exactly and the
    // holes between them are spread along the lane, a little wider after every fifth.
    std::vector<QPointF> Holes(int first, int last,
                               const std::vector<std::tuple<int, double, QPointF>>& anchors) const
    {
        std::vector<double> at(size_t(last - first + 1), 0);
        for (const auto& [hole, t, place] : anchors)
            at[size_t(hole - first)] = LengthAt(t);
        for (size_t a = 0; a + 1 < anchors.size(); ++a)
            Spread(at, std::get<0>(anchors[a]) - first, std::get<0>(anchors[a + 1]) - first);
        std::vector<QPointF> out;
        for (double s : at)
            out.push_back(PointAtLength(s));
        std::vector<std::pair<int, QPointF>> fixed;
        for (const auto& [hole, t, place] : anchors)
            fixed.push_back({hole - first, place});
        Pin(out, fixed);
        return out;
    }

private:
    const Path& centre_;
    double side_;
    std::function<double(double)> width_;
    std::vector<double> t_, s_;
    std::vector<QPointF> pts_;
};

// A width that runs linearly between the given (t, width) points.
std::function<double(double)> Ramp(std::vector<std::pair<double, double>> points)
{
    return [points](double t) {
        if (t <= points.front().first)
            return points.front().second;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (t <= points[i + 1].first) {
                const double f = (t - points[i].first) / (points[i + 1].first - points[i].first);
                return points[i].second + (points[i + 1].second - points[i].second) * f;
            }
        return points.back().second;
    };
}

TrackBoard RaceTrack()
{
    TrackBoard b;
    b.number = 2;
    b.offset[0] = 432;
    b.offset[1] = 540;
    b.offset[2] = 693;
    b.originX = 435;
    b.originY = 3;
    // A loop run clockwise: up the left, round the top, down the right, round the bottom.
    Path& c = b.centre;
    c.Line(QPointF(21, 345), QPointF(21, 52));
    c.Arc(QPointF(50.5, 52), 29.5, 29.5, M_PI, 2 * M_PI);
    c.Line(QPointF(80, 52), QPointF(80, 345));
    c.Arc(QPointF(50.5, 345), 29.5, 29.5, 0, M_PI);
    // Holes fixed by the game's table; the others follow the track. Loop index 0 is the
    // start hole, 1..60 one lap, 61 the start again.
    const std::vector<std::pair<int, Hole>> fixed = {
        {0, {15, 221, 27, 221}}, {1, {15, 209, 27, 209}},  {2, {15, 194, 27, 194}},
        {10, {15, 69, 28, 70}},  {30, {87, 184, 73, 188}}, {60, {15, 234, 27, 234}},
    };
    const double len = c.Length();
    const double t0 = c.Project(QPointF(21, 221));
    std::vector<std::tuple<int, double, QPointF>> a0, a1;
    std::vector<std::pair<double, double>> widths;
    for (const auto& [i, h] : fixed) {
        double t = c.Project(QPointF((h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2));
        if (t < t0 - 1e-6)
            t += len;
        a0.push_back({i, t, QPointF(h.x0, h.y0)});
        a1.push_back({i, t, QPointF(h.x1, h.y1)});
        widths.push_back({t, std::hypot(h.x0 - h.x1, h.y0 - h.y1) / 2});
    }
    const Hole& start = fixed.front().second;
    a0.push_back({61, t0 + len, QPointF(start.x0, start.y0)});
    a1.push_back({61, t0 + len, QPointF(start.x1, start.y1)});
    widths.push_back({t0 + len, widths.front().second});
    const auto width = Ramp(widths);
    // Player 0 runs on the outside of the loop.
    const std::vector<QPointF> outer = Lane(c, 1, width, t0, t0 + len).Holes(0, 61, a0);
    const std::vector<QPointF> inner = Lane(c, -1, width, t0, t0 + len).Holes(0, 61, a1);
    for (int score = 0; score <= 121; ++score) {
        const int k = score == 0 || score == 121 ? 0 : (score - 1) % 60 + 1;
        b.holes[size_t(score)] = {outer[size_t(k)].x(), outer[size_t(k)].y(), inner[size_t(k)].x(),
                                  inner[size_t(k)].y()};
    }
    return b;
}

TrackBoard SShaped()
{
    TrackBoard b;
    b.number = 3;
    b.offset[0] = 422;
    b.offset[1] = 528;
    b.offset[2] = 674;
    b.originX = 425;
    b.originY = 3;
    // Four lanes along an S: each player goes out on the outer lane and comes back on the
    // inner one. Down from the start, round the bottom, up the middle, round the top, down.
    const double r = 31.75;
    Path& c = b.centre;
    c.Line(QPointF(41, 252), QPointF(41, 315));
    c.Arc(QPointF(41 + r, 315), r, r, M_PI, 0);
    c.Line(QPointF(41 + 2 * r, 315), QPointF(41 + 2 * r, 66));
    c.Arc(QPointF(41 + 3 * r, 66), r, r, M_PI, 2 * M_PI);
    c.Line(QPointF(41 + 4 * r, 66), QPointF(41 + 4 * r, 128));
    const std::vector<std::pair<int, Hole>> fixed = {
        {0, {18, 258, 64, 258}},
        {1, {18, 294, 64, 294}},
        {2, {20, 322, 65, 316}},
        {30, {147, 123, 189, 123}},
    };
    std::vector<std::tuple<int, double, QPointF>> o0, o1;
    std::vector<std::pair<double, double>> widths;
    for (const auto& [i, h] : fixed) {
        const double t = c.Project(QPointF((h.x0 + h.x1) / 2, (h.y0 + h.y1) / 2));
        o0.push_back({i, t, QPointF(h.x0, h.y0)});
        o1.push_back({i, t, QPointF(h.x1, h.y1)});
        widths.push_back({t, std::hypot(h.x0 - h.x1, h.y0 - h.y1) / 2});
    }
    // The lanes draw together in the bends, so the innermost one does not turn too tight.
    auto pinch = [&c, r](double t) {
        const QPointF h0 = c.Heading(std::max(0.0, t - 4));
        const QPointF h1 = c.Heading(std::min(c.Length(), t + 4));
        const double bend = std::hypot(h1.x() - h0.x(), h1.y() - h0.y()) / 8 * r;
        return 1 - 0.25 * std::clamp(bend, 0.0, 1.0);
    };
    const auto ramp = Ramp(widths);
    auto outWidth = [ramp, pinch](double t) { return ramp(t) * pinch(t); };
    auto backWidth = [pinch](double t) { return 10 * pinch(t); };
    const double tS = std::get<1>(o0.front()), tEnd = std::get<1>(o0.back());
    // Heading down, the normal points right (+x): player 0 is on the left.
    const std::vector<QPointF> out0 = Lane(c, -1, outWidth, tS, tEnd).Holes(0, 30, o0);
    const std::vector<QPointF> out1 = Lane(c, 1, outWidth, tS, tEnd).Holes(0, 30, o1);
    // The way back: the finish holes beside the start, hole 60 beside hole 1, 31 beside 30.
    std::vector<std::tuple<int, double, QPointF>> b0 = {{0, tS, QPointF(31, 258)},
                                                        {1, std::get<1>(o0[1]), QPointF(31, 294)}};
    std::vector<std::tuple<int, double, QPointF>> b1 = {{0, tS, QPointF(51, 258)},
                                                        {1, std::get<1>(o0[1]), QPointF(51, 294)}};
    const Lane back0(c, -1, backWidth, tS, tEnd), back1(c, 1, backWidth, tS, tEnd);
    // The far end of the way back sits beside hole 30, where the lane itself ends.
    b0.push_back({30, tEnd, back0.PointAtLength(back0.LengthAt(tEnd))});
    b1.push_back({30, tEnd, back1.PointAtLength(back1.LengthAt(tEnd))});
    const std::vector<QPointF> in0 = back0.Holes(0, 30, b0);
    const std::vector<QPointF> in1 = back1.Holes(0, 30, b1);
    for (int score = 0; score <= 121; ++score) {
        QPointF a, q;
        if (score == 0) {
            a = out0[0];
            q = out1[0];
        } else if (score == 121) {
            a = in0[0];
            q = in1[0];
        } else {
            const int lap = (score - 1) % 60 + 1;
            if (lap <= 30) {
                a = out0[size_t(lap)];
                q = out1[size_t(lap)];
            } else {
                a = in0[size_t(61 - lap)];
                q = in1[size_t(61 - lap)];
            }
        }
        b.holes[size_t(score)] = {a.x(), a.y(), q.x(), q.y()};
    }
    return b;
}

const TrackBoard& Board(int number)
{
    static const TrackBoard race = RaceTrack();
    static const TrackBoard s = SShaped();
    return number == 2 ? race : s;
}

// Peg places (table pixels, x relative to the size's offset) for one size.
std::array<std::array<int, 4>, 122> Table(const TrackBoard& b, int d)
{
    const double f = Size(d).factor;
    std::array<std::array<int, 4>, 122> out{};
    for (int i = 0; i < 122; ++i) {
        const Hole& h = b.holes[size_t(i)];
        auto sx = [&](double x) { return int(std::lround(f * (b.offset[0] + x))) - b.offset[d]; };
        auto sy = [&](double y) { return int(std::lround(f * y)); };
        out[size_t(i)] = {sx(h.x0), sy(h.y0), sx(h.x1), sy(h.y1)};
    }
    return out;
}

// ---- Drawing --------------------------------------------------------------------------

const QColor kWoodLight(210, 170, 110);
const QColor kWood(190, 140, 80);
const QColor kWoodDark(130, 85, 45);
const QColor kInlay(100, 65, 35);

void WoodGrain(QPainter& p, QRectF r, double u)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, kWood);
    g.setColorAt(0.5, kWoodLight);
    g.setColorAt(1, kWood);
    p.fillRect(r, g);
    p.setPen(QPen(QColor(160, 110, 60), 0.8 * u));
    for (double x = r.left() + 3 * u; x < r.right(); x += 5.5 * u) {
        QPainterPath grain;
        grain.moveTo(x, r.top());
        for (double y = r.top(); y < r.bottom(); y += 20 * u)
            grain.quadTo(x + 1.2 * u * std::sin(y * 0.05 + x), y + 10 * u, x, y + 20 * u);
        p.drawPath(grain);
    }
}

// Holes are drawn in two passes, all light rims first, so a close neighbour's rim never
// covers a hole. The hole is centred on the middle of pixel (cx, cy).
void DrawHole(QPainter& p, double cx, double cy, double r, double extraLeft = 0, int pass = -1)
{
    p.setPen(Qt::NoPen);
    if (pass != 1) {
        p.setBrush(QColor(245, 235, 200));
        p.drawRoundedRect(QRectF(cx + 0.5 - r - 0.8 - extraLeft, cy + 0.5 - r - 0.8,
                                 2 * r + 1.6 + extraLeft, 2 * r + 1.6),
                          r + 0.8, r + 0.8);
    }
    if (pass != 0) {
        p.setBrush(QColor(38, 20, 10));
        p.drawRoundedRect(QRectF(cx + 0.5 - r - extraLeft, cy + 0.5 - r, 2 * r + extraLeft, 2 * r),
                          r, r);
    }
}

// Rounded board outline; outside it the picture is transparent.
void FinishBoard(QImage& img, double radius)
{
    QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter m(&mask);
    m.setRenderHint(QPainter::Antialiasing);
    m.setPen(Qt::NoPen);
    m.setBrush(Qt::white);
    m.drawRoundedRect(QRectF(0, 0, img.width(), img.height()), radius, radius);
    m.end();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(60, 40, 25), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.6, 0.6, img.width() - 1.2, img.height() - 1.2), radius, radius);
}

// Standard board: two identical strips, one per player; the program redraws either
// player's half from the left strip, so the right strip must be a copy of it.
struct StandardSize
{
    int top, step, baseY, col0Up, col0Down, col1Down, col1Up;
};
const StandardSize kStandard[3] = {{366, 12, 390, 486, 502, 533, 549},
                                   {458, 15, 486, 485, 501, 533, 549},
                                   {573, 19, 603, 487, 504, 534, 550}};

pal::Indexed DrawStandard(int d)
{
    const StandardSize& k = kStandard[d];
    const double f = Size(d).factor;
    const int ox = int(475 * f), oy = int(5 * f);
    const int c = PegCentre(d);
    const int up0 = int(k.col0Up * f) - ox + c, down0 = int(k.col0Down * f) - ox + c;
    const int up1 = int(k.col1Up * f) - ox + c;
    const int half = int(k.col1Down * f) - int(k.col0Up * f) + 1; // strip width
    const int height = k.baseY - oy + c + PegSize(d) + int(4 * f);
    const double u = f;
    QImage strip = Canvas(half, height);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        WoodGrain(p, QRectF(0, 0, half, height), u);
        // The track's inlay between the two columns.
        p.fillRect(QRectF(up0 - 4 * u, 8 * u, down0 - up0 + 9 * u, height - 16 * u),
                   QColor(160, 110, 60));
        p.setPen(QPen(kInlay, 0.8 * u));
        for (int g = 1; g < 6; ++g) {
            // A line between groups of five holes.
            const int k1 = g * 5 - 1, k2 = g * 5;
            const double y1 = k.top - k1 * k.step + (d == 2 ? k1 / 8 : 0) - oy + c;
            const double y2 = k.top - k2 * k.step + (d == 2 ? k2 / 8 : 0) - oy + c;
            const double y = (y1 + y2) / 2 + 0.5;
            p.drawLine(QPointF(up0 - 4 * u, y), QPointF(down0 + 5 * u, y));
        }
        const double r = HoleRadius(d);
        // The player 1 copy of the down column lands one pixel right of its pegs on the
        // largest board, so the hole there is widened to the left.
        const double widen = (up1 - (half - 1)) - down0 == -1 ? 1 : 0;
        for (int n = 0; n < 30; ++n) {
            const int y = k.top - n * k.step + (d == 2 ? n / 8 : 0) - oy + c;
            DrawHole(p, up0, y, r);
            DrawHole(p, down0, y, r, widen);
        }
        const int by = k.baseY - oy + c;
        DrawHole(p, up0, by, r);
        DrawHole(p, down0, by, r, widen);
        p.end();
        FinishBoard(strip, 4 * u);
    }
    pal::Indexed s = pal::Quantize(strip);
    // The copy of the strip starts on the strip's last column, so both edges must agree.
    for (int y = 0; y < height; ++y)
        s.At(half - 1, y) = s.At(0, y);
    pal::Indexed board;
    board.width = 2 * half;
    board.height = height;
    board.pixels.assign(size_t(board.width) * size_t(height), pal::kTransparent);
    for (int copy = 0; copy < 2; ++copy)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < half; ++x)
                board.At(copy * (half - 1) + x, y) = s.At(x, y);
    return board;
}

QImage DrawTrack(int number, int d)
{
    const TrackBoard& b = Board(number);
    const auto table = Table(b, d);
    const double f = Size(d).factor;
    const int ox = int(b.originX * f), oy = int(b.originY * f);
    const int c = PegCentre(d);
    int maxX = 0, maxY = 0;
    for (const auto& row : table) {
        maxX = std::max({maxX, b.offset[d] + row[0] - ox + c, b.offset[d] + row[2] - ox + c});
        maxY = std::max({maxY, row[1] - oy + c, row[3] - oy + c});
    }
    const int w = maxX + int(14 * f), h = maxY + int(14 * f);
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    WoodGrain(p, QRectF(0, 0, w, h), f);
    // The groove along the track, then the holes.
    const QPointF shift(b.offset[0] * f - ox + c + 0.5, -oy + c + 0.5);
    const double lanes = number == 2 ? 7.5 : 24.5;
    p.setPen(QPen(QColor(160, 110, 60), (2 * lanes + 9) * f, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(b.centre.Painter(f, shift));
    p.setPen(QPen(kInlay, 0.9 * f));
    QPainterPathStroker edge;
    edge.setWidth((2 * lanes + 9) * f);
    edge.setCapStyle(Qt::RoundCap);
    p.drawPath(edge.createStroke(b.centre.Painter(f, shift)).simplified());
    if (number == 3) {
        // The line down the middle that parts the two players' lanes.
        p.setPen(QPen(kInlay, 1.0 * f, Qt::DotLine));
        p.drawPath(b.centre.Painter(f, shift));
    }
    const double r = HoleRadius(d);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i <= 121; ++i) {
            const auto& row = table[size_t(i)];
            DrawHole(p, b.offset[d] + row[0] - ox + c, row[1] - oy + c, r, 0, pass);
            DrawHole(p, b.offset[d] + row[2] - ox + c, row[3] - oy + c, r, 0, pass);
        }
    // Mark the start holes in the players' colours.
    const auto& s0 = table[0];
    p.setPen(QPen(QColor(204, 0, 0), 1.0 * f));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(b.offset[d] + s0[0] - ox + c + 0.5, s0[1] - oy + c + 0.5), r + 2 * f,
                  r + 2 * f);
    p.setPen(QPen(QColor(0, 51, 153), 1.0 * f));
    p.drawEllipse(QPointF(b.offset[d] + s0[2] - ox + c + 0.5, s0[3] - oy + c + 0.5), r + 2 * f,
                  r + 2 * f);
    p.end();
    FinishBoard(img, 6 * f);
    return img;
}

QImage DrawPeg(int player, int d)
{
    const int s = PegSize(d);
    QImage img = Canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = player == 0 ? QColor(204, 0, 0) : QColor(0, 51, 153);
    const QPointF c(PegCentre(d) + 0.5, PegCentre(d) + 0.5);
    p.setPen(QPen(body.darker(170), 1.0));
    p.setBrush(body);
    p.drawEllipse(c, s / 2.0 - 0.6, s / 2.0 - 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(body.lighter(170));
    p.drawEllipse(c - QPointF(s * 0.14, s * 0.14), s * 0.13, s * 0.13);
    p.end();
    return img;
}

std::string TableText()
{
    std::ostringstream o;
    o << "# Peg holes of the Race Track (board 2) and S-Shaped (board 3) cribbage boards.\n"
         "# One block per board and display size:\n"
         "#   board <number> <size letter A, B or C> <x offset>\n"
         "# then 122 lines, one per score 0 to 121:\n"
         "#   <score> <x0> <y0> <x1> <y1>\n"
         "# (x0, y0) is the top-left corner of player 0's peg, (x1, y1) player 1's, in\n"
         "# pixels of that size; x is relative to the block's x offset, y is absolute.\n"
         "# Score 0 is the start hole, 1 to 60 one lap, 61 to 120 the second lap on the\n"
         "# same holes, 121 the finish. Lines starting with # are comments.\n";
    for (int number = 2; number <= 3; ++number)
        for (int d = 0; d < 3; ++d) {
            const TrackBoard& b = Board(number);
            o << "board " << number << ' ' << Size(d).letter << ' ' << b.offset[d] << '\n';
            const auto t = Table(b, d);
            for (int i = 0; i < 122; ++i)
                o << i << ' ' << t[size_t(i)][0] << ' ' << t[size_t(i)][1] << ' ' << t[size_t(i)][2]
                  << ' ' << t[size_t(i)][3] << '\n';
        }
    return o.str();
}

} // namespace

void AddCribbageJobs(std::vector<Job>& jobs, const Context&)
{
    for (int d = 0; d < 3; ++d) {
        const char l = Size(d).letter;
        jobs.push_back({std::string("BITMAPS/CRIB1") + l + ".BMP", "standard",
                        [d] { return EncodeBmp8(DrawStandard(d)); }});
        for (int number = 2; number <= 3; ++number)
            jobs.push_back({std::string("BITMAPS/CRIB") + char('0' + number) + l + ".BMP", "track",
                            [number, d] { return Bmp(DrawTrack(number, d)); }});
        for (int player = 0; player < 2; ++player)
            jobs.push_back({std::string("BITMAPS/PEG") + char('1' + player) + l + ".BMP", "peg",
                            [player, d] { return Bmp(DrawPeg(player, d)); }});
    }
    jobs.push_back({"BITMAPS/PEGHOLES.TXT", "table", [] {
                        const std::string s = TableText();
                        return std::vector<uint8_t>(s.begin(), s.end());
                    }});
}
