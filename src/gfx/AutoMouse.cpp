/*
 * Moves the system pointer to a hand card or a widget's centre, with both helpers passing through
 * MovePointerTo and its platform check.
 */
#include "gfx/AutoMouse.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "gfx/HandInput.h"

bool CanMovePointer()
{
    const QString platform = QGuiApplication::platformName();
    // Qt gives an empty name when there is no application object. The prefix test also covers
    // variants such as wayland-egl.
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           platform != QLatin1String("minimal") && !platform.startsWith(QLatin1String("wayland"));
}

bool MovePointerTo(QWidget* widget, QPoint local)
{
    if (!widget || !CanMovePointer())
        return false;
    // The cursor is set in global screen coordinates.
    QCursor::setPos(widget->mapToGlobal(local));
    return true;
}

void PointToHandCard(QWidget* tableView, const HandLayout& layout, int index, int cardH,
                     bool autoMouse)
{
    if (!autoMouse)
        return;
    const TablePoint p = HandCardPointerPoint(layout, index, cardH);
    MovePointerTo(tableView, QPoint(p.x, p.y));
}

void PointToWidgetCentre(QWidget* widget, bool autoMouse)
{
    if (autoMouse && widget)
        MovePointerTo(widget, widget->rect().center());
}
