/*
 * Keeps the cards, trumps, tricks and scores of one Whist game on top of the shared trump engine,
 * and picks cards for computer seats. Deal fixes the trump suit; lead and follow choices then go
 * through Play, which makes the card legal and puts it on the trick, and ScoreHand turns trick
 * counts into points when a hand is done. Save and Load run through the same fields in the same
 * order, so a change to one needs the same change in the other.
 */
#include "games/whist/WhistEngine.h"

#include <algorithm>

#include "games/common/TrickTable.h"

CWhistEngine::CWhistEngine(CDeck& deck, CRandom& random) : CTrumpTrickEngine(deck, random, -1)
{
}

void CWhistEngine::ApplyRules(const WhistRules& rules)
{
    SetTeamPlay(rules.teamPlay);
    SetWinningScore(rules.winningScore);
}

CCard CWhistEngine::Deal(int dealer)
{
    const CCard last = DealHands(dealer);
    // Without a valid last card the trump suit stays as it was.
    if (last.IsValid())
        m_trump = last.suit;
    return last;
}

bool CWhistEngine::IsLegalPlay(int seat, CCard card) const
{
    if (!HasPlayers() || seat < 0 || seat > 3 || !card.IsValid())
        return false;
    return IsFollowLegal(seat, card);
}

bool CWhistEngine::PlayCard(int seat, CCard card)
{
    // Following suit is not tested here, so callers have to settle that with IsLegalPlay first.
    // The player and seat checks must stay ahead of the indexing that relies on them.
    if (!HasPlayers() || seat < 0 || seat > 3 || !m_players[seat].HasCard(card) ||
        !m_trick[seat].IsEmpty())
        return false;
    PutOnTrick(seat, card);
    return true;
}

void CWhistEngine::ScoreHand()
{
    std::fill(std::begin(m_handPoints), std::end(m_handPoints), 0);
    if (m_teamPlay) {
        // Partners sit opposite: seats 0 and 2 against 1 and 3. Thirteen tricks cannot split
        // evenly, and 8 to 5 gives 7 - 5 = 2 points, the same as 8 - 6.
        const int a = m_tricks[0] + m_tricks[2];
        const int b = m_tricks[1] + m_tricks[3];
        const int team = a > b ? 0 : 1;
        // Only the side with more than six tricks scores; a hand cut short by a resume of
        // a damaged game must not score a negative book.
        const int points = std::max(0, 7 - (a > b ? b : a));
        m_handPoints[team] = points;
        m_totals[team] += points;
    } else {
        // Solo play counts tricks above three, so five tricks give 2 points and several seats can
        // score in one hand.
        for (int s = 0; s < 4; ++s)
            if (m_tricks[s] > 3) {
                m_handPoints[s] = m_tricks[s] - 3;
                m_totals[s] += m_handPoints[s];
            }
    }
}

CCard CWhistEngine::Play(int seat, CCard card)
{
    card = MakeLegal(seat, card, [&](CCard c) { return IsLegalPlay(seat, c); });
    if (!card.IsEmpty())
        PlayCard(seat, card);
    return card;
}

CCard CWhistEngine::ChooseTrumpLead(int seat) const
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    if (trump < 0)
        return kEmptyCard;
    const int left = (seat + 1) % 4, right = (seat + 3) % 4, partner = GetPartner(seat);
    // With both opponents out of trumps, a trump lead would draw nothing from them.
    if (m_teamPlay && m_voidFlags[left][trump] && m_voidFlags[right][trump])
        return kEmptyCard;
    if (!m_teamPlay && m_voidFlags[left][trump] && m_voidFlags[right][trump] &&
        m_voidFlags[partner][trump])
        return kEmptyCard;
    int topTrumps = 0;
    // Counts own trumps from the ace down, passing over played ones, and stops at the first that
    // is still out elsewhere. With the ace played, king and queen held and the jack out, the
    // result is 2.
    for (int r = kAce; r >= kTwo; --r) {
        const CCard c(trump, r);
        if (p.HasCard(c))
            ++topTrumps;
        else if (!p.GetPlayedCount(c))
            break;
    }
    // The share is of the trumps not yet played; the seat's own are part of it.
    const int share = (13 - p.CountPlayedInSuit(trump)) / 3;
    const int trumps = p.CountInSuit(trump);
    auto highest = [&](int suit) {
        for (int r = kAce; r >= kTwo; --r)
            if (p.HasCard(CCard(suit, r)))
                return CCard(suit, r);
        return kEmptyCard;
    };
    // In solo play one sure trump is enough. Team play also wants more than the share: with four
    // trumps played the share is 9 / 3 = 3, so the seat needs four.
    if (topTrumps > 0 && (trumps >= share + 1 || !m_teamPlay))
        return highest(trump);
    int highestUnseen[4];
    for (int s = 0; s < 4; ++s) {
        highestUnseen[s] = -1;
        for (int r = kAce; r >= kTwo; --r)
            if (!p.IsKnown(CCard(s, r))) {
                highestUnseen[s] = r;
                break;
            }
    }
    int winners = 0;
    for (int s = 0; s < 4; ++s) {
        if (s == trump)
            continue;
        // High cards of a nearly exhausted suit, or of one an opponent is void in, can be trumped.
        // Holding such winners is the reason to draw trumps first.
        const bool danger = p.CountPlayedInSuit(s) > 8 || m_voidFlags[left][s] ||
                            m_voidFlags[right][s] || (!m_teamPlay && m_voidFlags[partner][s]);
        if (!danger)
            continue;
        for (int r = highestUnseen[s] + 1; r <= kAce; ++r)
            winners += p.HasCard(CCard(s, r)) ? 1 : 0;
    }
    if (winners == 0)
        return kEmptyCard;
    const CCard top = highest(trump);
    return (!top.IsEmpty() && top.rank > highestUnseen[trump]) ? top : kEmptyCard;
}

CCard CWhistEngine::ChooseLead(int seat)
{
    if (!HasPlayers() || m_players[seat].GetCardCount() == 0)
        return kEmptyCard;
    CCard c;
    if (Skill(seat) == 2)
        c = ChooseTrumpLead(seat);
    if (c.IsEmpty())
        c = LeadCore(seat, Skill(seat) == 0);
    return Play(seat, c);
}

CCard CWhistEngine::ChooseFollow(int seat)
{
    if (!HasPlayers() || m_players[seat].GetCardCount() == 0)
        return kEmptyCard;
    if (GetLedSuit() < 0)
        return ChooseLead(seat);
    // With three cards down this seat closes the trick, so no later card can beat its choice.
    const CCard c = GetTrickCount() == 3 ? FollowLast(seat) : FollowNotLast(seat);
    return Play(seat, c);
}

void CWhistEngine::Save(CBlockWriter& out) const
{
    out.Bytes().reserve(out.Size() + kBlockSize);
    out.PutInt32(m_dealer);
    out.PutInt32(m_leader);
    out.PutInt32(m_playerCount);
    for (const int32_t* row : {m_totals, m_handPoints, m_tricks})
        for (int s = 0; s < 4; ++s)
            out.PutInt32(row[s]);
    SaveSeatTable(out, m_voidFlags, m_trick, HasPlayers() ? m_players.data() : nullptr, 4);
    out.PutInt32(m_winningScore);
    out.PutInt32(m_teamPlay);
    out.PutInt32(m_trump);
}

bool CWhistEngine::Load(CBlockReader& in)
{
    constexpr int kMaxTotal = 10000000;
    CWhistEngine e(*m_deck, *m_random);
    e.m_dealer = in.Int32();
    e.m_leader = in.Int32();
    e.m_playerCount = in.Int32();
    for (int32_t* row : {e.m_totals, e.m_handPoints, e.m_tricks})
        for (int s = 0; s < 4; ++s)
            row[s] = in.Int32();
    e.m_players.assign(4, CPlayer());
    if (!LoadSeatTable(in, e.m_voidFlags, e.m_trick, e.m_players.data(), 4))
        return false;
    WhistRules rules;
    rules.winningScore = in.Int32();
    rules.teamPlay = in.Int32();
    e.m_trump = in.Int32();
    if (!in.Ok())
        return false;
    bool ok = e.m_playerCount == 4 && e.m_trump >= -1 && e.m_trump <= 3 &&
              IsSoundTrickState(e.m_dealer, e.m_leader, e.m_tricks, e.m_voidFlags, e.m_trick,
                                e.m_players);
    // Ten is the highest hand score: 13 solo tricks less 3. Team play reaches 7 at most.
    for (int s = 0; s < 4; ++s)
        ok = ok && e.m_totals[s] >= 0 && e.m_totals[s] <= kMaxTotal && e.m_handPoints[s] >= 0 &&
             e.m_handPoints[s] <= 10;
    if (!ok) {
        in.Fail();
        return false;
    }
    rules.Normalise();
    e.ApplyRules(rules);
    *this = e;
    return true;
}
