#pragma once
// Small global tables that per-pixel code reads instead of computing, and factorisation helpers.
// The tables are constant data, complete before any code runs, so no start-up order matters and
// every thread may read them at any time.

#include <array>
#include <atomic>
#include <cstdint>

class KroZSpeed {
public:
    KroZSpeed() = default;
    ~KroZSpeed() = default;

    // Marks the tables as created; they are built at compile time.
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
    static const std::array<uint8_t, kSqrtTblSize> m_SqrtTbl;              // floor(sqrt(i) + m_allowance)
    static const std::array<std::array<uint16_t, 256>, 256> m_MulTbl;     // a * b
    static const std::array<uint8_t, kSqrtTblSize> m_Div255Tbl;            // ceil(k / 255)
};
