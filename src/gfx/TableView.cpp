/*
 * Shows a table surface in a widget and passes mouse input on to the frame's callbacks. The
 * surface calls back into the view to repaint a region, and paintEvent copies that part of the
 * back buffer to the screen. Input goes straight to the callbacks while the table is free; while
 * input is held it is queued, with moves and leaves folded into one pending call each. Queued
 * calls watch m_alive, because the view may be gone by the time they run.
 */
#include "gfx/TableView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include "platform/Surface.h"
#include "platform/Waits.h"

CTableView::CTableView(QWidget* parent) : QWidget(parent)
{
    // With these two attributes Qt does not clear the widget first, so paintEvent has to cover the
    // area itself, hence the black fill when there is no surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

// Queued calls hold a weak pointer to m_alive and test whether it has expired, which happens once
// the view's member is destroyed. Do not keep another shared_ptr to it, or they would run on a
// dead view.
CTableView::~CTableView()
{
    *m_alive = false;
}

void CTableView::SetSurface(CTableSurface* surface)
{
    // The old surface is still used here, so it must exist until the view has been switched or
    // detached.
    if (m_surface && m_surface != surface)
        m_surface->SetBlitTarget({});
    m_surface = surface;
    if (!m_surface)
        return;
    setFixedSize(m_surface->Width(), m_surface->Height());
    // The callback lives in the surface and can outlast the view; the QPointer turns null then and
    // the blit does nothing.
    QPointer<CTableView> self(this);
    m_surface->SetBlitTarget([self](const QRegion& region) {
        // Synchronous, so a flight frame is on screen before the next one is drawn.
        if (self && self->isVisible())
            self->repaint(region);
    });
    update();
}

QSize CTableView::sizeHint() const
{
    return m_surface ? QSize(m_surface->Width(), m_surface->Height()) : QSize(640, 480);
}

void CTableView::SetHandCursor(bool hand)
{
    if (hand == m_hand)
        return;
    m_hand = hand;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CTableView::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (!m_surface || !m_surface->IsValid()) {
        p.fillRect(event->rect(), Qt::black);
        return;
    }
    // Convert only the parts asked for; starting each on a 4-pixel column keeps the
    // rows of the wrapped image aligned.
    for (const QRect& r : event->region()) {
        QRect part = r.intersected(m_surface->Rect());
        if (part.isEmpty())
            continue;
        // A part starting at column 7 is widened to start at 4; setLeft keeps the right edge, so
        // it grows by 3 columns.
        const int x = part.left() & ~3;
        part.setLeft(x);
        p.drawImage(part.topLeft(), m_surface->BackBuffer().Image(part));
    }
}

void CTableView::Deliver(bool press, QPoint pos, Qt::MouseButton button)
{
    const MouseHandler& handler = press ? onPress : onRelease;
    if (!handler)
        return;
    if (!IsInputHeld()) {
        handler(pos, button);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    if (press && button == Qt::RightButton) {
        // The right button only opens the options popup, which a wait serves like any
        // window; only a flight (or a box over the table) makes it wait.
        RunWhenNoFlight([this, alive, pos] {
            if (!alive.expired() && onPress)
                onPress(pos, Qt::RightButton);
        });
        return;
    }
    // Only presses are put to keepHeldPress. The release of a refused press is still queued, so
    // onRelease can run without an onPress before it.
    if (press && keepHeldPress && !keepHeldPress(button))
        return;
    RunWhenInputReleased([this, alive, press, pos, button] {
        if (alive.expired() || QApplication::activeModalWidget())
            return;
        // The handler is looked up again, since the frame may have replaced or cleared it during
        // the wait.
        const MouseHandler& h = press ? onPress : onRelease;
        if (h)
            h(pos, button);
    });
}

void CTableView::mousePressEvent(QMouseEvent* event)
{
    Deliver(true, event->position().toPoint(), event->button());
}

void CTableView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The table has no double click: the second press is a press like the first.
    Deliver(true, event->position().toPoint(), event->button());
}

void CTableView::mouseReleaseEvent(QMouseEvent* event)
{
    Deliver(false, event->position().toPoint(), event->button());
}

void CTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (!onMove)
        return;
    // Position and buttons are stored before the held test, so a call already queued reports the
    // latest move and not the one that queued it.
    m_lastMove = event->position().toPoint();
    m_lastButtons = event->buttons();
    if (!IsInputHeld()) {
        onMove(m_lastMove, m_lastButtons);
        return;
    }
    if (m_moveQueued)
        return;
    m_moveQueued = true;
    std::weak_ptr<bool> alive = m_alive;
    RunWhenInputReleased([this, alive] {
        if (alive.expired())
            return;
        // Cleared before the handler runs, so that a move arriving during onMove can be queued
        // again.
        m_moveQueued = false;
        if (onMove && !QApplication::activeModalWidget())
            onMove(m_lastMove, m_lastButtons);
    });
}

void CTableView::leaveEvent(QEvent*)
{
    if (!onLeave)
        return;
    if (!IsInputHeld()) {
        onLeave();
        return;
    }
    if (m_leaveQueued)
        return;
    m_leaveQueued = true;
    std::weak_ptr<bool> alive = m_alive;
    RunWhenInputReleased([this, alive] {
        if (alive.expired())
            return;
        // Unlike a move, a leave is delivered even when a modal dialog is up.
        m_leaveQueued = false;
        if (onLeave)
            onLeave();
    });
}
