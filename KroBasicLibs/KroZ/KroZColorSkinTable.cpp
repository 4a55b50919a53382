// The skin-likelihood tables of KroZColor::JudgeSkinBL_HSV, generated at compile time.
//
// Entry [v][s][h] (value cell, saturation cell, hue cell) of either table is
//     min(255, trunc(hue[h] * sat(s) * val(v) + 0.5) + trunc(lift(v, s)))
// where hue[] is the table's hue profile, sat and val are smooth trapezoids
//     trap(x; a, b, c, d) = smoothstep((x - a) / (b - a)) below b, 1 on [b, c],
//                           smoothstep((d - x) / (d - c)) above c,   smoothstep(t) = t^2 (3 - 2t) on [0, 1],
// and lift is a hue-independent term that only the broad table has: near-white, nearly grey
// colours (highlights on skin) keep some likelihood there.
//
// Narrow table: sat = trap(s; 1, 4, 10, 15), val = trap(v; 1, 5, 13, 18), no floor; it is 0 in
//   value cells 0 and 1 and in hue cells 6..27.
// Broad table: sat = trap(s; -1, 4, 10, 17), val = trap(v; -3, 5, 13, 20),
//   lift = 36 * smoothstep((v - 8) / 4) for saturation cell 0 and half that for cell 1.
// Both peak (sat = val = 1) at saturation cells 4..10 and value cells 5..13, where an entry is
// the hue profile itself.

#include "KroZColor.h"

namespace {
constexpr double Smoothstep(double t) { return t <= 0.0 ? 0.0 : t >= 1.0 ? 1.0 : t * t * (3.0 - 2.0 * t); }

constexpr double Trapezoid(double x, double a, double b, double c, double d)
{
    if (x < b)
        return Smoothstep((x - a) / (b - a));
    if (x > c)
        return Smoothstep((d - x) / (d - c));
    return 1.0;
}

struct SkinShape {
    uint8_t hue[32];
    double sat[4];
    double val[4];
    double floorHeight;
};

// Red to orange (hue cells 0..7) and the magenta-red lobe (cells 28..31).
constexpr SkinShape kNarrow{{219, 255, 255, 174, 61, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 38, 111},
                            {1, 4, 10, 15},
                            {1, 5, 13, 18},
                            0.0};
constexpr SkinShape kBroad{{255, 255, 255, 255, 164, 82, 32, 10, 4, 2, 1, 0, 0, 0, 0, 0,
                            0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 9, 21, 53, 111, 196},
                           {-1, 4, 10, 17},
                           {-3, 5, 13, 20},
                           36.0};

constexpr std::array<uint8_t, KroZColor::kSkinTableSize> MakeSkinTable(const SkinShape& shape)
{
    std::array<uint8_t, KroZColor::kSkinTableSize> table{};
    for (int v = 0; v < 16; ++v) {
        const double val = Trapezoid(v, shape.val[0], shape.val[1], shape.val[2], shape.val[3]);
        const double lift = shape.floorHeight * Smoothstep((v - 8) / 4.0);
        for (int s = 0; s < 16; ++s) {
            const double sat = Trapezoid(s, shape.sat[0], shape.sat[1], shape.sat[2], shape.sat[3]);
            const double lifted = s == 0 ? lift : s == 1 ? lift / 2 : 0.0;
            for (int h = 0; h < 32; ++h) {
                const int lobe = static_cast<int>(shape.hue[h] * sat * val + 0.5);
                const int entry = lobe + static_cast<int>(lifted);
                table[static_cast<size_t>((v * 16 + s) * 32 + h)] = static_cast<uint8_t>(entry > 255 ? 255 : entry);
            }
        }
    }
    return table;
}
}

constinit const std::array<uint8_t, KroZColor::kSkinTableSize> KroZColor::m_SkinJudgeTbl0 = MakeSkinTable(kNarrow);
constinit const std::array<uint8_t, KroZColor::kSkinTableSize> KroZColor::m_SkinJudgeTbl1 = MakeSkinTable(kBroad);
