/*
 * Settles the go, the 31, the last card and the winner for the table. The functions keep no state:
 * the go marker in the engine carries a go from one call to the next. CribbageAfterPlay runs after
 * a pegged card, and CribbageCloseSequence once nobody can play.
 */
#include "games/cribbage/CribbageRules.h"

bool CribbagePeggingDone(const CCribbageEngine& engine)
{
    const CPlayer* a = engine.GetHand(0);
    const CPlayer* b = engine.GetHand(1);
    return !a || !b || (a->GetCardCount() == 0 && b->GetCardCount() == 0);
}

CribbageAfterCard CribbageAfterPlay(CCribbageEngine& engine, int player)
{
    CribbageAfterCard r;
    const int other = 1 - player;
    r.next = player;
    // Tested before the last card, so a final card that makes 31 earns 2 and not 2 plus 1.
    if (engine.GetCount() == 31) {
        engine.AddScore(player, 2);
        r.thirtyOne = 2;
        engine.SetGoMarker(-1);
        r.next = other;
        return r;
    }
    if (CribbagePeggingDone(engine)) {
        engine.AddScore(player, 1);
        r.lastCard = 1;
        engine.SetGoMarker(-1);
        return r;
    }
    // With a marker already set, the go has been said and next stays with player.
    if (engine.GetGoMarker() == -1) {
        if (!engine.CanPlay(other)) {
            // The other player says go; this one keeps playing.
            engine.SetGoMarker(other);
            r.otherSaysGo = true;
        } else {
            r.next = other;
        }
    }
    return r;
}

bool CribbageNobodyCanPlay(const CCribbageEngine& engine)
{
    return !CribbagePeggingDone(engine) && !engine.CanPlay(0) && !engine.CanPlay(1);
}

CribbageStuck CribbageCloseSequence(CCribbageEngine& engine, int current)
{
    CribbageStuck r;
    const int go = engine.GetGoMarker();
    if (go == 0 || go == 1) {
        // One for the go to whoever played the last card; the go-sayer leads.
        r.goScorer = 1 - go;
        engine.AddScore(r.goScorer, 1);
        r.next = go;
    } else {
        r.next = current == 1 ? 1 : 0;
    }
    // Until the count is reset nobody can play, so the leader is tested only afterwards.
    engine.ResetSequence();
    if (!engine.CanPlay(r.next))
        r.next = 1 - r.next;
    return r;
}

int CribbageSayGo(CCribbageEngine& engine, int current)
{
    engine.SetGoMarker(current);
    return 1 - current;
}

std::array<int, 3> CribbageCountOrder(int dealer)
{
    const int d = dealer == 1 ? 1 : 0;
    return {1 - d, d, -1};
}

int CribbageWinner(const CCribbageEngine& engine)
{
    for (int p = 0; p < 2; ++p)
        if (CribbageHasWon(engine.GetScore(p), engine.GetGameLength()))
            return p;
    return -1;
}
