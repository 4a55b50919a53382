#pragma once
// Splits a 16-bit B, G, R pixel into one lightness and two chroma differences ("LCC") and puts a
// pixel back together from a changed lightness and its chroma, so that noise reduction and
// sharpening can filter lightness and chroma apart. Set fixes the lightness weights, the forward
// and inverse matrices with their 14-bit integer forms, and a lightness curve with its inverse
// (linear, CIE L*, a power curve, a noise-model square root or a cube root) so that filters can
// work in a perceptually or noise-uniform lightness.
//
// Set takes no lock: the owning stage calls it while opening, before its threads start. The
// per-pixel members only read the converter and run on any number of threads.

#include <algorithm>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZMath.h"
#include "KroZMatrix3.h"
#include "KroZObjContainer.h"
#include "KroZPixel.h"
#include "KroZStatus.h"

class KroZColorLCC : public KroZObjContents {
public:
    enum _LGAMMA_METHOD : int32_t {
        LGAMMA_NONE = 0,      // no tables, linear lightness
        LGAMMA_CIE_L = 1,     // CIE L* scaled to the white level
        LGAMMA_POWER = 2,     // exponent 1 / gamma, slope limited to 8 near black
        LGAMMA_NOISE = 3,     // square root that evens out noise of variance p^2 + q^2 L / M
        LGAMMA_CUBE_ROOT = 4, // cube root scaled to the table top
    };

    KroZColorLCC();
    KroZColorLCC(const KroZColorLCC&) = delete;
    KroZColorLCC& operator=(const KroZColorLCC&) = delete;
    ~KroZColorLCC() override;

    // weight (x, y) sets B : G : R = x : x y : y (null: (2, 1.5), weights 4/13, 6/13, 3/13). The
    // white pixel sets the white level N (null: 65535), the maximum pixel times the headroom
    // factor the table top (null: 65536). Method 3 needs both noise parameters.
    // 0; KROZ_ERR_SINGULAR for weights that do not sum to a finite non-zero value; -1 for an
    // unknown method, missing or degenerate noise parameters, a white level of 0 (methods 1 and
    // 2), a gamma that is not positive and finite (method 2) or a failed table allocation.
    KROZSTATUS Set(const _KROZVECTOR2* weight, _LGAMMA_METHOD method, const _KROZPIXEL192F* white,
                   const _KROZPIXEL64* maxPixel, double gamma, double headroom, const double* p, const double* q);

    // (B wB + G wG + R wR + 8192) >> 14, through the lightness table when there is one (inputs
    // beyond it read its last entry).
    template <class Pixel>
    uint32_t CalcL(const Pixel& px) const
    {
        return Lookup(m_LTable, RawL(px.b, px.g, px.r));
    }

    // L as CalcL; C1 = (B - G) >> 1 and C2 = (R - G) >> 1, rounding towards minus infinity.
    template <class LCC, class Pixel>
    void BGR2LCC(LCC* out, const Pixel& px) const
    {
        out->l = static_cast<uint16_t>(CalcL(px));
        out->c1 = static_cast<int16_t>((static_cast<int32_t>(px.b) - static_cast<int32_t>(px.g)) >> 1);
        out->c2 = static_cast<int16_t>((static_cast<int32_t>(px.r) - static_cast<int32_t>(px.g)) >> 1);
    }

    // B, G, R from a new lightness and an LCC pixel: the chroma is scaled by the lightness ratio
    // and the new lightness goes back through the inverse table.
    template <class Pixel, class LCC>
    void LLCC2BGR(Pixel* out, uint32_t newL, const LCC& lcc) const
    {
        const int64_t ratio = static_cast<int64_t>(static_cast<uint64_t>(newL) * 32768 / (uint64_t{lcc.l} + 1));
        const int64_t c1 = std::clamp<int64_t>(ratio * lcc.c1 / 32768, -32768, 32767);
        const int64_t c2 = std::clamp<int64_t>(ratio * lcc.c2 / 32768, -32768, 32767);
        const int64_t l = Lookup(m_RevLTable, newL);
        const int64_t g = l + (c2 * m_kR + c1 * m_kB) / 16384;
        out->b = static_cast<uint16_t>(std::clamp<int64_t>(g + 2 * c1, 0, 65535));
        out->g = static_cast<uint16_t>(std::clamp<int64_t>(g, 0, 65535));
        out->r = static_cast<uint16_t>(std::clamp<int64_t>(g + 2 * c2, 0, 65535));
    }

    // Counts the differences of a round trip, per channel, while profiling is on.
    static void TestProfileGosa(int b0, int g0, int r0, int b1, int g1, int r1);

    const KroZMatrix3& GetMatrix() const { return m_Matrix; }
    const KroZMatrix3& GetRevMatrix() const { return m_RevMatrix; }
    uint32_t GetWeightB() const { return m_wB; }
    uint32_t GetWeightG() const { return m_wG; }
    uint32_t GetWeightR() const { return m_wR; }
    int32_t GetKB() const { return m_kB; }
    int32_t GetKR() const { return m_kR; }
    const KroZBuffer<unsigned short>& GetLTable() const { return m_LTable; }
    const KroZBuffer<unsigned short>& GetRevLTable() const { return m_RevLTable; }

private:
    uint32_t RawL(uint64_t b, uint64_t g, uint64_t r) const
    {
        return static_cast<uint32_t>((b * m_wB + g * m_wG + r * m_wR + 8192) >> 14);
    }
    // The entry for i, the last entry beyond the table, i itself without a table.
    static uint32_t Lookup(const KroZBuffer<unsigned short>& table, uint32_t i)
    {
        const int32_t len = table.GetCount();
        if (table.GetBuffer() == nullptr || len <= 0)
            return i;
        return table.GetBuffer()[i < static_cast<uint32_t>(len) ? i : static_cast<uint32_t>(len - 1)];
    }
    KROZSTATUS FillTables(_LGAMMA_METHOD method, uint32_t whiteLevel, int32_t top, uint32_t maxL, double gamma,
                          double p, double q);

    KroZMatrix3 m_RevMatrix;  // (L, C1, C2) to (B, G, R)
    KroZMatrix3 m_Matrix;     // (B, G, R) to (L, C1, C2)
    uint32_t m_wB = 0;
    uint32_t m_wG = 0;
    uint32_t m_wR = 0;
    int32_t m_kB = 0;
    int32_t m_kR = 0;
    KroZBuffer<unsigned short> m_LTable;
    KroZBuffer<unsigned short> m_RevLTable;
};
