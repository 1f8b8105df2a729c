#pragma once

// AutoMouse: the pointer jumps to the card or button the player is expected to use.
// Platforms that do not let programs move the pointer (offscreen, Wayland) leave it
// where it is, silently.
//
// How the frame uses it: a game's AutoMouse operation calls PointToHandCard with the
// table view, seat 0's layout and the card's index from the left; when the action button
// becomes enabled, PointToWidgetCentre(button). Both do nothing with AutoMouse off.

#include <QPoint>

#include "gfx/HandLayout.h"

class QWidget;

bool CanMovePointer();
// Moves the pointer to a point of the widget; false when the platform does not allow it.
bool MovePointerTo(QWidget* widget, QPoint local);

void PointToHandCard(QWidget* tableView, const HandLayout& layout, int index, int cardH,
                     bool autoMouse);
void PointToWidgetCentre(QWidget* widget, bool autoMouse);
