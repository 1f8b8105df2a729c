#include "net/QueuePump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <atomic>
#include <cstring>
#include <vector>

CMessageQueue g_guestQueue;
CMessageQueue g_voiceQueue;

namespace {

std::atomic<bool> g_closing{false};
// Loops of the GetWithPump calls now waiting, innermost last. Touched on the UI thread only.
std::vector<QPointer<QEventLoop>> g_pumpLoops;

void QuitPumpLoops()
{
    for (const QPointer<QEventLoop>& loop : g_pumpLoops)
        if (loop)
            loop->quit();
}

void WakeFromAnyThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QuitPumpLoops, Qt::QueuedConnection);
}

void WriteClosing(void* out)
{
    const uint8_t bytes[4] = {kWindowClosingType, 0, 0, 0};
    std::memcpy(out, bytes, 4);
}

} // namespace

int GetWithPump(CMessageQueue& queue, void* out)
{
    if (!QCoreApplication::instance()) {
        queue.Get(out);
        return 0;
    }
    queue.SetWakeup(&WakeFromAnyThread);
    for (;;) {
        if (g_closing) {
            WriteClosing(out);
            return 0;
        }
        if (queue.TryGet(out))
            return 0;
        QEventLoop loop;
        g_pumpLoops.push_back(&loop);
        // A message that arrived between TryGet and here has already posted its wake-up,
        // which this loop will process; so nothing is missed.
        if (queue.Count() == 0 && !g_closing)
            loop.exec();
        g_pumpLoops.pop_back();
    }
}

void NotifyWindowClosing()
{
    g_closing = true;
    WakeFromAnyThread();
    QuitPumpLoops();
}

void ClearWindowClosing()
{
    g_closing = false;
}

bool IsWindowClosing()
{
    return g_closing;
}
