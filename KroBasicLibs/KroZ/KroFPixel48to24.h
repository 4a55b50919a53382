#pragma once
// Tables that take 12-bit-range levels (0..4087) back to 8 bits through the inverse gamma, scaled
// per colour channel (0 blue, 1 green, 2 red) by its white level against the largest one.

#include <cstdint>

class KroFPixel48to24 {
public:
    static constexpr int kTop = 4087;

    // Gamma 1.8 and white level 255 for every channel, no limiting.
    KroFPixel48to24();

    // Rebuilds the tables; bLimit makes them climb by at most one step per input level in the
    // dark end and reach the top along a slope-one line. -1 (tables unchanged) for a gamma that is
    // not a positive number or a white level of 0.
    int Init(double gamma0, double gamma1, double gamma2, unsigned char level0, unsigned char level1,
             unsigned char level2, unsigned char bLimit);

    const uint8_t* GetTable(int channel) const { return m_Table[channel]; }

private:
    uint8_t m_Table[3][kTop + 1];
};
