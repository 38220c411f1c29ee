#include "base/GameRandom.h"

#include <ctime>

namespace {

struct RandomState {
    uint64_t state = 0x853c49e6748fea9bull;
    std::optional<uint32_t> fixed;
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

void GameRandom::SetFixedSeed(std::optional<uint32_t> seed) {
    State().fixed = seed;
}

void GameRandom::Reseed() {
    const RandomState& s = State();
    Seed(s.fixed ? *s.fixed : static_cast<uint32_t>(std::time(nullptr)));
}

void GameRandom::Seed(uint32_t seed) {
    // splitmix64 spreads nearby seeds (consecutive seconds) over the whole state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // xorshift never leaves an all-zero state.
    State().state = z != 0 ? z : 0x853c49e6748fea9bull;
}

int GameRandom::Rand() {
    // xorshift64*: small, fast and the same sequence everywhere.
    uint64_t& x = State().state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    return static_cast<int>(((x * 0x2545F4914F6CDD1Dull) >> 33) & kMax);
}
