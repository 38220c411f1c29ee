#pragma once

#include <cstdint>
#include <optional>

// The game's random generator: everything the rules draw (start scatter, enemies holding back,
// score addends, the menu warm-up) comes from it, so a run is a function of its seed and its
// input. Cosmetic randomness must use its own generator, never this one.
class GameRandom {
public:
    static constexpr int kMax = 0x7FFF;

    // A seed fixed from the command line makes every later Reseed use it.
    static void SetFixedSeed(std::optional<uint32_t> seed);
    // Seeds from the fixed seed when there is one, else from the current time.
    static void Reseed();
    static void Seed(uint32_t seed);
    // 0 … kMax, like the C library's rand() with its smallest allowed range, on every platform.
    static int Rand();
};
