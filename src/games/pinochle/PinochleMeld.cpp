// Meld: the value of the combinations a hand holds once trump is known, and what the
// melds shown tell every seat about the others' hands.
#include <algorithm>
#include <initializer_list>

#include "games/pinochle/PinochleEngine.h"

namespace {

constexpr int kRunRanks[5] = {kAce, kTen, kKing, kQueen, kJack};

// The first flag of each kind counted four, three, two and one times.
constexpr int kRunFlag = 0;
constexpr int kRoyalFlag = 4;
constexpr int kMarriageFlag = 8; // 8 + x four times ... 20 + x once
constexpr int kAcesFlag = 24;
constexpr int kKingsFlag = 28;
constexpr int kQueensFlag = 32;
constexpr int kJacksFlag = 36;
constexpr int kPinochleFlag = 40;
constexpr int kDixFlag = 44; // 44 two dix, 45 one

// Flag of a kind found `times` times (1..4).
constexpr int TimesFlag(int base, int times)
{
    // More copies give a lower flag: kings three times are 28 + 4 - 3 = 29, four times 28 itself.
    // ExposeMelds turns this sum round to get the count back, so the two must change together.
    return base + 4 - times;
}

} // namespace

// Values the hand as it stands, so it has to run before cards are played. Each call replaces the
// seat's flags and trump; after a trial with another suit the real trump must be evaluated again
// before ExposeMelds reads them. One card can count in several kinds: a queen of spades may serve
// a marriage, queens around and a pinochle.
int CPinochleEngine::EvaluateMeld(int seat, int trump)
{
    if (!ValidSeat(seat))
        return 0;
    int32_t* flags = m_meldFlags[seat];
    // Cleared and stamped before the trump check, so an out-of-range trump leaves no flag from an
    // earlier call and ExposeMelds passes the seat over.
    std::fill(flags, flags + kMeldFlags, 0);
    m_meldTrump[seat] = trump;
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p || trump < 0 || trump > 3)
        return 0;
    auto H = [&](int suit, int rank) { return p->HasCard(CCard(suit, rank)); };
    // A set around needs the rank in all four suits, so the scarcest suit decides: aces held 3, 2,
    // 4 and 1 times make one set.
    auto leastOfRank = [&](int rank) {
        int least = 4;
        for (int suit = 0; suit < 4; ++suit)
            least = std::min(least, H(suit, rank));
        return least;
    };
    int runs = 4;
    for (int rank : kRunRanks)
        runs = std::min(runs, H(trump, rank));
    const int kings = H(trump, kKing);
    const int queens = H(trump, kQueen);
    int value = 0;
    auto found = [&](int flag, int points) {
        flags[flag] = 1;
        value += points;
    };

    if (m_gameType == kDoublePack) {
        static const int kRun[5] = {0, 150, 1500, 2250, 3000};
        static const int kAces[5] = {0, 100, 1000, 1500, 2000};
        static const int kKings[5] = {0, 80, 800, 1200, 1600};
        static const int kQueens[5] = {0, 60, 600, 900, 1200};
        static const int kJacks[5] = {0, 40, 400, 600, 800};
        static const int kPinochle[5] = {0, 40, 300, 450, 3000};
        if (runs > 0)
            found(TimesFlag(kRunFlag, runs), kRun[runs]);
        // Each run already uses a trump king and queen, so only pairs beyond them count. With 3
        // kings, 4 queens and 1 run, 3 - 1 = 2 royal marriages give flag 6 and 80 points.
        const int royal = std::min(kings, queens) - runs;
        if (royal > 0)
            found(TimesFlag(kRoyalFlag, royal), 40 * royal);
        for (int x = 0; x < 4; ++x) {
            // Three marriages in suit 1 give flag 8 + 4 * 1 + 1 = 13 and 60 points. Trump is left
            // out because its pairs were counted above.
            const int m = std::min(H(x, kKing), H(x, kQueen));
            if (x != trump && m > 0)
                found(kMarriageFlag + 4 * (4 - m) + x, 20 * m);
        }
        const struct
        {
            int rank, flag;
            const int* values;
        } arounds[4] = {{kAce, kAcesFlag, kAces},
                        {kKing, kKingsFlag, kKings},
                        {kQueen, kQueensFlag, kQueens},
                        {kJack, kJacksFlag, kJacks}};
        for (const auto& a : arounds) {
            const int times = leastOfRank(a.rank);
            if (times > 0)
                found(TimesFlag(a.flag, times), a.values[times]);
        }
        const int pinochles = std::min(H(kSpades, kQueen), H(kDiamonds, kJack));
        if (pinochles > 0)
            found(TimesFlag(kPinochleFlag, pinochles), kPinochle[pinochles]);
        return value;
    }

    // Partnership Auction: two copies of every card.
    if (runs >= 2)
        found(TimesFlag(kRunFlag, 2), 1500);
    else if (runs == 1)
        found(TimesFlag(kRunFlag, 1), 150);
    // With one run a single pair at most is left over, handled below; two runs use up both kings
    // and both queens.
    if (runs == 0) {
        if (kings == 2 && queens == 2)
            found(TimesFlag(kRoyalFlag, 2), 80);
        else if (kings >= 1 && queens >= 1)
            found(TimesFlag(kRoyalFlag, 1), 40);
    }
    if (runs == 1 && kings == 2 && queens == 2)
        found(TimesFlag(kRoyalFlag, 1), 40); // the second king and queen beside the run
    for (int x = 0; x < 4; ++x) {
        if (x == trump)
            continue;
        if (H(x, kKing) == 2 && H(x, kQueen) == 2)
            found(kMarriageFlag + 8 + x, 40);
        else if (H(x, kKing) >= 1 && H(x, kQueen) >= 1)
            found(kMarriageFlag + 12 + x, 20);
    }
    const struct
    {
        int rank, flag, twice, once;
    } arounds[4] = {{kAce, kAcesFlag, 1000, 100},
                    {kKing, kKingsFlag, 800, 80},
                    {kQueen, kQueensFlag, 600, 60},
                    {kJack, kJacksFlag, 400, 40}};
    for (const auto& a : arounds) {
        const int times = leastOfRank(a.rank);
        if (times >= 2)
            found(TimesFlag(a.flag, 2), a.twice);
        else if (times == 1)
            found(TimesFlag(a.flag, 1), a.once);
    }
    if (H(kSpades, kQueen) == 2 && H(kDiamonds, kJack) == 2)
        found(TimesFlag(kPinochleFlag, 2), 300);
    else if (H(kSpades, kQueen) >= 1 && H(kDiamonds, kJack) >= 1)
        found(TimesFlag(kPinochleFlag, 1), 40);
    if (H(trump, kNine) >= 2)
        found(kDixFlag, 20);
    else if (H(trump, kNine) == 1)
        found(kDixFlag + 1, 10);
    return value;
}

int CPinochleEngine::ComputeMeld(int seat, int trump, bool* hasRun)
{
    const int value = EvaluateMeld(seat, trump);
    if (hasRun) {
        *hasRun = false;
        // EvaluateMeld sets at most one of the four run flags, depending on the count, so all four
        // are looked at.
        for (int flag = kRunFlag; flag < kRunFlag + 4; ++flag)
            *hasRun = *hasRun || GetMeldFlag(seat, flag);
    }
    return value;
}

// Turns the flags back into cards and tells every seat's record, the owner's included. Runs and
// marriages are added to the known counts, so a second call for the same melds would count them
// twice, up to the copies in the deck. Rising flag order matters: runs and marriages use separate
// cards and come first, while later kinds may reuse those cards and only raise a count. One run
// and one royal marriage give two known trump kings, and kings around once leaves it at two.
void CPinochleEngine::ExposeMelds()
{
    if (!HasPlayers())
        return;
    for (int s = 0; s < kSeats; ++s) {
        const int trump = m_meldTrump[s];
        if (trump < 0 || trump > 3)
            continue;
        for (int flag = 0; flag < kMeldFlags; ++flag) {
            if (!m_meldFlags[s][flag])
                continue;
            auto show = [&](std::initializer_list<CCard> cards, int count, bool add) {
                for (CPinochlePlayer& r : m_players)
                    for (const CCard& c : cards)
                        r.AddKnownHeld(s, c, count, add);
            };
            if (flag < kRoyalFlag) {
                const int count = 4 - (flag - kRunFlag);
                for (int rank : kRunRanks)
                    show({CCard(trump, rank)}, count, true);
            } else if (flag < kMarriageFlag) {
                show({CCard(trump, kKing), CCard(trump, kQueen)}, 4 - (flag - kRoyalFlag), true);
            } else if (flag < kAcesFlag) {
                const int x = (flag - kMarriageFlag) % 4;
                const int count = 4 - (flag - kMarriageFlag) / 4;
                show({CCard(x, kKing), CCard(x, kQueen)}, count, true);
            } else if (flag < kPinochleFlag) {
                static const int kRanks[4] = {kAce, kKing, kQueen, kJack};
                const int rank = kRanks[(flag - kAcesFlag) / 4];
                // Flag 29 lies 5 past the first: 5 / 4 = 1 picks kings, and 4 - 5 % 4 = 3 is the
                // count.
                const int count = 4 - (flag - kAcesFlag) % 4;
                show({CCard(0, rank), CCard(1, rank), CCard(2, rank), CCard(3, rank)}, count,
                     false);
            } else if (flag < kDixFlag) {
                show({CCard(kSpades, kQueen), CCard(kDiamonds, kJack)}, 4 - (flag - kPinochleFlag),
                     false);
            } else {
                show({CCard(trump, kNine)}, flag == kDixFlag ? 2 : 1, false);
            }
        }
    }
}
