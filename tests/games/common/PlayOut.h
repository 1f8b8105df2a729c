#pragma once

// Plays a loaded trick hand on to its end with every seat a computer and no waits, as the
// table would from the state a saved game gives it. A state the save check accepts must
// get there: every card in one place throughout, the hands the size the tricks played
// leave them, a legal card for every seat whose turn it is, and the hand over within its
// bound of moves. Only the engines are needed, so the saved-game fuzzer runs it too.
#include "cards/Card.h"
#include "cards/Player.h"
#include "games/euchre/EuchreEngine.h"
#include "games/euchre/EuchreRules.h"
#include "games/hearts/HeartsEngine.h"
#include "games/hearts/HeartsRules.h"
#include "games/ohhell/OhHellEngine.h"
#include "games/pitch/PitchEngine.h"
#include "games/spades/SpadesEngine.h"
#include "games/spades/SpadesRules.h"
#include "games/whist/WhistEngine.h"

namespace play_out {

// No card in two hands, and none held that was seen played.
template <class Engine> bool CardsApart(const Engine& e, int seats)
{
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        int held = 0;
        bool played = false;
        for (int s = 0; s < seats; ++s) {
            held += e.GetPlayer(s)->HasCard(c) ? 1 : 0;
            played = played || e.GetPlayer(s)->GetPlayedCount(c) != 0;
        }
        if (held > 1 || (held && played))
            return false;
    }
    return true;
}

// The moves of one game's engine the play-out needs.
template <class Engine> struct TrickMoves
{
    bool (*inHand)(const Engine&, int seat) = [](const Engine&, int) { return true; };
    bool (*legal)(const Engine&, int seat, CCard card) = nullptr;
    void (*play)(Engine&, int seat, CCard card) = nullptr;
    // Ends a whole trick and starts the next; gives the winner.
    int (*endTrick)(Engine&) = nullptr;
};

// Plays the tricks out; false where a table would stall or the cards go wrong.
template <class Engine> bool PlayTricksOut(Engine& e, const TrickMoves<Engine>& m)
{
    const int kSeats = 4;
    // Every card a seat plays is one move; a trick ends at no cost.
    for (int moves = 0; moves <= 13 * kSeats; ++moves) {
        if (!CardsApart(e, kSeats))
            return false;
        const CCard* trick = e.GetTrick();
        int seats = 0, onTrick = 0;
        for (int s = 0; s < kSeats; ++s)
            if (m.inHand(e, s)) {
                ++seats;
                onTrick += trick[s].IsValid() ? 1 : 0;
            }
        if (seats == 0)
            return false;
        if (onTrick == seats) {
            const int winner = m.endTrick(e);
            if (winner < 0 || winner >= kSeats || !m.inHand(e, winner))
                return false;
            --moves;
            continue;
        }
        if (onTrick == 0) {
            // Between tricks every seat in the hand holds as many cards.
            int held = -1;
            for (int s = 0; s < kSeats; ++s) {
                if (!m.inHand(e, s))
                    continue;
                const int n = e.GetPlayer(s)->GetCardCount();
                if (held >= 0 && n != held)
                    return false;
                held = n;
            }
            if (held == 0)
                return true;
        }
        // The trick fills round from the leader.
        int seat = e.GetLeader();
        for (int k = 0; k < kSeats && (!m.inHand(e, seat) || trick[seat].IsValid()); ++k)
            seat = (seat + 1) % kSeats;
        if (!m.inHand(e, seat) || trick[seat].IsValid())
            return false;
        CCard chosen = kEmptyCard;
        for (int i = 0; i < 52 && chosen.IsEmpty(); ++i) {
            const CCard c = CCard::FromIndex(i);
            if (e.GetPlayer(seat)->HasCard(c) && m.legal(e, seat, c))
                chosen = c;
        }
        if (chosen.IsEmpty())
            return false;
        const int before = e.GetPlayer(seat)->GetCardCount();
        m.play(e, seat, chosen);
        if (e.GetPlayer(seat)->GetCardCount() != before - 1 || e.GetTrick()[seat] != chosen)
            return false;
    }
    return false;
}

// The moves most engines share: a seat plays a legal card it holds, and a whole trick is
// taken in (by `EndTrick`, or by `TrickWinner` where that counts the trick) before the
// winner leads the next.
template <class Engine> TrickMoves<Engine> CommonMoves()
{
    TrickMoves<Engine> m;
    m.legal = [](const Engine& g, int s, CCard c) { return g.IsLegalPlay(s, c); };
    m.play = [](Engine& g, int s, CCard c) { g.PlayCard(s, c); };
    return m;
}
template <class Engine> int EndTrickAndLead(Engine& g)
{
    const int w = g.EndTrick();
    g.StartTrick(w);
    return w;
}
template <class Engine> int TakeTrickAndLead(Engine& g)
{
    const int w = g.TrickWinner();
    g.StartTrick(w);
    return w;
}

// Each game from the phase its file was saved in: what the table does before the tricks
// (the human's pass and the exchange's end) and then the tricks.

inline bool PlayHeartsOut(CHeartsEngine& e, bool passMode, int direction, bool deuceLead)
{
    if (passMode) {
        e.ChoosePass(0, HeartsPassTarget(0, direction));
        for (int s = 0; s < 4; ++s)
            e.GetPlayer(s)->TakeReceivedCards();
        e.StartTrick(HeartsFirstLeader(e.GetDealer(), deuceLead, e.FindTwoOfClubs()));
    }
    TrickMoves<CHeartsEngine> m = CommonMoves<CHeartsEngine>();
    m.endTrick = TakeTrickAndLead<CHeartsEngine>;
    return PlayTricksOut(e, m);
}

inline bool PlaySpadesOut(CSpadesEngine& e, bool passMode)
{
    if (passMode) {
        // The human's three cards, then its partner's, then every receiver takes its own.
        CCard cards[3];
        e.ChoosePassCards(0, SpadesNilPassesHigh(0, e.GetBid(0)), cards);
        e.ChoosePassCards(2, SpadesNilPassesHigh(2, e.GetBid(2)), cards);
        for (int s = 0; s < 4; ++s)
            e.GetPlayer(s)->TakeReceivedCards();
    }
    TrickMoves<CSpadesEngine> m = CommonMoves<CSpadesEngine>();
    m.endTrick = EndTrickAndLead<CSpadesEngine>;
    return PlayTricksOut(e, m);
}

inline bool PlayWhistOut(CWhistEngine& e)
{
    TrickMoves<CWhistEngine> m = CommonMoves<CWhistEngine>();
    m.endTrick = EndTrickAndLead<CWhistEngine>;
    return PlayTricksOut(e, m);
}

inline bool PlayOhHellOut(COhHellEngine& e)
{
    TrickMoves<COhHellEngine> m = CommonMoves<COhHellEngine>();
    m.endTrick = [](COhHellEngine& g) {
        const int w = g.TrickWinner();
        g.NewTrick(w);
        return w;
    };
    return PlayTricksOut(e, m);
}

inline bool PlayAuctionPitchOut(CAuctionPitchEngine& e)
{
    TrickMoves<CAuctionPitchEngine> m = CommonMoves<CAuctionPitchEngine>();
    m.endTrick = EndTrickAndLead<CAuctionPitchEngine>;
    return PlayTricksOut(e, m);
}

inline bool PlayEuchreOut(CEuchreEngine& e)
{
    TrickMoves<CEuchreEngine> m = CommonMoves<CEuchreEngine>();
    m.inHand = [](const CEuchreEngine& g, int s) { return !g.IsSittingOut(s); };
    m.endTrick = TakeTrickAndLead<CEuchreEngine>;
    return PlayTricksOut(e, m);
}

} // namespace play_out
