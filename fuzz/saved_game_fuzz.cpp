// The saved-game dispatch, the common table block and each game's whole-state check: any
// bytes are recognised or refused without reading past the end, a refused block leaves its
// target alone, a block that is taken writes back to the same bytes, and a game state the
// check accepts is one where no card lies in two places, which, written again, is accepted
// again, and which a trick game plays on from to the end of its hand.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "frame/SavedGame.h"
#include "games/common/PlayOut.h"
#include "games/crazy8/Crazy8SaveCheck.h"
#include "games/cribbage/CribbageSaveCheck.h"
#include "games/euchre/EuchreSaveCheck.h"
#include "games/hearts/HeartsSaveCheck.h"
#include "games/ohhell/OhHellSaveCheck.h"
#include "games/pinochle/PinochleSaveCheck.h"
#include "games/pitch/PitchSaveCheck.h"
#include "games/spades/SpadesEngine.h"
#include "games/spades/SpadesSaveCheck.h"
#include "games/thirtyone/ThirtyOneAutoPlay.h"
#include "games/thirtyone/ThirtyOneSaveCheck.h"
#include "games/whist/WhistEngine.h"

namespace {

void CheckCommonBlock(const uint8_t* data, size_t size)
{
    const int kind = GameKindOfSavedFile(data, size);
    CBlockReader in(data, size);
    if (kind != 0 && !ReadSavedGameHeader(in, kind))
        return;
    CommonTableBlock block;
    block.localName = "untouched";
    const size_t start = in.Position();
    if (!ReadCommonBlock(in, block)) {
        if (block.localName != "untouched")
            std::abort();
        return;
    }
    CBlockWriter out;
    WriteCommonBlock(out, block);
    CBlockReader again(out.Bytes());
    CommonTableBlock back;
    if (out.Size() != kCommonBlockSize || !ReadCommonBlock(again, back))
        std::abort();
    CBlockWriter twice;
    WriteCommonBlock(twice, back);
    if (twice.Bytes() != out.Bytes())
        std::abort();
    // What counts comes back as it was read: the character, the card back, and from the
    // voices flag on (the second copies of the repeated fields included). The first copies,
    // the reserved word and the bytes after the name's zero are not kept.
    const uint8_t* written = out.Bytes().data();
    const uint8_t* read = data + start;
    if (std::memcmp(written + 44, read + 44, 4) != 0 ||
        std::memcmp(written + 68, read + 68, 4) != 0 ||
        std::memcmp(written + 76, read + 76, kCommonBlockSize - 76) != 0)
        std::abort();
}

// Seats' hands never share a card, and a held card was never seen played.
template <class Engine> void AssertCardsApart(const Engine& e, int seats)
{
    if (!play_out::CardsApart(e, seats))
        std::abort();
}

// No card in two hands (31 notes every card to the pile as played, so that is not asked).
template <class Engine> void AssertHandsApart(const Engine& e)
{
    for (int i = 0; i < 52; ++i) {
        int held = 0;
        for (int s = 0; s < 4; ++s)
            held += e.GetPlayer(s)->HasCard(CCard::FromIndex(i)) ? 1 : 0;
        if (held > 1)
            std::abort();
    }
}

// States taken, and of those the ones played on to the end of the hand; shown at exit.
size_t g_accepted = 0;
size_t g_playedOut = 0;

void ShowCounts()
{
    std::fprintf(stderr,
                 "saved_game_fuzz: %zu states accepted, %zu played to the end of the hand\n",
                 g_accepted, g_playedOut);
}

// Loads the engine and the common block as a resume does, runs the game's check, and for
// an accepted state asserts what the check stands for. `play` plays the accepted engine on
// to the end of its hand (given the common block and the game's own values after it) and
// says whether it did; it aborts where the hand cannot end.
template <class Engine, class Check, class Apart, class Play>
void CheckGame(const uint8_t* data, size_t size, int kind, Check check, Apart apart, Play play)
{
    CBlockReader in(data, size);
    if (!ReadSavedGameHeader(in, kind))
        return;
    CRandom random(1);
    CDeck deck(random);
    Engine engine(deck, random);
    if (!engine.Load(in))
        return;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common) || !check(engine, deck, common))
        return;
    apart(engine);
    CBlockWriter out;
    WriteSavedGameHeader(out, kind);
    engine.Save(out);
    WriteCommonBlock(out, common);
    CBlockReader back(out.Bytes());
    CRandom random2(1);
    CDeck deck2(random2);
    Engine again(deck2, random2);
    CommonTableBlock common2;
    if (!ReadSavedGameHeader(back, kind) || !again.Load(back) || !ReadCommonBlock(back, common2) ||
        !check(again, deck2, common2))
        std::abort();
    ++g_accepted;
    CBlockReader rest(data + in.Position(), size - in.Position());
    if (play(engine, common, rest))
        ++g_playedOut;
}

template <class Engine> bool NoPlay(Engine&, const CommonTableBlock&, CBlockReader&)
{
    return false;
}

// Aborts unless the hand played to its end.
void MustEnd(bool ended)
{
    if (!ended)
        std::abort();
}

void CheckWholeState(const uint8_t* data, size_t size)
{
    auto four = [](const auto& e) { AssertCardsApart(e, 4); };
    auto none = [](const auto&) {};
    switch (GameKindOfSavedFile(data, size)) {
    case kGameCrazy8:
        CheckGame<CCrazy8Engine>(
            data, size, kGameCrazy8, Crazy8SaveConsistent,
            [](const CCrazy8Engine& e) { AssertCardsApart(e, e.GetPlayerCount()); },
            NoPlay<CCrazy8Engine>);
        break;
    case kGameSpades:
        CheckGame<CSpadesEngine>(
            data, size, kGameSpades,
            [](const CSpadesEngine& e, const CDeck&, const CommonTableBlock& c) {
                return SpadesSaveConsistent(e, c);
            },
            four,
            [](CSpadesEngine& e, const CommonTableBlock& c, CBlockReader&) {
                MustEnd(play_out::PlaySpadesOut(e, c.passMode != 0));
                return true;
            });
        break;
    case kGameWhist:
        CheckGame<CWhistEngine>(
            data, size, kGameWhist,
            [](const CWhistEngine& e, const CDeck&, const CommonTableBlock& c) {
                return TrumpTrickSaveConsistent(e, c);
            },
            four,
            [](CWhistEngine& e, const CommonTableBlock&, CBlockReader&) {
                MustEnd(play_out::PlayWhistOut(e));
                return true;
            });
        break;
    case kGameAuctionPitch:
        CheckGame<CAuctionPitchEngine>(
            data, size, kGameAuctionPitch,
            [](const CAuctionPitchEngine& e, const CDeck&, const CommonTableBlock& c) {
                return AuctionPitchSaveConsistent(e, c);
            },
            four,
            [](CAuctionPitchEngine& e, const CommonTableBlock&, CBlockReader&) {
                MustEnd(play_out::PlayAuctionPitchOut(e));
                return true;
            });
        break;
    case kGameHearts: {
        // The pass in progress is checked with the file's own values after the common block:
        // the deuce-lead rule fourth, the pass direction and the passes in last of eleven.
        int32_t values[11] = {};
        {
            CBlockReader in(data, size);
            CRandom random(1);
            CDeck deck(random);
            CHeartsEngine e(deck, random);
            CommonTableBlock c;
            if (!ReadSavedGameHeader(in, kGameHearts) || !e.Load(in) || !ReadCommonBlock(in, c))
                break;
            for (int32_t& v : values)
                v = in.Int32();
            if (!in.Ok())
                break;
        }
        CheckGame<CHeartsEngine>(
            data, size, kGameHearts,
            [&](const CHeartsEngine& e, const CDeck&, const CommonTableBlock& c) {
                return HeartsSaveConsistent(e, c, values[9], values[10]);
            },
            four,
            [&](CHeartsEngine& e, const CommonTableBlock& c, CBlockReader&) {
                MustEnd(play_out::PlayHeartsOut(e, c.passMode != 0, values[9], values[3] != 0));
                return true;
            });
        break;
    }
    case kGameCribbage:
        CheckGame<CCribbageEngine>(data, size, kGameCribbage, CribbageSaveConsistent, none,
                                   NoPlay<CCribbageEngine>);
        break;
    case kGameEuchre:
        CheckGame<CEuchreEngine>(
            data, size, kGameEuchre,
            [](const CEuchreEngine& e, const CDeck&, const CommonTableBlock& c) {
                return EuchreSaveConsistent(e, c);
            },
            four,
            [](CEuchreEngine& e, const CommonTableBlock& c, CBlockReader&) {
                // Tricks only once trump is made and the dealer's swap is done.
                if (e.GetMaker() < 0 || c.passMode)
                    return false;
                MustEnd(play_out::PlayEuchreOut(e));
                return true;
            });
        break;
    case kGameOhHell:
        CheckGame<COhHellEngine>(
            data, size, kGameOhHell,
            [](const COhHellEngine& e, const CDeck&, const CommonTableBlock& c) {
                return OhHellSaveConsistent(e, c);
            },
            four,
            [](COhHellEngine& e, const CommonTableBlock&, CBlockReader&) {
                MustEnd(play_out::PlayOhHellOut(e));
                return true;
            });
        break;
    case kGamePinochle:
        CheckGame<CPinochleEngine>(
            data, size, kGamePinochle,
            [](const CPinochleEngine& e, const CDeck&, const CommonTableBlock& c) {
                return PinochleSaveConsistent(e, c);
            },
            none, NoPlay<CPinochleEngine>);
        break;
    case kGameThirtyOne: {
        // The rules and the knock follow the common block: starting points, blitz option,
        // show-dealt flag, knocked flag, turns since the knock.
        int32_t values[5] = {};
        {
            CBlockReader in(data, size);
            CRandom random(1);
            CDeck deck(random);
            CThirtyOneEngine e(deck, random);
            CommonTableBlock c;
            if (!ReadSavedGameHeader(in, kGameThirtyOne) || !e.Load(in) || !ReadCommonBlock(in, c))
                break;
            for (int32_t& v : values)
                v = in.Int32();
            if (!in.Ok() || values[0] < ThirtyOneRules::kMinStartingPoints ||
                values[0] > ThirtyOneRules::kMaxStartingPoints || (values[1] & ~1) != 0 ||
                (values[3] & ~1) != 0)
                break;
        }
        ThirtyOneKnock knock;
        knock.knocked = values[3] != 0;
        knock.turnsSinceKnock = values[4];
        CheckGame<CThirtyOneEngine>(
            data, size, kGameThirtyOne,
            [&](const CThirtyOneEngine& e, const CDeck&, const CommonTableBlock& c) {
                return ThirtyOneSaveConsistent(e, c, knock);
            },
            [](const CThirtyOneEngine& e) { AssertHandsApart(e); },
            [&](CThirtyOneEngine& e, const CommonTableBlock& c, CBlockReader&) {
                ThirtyOneRules rules;
                rules.startingPoints = values[0];
                rules.blitzOption = values[1];
                CThirtyOneAutoPlay play(e, rules);
                // After every move each seat in the game holds three cards, the one between
                // its pickup and its discard four, and no card lies in two hands.
                play.SetObserver([](const CThirtyOneEngine& g, const ThirtyOneMove& m) {
                    // At the hand's end a seat may lose its last life with cards in hand.
                    if (m.kind == ThirtyOneMove::kHandOver || m.kind == ThirtyOneMove::kCharged)
                        return;
                    int four = 0;
                    for (int s = 0; s < 4; ++s) {
                        const int n = g.GetPlayer(s)->GetCardCount();
                        if (g.IsActive(s) ? n != 3 && n != 4 : n != 0)
                            std::abort();
                        four += n == 4 ? 1 : 0;
                    }
                    if (four > 1)
                        std::abort();
                    AssertHandsApart(g);
                });
                MustEnd(play.PlayHandFrom(c.currentSeat, knock, 5000));
                return true;
            });
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool counting = std::atexit(ShowCounts) == 0;
    (void)counting;
    CheckCommonBlock(data, size);
    CheckWholeState(data, size);
    return 0;
}
