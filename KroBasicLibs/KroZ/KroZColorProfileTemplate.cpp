// Pixel-line conversions through the conversion cache. The record types differ only in how their
// channels are read and written; every index into a table is bounded by that table's size.

#include "KroZColorProfile.h"

#include "KroZColorLimit.h"
#include "KroZHS2009Flag.h"
#include "KroZMatrix3INT32S.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace {
constexpr int kOverSample = 16;

template <class PIXEL>
int Channel(const PIXEL& p, int c)
{
    return c == 0 ? p.b : (c == 1 ? p.g : p.r);
}

template <class PIXEL, class V>
void Store(PIXEL& p, const V* out)
{
    using CH = decltype(p.b);
    p.b = static_cast<CH>(out[0]);
    p.g = static_cast<CH>(out[1]);
    p.r = static_cast<CH>(out[2]);
}

int Clamp(int64_t v, int last)
{
    return v < 0 ? 0 : (v > last ? last : static_cast<int>(v));
}

// (sum over i of in_i * m[3j + i]) / divisor, truncating toward zero, products in 64 bits.
int64_t MulColumn(const int* m, const int64_t* in, int j, int divisor)
{
    return (in[0] * m[3 * j] + in[1] * m[3 * j + 1] + in[2] * m[3 * j + 2]) / divisor;
}

int SaturateInt(int64_t v)
{
    return KroZMatrix3INT32S::SaturateInt32(v);
}

// Calls f with each run-time switch turned into a std::bool_constant.
template <class F>
void WithFlags(F&& f)
{
    f();
}

template <class F, class... Rest>
void WithFlags(F&& f, bool flag, Rest... rest)
{
    auto bound = [&f](auto... constants) {
        return [&f, constants...](auto... more) { f(constants..., more...); };
    };
    if (flag)
        WithFlags(bound(std::true_type{}), rest...);
    else
        WithFlags(bound(std::false_type{}), rest...);
}
}  // namespace

void KroZColorProfile::Limit(int* v, int max) const
{
    if (m_ColorLimitMode != 0)
        KroZColorLimit::LimitForHueSaveEx4(v[0], v[1], v[2], max, m_ColorLimitLuminanceFact, m_ColorLimitHueFact, 0);
    else
        KroZColorLimit::LimitForHueSaveEx(&v[0], &v[1], &v[2], max, m_ColorLimitLuminanceFact, m_ColorLimitHueFact);
}

void KroZColorProfile::LimitOverSampled(int* v, int max, bool bEx4) const
{
    if (bEx4)
        KroZColorLimit::LimitForHueSaveEx4(v[0], v[1], v[2], max, m_ColorLimitLuminanceFact, m_ColorLimitHueFact, 0);
    else
        KroZColorLimit::LimitForHueSaveEx_HS(&v[0], &v[1], &v[2], max, m_ColorLimitLuminanceFact,
                                             m_ColorLimitHueFact);
}

unsigned short KroZColorProfile::Final(int c, unsigned entry, int cell) const
{
    const unsigned short* finalTbl = m_FinalTbl.m_pBuffer;
    if (finalTbl == nullptr)
        return static_cast<unsigned short>(entry);
    const unsigned index = entry + static_cast<unsigned>(m_DitherThreshold[c][cell >> 2][cell & 3]);
    return finalTbl[std::min<unsigned>(index, static_cast<unsigned>(m_FinalTbl.m_BufferSize - 1))];
}

template <class PIXEL>
void KroZColorProfile::FrontLine(PIXEL* p, int count, bool bFrontMatrix, bool bNonLinear, bool bFirstMatrix,
                                 bool bFirstOffset) const
{
    // The switches become constants of the pixel loop.
    WithFlags(
        [&](auto kFrontMatrix, auto kNonLinear, auto kFirstMatrix, auto kFirstOffset) {
            const int last = m_FrontTbl.m_BufferSize - 1;
            const unsigned short* front = m_FrontTbl.m_pBuffer;
            for (int i = 0; i < count; ++i) {
                int64_t in[3] = {p[i].b, p[i].g, p[i].r};
                if (kFirstOffset)
                    for (int c = 0; c < 3; ++c)
                        in[c] += m_FirstOffsetINT[c];
                int64_t f[3];
                for (int c = 0; c < 3; ++c)
                    f[c] = front[Clamp(kFirstMatrix ? MulColumn(m_FirstTransformINT, in, c, 1024) : in[c], last)];
                int g[3];
                for (int c = 0; c < 3; ++c)
                    g[c] = Clamp(kFrontMatrix ? MulColumn(m_FrontMatrixINT, f, c, 1024) : f[c], last);
                unsigned short out[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = kNonLinear ? m_NonLinearTbl[c].m_pBuffer[g[c]] : static_cast<unsigned short>(g[c]);
                Store(p[i], out);
            }
        },
        bFrontMatrix, bNonLinear, bFirstMatrix, bFirstOffset);
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertFront(PIXEL* p, int count, CH ch) const
{
    if (m_bFirstTransform != 0 || m_bFirstOffset != 0)
        return ConvertFrontInternal(p, count, ch, m_bFrontMatrix, m_bNonLinear, m_bFirstTransform, m_bFirstOffset);
    return ConvertFrontInternal(p, count, ch, m_bFrontMatrix, m_bNonLinear);
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertFrontInternal(PIXEL* p, int count, CH ch, unsigned char bFrontMatrix,
                                                  unsigned char bNonLinear) const
{
    return ConvertFrontInternal(p, count, ch, bFrontMatrix, bNonLinear, 0, 0);
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertFrontInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix,
                                                  unsigned char bNonLinear, unsigned char bFirstMatrix,
                                                  unsigned char bFirstOffset) const
{
    const KROZSTATUS status = EnsureCache();
    if (status != KROZ_OK)
        return status;
    FrontLine(p, count, bFrontMatrix != 0, bNonLinear != 0, bFirstMatrix != 0, bFirstOffset != 0);
    return KROZ_OK;
}

// Unsigned input needs no lower clamp; the upper one stops at the last entry.
template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertFrontWithoutLimitInternal(PIXEL* p, int count, CH ch,
                                                              unsigned char bFrontMatrix,
                                                              unsigned char bNonLinear) const
{
    return ConvertFrontInternal(p, count, ch, bFrontMatrix, bNonLinear);
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertFrontSignedInternal(PIXEL* p, int count, CH, unsigned char bFrontMatrix,
                                                        unsigned char bNonLinear) const
{
    const KROZSTATUS status = EnsureCache();
    if (status != KROZ_OK)
        return status;
    const int last = m_FrontTbl.m_BufferSize - 1;
    const unsigned short* front = m_FrontTbl.m_pBuffer;
    for (int i = 0; i < count; ++i) {
        // The front curve extended as an odd function.
        int64_t f[3];
        for (int c = 0; c < 3; ++c) {
            const int v = Channel(p[i], c);
            f[c] = v < 0 ? -static_cast<int64_t>(front[std::min(-v, last)]) : front[std::min(v, last)];
        }
        int g[3];
        for (int c = 0; c < 3; ++c)
            g[c] = Clamp(bFrontMatrix != 0 ? MulColumn(m_FrontMatrixINT, f, c, 1024) : f[c], last);
        int out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = bNonLinear != 0 ? m_NonLinearTbl[c].m_pBuffer[g[c]] : g[c];
        Store(p[i], out);
    }
    return KROZ_OK;
}

template <class PIXEL>
void KroZColorProfile::AfterLine(PIXEL* p, int count, bool bAfterMatrix, bool bLimit, int y, int x) const
{
    const int last = m_AfterTbl[0].m_BufferSize - 1;
    const int hi = std::max(0, std::min(m_ColorLimitHighest, last));
    const int y4 = y & 3;
    if (m_nOverSampling != kOverSample) {
        for (int i = 0; i < count; ++i) {
            int64_t in[3];
            for (int c = 0; c < 3; ++c)
                in[c] = Channel(p[i], c);
            int k[3];
            for (int c = 0; c < 3; ++c) {
                const int64_t v = bAfterMatrix ? MulColumn(m_AfterMatrixINT, in, c, 1024) : in[c];
                k[c] = bLimit ? SaturateInt(v) : Clamp(v, last);
            }
            if (bLimit) {
                Limit(k, hi);
                for (int& v : k)
                    v = Clamp(v, hi);
            }
            unsigned short out[3];
            for (int c = 0; c < 3; ++c)
                out[c] = m_AfterTbl[c].m_pBuffer[k[c]];
            Store(p[i], out);
        }
        return;
    }
    if (bAfterMatrix && bLimit) {
        const int divisor = 1024 / m_nStep;
        const unsigned short* finalTbl = m_FinalTbl.m_pBuffer;
        const unsigned short ch = 0;
        if (m_ColorLimitMode != 0) {
            if (KroZHS2009Flag::ms_bHS2009)
                ConvertAfterMT_OS_Ex4_Sub_SSE2(p, count, ch, x, y4, divisor, m_nSubStep, finalTbl);
            else
                ConvertAfterMT_OS_Ex4_Sub(p, count, ch, x, y4, divisor, m_nSubStep, finalTbl);
        } else {
            if (KroZHS2009Flag::ms_bHS2009)
                ConvertAfterMT_OS_HS_Sub_SSE2(p, count, ch, x, y4, divisor, m_nSubStep, finalTbl);
            else
                ConvertAfterMT_OS_HS_Sub(p, count, ch, x, y4, divisor, m_nSubStep, finalTbl);
        }
        return;
    }
    const int lastU = m_AfterOSTbl[0].m_BufferSize - 1;
    for (int i = 0; i < count; ++i) {
        const int cell = y4 * 4 + ((x + i) & 3);
        int64_t in[3];
        for (int c = 0; c < 3; ++c)
            in[c] = Channel(p[i], c);
        int idx[3];
        if (bAfterMatrix) {
            for (int c = 0; c < 3; ++c)
                idx[c] = Clamp(m_DitherTbl44[c][y4][cell & 3] + MulColumn(m_AfterMatrixINT, in, c, 64), lastU);
        } else if (!bLimit) {
            for (int c = 0; c < 3; ++c)
                idx[c] = Clamp(in[c] * kOverSample + m_DitherTbl44[c][y4][cell & 3], lastU);
        } else {
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = static_cast<int>(in[c]) * m_nStep;
            Limit(v, hi * m_nStep);
            for (int c = 0; c < 3; ++c)
                idx[c] = Clamp(static_cast<int64_t>(v[c]) * m_nSubStep + m_DitherTbl44[c][y4][cell & 3], lastU);
        }
        unsigned short out[3];
        for (int c = 0; c < 3; ++c)
            out[c] = Final(c, m_AfterOSTbl[c].m_pBuffer[idx[c]], cell);
        Store(p[i], out);
    }
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertAfterInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix, int y,
                                                  int x) const
{
    const KROZSTATUS status = EnsureCache();
    if (status != KROZ_OK)
        return status;
    AfterLine(p, count, bAfterMatrix != 0, m_ColorLimitLuminanceFact >= 0, y, x);
    return KROZ_OK;
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertAfterWithoutLimitInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix,
                                                              int y, int x) const
{
    const KROZSTATUS status = EnsureCache();
    if (status != KROZ_OK)
        return status;
    AfterLine(p, count, bAfterMatrix != 0, false, y, x);
    return KROZ_OK;
}

template <class PIXEL, bool kSSE2, bool kEx4>
void KroZColorProfile::AfterKernel(PIXEL* p, int count, int x, int y4, int divisor, int subStep,
                                   const unsigned short* finalTbl) const
{
    if (divisor <= 0)
        return;
    const int last = m_AfterTbl[0].m_BufferSize - 1;
    const int hi = std::max(0, std::min(m_ColorLimitHighest, last));
    const int max = hi * (1024 / divisor);
    const int lastU = m_AfterOSTbl[0].m_BufferSize - 1;
    const unsigned finalLast = static_cast<unsigned>(m_FinalTbl.m_BufferSize - 1);
    const KroZMatrix3INT32S_XMM xmm(m_AfterMatrixINT, divisor);
    y4 &= 3;
    for (int i = 0; i < count; ++i) {
        const int col = (x + i) & 3;
        int k[3];
        if constexpr (kSSE2) {
            xmm.MulUnsigned(&k[0], &k[1], &k[2], p[i].b, p[i].g, p[i].r);
        } else {
            const int64_t in[3] = {p[i].b, p[i].g, p[i].r};
            for (int c = 0; c < 3; ++c)
                k[c] = SaturateInt(MulColumn(m_AfterMatrixINT, in, c, divisor));
        }
        LimitOverSampled(k, max, kEx4);
        unsigned short out[3];
        for (int c = 0; c < 3; ++c) {
            const int idx = Clamp(static_cast<int64_t>(k[c]) * subStep + m_DitherTbl44[c][y4][col], lastU);
            const unsigned entry = m_AfterOSTbl[c].m_pBuffer[idx];
            out[c] = finalTbl != nullptr
                         ? finalTbl[std::min(entry + static_cast<unsigned>(m_DitherThreshold[c][y4][col]), finalLast)]
                         : static_cast<unsigned short>(entry);
        }
        Store(p[i], out);
    }
}

template <class PIXEL, class CH>
void KroZColorProfile::ConvertAfterMT_OS_HS_Sub(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                                const unsigned short* finalTbl) const
{
    AfterKernel<PIXEL, false, false>(p, count, x, y4, divisor, subStep, finalTbl);
}

template <class PIXEL, class CH>
void KroZColorProfile::ConvertAfterMT_OS_Ex4_Sub(PIXEL* p, int count, CH, int x, int y4, int divisor, int subStep,
                                                 const unsigned short* finalTbl) const
{
    AfterKernel<PIXEL, false, true>(p, count, x, y4, divisor, subStep, finalTbl);
}

template <class PIXEL, class CH>
void KroZColorProfile::ConvertAfterMT_OS_HS_Sub_SSE2(PIXEL* p, int count, CH, int x, int y4, int divisor,
                                                     int subStep, const unsigned short* finalTbl) const
{
    AfterKernel<PIXEL, true, false>(p, count, x, y4, divisor, subStep, finalTbl);
}

template <class PIXEL, class CH>
void KroZColorProfile::ConvertAfterMT_OS_Ex4_Sub_SSE2(PIXEL* p, int count, CH, int x, int y4, int divisor,
                                                      int subStep, const unsigned short* finalTbl) const
{
    AfterKernel<PIXEL, true, true>(p, count, x, y4, divisor, subStep, finalTbl);
}

template <class PIXEL, class CH>
KROZSTATUS KroZColorProfile::ConvertAfterAvgToneInternal(PIXEL* p, int count, CH, unsigned char bAfterMatrix, int y,
                                                         int x) const
{
    const KROZSTATUS status = EnsureCache();
    if (status != KROZ_OK)
        return status;
    const bool bMatrix = bAfterMatrix != 0;
    const bool bLimit = m_ColorLimitLuminanceFact >= 0;
    const bool bOver = m_nOverSampling == kOverSample;
    const KroZBuffer<unsigned short>* tables = bOver ? m_AfterOSTbl : m_AfterTbl;
    const int lastV = tables[0].m_BufferSize - 1;
    const int hi = std::max(0, std::min(m_ColorLimitHighest, m_AfterTbl[0].m_BufferSize - 1));
    const int step = bOver ? m_nStep : 1;
    const int divisor = 1024 / step;
    const int y4 = y & 3;
    const unsigned short* finalTbl = m_FinalTbl.m_pBuffer;
    const unsigned finalLast = static_cast<unsigned>(m_FinalTbl.m_BufferSize - 1);
    // Table positions of one triple, as the after conversion would index them; at rate 1 without
    // the limit they are not bounded above, since they only scale the gain.
    auto positions = [&](const int64_t* in, int col, int64_t* out) {
        int k[3];
        for (int c = 0; c < 3; ++c) {
            const int64_t v = bMatrix ? MulColumn(m_AfterMatrixINT, in, c, bOver && !bLimit ? 64 : divisor)
                                      : in[c] * (bLimit ? step : 1);
            k[c] = SaturateInt(v);
        }
        if (bLimit) {
            if (bOver && bMatrix)
                LimitOverSampled(k, hi * step, m_ColorLimitMode != 0);
            else
                Limit(k, hi * step);
        }
        for (int c = 0; c < 3; ++c) {
            int64_t j = k[c];
            if (bOver)
                j = (bLimit ? j * m_nSubStep : (bMatrix ? j : j * kOverSample)) + m_DitherTbl44[c][y4][col];
            out[c] = std::max<int64_t>(j, 0);
        }
    };
    for (int i = 0; i < count; ++i) {
        const int col = (x + i) & 3;
        const int64_t value[3] = {p[i].b, p[i].g, p[i].r};
        const int64_t average[3] = {p[i].ab, p[i].ag, p[i].ar};
        int64_t pos[3];
        int64_t avg[3];
        positions(value, col, pos);
        positions(average, col, avg);
        unsigned short out[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned short* table = tables[c].m_pBuffer;
            const int q = Clamp(avg[c], lastV);
            const int64_t positionP = bOver || bLimit ? std::min<int64_t>(pos[c], lastV) : pos[c];
            // The gain is the curve's output at the local average over that average, both plus one.
            const int64_t gain = (static_cast<int64_t>(table[q]) + 1) * positionP / (q + 1);
            const int64_t cap = table[lastV];
            if (finalTbl == nullptr) {
                out[c] = static_cast<unsigned short>(std::min(gain, cap));
            } else {
                const int64_t dither = m_bFinalDither != 0 ? m_DitherThreshold[c][y4][col] : 0;
                const int64_t index = std::min({gain + dither, cap, static_cast<int64_t>(finalLast)});
                out[c] = finalTbl[index];
            }
        }
        Store(p[i], out);
    }
    return KROZ_OK;
}

#define KROZ_FRONT_INSTANCES(PIXEL, CH)                                                                         \
    template KROZSTATUS KroZColorProfile::ConvertFrontInternal<PIXEL, CH>(PIXEL*, int, CH, unsigned char,      \
                                                                           unsigned char) const;               \
    template KROZSTATUS KroZColorProfile::ConvertFrontInternal<PIXEL, CH>(                                     \
        PIXEL*, int, CH, unsigned char, unsigned char, unsigned char, unsigned char) const;

#define KROZ_KERNEL_INSTANCES(PIXEL, CH)                                                                        \
    template KROZSTATUS KroZColorProfile::ConvertAfterInternal<PIXEL, CH>(PIXEL*, int, CH, unsigned char, int, \
                                                                           int) const;                         \
    template void KroZColorProfile::ConvertAfterMT_OS_HS_Sub<PIXEL, CH>(PIXEL*, int, CH, int, int, int, int,   \
                                                                         const unsigned short*) const;         \
    template void KroZColorProfile::ConvertAfterMT_OS_Ex4_Sub<PIXEL, CH>(PIXEL*, int, CH, int, int, int, int,  \
                                                                          const unsigned short*) const;        \
    template void KroZColorProfile::ConvertAfterMT_OS_HS_Sub_SSE2<PIXEL, CH>(PIXEL*, int, CH, int, int, int,   \
                                                                              int, const unsigned short*) const; \
    template void KroZColorProfile::ConvertAfterMT_OS_Ex4_Sub_SSE2<PIXEL, CH>(PIXEL*, int, CH, int, int, int,  \
                                                                               int, const unsigned short*) const;

KROZ_FRONT_INSTANCES(_KROZPIXEL32, unsigned char)
KROZ_FRONT_INSTANCES(_KROZPIXEL48, unsigned short)
KROZ_FRONT_INSTANCES(KroZPixel48, unsigned short)
KROZ_FRONT_INSTANCES(_KROZPIXEL64, unsigned short)
KROZ_KERNEL_INSTANCES(_KROZPIXEL48, unsigned short)
KROZ_KERNEL_INSTANCES(_KROZPIXEL64, unsigned short)
KROZ_KERNEL_INSTANCES(KroZPixel48, unsigned short)

template KROZSTATUS KroZColorProfile::ConvertFront<_KROZPIXEL48, unsigned short>(_KROZPIXEL48*, int,
                                                                                 unsigned short) const;
template KROZSTATUS KroZColorProfile::ConvertFront<KroZPixel48, unsigned short>(KroZPixel48*, int,
                                                                                unsigned short) const;
template KROZSTATUS KroZColorProfile::ConvertFront<_KROZPIXEL32, unsigned char>(_KROZPIXEL32*, int,
                                                                                unsigned char) const;
template KROZSTATUS KroZColorProfile::ConvertFront<_KROZPIXEL64, unsigned short>(_KROZPIXEL64*, int,
                                                                                 unsigned short) const;
template KROZSTATUS KroZColorProfile::ConvertFrontWithoutLimitInternal<_KROZPIXEL48, unsigned short>(
    _KROZPIXEL48*, int, unsigned short, unsigned char, unsigned char) const;
template KROZSTATUS KroZColorProfile::ConvertFrontWithoutLimitInternal<KroZPixel48, unsigned short>(
    KroZPixel48*, int, unsigned short, unsigned char, unsigned char) const;
template KROZSTATUS KroZColorProfile::ConvertFrontSignedInternal<_KROZPIXEL48S, short>(_KROZPIXEL48S*, int, short,
                                                                                       unsigned char,
                                                                                       unsigned char) const;
template KROZSTATUS KroZColorProfile::ConvertFrontSignedInternal<KroZPixel48S, short>(KroZPixel48S*, int, short,
                                                                                      unsigned char,
                                                                                      unsigned char) const;
template KROZSTATUS KroZColorProfile::ConvertAfterWithoutLimitInternal<_KROZPIXEL48, unsigned short>(
    _KROZPIXEL48*, int, unsigned short, unsigned char, int, int) const;
template KROZSTATUS KroZColorProfile::ConvertAfterAvgToneInternal<_KROZPIXEL96AVG, unsigned short>(
    _KROZPIXEL96AVG*, int, unsigned short, unsigned char, int, int) const;
