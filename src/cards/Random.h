#pragma once

#include <cstdint>

// The random generator every deck and computer player draws from. Owners pass one in,
// so a test can run many seeded games side by side and replay any of them.
// xoshiro128** seeded through splitmix64: small, fast and well mixed.
class CRandom
{
public:
    explicit CRandom(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed)
    {
        for (uint32_t& word : m_state) {
            seed += 0x9E3779B97F4A7C15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
        }
        if ((m_state[0] | m_state[1] | m_state[2] | m_state[3]) == 0)
            m_state[0] = 1;
    }

    uint32_t Next()
    {
        const uint32_t result = Rotl(m_state[1] * 5, 7) * 9;
        const uint32_t t = m_state[1] << 9;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 11);
        return result;
    }

    // 0..32767, the range the classic run-time generator gave.
    int Rand() { return static_cast<int>(Next() >> 17); }

    // Uniform in 0..n-1 without modulo bias; 0 when n <= 1.
    int Below(int n)
    {
        if (n <= 1)
            return 0;
        const uint64_t bound = static_cast<uint64_t>(n);
        uint64_t product = static_cast<uint64_t>(Next()) * bound;
        uint32_t low = static_cast<uint32_t>(product);
        if (low < bound) {
            const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - bound) % bound);
            while (low < threshold) {
                product = static_cast<uint64_t>(Next()) * bound;
                low = static_cast<uint32_t>(product);
            }
        }
        return static_cast<int>(product >> 32);
    }

    // True with the given chance in percent (0..100).
    bool Percent(int chance) { return Below(100) < chance; }

private:
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t m_state[4];
};
