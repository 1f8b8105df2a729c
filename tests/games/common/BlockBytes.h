#pragma once

// Saved engine blocks as bytes, and the damage the save tests do to them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/Block.h"
#include "cards/Deck.h"
#include "cards/Random.h"

namespace game_test {

template <typename Engine> std::vector<uint8_t> SaveBytes(const Engine& e)
{
    CBlockWriter w;
    e.Save(w);
    return w.Bytes();
}

// Writes a 32-bit field of a block, little-endian as the block writer does.
inline void PutInt32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Sets one whole 32-bit field, picked at random, to one of the values; gives its offset.
template <size_t N>
size_t PokeRandomField(std::vector<uint8_t>& bytes, CRandom& random, const int32_t (&values)[N])
{
    const size_t field = 4 * static_cast<size_t>(random.Below(static_cast<int>(bytes.size() / 4)));
    PutInt32(bytes, field, values[random.Below(static_cast<int>(N))]);
    return field;
}

// Flips one to three bytes, each half the time within span bytes from focus and
// otherwise anywhere in the block.
inline void FlipBytes(std::vector<uint8_t>& bytes, CRandom& random, size_t focus, int span)
{
    const int flips = 1 + random.Below(3);
    for (int i = 0; i < flips; ++i) {
        const size_t at = random.Percent(50)
                              ? focus + static_cast<size_t>(random.Below(span))
                              : static_cast<size_t>(random.Below(static_cast<int>(bytes.size())));
        bytes[at] ^= static_cast<uint8_t>(1 + random.Below(255));
    }
}

// Loads copies of the block, each with one field set at random, into fresh engines and
// hands every copy an engine accepts, with the field's offset, to check.
template <typename Engine, size_t N, typename Check>
void ForEachDamagedLoad(const std::vector<uint8_t>& good, uint64_t seed, int rounds,
                        const int32_t (&values)[N], Check check)
{
    CRandom random(seed);
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> bad = good;
        const size_t field = PokeRandomField(bad, random, values);
        CRandom r(1);
        CDeck deck(r);
        Engine e(deck, r);
        CBlockReader in(bad);
        if (!e.Load(in))
            continue;
        check(e, field);
    }
}

} // namespace game_test
