#pragma once

// What a widget paints as text, and the checks that no two texts touch and none runs into
// a button. The texts are caught at the paint engine, so they are measured in the face
// the machine really draws them in.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPushButton>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QTransform>
#include <QWidget>
#include <string>
#include <vector>

namespace vantrell_test {

struct DrawnText
{
    QString text;
    QRectF box; // what its glyphs cover, in the widget's coordinates
};

inline std::string Describe(const DrawnText& t)
{
    return QStringLiteral("\"%1\" (%2,%3 %4x%5)")
        .arg(t.text)
        .arg(t.box.x(), 0, 'f', 0)
        .arg(t.box.y(), 0, 'f', 0)
        .arg(t.box.width(), 0, 'f', 0)
        .arg(t.box.height(), 0, 'f', 0)
        .toStdString();
}

class TextRecordingEngine : public QPaintEngine
{
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text());
        if (!item.text().trimmed().isEmpty())
            texts.push_back({item.text(), m_transform.mapRect(ink.translated(p))});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;

private:
    QTransform m_transform;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    explicit TextRecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const std::vector<DrawnText>& Texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 96; // DPI and physical DPI, millimetres are not asked
        }
    }

private:
    QSize m_size;
    mutable TextRecordingEngine m_engine;
};

// The texts a widget's own painting draws (its child widgets left out).
inline std::vector<DrawnText> PaintedTexts(QWidget& widget)
{
    TextRecordingDevice device(widget.size());
    widget.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return device.Texts();
}

// The visible push buttons inside `widget`, in its coordinates.
inline std::vector<QRect> ButtonRects(const QWidget& widget)
{
    std::vector<QRect> out;
    for (const QPushButton* b : widget.findChildren<QPushButton*>())
        if (b->isVisible())
            out.push_back(QRect(b->mapTo(&widget, QPoint(0, 0)), b->size()));
    return out;
}

// Texts closer than this read as one ("PointsAmount Left").
constexpr qreal kTextGap = 3;

// Every fault of the kind: two texts whose glyphs come closer than kTextGap, a text
// running into a button, a text leaving `room`. Empty when the layout holds in the face
// drawn.
inline std::vector<std::string> TextLayoutFaults(const std::vector<DrawnText>& texts,
                                                 const std::vector<QRect>& buttons,
                                                 const QRect& room)
{
    std::vector<std::string> faults;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].box.adjusted(-kTextGap, 0, kTextGap, 0).intersects(texts[j].box))
                faults.push_back(Describe(texts[i]) + " runs into " + Describe(texts[j]));
        for (const QRect& b : buttons)
            if (texts[i].box.intersects(QRectF(b)))
                faults.push_back(Describe(texts[i]) + " runs into a button at " +
                                 Describe({QString(), QRectF(b)}).substr(3));
        if (!room.isNull() && !QRectF(room).contains(texts[i].box))
            faults.push_back(Describe(texts[i]) + " leaves its room");
    }
    return faults;
}

} // namespace vantrell_test
