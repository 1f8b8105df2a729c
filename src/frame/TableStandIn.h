#pragma once

// A small stand-in for the shared table surface, picture loading and waits, used by the
// frame until those land; it keeps the frame's calls in one place so they can be
// swapped.

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

// Depth of the waits that pump messages; Save and Quit are refused while it is above 0.
extern int g_busy;

// Waits while dispatching events. False at once when the waits were aborted (the window
// is closing); the caller then unwinds to the message loop.
bool WaitMilliseconds(int ms);
bool WaitSeconds(int seconds);
void AbortWaits();
bool WaitsAborted();

// A picture file; its palette index 241 becomes transparent. Null when the file does not
// load.
QImage LoadTablePicture(const QString& path);
// Draws a picture (with its transparent pixels left out) into the back buffer.
void DrawTablePicture(QImage& backBuffer, int x, int y, const QImage& picture);

// The frame's client area: shows the back buffer and hands the mouse to the frame.
class CTableView : public QWidget
{
public:
    struct Handlers
    {
        std::function<void(QMouseEvent*)> press, release, move;
        std::function<void()> leave;
    };

    CTableView(QWidget* parent, const QImage* backBuffer, Handlers handlers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const QImage* m_backBuffer;
    Handlers m_handlers;
};
