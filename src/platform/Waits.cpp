#include "platform/Waits.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <deque>
#include <vector>

int g_busy = 0;
int g_animating = 0;

namespace {

bool g_instant = false;
bool g_aborted = false;
int g_holdDepth = 0;
bool g_releaseQueued = false;
std::deque<std::function<void()>> g_heldWork;
std::vector<QPointer<QEventLoop>> g_loops;
std::deque<std::function<void()>> g_afterFlight;
bool g_afterFlightQueued = false;
constexpr int kModalPollMs = 20;

bool ModalBoxUp()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QApplication::activeModalWidget();
}

void QueueAfterFlight(int delayMs = 0);

void RunAfterFlight()
{
    g_afterFlightQueued = false;
    // A flight that began before this ran keeps the rest for its own end.
    while (g_animating == 0 && !ModalBoxUp() && !g_afterFlight.empty()) {
        std::function<void()> fn = std::move(g_afterFlight.front());
        g_afterFlight.pop_front();
        fn();
    }
    // The next loop after a flight is often the flow's notice; the player could not have
    // chosen anything there, so the work waits until the box has gone.
    if (g_animating == 0 && !g_afterFlight.empty())
        QueueAfterFlight(kModalPollMs);
}

void QueueAfterFlight(int delayMs)
{
    if (g_afterFlightQueued || g_afterFlight.empty() || !QCoreApplication::instance())
        return;
    g_afterFlightQueued = true;
    QTimer::singleShot(delayMs, QCoreApplication::instance(), [] { RunAfterFlight(); });
}

void RunHeldWork()
{
    g_releaseQueued = false;
    while (g_holdDepth == 0 && !g_heldWork.empty()) {
        std::function<void()> fn = std::move(g_heldWork.front());
        g_heldWork.pop_front();
        fn();
    }
}

void QueueRelease()
{
    if (g_releaseQueued || g_heldWork.empty() || !QCoreApplication::instance())
        return;
    g_releaseQueued = true;
    // A zero timer runs from whichever loop spins next; if that is another wait, the
    // work finds input held again and stays queued for the next release.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { RunHeldWork(); });
}

struct BusyScope
{
    BusyScope() { ++g_busy; }
    ~BusyScope() { --g_busy; }
};

bool Wait(int64_t ms)
{
    if (g_aborted)
        return false;
    BusyScope busy;
    CInputHold hold;
    if (g_instant || ms <= 0 || !QCoreApplication::instance()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return !g_aborted;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool done = false;
    const int64_t deadline = SteadyMilliseconds() + ms;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Timers may fire a little early; wait out the rest on the steady clock.
        const int64_t left = deadline - SteadyMilliseconds();
        if (left > 0) {
            timer.start(static_cast<int>(std::min<int64_t>(left, INT_MAX)));
            return;
        }
        done = true;
        loop.quit();
    });
    timer.start(static_cast<int>(std::min<int64_t>(ms, INT_MAX)));
    g_loops.push_back(&loop);
    loop.exec();
    std::erase_if(g_loops, [&](const QPointer<QEventLoop>& p) { return p == &loop || !p; });
    if (!done) {
        // Only an abort or the application quitting ends the loop early.
        g_aborted = true;
        return false;
    }
    return !g_aborted;
}

} // namespace

int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool WaitSeconds(int seconds)
{
    return Wait(static_cast<int64_t>(seconds) * 1000);
}

bool WaitMilliseconds(int ms)
{
    return Wait(ms);
}

void SetInstantWaits(bool instant)
{
    g_instant = instant;
}

bool InstantWaits()
{
    return g_instant;
}

void AbortAllWaits()
{
    g_aborted = true;
    for (const QPointer<QEventLoop>& loop : g_loops)
        if (loop)
            loop->quit();
}

bool WaitsAborted()
{
    return g_aborted;
}

void ResetWaitAbort()
{
    g_aborted = false;
}

bool IsInputHeld()
{
    return g_holdDepth > 0;
}

CInputHold::CInputHold()
{
    ++g_holdDepth;
}

CInputHold::~CInputHold()
{
    if (--g_holdDepth == 0)
        QueueRelease();
}

void RunWhenInputReleased(std::function<void()> fn)
{
    if (!fn)
        return;
    if (g_holdDepth == 0 && g_heldWork.empty()) {
        fn();
        return;
    }
    g_heldWork.push_back(std::move(fn));
    if (g_holdDepth == 0)
        QueueRelease();
}

CFlightScope::CFlightScope()
{
    ++g_animating;
}

CFlightScope::~CFlightScope()
{
    if (--g_animating == 0)
        QueueAfterFlight();
}

bool IsModalBoxUp()
{
    return ModalBoxUp();
}

void RunWhenNoFlight(std::function<void()> fn)
{
    if (!fn)
        return;
    if (g_animating == 0 && !ModalBoxUp() && g_afterFlight.empty()) {
        fn();
        return;
    }
    g_afterFlight.push_back(std::move(fn));
    if (g_animating == 0)
        QueueAfterFlight();
}
