// Arbitrary bytes into every saved-block loader: each must refuse or accept without
// crashing, and an accepted block must save back to a block that loads again.
#include <cstdint>

#include "cards/CardPile.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "games/crazy8/Crazy8Engine.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/euchre/EuchreEngine.h"
#include "games/hearts/HeartsEngine.h"
#include "games/ohhell/OhHellEngine.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pitch/PitchEngine.h"
#include "games/spades/SpadesEngine.h"
#include "games/thirtyone/ThirtyOneEngine.h"
#include "games/whist/WhistEngine.h"

namespace {

// A refusal by the first Load ends the run quietly, since refusing is allowed. The second Load
// goes into the same object, which already holds the accepted state, so loading over a used object
// is exercised too.
template <typename Block> void Feed(Block& block, const uint8_t* data, size_t size)
{
    CBlockReader in(data, size);
    if (!block.Load(in))
        return;
    CBlockWriter out;
    block.Save(out);
    CBlockReader again(out.Bytes());
    // Refusing here means Save wrote something Load will not take; the trap turns that into a
    // crash the fuzzer reports.
    if (!block.Load(again))
        __builtin_trap();
}

template <typename Engine> void FeedEngine(const uint8_t* data, size_t size)
{
    // The seed is fixed so that the engine starts alike for every input.
    CRandom random(1);
    CDeck deck(random);
    Engine engine(deck, random);
    Feed(engine, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // With no bytes there is no selector, and data[0] would read past the end.
    if (size == 0)
        return 0;
    // The first byte picks the loader, so the fuzzer can learn each format.
    const uint8_t which = data[0] % 13;
    // The loader sees only what follows the selector: a first byte of 16 gives 16 % 13 = 3, the
    // Crazy8 engine, and a one-byte input hands it an empty block.
    ++data;
    --size;
    CRandom random(1);
    switch (which) {
    case 0: {
        CDeck deck(random);
        Feed(deck, data, size);
        break;
    }
    case 1: {
        CCardPile pile;
        Feed(pile, data, size);
        break;
    }
    case 2: {
        CPlayer player;
        Feed(player, data, size);
        break;
    }
    case 3:
        FeedEngine<CCrazy8Engine>(data, size);
        break;
    case 4:
        FeedEngine<CSpadesEngine>(data, size);
        break;
    case 5:
        FeedEngine<CAuctionPitchEngine>(data, size);
        break;
    case 6:
        FeedEngine<CHeartsEngine>(data, size);
        break;
    case 7:
        FeedEngine<CCribbageEngine>(data, size);
        break;
    case 8:
        FeedEngine<CEuchreEngine>(data, size);
        break;
    case 9:
        FeedEngine<CWhistEngine>(data, size);
        break;
    case 10:
        FeedEngine<COhHellEngine>(data, size);
        break;
    case 11:
        FeedEngine<CThirtyOneEngine>(data, size);
        break;
    // Only remainder 12 arrives here. Another loader needs a larger modulus as well as its own
    // case.
    default:
        FeedEngine<CPinochleEngine>(data, size);
        break;
    }
    return 0;
}
