/*
 * Drives the modem side of a network game: the phone list and its entry box, the call's status
 * window, the tables from line states and errors to texts and results, the device list, and whole
 * calls through ConnectModem and ListenModem. Calls run over a FakeLine, where side 0 dials and
 * side 1 answers, with a second thread playing the far end where one is needed. The dialogs block
 * in exec(), so a timer that answers them is armed before the call that opens them. Stored
 * preferences and the count of live modem links are shared by the tests, so the call tests check
 * that the count is back at zero.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "fake_modem_line.h"
#include "modal_helper.h"
#include "net/ModemDevices.h"
#include "net/ModemDialogs.h"
#include "net/NetErrors.h"
#include "net_test_host.h"
#include "platform/Settings.h"

namespace {

using nettest::FakeLine;
using nettest::OnNextModal;
using nettest::TestHost;

const QString kPrefs = QString::fromLatin1(kPreferencesKey);

class ModemCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The phone list and modem name live in the stored preferences, so one test's entries
        // would otherwise turn up in the next.
        DeleteRegKey(kPrefs);
        told.clear();
    }

    // Takes the place of a message box: the texts gather in told, in the order they were given.
    // The function holds this, so a dialog made with it must not outlive the fixture.
    TellFn Tell()
    {
        return [this](const QString& text) { told.push_back(text); };
    }

    // Offers the given port as the only modem. The limits are a few seconds, so a call that gets
    // no answer fails the test soon instead of holding it up.
    NetSettings Settings(const char* modem)
    {
        NetSettings s;
        s.modems = std::vector<std::string>{modem};
        s.modemTimings.connectMs = 5000;
        s.modemHelloPauseMs = 0;
        s.helloTimeoutMs = 3000;
        return s;
    }

    std::vector<QString> told;
};

TEST_F(ModemCommandsTest, PhoneListIsStoredOnlyByDial)
{
    // Stored with Zed first, but the dialog lists by name: Amy is row 0 and Zed is row 1, the row
    // picked for editing further down.
    WriteRegMultiString(kPrefs, "PhoneList", {"Zed\t555-9", "Amy\t555-1"});
    WriteRegString(kPrefs, "ModemName", "/dev/m2");
    {
        CPhoneListDlg dlg(nullptr, {"/dev/m1", "/dev/m2"}, Tell());
        EXPECT_EQ(dlg.Entries(), QStringList({"Amy\t555-1", "Zed\t555-9"}));
        EXPECT_EQ(dlg.Modems()->currentText(), "/dev/m2");
        // Stands in for the entry box: it fills in user and number through the references, and
        // true means the entry is taken.
        dlg.SetEditEntry([](const QString&, QString& user, QString& number) {
            user = "Bob";
            number = "555-2";
            return true;
        });
        dlg.OnAdd();
        EXPECT_EQ(dlg.Entries().size(), 3);
        dlg.reject();
    }
    // Neither Bob nor the sorted order was written: after reject the stored list still has Zed
    // first.
    EXPECT_EQ(ReadRegMultiString(kPrefs, "PhoneList"), QStringList({"Zed\t555-9", "Amy\t555-1"}));

    CPhoneListDlg dlg(nullptr, {"/dev/m1", "/dev/m2"}, Tell());
    // The call tests accept this dialog untouched, so a row is selected from the start. It is
    // cleared here to reach the three refusals, and the refused accept must not close the dialog.
    dlg.List()->clearSelection();
    dlg.OnDelete();
    dlg.OnEdit();
    dlg.accept();
    EXPECT_EQ(told, (std::vector<QString>{"You must select a player to delete.",
                                          "You must select a player to edit.",
                                          "You must select a player to connect to."}));
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    // Zed becomes Zoe in the same entry; Dial stores the list and the modem.
    QString editTitle;
    dlg.SetEditEntry([&editTitle](const QString& title, QString& user, QString& number) {
        editTitle = title;
        EXPECT_EQ(user, "Zed");
        EXPECT_EQ(number, "555-9");
        user = "Zoe";
        number = "555-0";
        return true;
    });
    dlg.List()->setCurrentItem(dlg.List()->topLevelItem(1));
    dlg.OnEdit();
    EXPECT_EQ(editTitle, "Edit Connection");
    // The stored name had preselected /dev/m2, so getting /dev/m1 back below shows that the
    // player's choice wins and is what gets stored.
    dlg.Modems()->setCurrentIndex(0);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.User(), "Zoe");
    EXPECT_EQ(dlg.Number(), "555-0");
    EXPECT_EQ(dlg.Modem(), "/dev/m1");
    EXPECT_EQ(ReadRegMultiString(kPrefs, "PhoneList"), QStringList({"Amy\t555-1", "Zoe\t555-0"}));
    EXPECT_EQ(ReadRegString(kPrefs, "ModemName", ""), "/dev/m1");
}

TEST_F(ModemCommandsTest, AnEntryNeedsAUserAndANumber)
{
    CPhoneEntryDlg dlg(nullptr, "New Modem Connection", "", "", Tell());
    EXPECT_EQ(dlg.UserEdit()->maxLength(), 20);
    EXPECT_EQ(dlg.NumberEdit()->maxLength(), 15);
    dlg.show();
    // The user is checked before the number: with both empty only the first text is told, and with
    // Ann filled in only the second.
    dlg.accept();
    dlg.UserEdit()->setText("Ann");
    dlg.accept();
    EXPECT_EQ(told, (std::vector<QString>{"You must select a user name.",
                                          "You must select a modem number."}));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    dlg.NumberEdit()->setText("555 1234");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The call's work runs aside: the window shows its progress and closes with its result.
TEST(ModemStatusDlg, ShowsTheCallsProgressAndEndsWithItsResult)
{
    std::atomic<bool> go{false};
    CModemStatusDlg dlg(
        nullptr, "Calling Gina at 555",
        [&go](const CModemStatusDlg::ShowFn& show) {
            // The work waits for go, so the opening state of the window can be checked before any
            // progress changes it.
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            show(QString(), "Dialing");
            show("Connected", "Syncronizing");
            return kModemResultBusy;
        },
        [] {});
    // Fires inside exec(), once the event loop runs. Without it go would stay false and the window
    // would never close.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.Line()->text(), "Calling Gina at 555");
        EXPECT_TRUE(dlg.Detail()->text().isEmpty());
        go = true;
    });
    // Accepted means that the work has finished, not that the call succeeded: a busy line ends
    // this way too, and Result() tells the difference.
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.Result(), kModemResultBusy);
    // Lets any text still queued from the work's thread reach the labels before they are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Line()->text(), "Connected");
    EXPECT_EQ(dlg.Detail()->text(), "Syncronizing");
}

TEST(ModemStatusDlg, EachLineStateHasItsText)
{
    const struct
    {
        ModemCallState state;
        const char* text;
        const char* detail;
    } cases[] = {
        {ModemCallState::Dialing, "", "Dialing"},
        {ModemCallState::Answering, "", "Answering call"},
        {ModemCallState::Ringback, "", "Ringback"},
        {ModemCallState::Busy, "", "Busy"},
        {ModemCallState::Disconnected, "", "Disconnected"},
        {ModemCallState::NoDialtone, "", "There is no dial tone."},
        {ModemCallState::Connected, "Connected", "Syncronizing"},
    };
    // Only Connected has a first line of its own; the other states give an empty one and put their
    // words in the detail.
    for (const auto& c : cases) {
        const ModemStatusTexts texts = ModemCallStateTexts(c.state);
        EXPECT_EQ(texts.text, QString::fromLatin1(c.text)) << c.detail;
        EXPECT_EQ(texts.detail, QString::fromLatin1(c.detail));
    }
}

TEST(ModemCallResults, MapTheLinksErrorsToWhatThePlayerIsTold)
{
    // The flag says whether the call had reached the handshake. A cancel at that stage counts as a
    // failed sync, no carrier and no answer both become disconnected, and kModemErrNoReply comes
    // back unchanged.
    const struct
    {
        int error;
        bool handshake;
        int result;
    } cases[] = {
        {kModemErrBusy, false, kModemResultBusy},
        {kModemErrNoCarrier, false, kModemResultDisconnected},
        {kModemErrNoAnswer, false, kModemResultDisconnected},
        {kModemErrNoDialtone, false, kLineErrDialDialtone},
        {EBUSY, false, kLineErrResourceUnavail},
        {kNetErrSyncFailed, true, kNetErrSyncFailed},
        {kModemErrCancelled, true, kNetErrSyncFailed},
        {kModemErrNoReply, false, kModemErrNoReply},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModemCallResult(c.error, c.handshake), c.result) << c.error;
}

TEST(ModemDevices, OnlyPortsWithHardwareAreOffered)
{
    const std::string root = ::testing::TempDir() + "/modem-devices";
    // Devices left by an earlier run would be counted too, so the tree starts empty.
    std::filesystem::remove_all(root);
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM1", "tty1", "console"})
        std::filesystem::create_directories(root + "/" + name);
    // The type file decides for the ttyS ports: 4 keeps ttyS0 and 0 drops ttyS1. The USB and ACM
    // ports have no such file here and are still offered, while tty1 and console are not.
    std::ofstream(root + "/ttyS0/type") << "4\n";
    std::ofstream(root + "/ttyS1/type") << "0\n";
    std::vector<std::string> names;
    EXPECT_EQ(ListDataModems(names, root, "/dev"), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/ttyACM1", "/dev/ttyS0", "/dev/ttyUSB0"}));
    // A directory that does not exist gives a count of 0.
    EXPECT_EQ(ListDataModems(names, root + "/none", "/dev"), 0);
}

// The coordinator dials a guest whose modem answers on the fake line.
TEST_F(ModemCommandsTest, ConnectDialsTheChosenEntryAndSeatsTheGuestThatAnswers)
{
    FakeLine line;
    TestHost host("Tess");
    host.coordinatorSession.SetEvents(&host.events);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, Settings(line.Path(0)));
    WriteRegMultiString(kPrefs, "PhoneList", {"Gina\t555-1234"});

    // The guest's link is made only once Connect is under way: one modem link at a time, and
    // the coordinator's is the first.
    std::atomic<bool> done{false};
    std::atomic<bool> listSeen{false};
    // Plays the guest: it opens the port, answers, shakes hands and sends a hello as Gina with
    // character 9. The wait for the list gives up after about ten seconds, so a Connect that never
    // shows it cannot block the join for ever.
    std::thread guest([&] {
        for (int i = 0; i < 10000 && !listSeen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CModemAnswerLink answer;
        answer.SetModemName(line.Path(1));
        if (!answer.Open() || !answer.Accept() || !answer.AnswererHandshake())
            return;
        const NetFrame hello = EncodeNetMessage(MakeHello("Gina", 9));
        answer.Write(hello.data(), kNetFrameSize);
        // Keeps the guest's link up until ConnectModem has returned; closing sooner would end the
        // call under it.
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        answer.Close();
    });
    OnNextModal<CPhoneListDlg>([&listSeen](CPhoneListDlg* d) {
        listSeen = true;
        d->accept();
    });
    const bool connected = commands.ConnectModem();
    EXPECT_TRUE(connected) << host.told.size() << " told, " << host.errors.size() << " errors";
    if (!connected)
        line.DropCarrier(); // the guest may still wait for the call
    done = true;
    guest.join();
    // The entry is stored as 555-1234; the dash is gone from what is dialled.
    EXPECT_EQ(line.Commands(0).back(), "ATDT5551234");
    EXPECT_EQ(host.asked.size(), 1u); // the partner question; Yes gives seat 2
    EXPECT_TRUE(host.coordinator);
    EXPECT_TRUE(host.remote[2]);
    EXPECT_EQ(host.seats[2].name, "Gina");
    EXPECT_EQ(host.seats[2].character, 9);
    EXPECT_TRUE(host.chat);

    // One modem link at a time.
    EXPECT_TRUE(commands.CanConnect());
    // CanConnect still said yes, so the refusal comes from ConnectModem itself, as an error and
    // not as a told text.
    EXPECT_FALSE(commands.ConnectModem());
    EXPECT_EQ(host.errors, std::vector<int>{kNetErrModemInUse});
    // The session keeps the link after ConnectModem returns, so it has to be closed here for the
    // count to reach zero. A link left over would get in the way of the next modem test.
    host.coordinatorSession.CloseAll();
    EXPECT_EQ(CModemLink::Instances(), 0);
}

TEST_F(ModemCommandsTest, ABusyOrDroppedLineIsToldAndLeavesNoLink)
{
    const std::pair<const char*, const char*> cases[] = {
        {"BUSY", "The line was busy"},
        {"NO CARRIER", "The line was disconnected"},
    };
    for (const auto& [reply, text] : cases) {
        FakeLine line;
        line.SetDialResult(reply);
        TestHost host("Tess");
        CNetCommands commands(host, host.coordinatorSession, host.guestSession,
                              Settings(line.Path(0)));
        WriteRegMultiString(kPrefs, "PhoneList", {"Gina\t5551234"});
        OnNextModal<CPhoneListDlg>([](CPhoneListDlg* d) { d->accept(); });
        EXPECT_FALSE(commands.ConnectModem());
        // An assertion that stops the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(host.told.empty()) << reply;
        EXPECT_EQ(host.told.back(), text);
        EXPECT_FALSE(host.coordinator);
        // This matters within the loop as well: a link left by the busy case would make the next
        // one fail as already in use.
        EXPECT_EQ(CModemLink::Instances(), 0);
    }
}

TEST_F(ModemCommandsTest, CancelWhileDiallingHangsUpAtOnce)
{
    FakeLine line; // the other side rings but nobody answers
    TestHost host("Tess");
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, Settings(line.Path(0)));
    WriteRegMultiString(kPrefs, "PhoneList", {"Gina\t5551234"});
    OnNextModal<CPhoneListDlg>([](CPhoneListDlg* d) { d->accept(); });
    // Started only at the cancel, so it times the hang-up and not the dialling before it.
    QElapsedTimer clock;
    OnNextModal<CModemStatusDlg>([&clock](CModemStatusDlg* d) {
        // Cancel once the number went out.
        auto* poll = new QTimer(d);
        // The timer is a child of the dialog and is deleted with it, even if the detail never says
        // Dialing.
        QObject::connect(poll, &QTimer::timeout, [d, poll, &clock] {
            if (d->Detail()->text() != "Dialing")
                return;
            poll->stop();
            clock.start();
            d->reject();
        });
        poll->start(5);
    });
    EXPECT_FALSE(commands.ConnectModem());
    // If the clock never started, Dialing was never seen and the time below would mean nothing.
    ASSERT_TRUE(clock.isValid());
    // Far below the 5000 of connectMs, so it was the cancel that ended the call and not the limit
    // running out.
    EXPECT_LT(clock.elapsed(), 1000);
    // The player's own cancel is not reported back: no text and no error.
    EXPECT_TRUE(host.told.empty());
    EXPECT_TRUE(host.errors.empty());
    EXPECT_FALSE(host.coordinator);
    EXPECT_EQ(CModemLink::Instances(), 0);
}

// The guest waits for a call on the chosen modem and greets the coordinator that called.
TEST_F(ModemCommandsTest, ListenAnswersACallAndGreetsTheCoordinator)
{
    FakeLine line;
    TestHost host("Gus");
    host.guestSession.SetEvents(&host.events);
    CNetCommands commands(host, host.coordinatorSession, host.guestSession, Settings(line.Path(1)));
    std::vector<QString> details;
    // Becomes null when the dialog is deleted, so a reject that arrives late finds nothing to
    // call.
    QPointer<CModemStatusDlg> status;
    std::atomic<bool> statusSeen{false};
    // Both answers can be armed up front, because each timer passes over dialogs of any other
    // class.
    OnNextModal<CChooseModemDlg>([](CChooseModemDlg* d) { d->accept(); });
    OnNextModal<CModemStatusDlg>([&](CModemStatusDlg* d) {
        status = d;
        details.push_back(d->Line()->text());
        auto* watch = new QTimer(d);
        // Keeps a detail only when it differs from the last one seen. A text that comes and goes
        // between two ticks is missed, so the check at the end relies on the first entry, which is
        // taken directly.
        QObject::connect(watch, &QTimer::timeout, [d, &details] {
            if (details.back() != d->Detail()->text())
                details.push_back(d->Detail()->text());
        });
        watch->start(1);
        // Set last, because it lets the caller's thread begin.
        statusSeen = true;
    });

    // The coordinator calls once the guest shows that it waits; should its side fail, the
    // guest's wait is cancelled rather than left for ever. Made only now: one modem link at
    // a time, and the guest's is the first.
    std::unique_ptr<CModemLink> dial;
    auto called = std::async(std::launch::async, [&] {
        for (int i = 0; i < 10000 && !statusSeen; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!statusSeen)
            return false; // nothing to cancel: the guest never got to wait
        // Written on this thread; the test touches dial only after called.get(), which makes the
        // pointer visible to it.
        dial = std::make_unique<CModemLink>();
        dial->SetModemName(line.Path(0));
        if (dial->Open("5551234") && dial->CallerHandshake())
            return true;
        // Widgets may be used only on the GUI thread, so the reject is queued there and runs in
        // the event loop of the waiting dialog.
        QMetaObject::invokeMethod(
            qApp,
            [&status] {
                if (status)
                    status->reject();
            },
            Qt::QueuedConnection);
        return false;
    });
    // Blocks this thread until the call is answered or the wait is cancelled, which is why the
    // caller had to be started first.
    EXPECT_TRUE(commands.ListenModem());
    ASSERT_TRUE(called.get());
    std::string hello;
    // The read can block, so it runs aside and this thread can put a limit on it.
    auto greeted = std::async(std::launch::async, [&] {
        NetFrame frame{};
        if (dial->Read(frame.data(), kNetFrameSize) == kNetFrameSize)
            hello = DecodeNetMessage(frame.data(), frame.size()).name;
    });
    if (greeted.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
        dial->Shutdown(); // a limit against hanging, not a measure
    // Must come before the reset: the reader still uses dial until then, and hello is complete
    // only once it has ended.
    greeted.get();
    dial.reset();
    EXPECT_EQ(hello, "Gus");
    EXPECT_TRUE(host.guest);
    EXPECT_EQ(host.joined, 1);
    // Accepting the modem choice stores its name, as Dial does in the phone list.
    EXPECT_EQ(ReadRegString(kPrefs, "ModemName", ""), QString::fromLatin1(line.Path(1)));
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front(), "Waiting for a call");
    host.guestSession.Disconnect();
    EXPECT_EQ(CModemLink::Instances(), 0);
}

} // namespace
