#pragma once
// Tables that lift 8-bit levels into the engine's 12-bit range 0..4087 through a gamma and a
// white level per colour channel (0 blue, 1 green, 2 red): the channel with the smallest white
// level reaches 4087, the others proportionally less.

#include <cstdint>

class KroFPixel24to48 {
public:
    static constexpr int kTop = 4087;

    // Gamma 1.8 and white level 255 for every channel, no limiting.
    KroFPixel24to48();

    // Rebuilds the tables; bLimit keeps neighbouring 8-bit levels apart where the curve is flat.
    // -1 (tables unchanged) for a gamma that is not a positive number or a white level of 0.
    int Init(double gamma0, double gamma1, double gamma2, unsigned char level0, unsigned char level1,
             unsigned char level2, unsigned char bLimit);

    const uint16_t* GetTable(int channel) const { return m_Table[channel]; }

private:
    uint16_t m_Table[3][256];
};
