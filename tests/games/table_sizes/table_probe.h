#pragma once

// One game's table fixture driven from outside a test of its own, for the checks that
// run every game's real table at every display size.

#include <functional>

#include "frame/MainFrame.h"

class QDialog;

namespace vantrell_test {

class Probe
{
public:
    virtual ~Probe() = default;
    virtual void Start(int desktopWidth) = 0;
    virtual CMainFrame& Frame() = 0;
    // Plays the player's turns until `until` holds or the game ends.
    virtual void Play(const std::function<bool()>& until) = 0;
    // Calls `asked` each time the table asks the player through a hook (a bid, a suit).
    virtual void OnHookAsk(std::function<void()> /*asked*/) {}
    // Calls `seen` with the game's real score sheet, shown, each time the table shows one.
    virtual void OnScoreSheet(std::function<void(QDialog&)> /*seen*/) {}
    virtual void Stop() = 0;
};

template <class Fixture> class ProbeOf : public Fixture, public Probe
{
public:
    void TestBody() override {}
    void Start(int desktopWidth) override
    {
        Fixture::SetUp();
        if (desktopWidth != 640)
            Fixture::MakeFrame(desktopWidth);
    }
    CMainFrame& Frame() override { return *this->m_frame; }
    void Play(const std::function<bool()>& until) override { Fixture::PlayOn(until); }
    void Stop() override { Fixture::TearDown(); }
};

} // namespace vantrell_test
