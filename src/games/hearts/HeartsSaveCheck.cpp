#include "games/hearts/HeartsSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"
#include "games/hearts/HeartsRules.h"

namespace {

int CardPoints(CCard c)
{
    return c.suit == kHearts ? 1 : c == CHeartsEngine::kQueenOfSpades ? 13 : 0;
}

bool SameCards(const CCard* a, const CCard* b, int n)
{
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (int j = 0; j < n && !found; ++j)
            found = a[i] == b[j];
        if (!found)
            return false;
    }
    return true;
}

bool PassConsistent(const CHeartsEngine& e, int direction, int passesIn)
{
    if (direction < kPassLeft || direction > kPassRight || CountOnTrick(e.GetTrick(), 4) != 0)
        return false;
    int where[52] = {};
    int passed = 0;
    for (int s = 0; s < 4; ++s) {
        const CPlayer* p = e.GetPlayer(s);
        const int n = p->GetPassedCount();
        if ((n != 0 && n != 3) || (s == 0 && n != 0) || p->GetCardCount() + n != 13 ||
            e.GetHandPoints(s) != 0)
            return false;
        passed += n ? 1 : 0;
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            where[i] += p->HasCard(c) ? 1 : 0;
            if (p->GetPlayedCount(c))
                return false;
        }
        for (int k = 0; k < n; ++k)
            ++where[p->GetPassedCards()[k].Index()];
    }
    for (int w : where)
        if (w != 1)
            return false;
    if (passed != passesIn)
        return false;
    // A seat holds what its giver passed it, and nothing else.
    for (int giver = 0; giver < 4; ++giver) {
        const CPlayer* from = e.GetPlayer(giver);
        const CPlayer* to = e.GetPlayer(HeartsPassTarget(giver, direction));
        if (to->GetReceivedCount() != from->GetPassedCount() ||
            !SameCards(to->GetReceivedCards(), from->GetPassedCards(), from->GetPassedCount()))
            return false;
    }
    return true;
}

} // namespace

bool HeartsSaveConsistent(const CHeartsEngine& e, const CommonTableBlock& c, int passDirection,
                          int passesIn)
{
    if (e.GetPlayerCount() != 4)
        return false;
    if (c.passMode)
        return PassConsistent(e, passDirection, passesIn);
    TrickHandView view;
    for (int s = 0; s < 4; ++s) {
        view.players[s] = e.GetPlayer(s);
        if (view.players[s]->GetReceivedCount() != 0)
            return false;
    }
    view.trick = e.GetTrick();
    const int tricksDone = CheckTrickHand(view);
    if (tricksDone < 0)
        return false;
    // The points of the tricks taken: every card played but those still on the trick.
    int taken = 0;
    for (int i = 0; i < 52; ++i) {
        const CCard card = CCard::FromIndex(i);
        bool played = false;
        for (int s = 0; s < 4 && !played; ++s)
            played = e.GetPlayer(s)->GetPlayedCount(card) != 0;
        bool onTrick = false;
        for (int s = 0; s < 4; ++s)
            onTrick = onTrick || e.GetTrick()[s] == card;
        if (played && !onTrick)
            taken += CardPoints(card);
    }
    int points = 0;
    for (int s = 0; s < 4; ++s)
        points += e.GetHandPoints(s);
    return points == taken;
}
