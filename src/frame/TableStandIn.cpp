/*
 * Timed waits that keep dispatching events, a picture loader with one see-through palette entry,
 * and the widget that puts the back buffer on screen. The waits share the g_busy depth and one
 * abort flag. The widget holds no table state: it copies from a buffer it is lent and passes mouse
 * events to its handlers.
 */
#include "frame/TableStandIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

int g_busy = 0;

namespace {

bool g_waitsAborted = false;

bool Wait(int ms)
{
    if (g_waitsAborted)
        return false;
    // A dispatched event can start another wait inside this one, so this is a depth and not a
    // flag; the decrement below runs after an abort too.
    ++g_busy;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms && !g_waitsAborted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!g_waitsAborted)
            QThread::msleep(1);
    }
    --g_busy;
    return !g_waitsAborted;
}

} // namespace

bool WaitMilliseconds(int ms)
{
    return Wait(ms);
}

bool WaitSeconds(int seconds)
{
    return Wait(seconds * 1000);
}

void AbortWaits()
{
    g_waitsAborted = true;
}

bool WaitsAborted()
{
    return g_waitsAborted;
}

QImage LoadTablePicture(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return image;
    // Entry 241 exists only in a table of at least 242 colours.
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 241) {
        QVector<QRgb> colors = image.colorTable();
        colors[241] = qRgba(0, 0, 0, 0);
        image.setColorTable(colors);
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DrawTablePicture(QImage& backBuffer, int x, int y, const QImage& picture)
{
    QPainter p(&backBuffer);
    p.drawImage(x, y, picture);
}

CTableView::CTableView(QWidget* parent, const QImage* backBuffer, Handlers handlers)
    : QWidget(parent), m_backBuffer(backBuffer), m_handlers(std::move(handlers))
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTableView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Source and target are the same rectangle, so pixels land one to one, unscaled.
    if (m_backBuffer && !m_backBuffer->isNull())
        p.drawImage(event->rect(), *m_backBuffer, event->rect());
    else
        p.fillRect(event->rect(), Qt::black);
}

void CTableView::mousePressEvent(QMouseEvent* event)
{
    if (m_handlers.press)
        m_handlers.press(event);
}

void CTableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_handlers.release)
        m_handlers.release(event);
}

void CTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_handlers.move)
        m_handlers.move(event);
}

void CTableView::leaveEvent(QEvent*)
{
    if (m_handlers.leave)
        m_handlers.leave();
}
