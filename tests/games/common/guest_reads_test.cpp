// A guest takes from the coordinator only what the game itself could have produced:
// rules in range, bids in range, passes from each seat once of cards it holds, a trump
// card the dealer holds, a crib of two cards. Anything else is a bad frame in every game.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

#include "AdapterTableTest.h"
#include "cards/Deck.h"
#include "dialogs/MessageBox.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/hearts/HeartsEngine.h"
#include "games/whist/WhistEngine.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"

using namespace vantrell_test;

namespace {

const QString kBadFrameText =
    QStringLiteral("An unknown network error has occurred.  Returning to single player mode.");

void Put(const NetMessage& m)
{
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

void PutHands(const CPlayer* const players[], int count)
{
    for (int s = 0; s < count; ++s) {
        uint8_t hand[52];
        players[s]->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
}

// Held cards of the seat, lowest deck index first, from the `skip`th on.
void HeldCards(const CPlayer& p, CCard out[], int count, int skip = 0)
{
    for (int i = 0, n = 0; i < 52 && n < count; ++i)
        if (p.HasCard(CCard::FromIndex(i)) && skip-- <= 0)
            out[n++] = CCard::FromIndex(i);
}

// The guest sits at coordinator seat 2 (Cribbage: 1); coordinator seat 0 deals.
const SeatRecord kSeats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};

// A Hearts game passing left, dealt by the coordinator; `passes` queues what the
// coordinator sends once the guest has passed.
void QueueHeartsPasses(const std::function<void(const CPlayer* const players[4])>& passes);

struct BadRead
{
    int kind;
    const char* what;
    // Queues every frame the guest reads, the bad one last.
    std::function<void(const GameAdapter&)> queue;
};

// The rules message of each game with one value outside what its rules allow.
const std::vector<BadRead>& BadReads()
{
    static const std::vector<BadRead> reads = {
        {kGameWhist, "winning score 0",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_WHIST_RULES, {0, 0}));
         }},
        {kGameHearts, "winning score 10001",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_HEARTS_RULES, {10001, 1, 1, 3, 0, 0, 1, 0}));
         }},
        {kGameSpades, "winning score 0",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_SPADES_RULES, {0, 1, 1, 0, 0}));
         }},
        {kGameOhHell, "14 cards a hand",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_OHHELL_RULES, {1, 14, 0}));
         }},
        {kGameAuctionPitch, "winning score 0",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_AUCTION_PITCH_RULES, {0, 0, 0, 0, 0, 0}));
         }},
        {kGameEuchre, "a deck of 30 cards",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_EUCHRE_RULES, {10, 0, 30}));
         }},
        {kGameCrazy8, "winning score 10001",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_CRAZY8_RULES, {10001, 0, 0, 0, 0}));
         }},
        {kGameCribbage, "game length option 2",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_CRIBBAGE_RULES, {0, 2}));
         }},
        {kGamePinochle, "winning score 99",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_PINOCHLE_RULES, {1, 99, 1}));
         }},
        {kGamePinochle, "game type 3",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_PINOCHLE_RULES, {3, 1000, 1}));
         }},
        {kGameThirtyOne, "no starting points",
         [](const GameAdapter&) {
             Put(MakeRules(MSG_THIRTYONE_RULES, {0, 0}));
         }},

        // Bids out of the game's range from coordinator seat 1, the first to bid.
        {kGameSpades, "a bid of 14",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             a.queueGuestDeal(kSeats);
             Put(MakeChoice(14, -1));
         }},
        {kGameOhHell, "a bid of 2 with one card",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             a.queueGuestDeal(kSeats);
             Put(MakeChoice(2, -1));
         }},
        {kGameAuctionPitch, "a bid of 5",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             a.queueGuestDeal(kSeats);
             Put(MakeChoice(5, -1));
         }},
        {kGameEuchre, "an order-up of kind 9",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             a.queueGuestDeal(kSeats);
             Put(MakeChoice(9, -1));
         }},
        // The next bid list would start at 2147483650.
        {kGamePinochle, "a bid of 2147483640",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             a.queueGuestDeal(kSeats);
             Put(MakeChoice(2147483640, -1));
         }},

        // The trump card is the dealer's last card.
        {kGameWhist, "a trump card the dealer does not hold",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 2);
             CRandom random(31);
             CDeck deck(random);
             CWhistEngine coordinator(deck, random);
             coordinator.SetupPlayers(kSeats);
             coordinator.Deal(0);
             const CPlayer* players[4] = {coordinator.GetPlayer(0), coordinator.GetPlayer(1),
                                          coordinator.GetPlayer(2), coordinator.GetPlayer(3)};
             PutHands(players, 4);
             CCard other[1];
             HeldCards(*players[1], other, 1);
             Put(MakeCard(MSG_CARD, other[0], -1));
         }},

        // The guest passes left, then reads the passes of coordinator seats 0, 1 and 3.
        {kGameHearts, "one seat's pass twice",
         [](const GameAdapter&) {
             QueueHeartsPasses([](const CPlayer* const players[4]) {
                 CCard first[3], second[3];
                 HeldCards(*players[1], first, 3);
                 HeldCards(*players[1], second, 3, 3);
                 Put(MakeThreeCards(1, first));
                 Put(MakeThreeCards(1, second));
             });
         }},
        {kGameHearts, "a pass of cards another seat holds",
         [](const GameAdapter&) {
             QueueHeartsPasses([](const CPlayer* const players[4]) {
                 CCard others[3];
                 HeldCards(*players[3], others, 3);
                 Put(MakeThreeCards(1, others));
             });
         }},

        // After its own crib the guest reads the dealer's: two cards and an empty third.
        {kGameCribbage, "a crib of three cards",
         [](const GameAdapter& a) {
             a.queueGuestOpening(kSeats, 1);
             CRandom random(31);
             CDeck deck(random);
             CCribbageEngine coordinator(deck, random);
             coordinator.SetupPlayers(kSeats);
             coordinator.Deal(0);
             const CPlayer* players[2] = {coordinator.GetHand(0), coordinator.GetHand(1)};
             PutHands(players, 2);
             CCard crib[3];
             HeldCards(*players[0], crib, 3);
             Put(MakeThreeCards(0, crib));
         }},
    };
    return reads;
}

void QueueHeartsPasses(const std::function<void(const CPlayer* const players[4])>& passes)
{
    Put(MakeRules(MSG_HEARTS_RULES, {100, 1, 1, 0, 0, 0, 1, 0}));
    Put(MakeSeating(kSeats[0], kSeats[1], 2));
    Put(MakeSeating(kSeats[2], kSeats[3], 2));
    CRandom random(31);
    CDeck deck(random);
    CHeartsEngine coordinator(deck, random);
    coordinator.SetupPlayers(kSeats);
    coordinator.Deal(0);
    const CPlayer* players[4] = {coordinator.GetPlayer(0), coordinator.GetPlayer(1),
                                 coordinator.GetPlayer(2), coordinator.GetPlayer(3)};
    PutHands(players, 4);
    passes(players);
}

class GuestReadsTest : public AdapterTableTest
{
protected:
    void SetUp() override
    {
        AdapterTableTest::SetUp();
        // The error handler's boxes are real ones: answered at once, their texts kept.
        m_answer = new QTimer;
        QObject::connect(m_answer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->Text());
                box->done(IDOK);
            }
        });
        m_answer->start(5);
    }

    void TearDown() override
    {
        delete m_answer;
        AdapterTableTest::TearDown();
    }

    QTimer* m_answer = nullptr;
    std::vector<QString> boxes;
};

TEST_P(GuestReadsTest, ABadReadFromTheCoordinatorEndsTheGameAsABadFrame)
{
    CMainFrame& f = *m_frame;
    for (const BadRead& read : BadReads()) {
        if (read.kind != GetParam().kind)
            continue;
        SCOPED_TRACE(read.what);
        g_guestQueue.Reset();
        boxes.clear();
        messages.clear();
        read.queue(GetParam());
        // A guest that took the bad frame reads on and finds its link closed, which ends
        // the game without the bad-frame box.
        Put(MakeEmpty(MSG_CLOSED_LOCALLY));
        f.m_guest = true;
        f.OnCommand(GetParam().newCommand);
        for (int step = 0; step < 2000 && f.GameKind() != 0; ++step)
            if (!GetParam().humanStep(Table(), f))
                QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(f.m_guest);
        // Every frame up to the bad one was read, and none after it: the guest refused that
        // one, not another.
        EXPECT_EQ(g_guestQueue.Count(), 1);
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kBadFrameText), 1);
        EXPECT_TRUE(records.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Games, GuestReadsTest, ::testing::ValuesIn(GameAdapters()),
                         [](const ::testing::TestParamInfo<GameAdapter>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
