/*
 * Places a dialog over its owner's window and keeps it on that window's screen. CentreOnMainWindow
 * gathers the live sizes and rectangles, and CentredOnWindow does the arithmetic on plain values
 * alone.
 */
#include "dialogs/DialogPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/AppGlobals.h"

namespace {

int Clamp(int at, int length, int low, int high)
{
    // Too large for the screen: its top or left edge stays visible.
    if (length >= high - low)
        return low;
    // The test above guarantees low < high - length, as std::clamp requires. On a screen from 0 to
    // 1024, a 300 wide dialog wanted at 900 lands at 724.
    return std::clamp(at, low, high - length);
}

QWidget* OwningWindow(QWidget* dialog)
{
    // A parent that is hidden or minimised gives null; the main window is not tried in its place.
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : g_mainWindow;
    if (owner && owner->isVisible() && !owner->isMinimized())
        return owner;
    return nullptr;
}

} // namespace

QPoint CentredOnWindow(QSize dialog, const QRect& window, const QRect& screen)
{
    int x = window.x() + (window.width() - dialog.width()) / 2;
    int y = window.y() + (window.height() - dialog.height()) / 2;
    if (!screen.isEmpty()) {
        // The far edge is left plus width because QRect::right() is one pixel less.
        x = Clamp(x, dialog.width(), screen.left(), screen.left() + screen.width());
        y = Clamp(y, dialog.height(), screen.top(), screen.top() + screen.height());
    }
    return {x, y};
}

void CentreOnMainWindow(QWidget* dialog)
{
    if (!dialog)
        return;
    if (!dialog->testAttribute(Qt::WA_Resized) && dialog->layout())
        dialog->adjustSize();
    QWidget* owner = OwningWindow(dialog);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect window = owner ? owner->frameGeometry() : area;
    if (window.isEmpty())
        return;
    // Before the first show the frame is not known yet: the decorations add to the size.
    const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size());
    dialog->move(CentredOnWindow(frame, window, area));
}
