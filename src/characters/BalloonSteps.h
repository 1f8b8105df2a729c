#pragma once

// What a speech balloon shows over time, without any window: placement, the reading time
// of a message speed, and the mouth steps. Talk ticks start at the text length / 3; each
// 155 ms step draws the next talking picture (3, 4, 5, 6, 4, 5, 6, ...) while ticks are
// left, then the rest picture for four steps, then a blink every 17 steps (pictures 2 and
// 3) for as long as the balloon stays up.

struct BalloonRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Position 1 left, 2 top, 3 right; anything else is placed as the top one.
BalloonRect BalloonPlacement(int position, double factor);

// 5000, 4000 or 3000 ms for message speed 0, 1 and 2 (others as 1).
int BalloonReadingTime(int messageSpeed);

constexpr int kMouthStepMs = 155;
constexpr int kFlightCheckMs = 100;
constexpr int kTalkingPicture = 3;

// The start-talking delay: short when the balloon already shows the talking picture.
int StartTalkingDelay(int restPicture);

// A portrait index the games may pass; others become the talking picture.
int CheckedPicture(int picture);

class CBalloonMouth
{
public:
    void Start(int textLength, int restPicture);
    // The talking picture comes up (the start-talking timer).
    void BeginTalking() { m_current = kTalkingPicture; }
    // One mouth step: the picture to draw, or -1 for none.
    int Step();

    int Ticks() const { return m_ticks; }
    int Current() const { return m_current; }
    int Rest() const { return m_rest; }

private:
    int m_current = kTalkingPicture;
    int m_ticks = 0;
    int m_rest = kTalkingPicture;
};
