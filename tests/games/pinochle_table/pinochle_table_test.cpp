#include <QImage>
#include <QWidget>
#include <algorithm>

#include "pinochle_table_fixture.h"

using namespace vantrell_test;

namespace {

// Alone, in both game types, with the human opening the auction or passing: every hand
// is bid, named, melded, played and scored, and the game ends with a record for every
// seat, the two partners of the winning side together.
TEST_F(PinochleTableTest, PlaysWholeGamesAloneToTheirEnd)
{
    struct Case
    {
        int gameType, goal;
        bool humanOpens;
    };
    for (const Case c : {Case{1, 300, true}, Case{1, 400, false}, Case{2, 900, true}}) {
        SCOPED_TRACE(c.gameType * 10 + c.humanOpens);
        records.clear();
        messages.clear();
        SetRules(c.gameType, c.goal);
        // Raising keeps the human in the auction well past what the computers bid.
        onBid = [&](int highBid, int gameType) {
            const int raise = std::max(highBid + 10, PinochleMinimumBid(gameType));
            return c.humanOpens && raise <= 4 * PinochleMinimumBid(gameType) ? raise : 0;
        };
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_PINOCHLE);
        ASSERT_EQ(f.GameKind(), kGamePinochle);
        EXPECT_EQ(m_table->Engine().GetGameType(), c.gameType);
        EXPECT_EQ(m_table->Goal(), c.goal);
        EXPECT_EQ(f.windowTitle(), "Vantrell - Pinochle");
        PlayOn();
        EXPECT_EQ(f.GameKind(), 0);
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[0].second, records[2].second);
        EXPECT_EQ(records[1].second, records[3].second);
        EXPECT_NE(records[0].second, records[1].second);
        EXPECT_EQ(humanWon, records[0].second);
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Continue"), messages.end());
        EXPECT_TRUE(messages.back().endsWith(" won the game.")) << messages.back().toStdString();
        EXPECT_TRUE(messages.back().contains(" and "));
        if (c.humanOpens) {
            EXPECT_GE(trumpAsked, 1);
        }
    }
}

// The partner is chosen first and left out of the opponents; seat 2 is the partner,
// seats 1 and 3 the opponents in the order chosen. Cancel leaves the title screen.
TEST_F(PinochleTableTest, PartnerAndOpponentsTakeTheirSeatsAndCancelLeavesTheTitle)
{
    CMainFrame& f = *m_frame;
    partnerChoice = 7;
    opponentChoice[0] = 2;
    opponentChoice[1] = 9;
    onBid = [](int, int) { return 0; };
    m_table->Ui().message = [&](const QString& text) {
        if (text == "Continue")
            m_table->EndGame();
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_EQ(opponentsAsked.size(), 1u);
    EXPECT_EQ(opponentsAsked[0], (std::pair<int, int>{2, 7}));
    EXPECT_EQ(f.GameKind(), 0);

    partnerChoice = 7;
    m_table->Ui().message = [](const QString&) {};
    int seen[4] = {-2, -2, -2, -2};
    onBid = [&](int, int) {
        for (int s = 0; s < 4; ++s)
            seen[s] = m_table->Engine().GetPlayer(s)->GetCharacter();
        m_table->EndGame();
        return 0;
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen[2], 7);
    EXPECT_EQ(seen[3], 9);

    partnerChoice = -1;
    f.OnCommand(ID_NEW_PINOCHLE);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_TRUE(f.StatusMessage().isEmpty());
}

// The human's pass is final: the human is not asked again in that auction. A bid the
// rules do not allow counts as a pass. The human's own bid brings no phrase.
TEST_F(PinochleTableTest, TheHumansPassIsFinalAndABadBidCountsAsAPass)
{
    CMainFrame& f = *m_frame;
    struct Case
    {
        int bid;
        bool pass;
    };
    // -1: a raise the rules allow.
    for (const Case c : {Case{155, true}, Case{140, true}, Case{0, true}, Case{-1, false}}) {
        SCOPED_TRACE(c.bid);
        bidsAsked.clear();
        spokenBids.clear();
        int bidAtMeld = -2;
        size_t askedAtMeld = 0;
        // What the first answer left, read at the next question or at the meld.
        onBid = [&](int highBid, int) {
            if (bidsAsked.size() > 1) {
                if (bidAtMeld == -2)
                    bidAtMeld = m_table->Engine().GetBid(0);
                return 0;
            }
            return c.bid >= 0 ? c.bid : std::max(highBid + 10, 150);
        };
        m_table->Ui().message = [&](const QString& text) {
            if (text == "Continue" && askedAtMeld == 0) {
                if (bidAtMeld == -2)
                    bidAtMeld = m_table->Engine().GetBid(0);
                askedAtMeld = bidsAsked.size();
                m_table->EndGame();
            }
        };
        f.OnCommand(ID_NEW_PINOCHLE);
        if (c.pass) {
            EXPECT_EQ(bidAtMeld, 0);
            EXPECT_EQ(askedAtMeld, 1u);
        } else {
            EXPECT_NE(bidAtMeld, 0);
        }
        for (const SpokenBid& b : spokenBids)
            EXPECT_NE(b.seat, 0);
        if (f.GameKind() != 0)
            m_table->EndGame();
    }
}

} // namespace

namespace {

// Whenever the table waits for the human, the status bar says what is asked; once trump
// is named the trick area shows the suit's symbol, clear of the "Trump:" text, at every
// display size.
TEST_F(PinochleTableTest, PromptsWhatIsAskedAndShowsTheTrumpSymbol)
{
    for (const int size : {640, 1024}) {
        SCOPED_TRACE(size);
        MakeFrame(size);
        CMainFrame& f = *m_frame;
        SetRules(1, 300);
        std::vector<QString> askedWith;
        onBid = [&](int highBid, int gameType) {
            askedWith.push_back(f.StatusMessage());
            return std::max(highBid + 10, PinochleMinimumBid(gameType));
        };
        m_table->Ui().askTrump = [&] {
            askedWith.push_back(f.StatusMessage());
            return trumpChoice;
        };
        f.OnCommand(ID_NEW_PINOCHLE);
        ASSERT_EQ(f.GameKind(), kGamePinochle);
        ASSERT_TRUE(f.m_pickMode);
        EXPECT_EQ(f.StatusMessage(), "Choose a card.");
        ASSERT_GE(askedWith.size(), 2u);
        EXPECT_EQ(askedWith.front(), "Make your bid.");
        EXPECT_EQ(askedWith.back(), "Pick the trump suit.");

        m_table->DrawTable();
        const QString shots = qEnvironmentVariable("VANTRELL_SHOT_DIR");
        if (!shots.isEmpty())
            f.TableWidget()->grab().save(shots + QStringLiteral("/pinochle_%1.png").arg(size));
        const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
        // The columns with black ink (spades) in the symbol's rows: "Trump:", then a gap,
        // then the symbol at its place or right of it.
        const int H = f.Scale().cardH;
        const int top = f.S(172) + H + f.S(10), side = f.S(12);
        std::vector<int> inkColumns;
        for (int x = f.S(280); x < f.S(420); ++x) {
            int ink = 0;
            for (int y = top; y < top + side; ++y)
                ink += image.pixelColor(x, y) == QColor(0, 0, 0) ? 1 : 0;
            if (ink > 0)
                inkColumns.push_back(x);
        }
        ASSERT_FALSE(inkColumns.empty());
        size_t first = inkColumns.size() - 1;
        while (first > 0 && inkColumns[first - 1] == inkColumns[first] - 1)
            --first;
        ASSERT_GT(first, 0u) << "the text and the symbol touch";
        const int left = inkColumns[first];
        const int width = inkColumns.back() - left + 1;
        EXPECT_GE(left - inkColumns[first - 1], f.S(3));
        EXPECT_GE(left, f.S(330));
        EXPECT_GE(width, side - 2);
        EXPECT_LE(width, side);
        int ink = 0;
        for (int y = top; y < top + side; ++y)
            for (int x = left; x < left + side; ++x)
                ink += image.pixelColor(x, y) == QColor(0, 0, 0) ? 1 : 0;
        EXPECT_GE(ink, side * side / 5);
        m_table->EndGame();
    }
}

} // namespace
