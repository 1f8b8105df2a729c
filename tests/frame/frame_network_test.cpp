/*
 * Runs a real frame as coordinator or as guest against a peer played by hand over loopback
 * sockets, and checks seats, menu items, chat and notices. The peer's accept, discovery and first
 * read run on a second thread, because the frame's command keeps the main thread busy. After the
 * connection is made, traffic reaches the frame through its event loop, so the tests wait with
 * qWaitFor instead of checking at once. The answer to a box is armed before the event that brings
 * the box up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "frame/Commands.h"
#include "frame/FrameNetwork.h"
#include "frame_fixture.h"
#include "net/ChatDlg.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include <QPlainTextEdit>

using namespace vantrell_test;

namespace {

class FrameNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences must be in place before StartUp: FutureSelect 0 keeps the name dialog
        // away, and Tess is the name the peer receives in the hello.
        g_programFolder = FixtureProgramFolder();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
        frame = std::make_unique<CMainFrame>(FakeRegistry());
        StartUpOptions options;
        options.desktopWidth = 640;
        ASSERT_TRUE(frame->StartUp(options));
        // Chooses character 5 without opening a dialog; the seating test finds this 5 in
        // m_localPlayer afterwards.
        frame->Network().chooseCharacter = [](CMainFrame& f) {
            f.m_localPlayer.character = 5;
            return true;
        };
    }
    void TearDown() override { frame.reset(); }

    // Changes the frame's live settings and returns a reference to them, so it must be called
    // before the network command, and the reference is valid no longer than the frame.
    NetSettings& Settings(const char* address, int offset)
    {
        NetSettings& s = frame->Network().Commands().Settings();
        // The process id spreads the ports, so test processes running side by side seldom meet.
        // Process 3000 with offset 10 gives 21000 % 20000 = 1000, hence link port 22010 and
        // discovery port 22011. Without the offset the base lies between 21000 and 40999, which
        // fits in 16 bits.
        const uint16_t base =
            static_cast<uint16_t>(21000 + QCoreApplication::applicationPid() * 7 % 20000 + offset);
        s.discoveryTargets = {address};
        s.discoveryBind = "127.0.0.1";
        s.listenAddress = address;
        s.linkPort = base;
        s.discoveryPort = static_cast<uint16_t>(base + 1);
        s.discoveryWindowMs = 200;
        s.helloTimeoutMs = 2000;
        s.cancelPauseMs = 0;
        return s;
    }

    // A missing action fails the test and counts as disabled, so no null pointer is followed.
    bool Enabled(int id)
    {
        QAction* a = frame->MenuBarAction(id);
        EXPECT_NE(a, nullptr) << id;
        return a && a->isEnabled();
    }

    // A guest by hand on listener: it answers the discovery as name, greets once accepted,
    // then waits. The partner question is answered No (seat 1); returns the question.
    QString SeatGuestByHand(CSocketListener& listener, const char* address, const char* name,
                            int character, const NetSettings& s);

    std::unique_ptr<CMainFrame> frame;
};

void Send(CLink& link, const NetMessage& m)
{
    const NetFrame f = EncodeNetMessage(m);
    link.Write(f.data(), kNetFrameSize);
}

QString FrameNetworkTest::SeatGuestByHand(CSocketListener& listener, const char* address,
                                          const char* name, int character, const NetSettings& s)
{
    // Listener and responder are up before the command is sent, so the frame's discovery and
    // connection find someone there.
    EXPECT_TRUE(listener.Open(address, s.linkPort));
    CDiscoveryResponder responder;
    int error = 0;
    EXPECT_TRUE(responder.Start(name, &error, address, s.discoveryPort));
    // Accept() blocks until the frame connects, so it needs a thread of its own while the main
    // thread is inside OnCommand().
    std::thread guest([&] {
        if (listener.Accept())
            Send(listener, MakeHello(name, character));
    });
    // Both answers are armed ahead, since OnCommand() does not return until the player list and
    // the partner question have been closed.
    OnNextModalOf<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
    QString question;
    OnNextModalOf<CMessageBoxDlg>([&question](CMessageBoxDlg* box) {
        question = box->Text();
        box->done(IDNO);
    });
    frame->OnCommand(ID_CONNECT_NETWORK);
    guest.join();
    responder.Stop();
    return question;
}

TEST_F(FrameNetworkTest, CoordinatorSeatsAGuestAndLosesIt)
{
    const NetSettings& s = Settings("127.0.0.6", 0);
    EXPECT_TRUE(Enabled(ID_CONNECT_NETWORK));
    EXPECT_TRUE(Enabled(ID_LISTEN_NETWORK));
    EXPECT_FALSE(Enabled(ID_CHAT));

    CSocketListener listener;
    const QString question = SeatGuestByHand(listener, "127.0.0.6", "Gina", 9, s);
    EXPECT_EQ(question, "Do you want Gina to be your partner during partnership games?");
    EXPECT_TRUE(frame->m_coordinator);
    EXPECT_TRUE(frame->m_remoteSeat[1]);
    EXPECT_EQ(frame->m_seats[1].name, "Gina");
    EXPECT_EQ(frame->m_seats[1].character, 9);
    EXPECT_GE(frame->m_seats[1].playerId, kFirstRosterId);
    EXPECT_EQ(frame->m_localPlayer.character, 5);
    EXPECT_TRUE(Enabled(ID_CONNECT_NETWORK));
    EXPECT_FALSE(Enabled(ID_LISTEN_NETWORK));
    EXPECT_FALSE(Enabled(ID_FILE_OPEN));
    EXPECT_TRUE(Enabled(ID_CHAT));
    ASSERT_NE(ChatWindow(), nullptr);

    // Chat shows the window; a line from the guest is shown under the seat's name.
    frame->OnCommand(ID_CHAT);
    EXPECT_TRUE(ChatWindow()->isVisible());
    Send(listener, MakeChat("Someone", "hello"));
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return ChatWindow()->Log()->toPlainText() == "Gina: \"hello\"\n"; }, 3000));

    // The guest goes away: the notice, the seat played by the computer, the group over.
    QString notice;
    // The box comes up inside the qWaitFor below and is answered there, so notice is filled by the
    // time the wait ends.
    AnswerNextBox(Qt::Key_Return, &notice);
    listener.Close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->m_coordinator; }, 3000));
    EXPECT_EQ(notice, "The network connection with Gina has been broken.");
    EXPECT_FALSE(frame->m_remoteSeat[1]);
    EXPECT_EQ(frame->m_seats[1].character, -1);
    EXPECT_EQ(ChatWindow(), nullptr);
    EXPECT_TRUE(Enabled(ID_LISTEN_NETWORK));
    EXPECT_FALSE(Enabled(ID_CHAT));
}

// A Qt message handler is a plain function that cannot capture anything, so the count has to live
// outside the test.
int g_warnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtWarningMsg)
        ++g_warnings;
}

// A guest that floods the coordinator with cards nobody waits for: one log line, then the
// link breaks with the usual notice and the group ends.
TEST_F(FrameNetworkTest, AGuestFloodingCardsIsDroppedQuietlyAndLosesItsSeat)
{
    CSocketListener listener;
    SeatGuestByHand(listener, "127.0.0.7", "Flo", 3, Settings("127.0.0.7", 10));
    ASSERT_TRUE(frame->m_remoteSeat[1]);

    g_warnings = 0;
    // Installed after the seating, so warnings from the connection are not counted. The handler
    // passes nothing on, and the previous one is put back before the results are checked.
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    QString notice;
    AnswerNextBox(Qt::Key_Return, &notice);
    const NetFrame card = EncodeNetMessage(MakeCard(MSG_CARD, CCard(kHearts, 5)));
    // A warning for every card would bring the count to kFlood, against the single one expected.
    constexpr int kFlood = 20 * kMaxStrayMoveRun;
    for (int i = 0; i < kFlood; ++i)
        listener.Write(card.data(), kNetFrameSize);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->m_coordinator; }, 5000));
    qInstallMessageHandler(previous);
    EXPECT_EQ(notice, "The network connection with Flo has been broken.");
    EXPECT_EQ(g_warnings, 1);
    // The guest's side of the link has ended.
    uint8_t in[kNetFrameSize];
    EXPECT_EQ(listener.Read(in, kNetFrameSize), 0);
}

TEST_F(FrameNetworkTest, GuestJoinsWaitsForAGameAndDisconnects)
{
    const NetSettings& s = Settings("127.0.0.7", 10);
    // Written by the test and read by the coordinator thread, hence atomic. hello needs no such
    // care, as it is read after join().
    std::atomic<bool> done{false};
    std::string hello;
    std::thread coordinator([&] {
        std::vector<DiscoveryRecord> records;
        // The frame may not be listening yet when the thread starts, so the discovery is repeated,
        // for at most 50 rounds, until a record arrives.
        for (int i = 0; i < 50 && records.empty(); ++i)
            RunDiscovery(records, nullptr, {"127.0.0.7"}, s.discoveryPort, 100, -1, "127.0.0.1");
        CSocketLink link;
        // Leaving here keeps hello empty, so the last expectation reports the failure and join()
        // still returns.
        if (records.empty() || !link.Open(records[0].address, s.linkPort, 1000))
            return;
        NetFrame f{};
        if (link.Read(f.data(), kNetFrameSize) == kNetFrameSize)
            hello = DecodeNetMessage(f.data(), f.size()).name;
        // Keeps the link object alive until the test is finished, so the guest state ends through
        // Disconnect and not because the coordinator went away.
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });

    frame->OnCommand(ID_LISTEN_NETWORK);
    EXPECT_TRUE(frame->m_guest);
    EXPECT_FALSE(Enabled(ID_CONNECT_NETWORK));
    EXPECT_FALSE(Enabled(ID_LISTEN_NETWORK));
    EXPECT_TRUE(Enabled(ID_CHAT));
    ASSERT_NE(ChatWindow(), nullptr);
    EXPECT_TRUE(ChatWindow()->IsGuest());

    // The joined event brings up the wait for the coordinator's game (its own loop, so
    // a timer answers it); Disconnect ends it and the guest state without a message.
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CWaitForCoordinatorDlg*>(w); d && d->isVisible()) {
                // Stopped before the click, so the timer cannot come round again while the click
                // is being handled.
                poll.stop();
                clicked = true;
                QTest::mouseClick(d->DisconnectButton(), Qt::LeftButton);
                return;
            }
    });
    poll.start(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->m_guest; }, 3000));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(ChatWindow(), nullptr);
    EXPECT_TRUE(Enabled(ID_LISTEN_NETWORK));
    EXPECT_TRUE(Enabled(ID_CONNECT_NETWORK));
    // Must come before join(), or the thread would stay in its sleeping loop and join() would
    // never return.
    done = true;
    coordinator.join();
    EXPECT_EQ(hello, "Tess");
}

TEST_F(FrameNetworkTest, ModemCommandsSayThereIsNoModem)
{
    // An explicitly empty list keeps the machine's own modems out of the result; the command then
    // ends with the notice and leaves m_guest false.
    frame->Network().Commands().Settings().modems = std::vector<std::string>{};
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    frame->OnCommand(ID_LISTEN_MODEM);
    EXPECT_EQ(text, "There are no modems installed.  Go to to control panel and install a modem.");
    EXPECT_FALSE(frame->m_guest);
}

} // namespace
