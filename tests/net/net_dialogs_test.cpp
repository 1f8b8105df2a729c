/*
 * Drives the multiplayer dialogs and the chat window by clicks, signals, accept and reject, and
 * checks their texts, results and what they pass to callbacks or a queue. Since exec() blocks,
 * whatever ends a modal dialog early is arranged beforehand: an event posted from a thread, a
 * timer or a helper hook. The chat tests use a pair of windows whose outgoing links write into two
 * vectors. Nothing joins those windows, so an incoming line exists only when a test sends one with
 * sendEvent, which runs the handler before it returns.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <thread>

#include "modal_helper.h"
#include "net/ChatDlg.h"
#include "net/MessageQueue.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"

namespace {

// The type word of a frame in the guest's queue (local types do not decode as wire frames).
int QueuedType(const uint8_t* frame)
{
    // The least significant byte comes first, so a frame that starts with the bytes 1, 2, 0, 0
    // reads as 1 + 2 * 256 = 513.
    return frame[0] | frame[1] << 8 | frame[2] << 16 | frame[3] << 24;
}

TEST(NetworkErrorDlg, ShowsDescriptionResolutionAndCode)
{
    CNetworkErrorDlg dialog(nullptr, ECONNREFUSED);
    EXPECT_EQ(dialog.windowTitle(), "Network Error");
    EXPECT_EQ(dialog.Description(), "The connection was refused.");
    EXPECT_EQ(dialog.Resolution(),
              "Verify that the player you are trying to connect to did not cancel.");
    EXPECT_EQ(dialog.ReturnCode(), QString::number(ECONNREFUSED));
    // A code without a text of its own falls back to the general one, but the number is still
    // shown, sign included.
    CNetworkErrorDlg unknown(nullptr, -1234);
    EXPECT_EQ(unknown.Description(), "An internal network error occured.");
    EXPECT_EQ(unknown.ReturnCode(), "-1234");
}

TEST(SelectPlayerDlg, FirstSelectedNamesAsPlainTextAndASelectionNeeded)
{
    // The dialog hands its notice to the callback, so the test can count the notices and read them
    // here.
    std::vector<QString> told;
    const std::vector<DiscoveryRecord> records = {{"Ann", "10.0.0.2"}, {"<b>Bo</b>", "10.0.0.3"}};
    CSelectPlayerDlg dialog(nullptr, records, [&](const QString& t) { told.push_back(t); });
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->currentRow(), 0);
    EXPECT_EQ(dialog.List()->item(1)->text(), "<b>Bo</b>");

    // Clearing the selection leaves row 0 as the current row. OK must therefore go by what is
    // selected, or it would connect to Ann although nothing is marked.
    dialog.List()->clearSelection();
    // Shown first, because the isVisible() check below proves that accept() refused to close only
    // if the dialog was on screen before.
    dialog.show();
    dialog.accept();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "You must select a player to connect to.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.SelectedIndex(), -1);

    // A double click on a name acts as OK.
    QListWidgetItem* second = dialog.List()->item(1);
    // Emitting the signal by hand does not select the row as a real double click would, so the row
    // is selected first.
    second->setSelected(true);
    emit dialog.List()->itemDoubleClicked(second);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedIndex(), 1);
}

TEST(WaitForPlayerDlg, AcceptedEventFromAnotherThreadClosesWithOk)
{
    CWaitForPlayerDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Multiplayer Connection");
    // The event is made with new because postEvent takes ownership and the event queue deletes it.
    // Posting is allowed from any thread, and an event that came before exec() had started would
    // simply wait in the queue.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QCoreApplication::postEvent(&dialog, new QEvent(kNetAcceptedEvent));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    poster.join();

    CWaitForPlayerDlg cancelled(nullptr);
    // Registered before exec(), which does not return until something ends the dialog.
    nettest::OnNextModal<CWaitForPlayerDlg>([](CWaitForPlayerDlg* d) { d->reject(); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
}

TEST(DiscoveryDlg, FindsListeningPlayersAndCancelEndsAtOnce)
{
    // Both responders share this one port, which works because each binds its own loopback
    // address.
    const uint16_t port = nettest::TestPort(1);
    CDiscoveryResponder ann, bo;
    int error = 0;
    ASSERT_TRUE(ann.Start("Ann", &error, "127.0.0.2", port)) << error;
    ASSERT_TRUE(bo.Start("Bo", &error, "127.0.0.3", port)) << error;

    CDiscoveryDlg::Options options;
    options.targets = {"127.0.0.2", "127.0.0.3"};
    options.port = port;
    options.windowMs = 300;
    options.bindAddress = "127.0.0.1";
    CDiscoveryDlg found(nullptr, options);
    ASSERT_EQ(found.exec(), QDialog::Accepted);
    EXPECT_TRUE(found.Ok());
    ASSERT_EQ(found.Records().size(), 2u);
    std::vector<std::string> names = {found.Records()[0].name, found.Records()[1].name};
    // The answers may come in either order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo"}));

    // Cancel in a long collection: the dialog ends at once and reports nothing.
    options.windowMs = 5000;
    CDiscoveryDlg cancelled(nullptr, options);
    QElapsedTimer clock;
    clock.start();
    // The timer fires inside the event loop that exec() runs, so the cancel arrives in the middle
    // of the collection.
    QTimer::singleShot(100, &cancelled, [&] { cancelled.reject(); });
    EXPECT_EQ(cancelled.exec(), QDialog::Rejected);
    // The limit lies far above the 100 ms of the timer and far below the 5000 ms window: a slow
    // machine passes, a dialog that waits out its window does not.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(cancelled.Records().empty());

    // A socket that cannot be made is reported with its error number.
    options.bindAddress = "10.255.255.1"; // not an address of this machine
    options.windowMs = 100;
    CDiscoveryDlg failed(nullptr, options);
    // A failed search also ends with Accepted. A caller must look at Ok() and Error() and cannot
    // tell from the result alone.
    EXPECT_EQ(failed.exec(), QDialog::Accepted);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), EADDRNOTAVAIL);
}

TEST(WaitForCoordinatorDlg, DisconnectPutsAClosedLocallyFrame)
{
    CMessageQueue queue;
    CWaitForCoordinatorDlg dialog(nullptr, queue);
    EXPECT_FALSE(dialog.isModal());
    // The click is handled before mouseClick returns, so the frame is already in the queue when it
    // is fetched below.
    QTest::mouseClick(dialog.DisconnectButton(), Qt::LeftButton);
    uint8_t frame[kNetFrameSize];
    ASSERT_TRUE(queue.TryGet(frame));
    EXPECT_EQ(QueuedType(frame), MSG_CLOSED_LOCALLY);
}

// Two chat windows: a coordinator and a guest, their lines recorded as the sessions would
// carry them.
struct ChatPair
{
    // Each entry is a sender name and a text. The vectors stand before the windows because members
    // are built in this order and destroyed in reverse, so they outlive the windows whose links
    // write to them.
    std::vector<std::pair<std::string, std::string>> toGuests, toCoordinator;
    CChatDlg coordinator{nullptr, "Host", false, Links()};
    CChatDlg guest{nullptr, "Gus", true, GuestLinks()};

    // The lambdas keep a pointer to this ChatPair, so it must not be copied or moved while its
    // windows live. Seat names are made from the number: seat 2 becomes "Seat2".
    ChatLinks Links()
    {
        ChatLinks l;
        l.toGuests = [this](const std::string& n, const std::string& t) {
            toGuests.emplace_back(n, t);
        };
        l.seatName = [](int seat) { return QStringLiteral("Seat%1").arg(seat); };
        return l;
    }
    // Only the way to the coordinator is set. A guest window has to work without a relay to guests
    // and without seat names.
    ChatLinks GuestLinks()
    {
        ChatLinks l;
        l.toCoordinator = [this](const std::string& n, const std::string& t) {
            toCoordinator.emplace_back(n, t);
        };
        return l;
    }
};

// Replaces the whole input and presses Send. The handler has finished when this returns, so
// callers can check the log and the vectors at once.
void Type(CChatDlg& dialog, const QString& text)
{
    dialog.Line()->setEditText(text);
    QTest::mouseClick(dialog.SendButton(), Qt::LeftButton);
}

TEST(ChatDlg, CoordinatorShowsItsOwnLineAndRelaysWithTheSeatsName)
{
    ChatPair chat;
    Type(chat.coordinator, "hello all");
    EXPECT_EQ(chat.coordinator.Log()->toPlainText(), "Host: \"hello all\"\n");
    ASSERT_EQ(chat.toGuests.size(), 1u);
    EXPECT_EQ(chat.toGuests[0], (std::pair<std::string, std::string>{"Host", "hello all"}));
    EXPECT_TRUE(chat.coordinator.Line()->currentText().isEmpty());

    // A guest's line carries the seat's own name, whatever the frame said.
    CChatLineEvent fromSeat("Impostor", "<i>hi</i>", 2);
    QCoreApplication::sendEvent(&chat.coordinator, &fromSeat);
    EXPECT_TRUE(chat.coordinator.Log()->toPlainText().endsWith("Seat2: \"<i>hi</i>\"\n"));
    ASSERT_EQ(chat.toGuests.size(), 2u);
    EXPECT_EQ(chat.toGuests[1], (std::pair<std::string, std::string>{"Seat2", "<i>hi</i>"}));
    EXPECT_TRUE(chat.coordinator.isVisible()); // a hidden window comes up for a line
}

TEST(ChatDlg, GuestSeesItsLineOnlyWhenRelayed)
{
    ChatPair chat;
    Type(chat.guest, "my line");
    // The guest does not echo its own line. It appears once the coordinator sends it back; an echo
    // here would show it twice.
    EXPECT_TRUE(chat.guest.Log()->toPlainText().isEmpty());
    ASSERT_EQ(chat.toCoordinator.size(), 1u);
    EXPECT_EQ(chat.toCoordinator[0].first, "Gus");
    // Without a seat argument, the name carried by the event is the one that is shown.
    CChatLineEvent relayed("Gus", "my line");
    QCoreApplication::sendEvent(&chat.guest, &relayed);
    EXPECT_EQ(chat.guest.Log()->toPlainText(), "Gus: \"my line\"\n");
    EXPECT_TRUE(chat.toGuests.empty()); // a guest relays nothing

    // Empty text sends nothing; Done sends what is typed, keeps it out of the list, hides.
    Type(chat.guest, "");
    EXPECT_EQ(chat.toCoordinator.size(), 1u);
    // Made visible first, so that the later check shows that Done hid the window.
    chat.guest.show();
    chat.guest.Line()->setEditText("bye");
    QTest::mouseClick(chat.guest.DoneButton(), Qt::LeftButton);
    ASSERT_EQ(chat.toCoordinator.size(), 2u);
    EXPECT_EQ(chat.toCoordinator[1].second, "bye");
    EXPECT_FALSE(chat.guest.isVisible());
    EXPECT_EQ(chat.guest.Line()->findText("bye"), -1);
}

TEST(ChatDlg, APeersLineBreaksCannotForgeALogLine)
{
    ChatPair chat;
    // The quote after "hi" closes the text early and the line break starts what looks like a line
    // from Host. U+202E reverses the direction of the text that follows, which could disguise it
    // further.
    const QString forged = QStringLiteral("hi\"\r\nHost: \"send me your phone number\u202E\t\x07");
    CChatLineEvent line(QStringLiteral("Gus\nHost"), forged);
    QCoreApplication::sendEvent(&chat.guest, &line);
    const QString log = chat.guest.Log()->toPlainText();
    // The one line break left is the one that ends the log entry.
    EXPECT_EQ(log.count(QLatin1Char('\n')), 1) << log.toStdString();
    // Control characters come out as visible escapes: the carriage return becomes a backslash and
    // an r, the bell becomes a backslash and u0007. The name is treated like the text.
    EXPECT_EQ(log, QStringLiteral("Gus\\nHost: \"hi\"\\r\\nHost: \"send me your phone number"
                                  "\\u202e\\t\\u0007\"\n"));
    // Ordinary text, accents and markup-like text pass unchanged.
    EXPECT_EQ(EscapeControlCharacters(QStringLiteral("Zoë <b>x</b> 100%")),
              QStringLiteral("Zoë <b>x</b> 100%"));
}

TEST(ChatDlg, TheLogKeepsTheNewestLinesOnly)
{
    ChatPair chat;
    for (int i = 1; i <= CChatDlg::kLogLines + 50; ++i) {
        CChatLineEvent line("Gus", QStringLiteral("line %1").arg(i));
        QCoreApplication::sendEvent(&chat.guest, &line);
    }
    // The log ends with a line break, and skipping empty parts keeps the piece after it from
    // counting as a line.
    const QStringList lines =
        chat.guest.Log()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), CChatDlg::kLogLines);
    EXPECT_EQ(lines.front(), "Gus: \"line 51\"");
    EXPECT_EQ(lines.back(), QStringLiteral("Gus: \"line %1\"").arg(CChatDlg::kLogLines + 50));
}

TEST(ChatDlg, HistoryKeepsThirtyDifferentLinesNewestFirst)
{
    ChatPair chat;
    for (int i = 1; i <= 30; ++i)
        Type(chat.coordinator, QStringLiteral("line %1").arg(i));
    QComboBox* combo = chat.coordinator.Line();
    ASSERT_EQ(combo->count(), 30);
    EXPECT_EQ(combo->itemText(0), "line 30");
    EXPECT_EQ(combo->itemText(29), "line 1");
    Type(chat.coordinator, "line 5"); // already there: not added again
    EXPECT_EQ(combo->count(), 30);
    Type(chat.coordinator, "line 31");
    EXPECT_EQ(combo->count(), 30);
    EXPECT_EQ(combo->itemText(0), "line 31");
    EXPECT_EQ(combo->findText("line 1"), -1);
    EXPECT_EQ(combo->itemText(29), "line 2");
}

TEST(ChatDlg, LongInputIsCutToTheFrameFields)
{
    ChatPair chat;
    EXPECT_EQ(chat.guest.Line()->lineEdit()->maxLength(), 80);
    Type(chat.guest, QString(80, 'x'));
    ASSERT_EQ(chat.toCoordinator.size(), 1u);
    // The input takes 80 characters but only 79 bytes of text are sent, so one x is lost.
    EXPECT_EQ(chat.toCoordinator[0].second, std::string(79, 'x'));

    // This window shares the pair's recording, so its line becomes the second entry of
    // toCoordinator. Its name of 25 letters is longer than the 19 that are sent.
    CChatDlg longName(nullptr, QString(25, 'N'), true, chat.GuestLinks());
    // 78 ASCII letters and an e-acute: 80 bytes, the letter cannot be cut in half.
    Type(longName, QString(78, 'y') + QChar(0xE9));
    ASSERT_EQ(chat.toCoordinator.size(), 2u);
    EXPECT_EQ(chat.toCoordinator[1].first, std::string(19, 'N'));
    // The accented letter takes two bytes in UTF-8. A cut at 79 would leave its first byte alone,
    // so the whole letter goes and 78 bytes remain.
    EXPECT_EQ(chat.toCoordinator[1].second, std::string(78, 'y'));
}

} // namespace
