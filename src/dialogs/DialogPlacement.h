#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The dialogs that the tables centre were laid out for a main window that fills the screen.
// It seldom does, so they are centred on the main window instead, and kept on the screen
// when the window lies near its edge.

// Top-left corner for a dialog of that outer size over the window's rectangle; an empty
// screen rectangle means no screen limit.
QPoint CentredOnWindow(QSize dialog, const QRect& window, const QRect& screen);

// Moves the dialog there: over the main window that owns it (the program's main window when
// it has no owner), else the middle of the screen. A dialog that was never sized takes its
// layout's size first, as showing it would.
void CentreOnMainWindow(QWidget* dialog);
