#pragma once

// The window's view of the table: a fixed-size widget that paints the back buffer of a
// CTableSurface and hands mouse presses, releases and moves to the frame through
// callbacks, in table coordinates.
//
// How the frame uses it: make it the central widget, SetSurface(&surface) after the
// surface is created (the view takes the surface's size and becomes its blit target),
// and set onPress / onRelease / onMove / onLeave (positions in table coordinates; map
// them with mapToGlobal for a popup menu). While a wait or flight runs (IsInputHeld()),
// presses and releases are kept and delivered once the flow is back in the main loop
// (dropped if a modal dialog is up by then, and presses keepHeldPress refuses); moves are folded
// into the last one. A right press is delivered at once during a wait, after a flight.
// SetHandCursor switches between the hand and the arrow pointer. Call SetSurface again after
// re-creating the surface for another size; the surface must outlive the view (or be detached with
// SetSurface(nullptr)).

#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>

class CTableSurface;

class CTableView : public QWidget
{
    Q_OBJECT
public:
    using MouseHandler = std::function<void(QPoint pos, Qt::MouseButton button)>;
    using MoveHandler = std::function<void(QPoint pos, Qt::MouseButtons buttons)>;

    explicit CTableView(QWidget* parent = nullptr);
    ~CTableView() override;

    void SetSurface(CTableSurface* surface);
    CTableSurface* Surface() const { return m_surface; }

    void SetHandCursor(bool hand);
    bool HandCursor() const { return m_hand; }

    MouseHandler onPress;
    // Asked when a press comes while input is held: false drops it. A click made while
    // the table did not wait for one must not turn into a move once it does.
    std::function<bool(Qt::MouseButton button)> keepHeldPress;
    MouseHandler onRelease;
    MoveHandler onMove;
    std::function<void()> onLeave; // the pointer left the table

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Deliver(bool press, QPoint pos, Qt::MouseButton button);

    CTableSurface* m_surface = nullptr;
    bool m_hand = false;
    bool m_moveQueued = false;
    bool m_leaveQueued = false;
    QPoint m_lastMove;
    Qt::MouseButtons m_lastButtons;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
