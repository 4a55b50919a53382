#pragma once
// The random source of the dissolve blends: one generator for the process, safe to draw from
// on any thread. The display seeds it once with 0 so a dissolve draws the same way every run.

#include <cstdint>

class KroZDissolveRandom {
public:
    static void Seed(uint32_t seed);
    // Uniform in 0..2147483647.
    static uint32_t Next();
};
