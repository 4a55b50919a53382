#pragma once
// Small global tables that per-pixel code reads instead of computing, and factorisation helpers.
// Init fills the tables once at engine start; afterwards they are only read.

#include <atomic>
#include <cstdint>

class KroZSpeed {
public:
    KroZSpeed() = default;
    ~KroZSpeed() = default;

    static void Init();

    // Square root of n truncated toward zero.
    static int SqrtBig(int n);
    // The factor pairs (d, n / d) with d <= sqrt(n), stored two ints a pair; the number of pairs,
    // or KROZ_ERR_PAIRS_TOO_MANY when capacity / 2 pairs do not suffice. A negative n is outside
    // the domain.
    static int16_t Mul2Bunkai(int n, int* pairs, int capacity);
    // The grid of nx columns by ny rows, n <= nx * ny < 2n, whose cells of a w x h plane have the
    // largest smaller side; the smaller factor goes to the shorter side.
    static void DivPlane(int w, int h, int n, int* nx, int* ny);

    static constexpr int kSqrtTblSize = 65026;  // 0 .. 255 * 255

    static std::atomic<uint8_t> m_bTblCreated;
    static uint8_t m_SqrtTbl[kSqrtTblSize];       // floor(sqrt(i) + m_allowance)
    static uint16_t m_MulTbl[256][256];           // a * b
    static uint8_t m_Div255Tbl[kSqrtTblSize];     // ceil(k / 255)
};
