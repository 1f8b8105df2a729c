/*
 * Works out where a speech balloon goes, how long it stays and which mouth picture is due. The
 * free functions keep no state. CBalloonMouth counts down from Start, one tick per Step, and the
 * count alone decides between talking, resting and blinking.
 */
#include "characters/BalloonSteps.h"

#include <cstdlib>

BalloonRect BalloonPlacement(int position, double factor)
{
    int x = 200, y = 2;
    if (position == 1) {
        x = 2;
        y = 110;
    } else if (position == 3) {
        x = 380;
        y = 110;
    }
    // Cut down, not rounded: with factor 1.25, 250 becomes 312 and 2 stays 2.
    auto s = [factor](int v) { return static_cast<int>(v * factor); };
    return {s(x), s(y), s(250), s(100)};
}

int BalloonReadingTime(int messageSpeed)
{
    switch (messageSpeed) {
    case 0:
        return 5000;
    case 2:
        return 3000;
    default:
        return 4000;
    }
}

int StartTalkingDelay(int restPicture)
{
    return restPicture == kTalkingPicture ? 50 : 350;
}

int CheckedPicture(int picture)
{
    return picture >= 0 && picture < 8 ? picture : kTalkingPicture;
}

void CBalloonMouth::Start(int textLength, int restPicture)
{
    m_rest = CheckedPicture(restPicture);
    m_current = m_rest;
    // 30 characters give 10 talking steps; one or two give none, so the rest picture comes at
    // once.
    m_ticks = textLength > 0 ? textLength / 3 : 0;
}

int CBalloonMouth::Step()
{
    const int t = m_ticks;
    --m_ticks;
    // A balloon that stays up for days keeps its blink rhythm without running over.
    if (m_ticks < -17 * 1000000)
        m_ticks += 17 * 1000000;
    if (t > 0) {
        const int picture = m_current;
        m_current = m_current >= 6 ? 4 : m_current + 1;
        return picture;
    }
    if (t >= -3)
        return m_rest;
    // Tick -17 gives picture 2, -18 gives 3, and the next blink starts at -34.
    const int a = std::abs(t) % 17;
    if (a == 0)
        return 2;
    if (a == 1)
        return 3;
    return -1;
}
