#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>
#include <sstream>

#include "frame/FrameNetwork.h"
#include "hearts_table_fixture.h"
#include "net/NetCommands.h"
#include "net/NetDialogs.h"

using namespace vantrell_test;

namespace {

struct Peer
{
    std::unique_ptr<QProcess> process;
    std::string name;
    std::string address;
    std::string out;
    int seat = -1;

    bool Saw(const std::string& line) const { return out.find(line + "\n") != std::string::npos; }
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

// Each guest of the group is the real program's Hearts table in a process of its own (a
// guest's reads wait in nested loops, so two guests cannot share one thread); the
// coordinator is this test's frame. One guest is killed in the middle of the first hand:
// the coordinator's computer plays that seat to the end, the others play on with it.
TEST_F(HeartsTableTest, ThreeGuestProcessesPlayAWholeGameWithTheCoordinator)
{
    CMainFrame& f = *m_frame;
    const uint16_t port =
        static_cast<uint16_t>(24000 + QCoreApplication::applicationPid() * 7 % 20000);
    std::array<Peer, 3> peers;
    const char* names[3] = {"Gail", "Hugo", "Iris"};
    for (int i = 0; i < 3; ++i) {
        Peer& p = peers[static_cast<size_t>(i)];
        p.name = names[i];
        p.address = "127.0.0." + std::to_string(41 + i);
        p.process = std::make_unique<QProcess>();
        p.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(p.process.get(), &QProcess::readyReadStandardOutput,
                         [&p] { p.out += p.process->readAllStandardOutput().toStdString(); });
        p.process->start(QStringLiteral(HEARTS_GUEST_PEER),
                         {"--name", QString::fromStdString(p.name), "--address",
                          QString::fromStdString(p.address), "--port", QString::number(port),
                          "--character", QString::number(9 + i)});
    }
    auto killAll = [&peers] {
        for (Peer& p : peers)
            if (p.process->state() != QProcess::NotRunning) {
                p.process->kill();
                p.process->waitForFinished(5000);
            }
    };
    struct KillOnExit
    {
        std::function<void()> run;
        ~KillOnExit() { run(); }
    } guard{killAll};
    for (Peer& p : peers)
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.Saw("listening"); }, 20000)) << p.out;

    // Every box of the coordinator answered at once: No to the partner question, Yes to
    // quitting, OK to the rest.
    std::vector<QString> boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxes.push_back(box->Text());
        box->done(box->Text().contains("partner")          ? IDNO
                  : box->Text().startsWith("Are you sure") ? IDYES
                                                           : IDOK);
    });
    answer.start(5);

    f.Network().chooseCharacter = [](CMainFrame& frame) {
        frame.m_localPlayer.character = 5;
        return true;
    };
    NetSettings& s = f.Network().Commands().Settings();
    s.discoveryBind = "127.0.0.1";
    s.linkPort = port;
    s.discoveryPort = static_cast<uint16_t>(port + 1);
    s.discoveryWindowMs = 300;
    s.helloTimeoutMs = 5000;
    s.cancelPauseMs = 0;
    for (Peer& p : peers) {
        s.discoveryTargets = {p.address};
        OnNextModalOf<CSelectPlayerDlg>([](CSelectPlayerDlg* d) {
            d->List()->setCurrentRow(0);
            d->accept();
        });
        f.OnCommand(ID_CONNECT_NETWORK);
        for (int seat = 1; seat < 4; ++seat)
            if (f.m_remoteSeat[seat] && f.m_seats[seat].name == p.name)
                p.seat = seat;
        ASSERT_GE(p.seat, 1) << p.name;
    }
    Peer& lost = peers[1];

    SetRules(0, 40);
    playAgain = 1;
    std::vector<std::array<int, 4>> totals;
    onScoreSheet = [this, &totals] {
        int hand[4];
        std::array<int, 4> t{};
        m_table->Engine().GetScores(hand, t.data());
        totals.push_back(t);
    };
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_EQ(f.GameKind(), kGameHearts);
    EXPECT_EQ(m_table->Engine().GetPlayer(lost.seat)->GetName(), lost.name);

    bool killed = false, quit = false;
    QElapsedTimer clock;
    clock.start();
    while (f.GameKind() == kGameHearts && clock.elapsed() < 90000) {
        CHeartsEngine& e = m_table->Engine();
        if (!killed && totals.empty() && f.m_waitRemotePlay && f.m_currentSeat == lost.seat &&
            e.GetPlayer(lost.seat)->GetCardCount() <= 9) {
            lost.process->kill();
            killed = true;
        }
        // The second game has begun: leave it from the game menu.
        // The guest who left has no record of the first game.
        if (records.size() == 3 && f.m_passMode) {
            f.OnCommand(ID_GAME_QUIT);
            quit = true;
            break;
        }
        if (f.m_passMode && f.PassButton()->isVisible())
            PassCards();
        else if (f.m_pickMode)
            ASSERT_TRUE(ClickLegalCard());
        else
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    ASSERT_TRUE(killed);
    ASSERT_TRUE(quit) << "game kind " << f.GameKind() << " after " << clock.elapsed() << " ms";
    EXPECT_EQ(f.GameKind(), 0);

    // The lost seat was told about and taken over by the computer; the others stayed.
    const QString lostText = QStringLiteral("The network connection with Hugo has been broken.");
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), lostText), boxes.end());
    EXPECT_FALSE(f.m_remoteSeat[lost.seat]);
    EXPECT_TRUE(f.m_coordinator);
    ASSERT_EQ(records.size(), 3u);
    ASSERT_FALSE(totals.empty());
    ASSERT_FALSE(messages.empty());
    const std::string winnerText = messages.back().toStdString();
    int wins = 0;
    for (const auto& r : records)
        wins += r.second ? 1 : 0;
    // One winner, unless the computer won the seat of the guest who left.
    EXPECT_EQ(wins, winnerText.find(lost.name) == std::string::npos ? 1 : 0) << winnerText;

    const std::string quitText = "box The coordinator has decided to quit the current game.";
    for (int i : {0, 2}) {
        Peer& p = peers[static_cast<size_t>(i)];
        EXPECT_TRUE(QTest::qWaitFor([&p, &quitText] { return p.Saw(quitText); }, 10000)) << p.out;
    }
    // The coordinator goes: every guest is told and leaves the group.
    f.close();
    for (int i : {0, 2}) {
        Peer& p = peers[static_cast<size_t>(i)];
        ASSERT_TRUE(p.process->waitForFinished(15000)) << p.name << "\n" << p.out;
        p.out += p.process->readAllStandardOutput().toStdString();
        EXPECT_EQ(p.process->exitCode(), 0) << p.out;
        // The same game, seen from the guest's seat: the rules, every hand's totals, the
        // winner, the second game's pass, the quit and the broken link.
        EXPECT_EQ(p.Lines("rules").size(), 1u) << p.out;
        const std::vector<std::string> seen = p.Lines("totals");
        ASSERT_EQ(seen.size(), totals.size()) << p.out;
        for (size_t h = 0; h < totals.size(); ++h) {
            const std::array<int, 4>& t = totals[h];
            EXPECT_EQ(seen[h], "totals " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                                   std::to_string(t[2]) + " " + std::to_string(t[3]))
                << p.name << " hand " << h;
        }
        EXPECT_TRUE(p.Saw("message " + winnerText)) << p.out;
        EXPECT_TRUE(
            p.Saw("box The network connection has been broken.  Returning to single player mode."))
            << p.out;
        EXPECT_TRUE(p.Saw("played " + std::to_string(13 * totals.size()))) << p.out;
        EXPECT_TRUE(p.Saw("left")) << p.out;
    }
}

} // namespace
