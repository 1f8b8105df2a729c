// A guest of a Hearts group in a process of its own: it listens like the real program,
// plays its seat with the first legal cards, answers every box at once, and reports on
// standard output what it saw, for the coordinator's test to compare.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dialogs/MessageBox.h"
#include "frame/FrameNetwork.h"
#include "games/common/TableFixture.h"
#include "games/hearts/HeartsTable.h"
#include "net/NetCommands.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/RemotePlayer.h"

using namespace vantrell_test;

namespace {

// Flushed line by line, because output to a pipe is held back in a buffer: the reader would wait
// for a line already printed, and _exit would lose the last one.
void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Gives the argument after the first match of the name. The loop stops one short of the end, so a
// name without a value gets the fallback.
std::string Arg(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return argv[i + 1];
    return fallback;
}

} // namespace

// Sets up the program so that it runs without a person, then leaves the work to two timers: one
// answers boxes, the other watches the frame's state and clicks as a player would. The exit code
// is 0 after leaving a game, 2 after the time limit and 3 when the frame does not start.
int main(int argc, char** argv)
{
    UsePrivateHome();
    // Qt reads the platform when QApplication is constructed, so it has to be set before; a value
    // from the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string name = Arg(argc, argv, "--name", "Guest");
    const std::string address = Arg(argc, argv, "--address", "127.0.0.1");
    const int port = std::atoi(Arg(argc, argv, "--port", "0").c_str());
    const int character = std::atoi(Arg(argc, argv, "--character", "9").c_str());

    g_programFolder = TableProgramFolder();
    WriteRegDword(kPrefs, "FutureSelect", 0);
    SetInstantWaits(true);
    CMainFrame frame;
    if (!frame.StartUp({640}))
        return 3;
    frame.m_localPlayer.name = name;
    // Replaces the question for a character: the number from the command line is set and true lets
    // the joining go on.
    frame.Network().chooseCharacter = [character](CMainFrame& f) {
        f.m_localPlayer.character = character;
        return true;
    };
    NetSettings& net = frame.Network().Commands().Settings();
    net.listenAddress = address;
    net.linkPort = static_cast<uint16_t>(port);
    // The discovery port is the one after the link port, so the caller has to leave two
    // neighbouring ports for each guest.
    net.discoveryPort = static_cast<uint16_t>(port + 1);
    net.cancelPauseMs = 0;

    auto* table = static_cast<CHeartsTable*>(frame.Table(kGameHearts));
    HeartsTableUi& ui = table->Ui();
    // The coordinator's seat numbers, so its test can compare without knowing ours.
    auto totalsLine = [table](const char* what) {
        int hand[4], totals[4];
        table->Engine().GetScores(hand, totals);
        std::string line = what;
        // The number at place s belongs to the coordinator's seat s. For a guest in seat 1, the
        // coordinator's seat 0 is local seat 3, so totals[3] is printed first.
        for (int s = 0; s < 4; ++s)
            line += " " + std::to_string(totals[g_remotePlayer.ToLocalSeat(s)]);
        return line;
    };
    // These hooks stand in for the dialogs of the table. They answer at once or print a line, so
    // the game does not stop for a person; the ones that capture by reference rely on main staying
    // in exec.
    ui.chooseOpponents = [](int, int*) { return false; };
    ui.notice = [](const QString&) {};
    ui.askYesNo = [](const QString&) { return IDNO; };
    ui.message = [](const QString& text) { Say("message " + text.toStdString()); };
    ui.showPassedCards = [](const CCard*) { Say("passed"); };
    ui.showScoreSheet = [&] { Say(totalsLine("totals")); };
    ui.showRulesReadOnly = [](const HeartsRules& r) {
        Say("rules " + std::to_string(r.winningScore));
    };
    ui.record = [](int, bool) {};
    ui.showRecords = [] {};
    ui.endOfGameMedia = [](bool) {};

    // Kept outside the handler because they must last from one tick to the next.
    bool joined = false;
    bool listening = false;
    int played = 0;
    // A timer does not fire again while its own handler runs, and the handler that plays a
    // card waits inside it for the others: boxes need a timer of their own.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            Say("box " + box->Text().toStdString());
            box->done(IDOK);
        }
    });
    answer.start(2);
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Said once, when the waiting dialog is really up, so the coordinator's side can tell when
        // to connect.
        if (!listening && qobject_cast<CWaitForPlayerDlg*>(modal)) {
            listening = true;
            Say("listening");
        }
        // Remembers that the guest flag was once set. Without it, the state before joining would
        // look the same as the state after leaving, and the process would end at the first tick.
        joined = joined || frame.m_guest;
        if (joined && !frame.m_guest && frame.GameKind() == 0) {
            Say("played " + std::to_string(played));
            Say("left");
            QCoreApplication::exit(0);
            return;
        }
        if (frame.GameKind() != kGameHearts)
            return;
        if (frame.m_passMode && frame.PassButton()->isVisible()) {
            // Three different places of a full hand of 13; the pass button is clicked only after
            // all three are picked.
            for (int k : {0, 5, 12}) {
                // Card k lies at step handCount - k - 1 from the left, so with 13 cards card 0 is
                // at step 12 and card 12 at step 0. The 4 and 10 pixels put the point inside the
                // strip that shows of each card.
                const QPoint p(frame.m_handLayout.left +
                                   frame.m_handLayout.stepX * (frame.m_handCount - k - 1) + 4,
                               frame.m_handLayout.top + 10);
                frame.OnTableMousePress(Qt::LeftButton, p, p);
            }
            frame.PassButton()->click();
        } else if (frame.m_pickMode) {
            for (int k = 0; k < frame.m_handCount; ++k)
                if (table->Engine().IsLegalPlay(0, table->HumanCardAt(k))) {
                    const QPoint p(frame.m_handLayout.left +
                                       frame.m_handLayout.stepX * (frame.m_handCount - k - 1) + 4,
                                   frame.m_handLayout.top + 10);
                    ++played;
                    frame.OnTableMousePress(Qt::LeftButton, p, p);
                    // One card a tick: the press changes the hand, so the loop's count and
                    // positions no longer hold.
                    break;
                }
        }
    });
    driver.start(2);
    // Nothing here may outlive a test that went wrong.
    QTimer::singleShot(120000, [] {
        Say("timeout");
        _exit(2);
    });
    // Put off until the event loop runs, because the command opens a dialog and waits in it.
    QTimer::singleShot(0, &frame, [&frame] { frame.OnCommand(ID_LISTEN_NETWORK); });
    return app.exec();
}
