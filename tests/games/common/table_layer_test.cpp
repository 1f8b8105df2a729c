// What every game's table must do the same way, run over every game moved onto the
// shared table layer: one row per game in GameAdapters.cpp.
#include <QTimer>
#include <algorithm>
#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AdapterTableTest.h"
#include "games/common/TableBase.h"
#include "net/Link.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "net/Sessions.h"

using namespace vantrell_test;

namespace {

class TableLayerTest : public AdapterTableTest
{
protected:
    // A coordinator whose guests hold `remote` seats: each guest's link keeps what the
    // coordinator sends it.
    void SeatGuests(const std::vector<int>& remote);
    // What the table awaits of remote seat `seat` now ("" for nothing).
    std::string AwaitedOf(int seat);
    // Moves for a remote seat as its guest would send them, first that the table takes;
    // false when it took none.
    bool AnswerFor(int seat, const std::string& awaited);
    // The guest of `seat` leaves, the way its reader reports it.
    void LoseGuest(int seat);
    std::string HandCounts();
    // Follows, after a loss, each card the coordinator's seats other than the guest who
    // stayed play (a card leaving its hand for no other hand), and reads what that guest
    // was sent since: every such card must reach it in the coordinator's order, and no
    // hands may be dealt to it while one is still owed.
    enum class Look
    {
        Moves,
        Rigged, // the hands were set up for a wait: nothing was played
        Over,   // nothing may be owed any more
    };
    void WatchRelay(Look look = Look::Moves);
    // Plays the game out with the remote seats answered: `lose` says at which wait (seat,
    // kind) the seat's guest leaves. Returns every (seat, kind) awaited on the way.
    std::set<std::pair<int, std::string>> PlayWithGuests(const std::pair<int, std::string>& lose);
    // What a seat's guest was sent, once its link was made.
    std::map<int, std::shared_ptr<std::vector<NetMessage>>> sent;
    std::map<int, size_t> sentAtLoss;
    std::map<int, int> choices;
    std::vector<std::string> faults;
    bool lost = false;
    int stayed = -1;
    size_t relayRead = 0;
    size_t relaySeen = 0;
    int relayStep = 0;
    int relayed = 0;
    std::array<std::array<bool, 52>, 4> held{};
    std::array<int, 4> turns{};
    struct Owed
    {
        int step;
        int seat;
        CCard card;
    };
    std::vector<Owed> owed;

    // Moves for the human until the game ends or `until` holds.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 50000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == GetParam().kind; ++step) {
            if (until && until())
                return;
            if (!GetParam().humanStep(Table(), f))
                QCoreApplication::processEvents();
        }
    }
};

TEST_P(TableLayerTest, AWholeGameAloneEndsWithARecordForEverySeatAndSeatZeroUnderTheLocalId)
{
    CMainFrame& f = *m_frame;
    const int localId = f.m_localPlayer.playerId;
    f.OnCommand(GetParam().newCommand);
    ASSERT_EQ(f.GameKind(), GetParam().kind);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    ASSERT_EQ(records.size(), static_cast<size_t>(GetParam().seats));
    EXPECT_EQ(records[0].first, localId);
    // The computer seats, each under its character's id.
    for (int s = 1; s < GetParam().seats; ++s)
        EXPECT_EQ(records[s].first, s + 2);
    int winners = 0;
    for (const auto& r : records)
        winners += r.second ? 1 : 0;
    EXPECT_GE(winners, 1);
    EXPECT_EQ(humanWon, records[0].second);
    EXPECT_EQ(recordsShown, 1);
}

// The coordinator's own id for our seat means another roster entry here: the guest's
// results must go to the local player.
TEST_P(TableLayerTest, OnAGuestSeatZeroIsTheLocalPlayersRosterEntry)
{
    CMainFrame& f = *m_frame;
    const int localId = f.m_localPlayer.playerId;
    const SeatRecord seats[4] = {
        {"Host", localId + 40, 4}, {"Ann", localId + 41, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    GetParam().queueGuestOpening(seats, 1);
    // The hands never come; the guest is left waiting for them and quits.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(f.GameKind(), GetParam().kind);
        EXPECT_EQ(GetParam().seatPlayerId(Table(), 0), localId);
        // The other human gets an id of our own roster, not the coordinator's.
        EXPECT_NE(GetParam().seatPlayerId(Table(), GetParam().seats - 1), localId + 40);
        AnswerNextBox(Qt::Key_Return);
        f.OnCommand(ID_GAME_QUIT);
        // What the link's reader writes once Quit closed it.
        g_guestQueue.Put(EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY)).data());
    });
    f.m_guest = true;
    f.OnCommand(GetParam().newCommand);
    EXPECT_EQ(f.GameKind(), 0);
}

// Quitting while waiting for the coordinator is the normal moment to quit: a frame
// already on its way must find the table gone, not touch its freed seats. Once at the
// first read after the table started (the hands), once in the play.
TEST_P(TableLayerTest, QuitOnAGuestWithACoordinatorFrameQueuedReturnsToTheTitle)
{
    CMainFrame& f = *m_frame;
    const SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "in the play" : "at the deal");
        g_guestQueue.Reset();
        f.m_guest = true;
        GetParam().queueGuestOpening(seats, 2);
        if (inPlay)
            GetParam().queueGuestDeal(seats);
        bool quitAsked = false;
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(f.GameKind(), GetParam().kind);
            // The coordinator's next frame arrives just as the user confirms Quit: the
            // turn when it is ours, else a card for the seat awaited.
            const NetMessage next = !inPlay ? MakeHand(1, std::array<uint8_t, 52>{1, 1, 1}.data())
                                    : f.m_currentSeat == 0 ? MakeEmpty(MSG_GO)
                                                           : MakeCard(MSG_CARD, CCard(0, 5), -1);
            g_guestQueue.Put(EncodeNetMessage(next).data());
            AnswerNextBox(Qt::Key_Return);
            f.OnCommand(ID_GAME_QUIT);
            g_guestQueue.Put(EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY)).data());
            quitAsked = true;
        });
        f.OnCommand(GetParam().newCommand);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(quitAsked);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(f.m_guest);
        EXPECT_TRUE(messages.empty());
    }
}

// A coordinator whose guest in seat 1 leaves: the computer takes the seat over where it
// stood and the game goes on to its end; while the seat was awaited nothing could be saved.
TEST_P(TableLayerTest, ALostRemoteSeatIsPlayedOnByTheComputerAndSaveWaitsForIt)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[1] = true;
    f.m_seats[1] = {"Bob", 30, -1};
    f.OnCommand(GetParam().newCommand);
    ASSERT_EQ(f.GameKind(), GetParam().kind);
    PlayOn([&] {
        return f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
               f.m_waitRemotePickup;
    });
    ASSERT_TRUE(f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
                f.m_waitRemotePickup);
    {
        CBlockWriter out;
        EXPECT_FALSE(Table().SaveGame(out));
        // Not even once the link is gone but the wait is still up.
        f.m_coordinator = false;
        EXPECT_FALSE(Table().SaveGame(out));
        f.m_coordinator = true;
    }
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(1);
    EXPECT_FALSE(f.m_remoteSeat[1]);
    PlayOn([&] {
        return f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
               f.m_waitRemotePickup;
    });
    EXPECT_FALSE(f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
                 f.m_waitRemotePickup);
    EXPECT_EQ(f.GameKind(), 0);
    // The guest who left is recorded for nothing; everybody else is.
    ASSERT_EQ(records.size(), static_cast<size_t>(GetParam().seats - 1));
    for (const auto& r : records)
        EXPECT_NE(r.first, 30);
}

// A guest's link as the coordinator holds it: keeps what it is sent and reads nothing
// until it is shut down here.
class RecordingLink : public CLink
{
public:
    explicit RecordingLink(std::shared_ptr<std::vector<NetMessage>> sent) : m_sent(std::move(sent))
    {
        m_connected = true;
    }
    int Read(void*, int) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_shut.wait(lock, [this] { return m_down; });
        return 0;
    }
    int Write(const void* message, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_down)
            return 0;
        m_sent->push_back(DecodeNetMessage(static_cast<const uint8_t*>(message), kNetFrameSize));
        return kNetFrameSize;
    }
    void Shutdown() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_down = true;
            m_closedLocally = true;
        }
        m_shut.notify_all();
    }
    void Close() override { Shutdown(); }

private:
    std::shared_ptr<std::vector<NetMessage>> m_sent;
    std::mutex m_mutex;
    std::condition_variable m_shut;
    bool m_down = false;
};

void TableLayerTest::SeatGuests(const std::vector<int>& remote)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    const char* names[4] = {"", "Bob", "Cy", "Dee"};
    for (int s : remote) {
        f.m_remoteSeat[s] = true;
        f.m_seats[s] = {names[s], 29 + s, -1};
        sent[s] = std::make_shared<std::vector<NetMessage>>();
        ASSERT_TRUE(
            g_coordinatorSession.StartSeatReader(s, std::make_unique<RecordingLink>(sent[s])));
    }
}

std::string TableLayerTest::AwaitedOf(int seat)
{
    CMainFrame& f = *m_frame;
    if (!f.m_coordinator || !f.m_remoteSeat[seat])
        return {};
    const RemoteWaitState w = f.RemoteWait();
    if (w.currentSeat == seat) {
        if (f.m_waitRemoteBid)
            return "bid";
        if (f.m_waitRemoteTrump)
            return "trump";
        if (f.m_waitRemotePickup)
            return "pickup";
        if (f.m_waitRemotePlay) {
            const std::string kind = seat != f.m_currentSeat ? "other-turn card" : "card";
            const auto& detail = GetParam().waitDetail;
            return detail ? kind + detail(Table(), seat, kind) : kind;
        }
    }
    // Which seats still owe their pass the game alone knows: a seat that passed refuses.
    return f.m_waitRemotePass ? "pass" : "";
}

bool TableLayerTest::AnswerFor(int seat, const std::string& awaited)
{
    CMainFrame& f = *m_frame;
    auto state = [&] {
        size_t n = 0;
        for (const auto& [s, log] : sent)
            n += log->size();
        return std::make_tuple(n, f.m_waitRemotePlay, f.m_waitRemoteBid, f.m_waitRemotePass,
                               f.m_waitRemotePickup, f.m_waitRemoteTrump, f.m_currentSeat,
                               f.GameKind());
    };
    // Work held from the last flow (a lost seat's turn) runs first, as it would before a
    // real guest's next frame arrived.
    QCoreApplication::processEvents();
    const auto before = state();
    // One move at a time, as a real guest sends them: one handed on after the running
    // flow is seen through before the next is tried.
    auto moved = [&] {
        if (state() == before)
            QCoreApplication::processEvents();
        return state() != before;
    };
    if (awaited == "bid" || awaited == "trump") {
        // Small numbers, then the steps of the games that bid in tens. Every other bid
        // starts from 0 (a pass, a nil), the others from 1, so the waits a nil or a won
        // auction brings are reached and a game of nils still ends.
        std::vector<int> values;
        for (int v = 0; v <= 30; ++v)
            values.push_back(v);
        for (int v = 40; v <= 600; v += 10)
            values.push_back(v);
        const size_t first = (choices[seat]++ + seat) % 2;
        for (size_t i = 0; i < values.size(); ++i)
            for (int second : {-1, 0, 1, 2, 3}) {
                f.OnRemoteChoice(seat, values[(first + i) % values.size()], second);
                if (moved())
                    return true;
            }
        return false;
    }
    if (awaited == "pass") {
        const auto* table = dynamic_cast<const CPlayerTable*>(&Table());
        const CPlayer* p = table ? table->Player(seat) : nullptr;
        if (!p)
            return false;
        CCard three[3] = {kEmptyCard, kEmptyCard, kEmptyCard};
        int n = 0;
        for (int i = 0; i < 52 && n < 3; ++i)
            if (p->HasCard(CCard::FromIndex(i)))
                three[n++] = CCard::FromIndex(i);
        f.OnRemotePass(seat, three);
        if (moved())
            return true;
        // A crib takes two.
        three[2] = kEmptyCard;
        f.OnRemotePass(seat, three);
        return moved();
    }
    for (int i = 0; i < 52; ++i) {
        const CCard card = CCard::FromIndex(i);
        f.OnRemoteCard(seat, card, card.suit);
        if (moved())
            return true;
    }
    f.OnRemoteDraw(seat);
    return moved();
}

void TableLayerTest::LoseGuest(int seat)
{
    for (const auto& [s, log] : sent) {
        sentAtLoss[s] = log->size();
        if (s != seat)
            stayed = s;
    }
    if (stayed >= 0)
        relayRead = relaySeen = sent[stayed]->size();
    WatchRelay();
    AnswerNextBox(Qt::Key_Return);
    m_frame->OnSeatLost(seat);
    lost = true;
}

void TableLayerTest::WatchRelay(Look look)
{
    if (stayed < 0)
        return;
    const auto* table = dynamic_cast<const CPlayerTable*>(&Table());
    if (m_frame->GameKind() == GetParam().kind && table && table->HasSeats()) {
        ++relayStep;
        // A deal since the last look leaves nothing to compare with: the hand's end was
        // looked at before it.
        const auto& frames = *sent[stayed];
        const bool dealt = std::any_of(frames.begin() + relaySeen, frames.end(),
                                       [](const NetMessage& m) { return m.type == MSG_HAND; });
        relaySeen = frames.size();
        auto anyHolds = [&](CCard card) {
            for (int s = 0; s < GetParam().seats; ++s)
                if (table->Player(s)->HasCard(card))
                    return true;
            return false;
        };
        for (int s = 0; s < GetParam().seats; ++s) {
            // Only a turn played counts: a starter turned from the stock is marked played too.
            const CPlayer& p = *table->Player(s);
            const bool played = p.GetTurnsPlayed() > turns[s];
            turns[s] = p.GetTurnsPlayed();
            for (int i = 0; i < 52; ++i) {
                const CCard card = CCard::FromIndex(i);
                if (s != stayed && played && !dealt && look != Look::Rigged && held[s][i] &&
                    !p.HasCard(card) && p.GetPlayedCount(card) && !anyHolds(card))
                    owed.push_back({relayStep, s, card});
                held[s][i] = p.HasCard(card);
            }
        }
    }
    auto name = [](const Owed& o) {
        return "card " + std::to_string(o.card.Index()) + " of seat " + std::to_string(o.seat);
    };
    const std::vector<NetMessage>& log = *sent[stayed];
    for (; relayRead < log.size(); ++relayRead) {
        const NetMessage& m = log[relayRead];
        if (m.type == MSG_HAND && !owed.empty())
            faults.push_back("hands sent while " + name(owed.front()) + " is owed");
        if (m.type != MSG_CARD)
            continue;
        const auto it =
            std::find_if(owed.begin(), owed.end(), [&](const Owed& o) { return o.card == m.card; });
        if (it == owed.end())
            continue;
        if (it->step > owed.front().step)
            faults.push_back(name(*it) + " sent before " + name(owed.front()));
        owed.erase(it);
        ++relayed;
    }
    if (look == Look::Over)
        for (const Owed& o : owed)
            faults.push_back(name(o) + " never sent");
}

std::string TableLayerTest::HandCounts()
{
    std::string out;
    if (const auto* table = dynamic_cast<const CPlayerTable*>(&Table()); table && table->HasSeats())
        for (int s = 0; s < GetParam().seats; ++s)
            out += " " + std::to_string(table->Player(s)->GetCardCount());
    return out;
}

std::set<std::pair<int, std::string>>
TableLayerTest::PlayWithGuests(const std::pair<int, std::string>& lose)
{
    CMainFrame& f = *m_frame;
    std::set<std::pair<int, std::string>> seen;
    if (lose.second == "play again")
        GetParam().ui(Table()).askYesNo = [this, lose](const QString&) {
            if (lost)
                return IDNO;
            LoseGuest(lose.first);
            return IDYES;
        };
    const std::vector<int>& handEnd = GetParam().handEndCards;
    g_onHandEnd = [&](CGameTable& t) {
        WatchRelay();
        const auto* table = dynamic_cast<const CPlayerTable*>(&t);
        if (!table || handEnd.empty())
            return;
        for (int s = 0; s < GetParam().seats; ++s) {
            const int n = table->Player(s)->GetCardCount();
            if (std::find(handEnd.begin(), handEnd.end(), n) == handEnd.end())
                faults.push_back("seat " + std::to_string(s) + " ends a hand with " +
                                 std::to_string(n) + " cards");
        }
    };
    // No card may ever be in two hands.
    auto checkHands = [&] {
        const auto* table = dynamic_cast<const CPlayerTable*>(&Table());
        if (!table || !table->HasSeats())
            return;
        for (int i = 0; i < 52; ++i) {
            int holders = 0;
            for (int s = 0; s < GetParam().seats; ++s)
                holders += table->Player(s)->HasCard(CCard::FromIndex(i)) ? 1 : 0;
            if (holders > 1)
                faults.push_back("card " + std::to_string(i) + " in two hands");
        }
    };
    for (int step = 0; step < 20000 && f.GameKind() == GetParam().kind && faults.size() < 5;
         ++step) {
        checkHands();
        bool moved = false;
        for (int s = 1; s < GetParam().seats && !moved; ++s) {
            WatchRelay();
            // A wait may be set up by moving cards between hands.
            const std::string awaited = AwaitedOf(s);
            WatchRelay(Look::Rigged);
            if (awaited.empty())
                continue;
            seen.insert({s, awaited});
            if (!lost && lose == std::make_pair(s, awaited)) {
                LoseGuest(s);
                moved = true;
            } else {
                moved = AnswerFor(s, awaited);
            }
        }
        if (!moved && !GetParam().humanStep(Table(), f))
            QCoreApplication::processEvents();
    }
    g_onHandEnd = {};
    WatchRelay(Look::Over);
    if (f.GameKind() != 0)
        faults.push_back("stuck: current seat " + std::to_string(f.m_currentSeat) + ", waits " +
                         AwaitedOf(1) + "/" + AwaitedOf(2) + ", pick " +
                         std::to_string(f.m_pickMode) + " pass " + std::to_string(f.m_passMode) +
                         " bids " + std::to_string(f.m_bidCount) + HandCounts());
    for (const QString& m : messages)
        if (m.startsWith(QStringLiteral("ERROR")))
            faults.push_back(m.toStdString());
    return seen;
}

// Each guest leaves once at each kind of wait for it: the computer plays the seat on, the
// game comes to its end with every hand whole, the other guest is told the seat's moves
// and the one who left gets no record.
TEST_P(TableLayerTest, AGuestLostAtEveryWaitIsPlayedOnToTheEndOfTheGame)
{
    std::vector<int> remote = {1};
    if (GetParam().seats == 4)
        remote.push_back(2);
    // One game with every guest staying shows where the table waits for each.
    std::set<std::pair<int, std::string>> waits;
    {
        SeatGuests(remote);
        m_frame->OnCommand(GetParam().newCommand);
        waits = PlayWithGuests({-1, ""});
        g_coordinatorSession.CloseAll();
        EXPECT_EQ(m_frame->GameKind(), 0);
        EXPECT_TRUE(faults.empty()) << faults.front();
        ASSERT_FALSE(waits.empty());
    }
    waits.insert({1, "play again"});
    for (const auto& wait : waits) {
        SCOPED_TRACE("seat " + std::to_string(wait.first) + " lost at its " + wait.second);
        theRandom().Seed(20261218);
        MakeFrame(640);
        sent.clear();
        faults.clear();
        records.clear();
        messages.clear();
        lost = false;
        stayed = -1;
        relayStep = 0;
        relayed = 0;
        held = {};
        turns = {};
        owed.clear();
        choices.clear();
        SeatGuests(remote);
        CMainFrame& f = *m_frame;
        f.OnCommand(GetParam().newCommand);
        PlayWithGuests(wait);
        EXPECT_TRUE(lost);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
                     f.m_waitRemotePickup || f.m_waitRemoteTrump);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
        // Left before the game's end: no record; at the play-again question: the game he
        // played, not the next.
        const int id = 29 + wait.first;
        const long recorded = std::count_if(records.begin(), records.end(),
                                            [id](const auto& r) { return r.first == id; });
        EXPECT_EQ(recorded, wait.second == "play again" ? 1 : 0);
        // The guest that stayed is told the moves made after the other left; where the
        // hands could be read, each card played was followed to it (faults above).
        if (relayStep > 0) {
            EXPECT_GT(relayed, 0);
        }
        for (int other : remote) {
            if (other == wait.first)
                continue;
            const auto& log = *sent[other];
            int moves = 0;
            for (size_t i = sentAtLoss[other]; i < log.size(); ++i)
                moves += log[i].type == MSG_CARD || log[i].type == MSG_CHOICE ||
                                 log[i].type == MSG_THREE_CARDS || log[i].type == MSG_KNOCK ||
                                 log[i].type == MSG_TAKE_DISCARD || log[i].type == MSG_DRAW
                             ? 1
                             : 0;
            EXPECT_GT(moves, 0);
        }
        g_coordinatorSession.CloseAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Games, TableLayerTest, ::testing::ValuesIn(GameAdapters()),
                         [](const ::testing::TestParamInfo<GameAdapter>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
