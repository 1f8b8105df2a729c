/*
 * Runs the network commands over real sockets on loopback addresses, while the test plays the
 * other side by hand with bare links, a discovery responder and threads. TestHost stands for the
 * program around the commands and records what the player was told or asked and how the seats
 * changed. Dialogs block inside the commands, so the reply to a dialog is set up before the
 * command is called. What the sessions report arrives through the Qt event loop or the guest's
 * queue, and so the tests wait with qWaitFor, which keeps events running.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <QTimer>

#include <QProgressDialog>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "modal_helper.h"
#include "net/ChatDlg.h"
#include "net/NetCommands.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/Sessions.h"
#include "net_test_host.h"

namespace {

using nettest::TestHost;

// The type word of a frame in the guest's queue (local types do not decode as wire frames).
int QueuedType(const uint8_t* frame)
{
    return frame[0] | frame[1] << 8 | frame[2] << 16 | frame[3] << 24;
}

// Receives what the coordinator's readers post besides chat.
class FrameStandIn : public QObject
{
public:
    std::vector<int> lostSeats;
    bool event(QEvent* e) override
    {
        // The event type tells which class the event has, which is what makes the cast valid. Qt
        // delivers posted events in the receiver's own thread, so the vector needs no lock.
        if (e->type() == NetEvent::SeatLost) {
            lostSeats.push_back(static_cast<CNetMoveEvent*>(e)->Seat());
            return true;
        }
        return QObject::event(e);
    }
};

// Keeps a test to one loopback address and two neighbouring ports, the offset for the link and the
// next one for discovery. Offset 10 thus uses 10 and 11; the tests take offsets ten apart so that
// they do not meet.
NetSettings LocalSettings(const char* guestAddress, int portOffset)
{
    NetSettings s;
    s.discoveryTargets = {guestAddress};
    s.discoveryBind = "127.0.0.1";
    s.listenAddress = guestAddress;
    s.linkPort = nettest::TestPort(portOffset);
    s.discoveryPort = nettest::TestPort(portOffset + 1);
    s.discoveryWindowMs = 200;
    s.connectTimeoutMs = 1000;
    s.helloTimeoutMs = 2000;
    s.cancelPauseMs = 0;
    // An empty list, so the commands find no modem at all; the last check of the connect failure
    // test relies on it.
    s.modems = std::vector<std::string>{}; // this machine's serial ports stay out of it
    return s;
}

void SendFrame(CLink& link, const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    link.Write(frame.data(), kNetFrameSize);
}

// Gives an empty string while there is no chat window, so it can be polled before the window
// exists as well as after.
QString LogOf(TestHost& host)
{
    return host.chat ? host.chat->Log()->toPlainText() : QString();
}

TEST(NetCommands, GuestListensIsFoundAndGreetsTheCoordinator)
{
    TestHost host("Gus");
    host.guestSession.SetEvents(&host.events);
    const NetSettings settings = LocalSettings("127.0.0.2", 10);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, settings);

    // The coordinator's side by hand on a thread: discovery until the guest answers, the
    // connection, the greeting, one chat line, then it hangs up.
    std::atomic<bool> hangUp{false};
    std::string helloName;
    int helloCharacter = -1;
    std::string foundName;
    // This thread must already be running when ListenNetwork is called, because that call blocks
    // until somebody connects. It searches repeatedly, since the guest begins to answer only once
    // it listens.
    std::thread coordinator([&] {
        std::vector<DiscoveryRecord> records;
        for (int tries = 0; tries < 50 && records.empty(); ++tries)
            RunDiscovery(records, nullptr, {"127.0.0.2"}, settings.discoveryPort, 100, -1,
                         "127.0.0.1");
        if (records.empty())
            return;
        foundName = records[0].name;
        CSocketLink link;
        // Connects to the address that the discovery returned and not to a fixed one, so a wrong
        // record would make the test fail.
        if (!link.Open(records[0].address, settings.linkPort, 1000))
            return;
        NetFrame frame{};
        if (link.Read(frame.data(), kNetFrameSize) == kNetFrameSize) {
            const NetMessage hello = DecodeNetMessage(frame.data(), frame.size());
            helloName = hello.name;
            helloCharacter = hello.value;
        }
        // A line that comes before the guest's chat window exists is dropped.
        for (int i = 0; i < 1000 && !host.chatReady; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SendFrame(link, MakeChat("Host", "welcome"));
        // Keeps the connection open until the main thread has made its checks; closing earlier
        // would end the guest's session in the middle of them.
        while (!hangUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        link.Close();
    });

    // Blocks with its dialog up until the coordinator has connected, and returns true once this
    // side is a guest.
    EXPECT_TRUE(commands.ListenNetwork());
    EXPECT_TRUE(host.guest);
    EXPECT_FALSE(commands.NotInSession());
    EXPECT_FALSE(commands.CanConnect());
    EXPECT_EQ(host.local.character, 4); // chosen on the way in
    EXPECT_EQ(host.joined, 1);
    EXPECT_EQ(host.titleBuilt, 1);
    ASSERT_TRUE(host.chat);
    EXPECT_TRUE(host.chat->IsGuest());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !LogOf(host).isEmpty(); }, 3000));
    EXPECT_EQ(LogOf(host), "Host: \"welcome\"\n");

    // Must come before the join, because the thread waits for this flag. The strings the thread
    // filled are read after the join, so they need no lock.
    hangUp = true;
    coordinator.join();
    EXPECT_EQ(foundName, "Gus");
    EXPECT_EQ(helloName, "Gus");
    EXPECT_EQ(helloCharacter, 4);

    // The coordinator hung up: the guest's queue says so and the guest state ends.
    uint8_t frame[kNetFrameSize];
    // The end of the link reaches the guest as a frame in the same queue as other traffic. Nothing
    // changes until the test hands its type to GuestError, which tells the player and leaves the
    // group.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.inbound.TryGet(frame); }, 3000));
    const int type = QueuedType(frame);
    EXPECT_EQ(type, MSG_LINK_BROKEN);
    EXPECT_EQ(commands.GuestError(type), GuestErrorOutcome::LeftGroup);
    ASSERT_FALSE(host.told.empty());
    EXPECT_EQ(host.told.back(),
              "The network connection has been broken.  Returning to single player mode.");
    EXPECT_FALSE(host.guest);
    EXPECT_EQ(host.chatDestroyed, 1);
    EXPECT_TRUE(commands.NotInSession());
}

TEST(NetCommands, ListenCancelFreesThePortsAndATakenPortIsReported)
{
    TestHost host("Gus");
    host.local.character = 1;
    NetSettings settings = LocalSettings("127.0.0.4", 20);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, settings);
    // Set up beforehand, since ListenNetwork does not return while its dialog is open. Cancelling
    // is the player's choice, so no error may be recorded.
    nettest::OnNextModal<CWaitForPlayerDlg>([](CWaitForPlayerDlg* d) { d->reject(); });
    EXPECT_FALSE(commands.ListenNetwork());
    EXPECT_FALSE(host.guest);
    EXPECT_FALSE(host.chat);
    EXPECT_TRUE(host.errors.empty());

    // Every thread was joined and every socket closed: the same ports bind again.
    CSocketListener again;
    EXPECT_TRUE(again.Open("127.0.0.4", settings.linkPort));
    CDiscoveryResponder responder;
    int error = 0;
    EXPECT_TRUE(responder.Start("x", &error, "127.0.0.4", settings.discoveryPort));
    // Releases the discovery port again, while the listener above goes on holding the link port;
    // that alone must make the next attempt fail.
    responder.Stop();

    // A second listener on this computer cannot have the port.
    EXPECT_FALSE(commands.ListenNetwork());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], EADDRINUSE);
    EXPECT_FALSE(host.guest);
}

TEST(NetCommands, CoordinatorSeatsTheGuestAndTheyChatBothWays)
{
    TestHost host("Host");
    FrameStandIn frame;
    host.events.SetReceiver(&frame);
    host.coordinatorSession.SetEvents(&host.events);
    const NetSettings settings = LocalSettings("127.0.0.3", 30);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, settings);

    // The guest's side by hand: listening, answering, greeting once accepted.
    TestHost guestHost("Ann");
    guestHost.guestSession.SetEvents(&guestHost.events);
    auto listener = std::make_unique<CSocketListener>();
    ASSERT_TRUE(listener->Open("127.0.0.3", settings.linkPort));
    CDiscoveryResponder responder;
    int error = 0;
    ASSERT_TRUE(responder.Start("Ann", &error, "127.0.0.3", settings.discoveryPort));
    std::atomic<bool> accepted{false};
    // The thread works through a plain pointer because ownership moves to the guest session later
    // on. It is joined before that happens.
    CSocketListener* raw = listener.get();
    // Accept blocks until the coordinator connects, and the greeting has to follow at once,
    // because ConnectNetwork waits for it before it seats anybody.
    std::thread acceptor([&] {
        accepted = raw->Accept();
        if (accepted)
            SendFrame(*raw, MakeHello("Ann", 7));
    });

    nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
    EXPECT_TRUE(commands.ConnectNetwork());
    acceptor.join();
    responder.Stop();
    ASSERT_TRUE(accepted);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0], "Do you want Ann to be your partner during partnership games?");
    EXPECT_TRUE(host.coordinator);
    // The partner question was answered with yes, so the guest gets seat 2; a guest who is not the
    // partner gets seat 1, as the last test shows.
    EXPECT_TRUE(host.remote[2]);
    EXPECT_EQ(host.seats[2].name, "Ann");
    EXPECT_EQ(host.seats[2].character, 7);
    EXPECT_EQ(host.seats[2].playerId, 20);
    // One guest leaves two seats free, so the coordinator may go on connecting others.
    EXPECT_TRUE(commands.CanConnect());
    EXPECT_FALSE(commands.NotInSession());
    ASSERT_TRUE(host.chat);
    EXPECT_FALSE(host.chat->IsGuest());

    // Starts only now that the greeting has gone out by hand. From here the session owns the link
    // and reads it.
    guestHost.guestSession.Start(std::move(listener));
    guestHost.CreateChat(true);

    // The guest's line goes to the coordinator, which shows it and sends it back.
    guestHost.chat->Line()->setEditText("hi from Ann");
    QTest::mouseClick(guestHost.chat->SendButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !LogOf(guestHost).isEmpty(); }, 3000));
    // Needs no wait of its own: the guest's window shows the line only after the coordinator has
    // sent it back, so the coordinator has it by then.
    EXPECT_EQ(LogOf(host), "Ann: \"hi from Ann\"\n");
    EXPECT_EQ(LogOf(guestHost), "Ann: \"hi from Ann\"\n");

    host.chat->Line()->setEditText("welcome");
    QTest::mouseClick(host.chat->SendButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogOf(guestHost).contains("welcome"); }, 3000));
    EXPECT_TRUE(LogOf(guestHost).endsWith("Host: \"welcome\"\n"));

    // The guest leaves: the coordinator loses the seat and, with it, the group.
    guestHost.guestSession.Disconnect();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.lostSeats.empty(); }, 3000));
    EXPECT_EQ(frame.lostSeats, std::vector<int>{2});
    EXPECT_TRUE(commands.SeatLost(2));
    EXPECT_EQ(host.told.back(), "The network connection with Ann has been broken.");
    EXPECT_FALSE(host.coordinator);
    EXPECT_FALSE(host.remote[2]);
    EXPECT_EQ(host.seats[2].character, -1);
    EXPECT_EQ(host.seats[2].playerId, -1);
    EXPECT_EQ(host.chatDestroyed, 1);
}

// Goes through the ways a connection can fail, one after the other on the same host. After each,
// no seat, link or coordinator state may remain, or the next attempt would start from a wrong
// position.
TEST(NetCommands, ConnectFailuresLeaveTheSideAsItWas)
{
    TestHost host("Host");
    host.local.character = 2;
    NetSettings settings = LocalSettings("127.0.0.5", 40);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, settings);

    // Nobody answers.
    EXPECT_FALSE(commands.ConnectNetwork());
    ASSERT_EQ(host.told.size(), 1u);
    EXPECT_EQ(host.told[0], "There are currently no players waiting to play.");

    // Someone answers but nobody listens behind the answer.
    CDiscoveryResponder responder;
    responder.SetAnswerInterval(std::chrono::milliseconds(0)); // the searches follow closely
    int error = 0;
    // The responder answers searches, but no listener is open on the link port, so the guest
    // appears in the list and the connection is then refused.
    ASSERT_TRUE(responder.Start("Ghost", &error, "127.0.0.5", settings.discoveryPort));
    nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
    const size_t toldBefore = host.told.size();
    EXPECT_FALSE(commands.ConnectNetwork());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], ECONNREFUSED);
    // The failed step in its own box, then the error dialog.
    ASSERT_EQ(host.told.size(), toldBefore + 1);
    EXPECT_EQ(host.told.back(), "connect failed");

    // Cancel in the list.
    nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->reject(); });
    EXPECT_FALSE(commands.ConnectNetwork());
    // Still the one error from before: cancelling in the list adds none.
    EXPECT_EQ(host.errors.size(), 1u);
    responder.Stop();
    EXPECT_FALSE(host.coordinator);
    EXPECT_FALSE(host.chat);

    // A guest that answers with something other than a greeting, or with nothing, is not
    // seated.
    for (const bool greetsWrongly : {true, false}) {
        CSocketListener listener;
        ASSERT_TRUE(listener.Open("127.0.0.5", settings.linkPort));
        ASSERT_TRUE(responder.Start("Odd", &error, "127.0.0.5", settings.discoveryPort));
        // Holds the guest's end open until the command has given up. If the guest hung up by
        // itself, the coordinator would see a closed link and not a missing greeting.
        std::atomic<bool> release{false};
        std::thread guest([&] {
            if (!listener.Accept())
                return;
            if (greetsWrongly)
                SendFrame(listener, MakeChat("Odd", "no hello"));
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        commands.Settings().helloTimeoutMs = 300;
        nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
        const size_t toldBefore = host.told.size();
        EXPECT_FALSE(commands.ConnectNetwork());
        EXPECT_EQ(host.told.size(), toldBefore); // connected: no "connect failed"
        release = true;
        guest.join();
        responder.Stop();
        ASSERT_FALSE(host.errors.empty());
        EXPECT_EQ(host.errors.back(), greetsWrongly ? EPROTO : ETIMEDOUT);
        EXPECT_FALSE(host.coordinator);
        EXPECT_FALSE(host.remote[1] || host.remote[2] || host.remote[3]);
        EXPECT_FALSE(host.coordinatorSession.HasLink(1) || host.coordinatorSession.HasLink(2));
    }

    // A guest that never greets: the window stays alive and Cancel gives up at once.
    {
        CSocketListener listener;
        ASSERT_TRUE(listener.Open("127.0.0.5", settings.linkPort));
        // A name that looks like markup is shown as it stands.
        ASSERT_TRUE(responder.Start("<h1>Slow</h1>", &error, "127.0.0.5", settings.discoveryPort));
        std::atomic<bool> release{false};
        std::thread guest([&] {
            if (!listener.Accept())
                return;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        // A minute is far beyond the 5 seconds allowed below, so only Cancel can end the wait in
        // time.
        commands.Settings().helloTimeoutMs = 60000;
        bool timerRan = false;
        QString shown;
        bool plain = false;
        nettest::OnNextModal<CSelectPlayerDlg>([&](CSelectPlayerDlg* d) {
            d->accept();
            // Started as the list is accepted, so it fires while the command waits for the
            // greeting. That it runs at all shows that the wait serves events.
            QTimer::singleShot(200, [&] {
                timerRan = true; // events are served while the connection waits
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* progress = qobject_cast<QProgressDialog*>(w)) {
                        if (auto* label = progress->findChild<QLabel*>()) {
                            shown = label->text();
                            // Plain text format keeps the label from interpreting the markup in a
                            // name that came from another computer.
                            plain = label->textFormat() == Qt::PlainText;
                        }
                        emit progress->canceled(); // as the Cancel button does
                    }
            });
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(commands.ConnectNetwork());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(timerRan);
        EXPECT_EQ(shown, "Connecting to <h1>Slow</h1>...");
        EXPECT_TRUE(plain);
        release = true;
        guest.join();
        responder.Stop();
        EXPECT_FALSE(host.coordinator);
        EXPECT_FALSE(host.coordinatorSession.HasLink(1) || host.coordinatorSession.HasLink(2));
    }

    // A full group asks nobody.
    host.coordinator = host.remote[1] = host.remote[2] = host.remote[3] = true;
    EXPECT_FALSE(commands.CanConnect());
    EXPECT_FALSE(commands.ConnectNetwork());
    EXPECT_EQ(host.told.back(), "You have already reached the maximum of 4 players.");

    commands.ConnectModem();
    EXPECT_EQ(host.told.back(),
              "There are no modems installed.  Go to to control panel and install a modem.");
}

} // namespace

namespace {

// A guest by hand on address: answers the discovery and greets as name once accepted.
struct HandGuest
{
    CSocketListener listener;
    CDiscoveryResponder responder;
    std::thread acceptor;

    bool Start(const char* address, const NetSettings& s, const char* name)
    {
        int error = 0;
        if (!listener.Open(address, s.linkPort) ||
            !responder.Start(name, &error, address, s.discoveryPort))
            return false;
        // The name is copied into the thread, so the caller's string need not outlive Start. The
        // thread also uses this object itself, which therefore must stay in place until the
        // destructor has joined it.
        acceptor = std::thread([this, n = std::string(name)] {
            if (listener.Accept())
                SendFrame(listener, MakeHello(n, 3));
        });
        return true;
    }
    ~HandGuest()
    {
        responder.Stop();
        // Ends an Accept that nobody connected to; otherwise the join would wait for ever. The
        // thread is not joinable when Start failed or the test has joined it already.
        listener.CancelAccept();
        if (acceptor.joinable())
            acceptor.join();
    }
};

TEST(NetCommands, ANewGuestTakesTheSeatOfOneLostEarlier)
{
    TestHost host("Host");
    FrameStandIn frame;
    host.events.SetReceiver(&frame);
    host.coordinatorSession.SetEvents(&host.events);
    const NetSettings settings = LocalSettings("127.0.0.8", 50);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, settings);

    // Seat 1's guest came and went; seat 2 is still held, so the newcomer gets seat 1.
    {
        HandGuest first;
        ASSERT_TRUE(first.Start("127.0.0.8", settings, "Ann"));
        // Declining the partner question sends the guest to seat 1 and leaves seat 2 free.
        host.partnerAnswer = false;
        nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
        ASSERT_TRUE(commands.ConnectNetwork());
        ASSERT_TRUE(host.remote[1]);
        // The greeting has been sent by then, so closing the listener afterwards cannot race with
        // the thread that uses it.
        first.acceptor.join();
        first.listener.Close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.lostSeats.empty(); }, 3000));
    }
    host.remote[2] = true; // another guest holds the partner's seat
    // False, because seat 2 is still held and the group goes on. The seat is free for a player
    // although its old link is still in place.
    EXPECT_FALSE(commands.SeatLost(1));
    EXPECT_TRUE(host.coordinatorSession.HasLink(1)); // the dead link waits in its seat

    HandGuest second;
    ASSERT_TRUE(second.Start("127.0.0.8", settings, "Bea"));
    nettest::OnNextModal<CSelectPlayerDlg>([](CSelectPlayerDlg* d) { d->accept(); });
    // Seating the newcomer has to replace the dead link in seat 1; taking HasLink as a sign of an
    // occupied seat would shut the newcomer out.
    EXPECT_TRUE(commands.ConnectNetwork());
    EXPECT_TRUE(host.remote[1]);
    EXPECT_EQ(host.seats[1].name, "Bea");
    // The receiver is declared after the host and so is destroyed before it; the session is closed
    // while the receiver still exists.
    host.coordinatorSession.CloseAll();
}

} // namespace
