#include "KroZColorUCS.h"

#include <algorithm>
#include <cmath>

#include "KroZCnvPolyLine.h"
#include "KroZColorCIE.h"
#include "KroZColorConvShared.h"
#include "KroZColorLimit.h"
#include "KroZMath.h"
#include "KroZTccb.h"
#include "KroZTccbPixelsIO.h"

// Lives until the process ends, so that no converter is freed after the engine allocator.
KroZCacheMan<KroZColorUCS>& KroZColorUCSServer::m_CacheMan = *new KroZCacheMan<KroZColorUCS>();

namespace {

using i64 = int64_t;

// X, Y and Z of the exact forward form in 16.16, kept in 64 bits so that white levels up to
// 65535 (and the matrices' gains above 1) convert without clipping; X * 65536 still fits.
constexpr i64 kChromaMax = i64{1} << 40;

int16_t Clamp16(i64 v) { return static_cast<int16_t>(std::clamp<i64>(v, -32768, 32767)); }
uint16_t Limit16(i64 v) { return static_cast<uint16_t>(std::clamp<i64>(v, 0, 65535)); }

// floor(n / d) for 0 <= n < 2^48 and 0 < d < 2^31 from the reciprocal of d: the estimate is
// within one of the quotient and is corrected to it, so the result is that of true division.
i64 Quotient(i64 n, i64 d, double reciprocal)
{
    i64 q = static_cast<i64>(static_cast<double>(n) * reciprocal);
    if (q * d > n)
        --q;
    else if ((q + 1) * d <= n)
        ++q;
    return q;
}

// One u'v' word of ConvertHS from a numerator (4X or 9Y) over D = X + 15Y + 3Z, all 16.16.
int16_t ChromaWord(i64 p, i64 d, double reciprocal, i64 offset)
{
    if (p <= 0)
        return Clamp16(-offset);
    if (p >= d)
        return Clamp16(65535 - offset);
    if (d > 0x7FFFFFFE)
        return Clamp16(p / (d >> 16) - offset);
    return Clamp16(Quotient(p * 65536, d, reciprocal) - offset);
}

i64 SaturatingQuotient(i64 numerator, i64 divisor)
{
    return KroZMatrix3INT32S::SaturateInt32(numerator / divisor);
}

// The chromaticity matrix T: K = T M maps RGB to (X + 15Y + 3Z, 4X, 9Y).
const _KROZMATRIX3 kChromaticity = {{{{1.0, 4.0, 0.0}}, {{15.0, 0.0, 9.0}}, {{3.0, 0.0, 0.0}}}};

}  // namespace

KroZColorUCS::KroZColorUCS()
    : m_M{}, m_WhitePoint(KroZColorConvShared::InitialWhitePoint()), m_RevM{}, m_WhiteXYZ{}, m_WhiteuvY{}
{
}

KroZColorUCS::KroZColorUCS(const KroZColorUCS& other)
    : KroZObjContents(other),
      m_M(other.m_M),
      m_WhitePoint(other.m_WhitePoint),
      m_ColorLimit(other.m_ColorLimit.load(std::memory_order_relaxed)),
      m_RevM(other.m_RevM),
      m_WhiteXYZ(other.m_WhiteXYZ),
      m_WhiteuvY(other.m_WhiteuvY),
      m_nUOffset(other.m_nUOffset),
      m_nVOffset(other.m_nVOffset),
      m_nForwardTop(other.m_nForwardTop),
      m_Forward(other.m_Forward),
      m_nReverseTop(other.m_nReverseTop),
      m_Reverse(other.m_Reverse),
      m_IntM(other.m_IntM),
      m_IntK(other.m_IntK),
      m_IntRevM(other.m_IntRevM),
      m_XmmM(other.m_XmmM),
      m_XmmK(other.m_XmmK),
      m_XmmRevM(other.m_XmmRevM)
{
}

KroZColorUCS::~KroZColorUCS() = default;

bool KroZColorUCS::CopiedCompletely(const KroZColorUCS& source) const
{
    return m_Forward.GetCount() == source.m_Forward.GetCount() && m_Reverse.GetCount() == source.m_Reverse.GetCount();
}

KROZSTATUS KroZColorUCS::Set(const _KROZVECTOR2* primaries, int whiteLevel)
{
    return KroZColorConvShared::SetConverter(*this, m_M, m_RevM, m_WhitePoint, primaries, whiteLevel);
}

KROZSTATUS KroZColorUCS::Set(const _KROZMATRIX3& matrix, int whiteLevel)
{
    return KroZColorConvShared::SetConverter(*this, matrix, whiteLevel);
}

KROZSTATUS KroZColorUCS::SetColorLimit(int luminanceLimit, int hueLimit)
{
    if (luminanceLimit < 0 || hueLimit < 0) {
        m_ColorLimit.store(0, std::memory_order_relaxed);
        return KROZ_OK;
    }
    if (luminanceLimit > 256 || hueLimit > 256)
        return KROZ_ERR_FAILED;
    m_ColorLimit.store(kLimitOn | static_cast<uint32_t>(luminanceLimit) | (static_cast<uint32_t>(hueLimit) << 16),
                       std::memory_order_relaxed);
    return KROZ_OK;
}

void KroZColorUCS::UpdateWhite()
{
    m_WhiteXYZ = KroZColorConvShared::WhiteXYZ(m_WhitePoint.v[2]);
    KroZColorCIE::XYZ2uvY1976(&m_WhiteuvY, m_WhiteXYZ);
    m_nUOffset = KroZMatrix3INT32S::FixedPoint(m_WhiteuvY.v[0], 65536.0);
    m_nVOffset = KroZMatrix3INT32S::FixedPoint(m_WhiteuvY.v[1], 65536.0);
}

KROZSTATUS KroZColorUCS::MakeUpLUT()
{
    const int32_t n = KroZColorConvShared::ForwardTableSize(m_WhitePoint.v[2]);
    unsigned short* p = KroZColorConvShared::AllocateTable(m_Forward, n);
    if (p == nullptr) {
        m_nForwardTop = -1;
        return KROZ_ERR_FAILED;
    }
    m_nForwardTop = n - 1;
    UpdateWhite();
    for (int32_t i = 0; i < n; ++i)
        p[i] = KroZColorConvShared::LightnessEntry(i, m_WhiteXYZ.v[1]);
    return MakeUpRLUT();
}

KROZSTATUS KroZColorUCS::MakeUpRLUT()
{
    const int32_t n = KroZColorConvShared::kReverseTableSize;
    unsigned short* p = KroZColorConvShared::AllocateTable(m_Reverse, n);
    if (p == nullptr) {
        m_nReverseTop = -1;
        return KROZ_ERR_FAILED;
    }
    m_nReverseTop = n - 1;
    UpdateWhite();
    for (int32_t i = 0; i < n; ++i)
        p[i] = KroZColorConvShared::ReverseYEntry(i, m_WhiteXYZ.v[1]);
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::MakeUpIntegerMatrix()
{
    const KroZMatrix3 k = KroZMatrix3(kChromaticity) * m_M;
    m_IntM = m_M;
    m_IntK = k;
    m_IntRevM = m_RevM;
    m_XmmM = KroZMatrix3INT32S_XMM(m_M);
    m_XmmK = KroZMatrix3INT32S_XMM(k);
    m_XmmRevM = KroZMatrix3INT32S_XMM(m_RevM);
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::ConvertHS(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const
{
    const unsigned short* forward = m_Forward.GetBuffer();
    for (int n = 0; n < count; ++n) {
        i64 duv[3];  // D = X + 15Y + 3Z, 4X, 9Y
        m_IntK.MulWide(duv, src[n].r, src[n].g, src[n].b);
        const i64 d = duv[0], u = duv[1], v = duv[2];
        const i64 i = std::clamp<i64>((v + 73728) / 147456, 0, m_nForwardTop);
        _KROZPIXEL48UCS out{forward[i], 0, 0};
        if (d > 0) {
            const double reciprocal = 1.0 / static_cast<double>(d);
            out.u = ChromaWord(u, d, reciprocal, m_nUOffset);
            out.v = ChromaWord(v, d, reciprocal, m_nVOffset);
        }
        dst[n] = out;
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::ConvertHS_ASM(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const
{
    return ConvertHS(src, dst, count);
}

void KroZColorUCS::ChromaFromWords(const _KROZPIXEL48UCS& p, i64* u, i64* v) const
{
    *u = std::clamp<i64>(static_cast<i64>(p.u) + m_nUOffset, 128, 65535);
    *v = std::clamp<i64>(static_cast<i64>(p.v) + m_nVOffset, 1024, 65535);
}

uint32_t KroZColorUCS::ReverseY(uint16_t lightness) const
{
    return m_Reverse.GetBuffer()[std::min<int32_t>(lightness, m_nReverseTop)];
}

void KroZColorUCS::StoreRGB(_KROZPIXEL48* dst, int32_t r, int32_t g, int32_t b, uint32_t limit)
{
    if ((limit & kLimitOn) != 0) {
        KroZColorLimit::LimitForHueSaveEx4(b, g, r, 65535, static_cast<int>(limit & 0x1FF),
                                           static_cast<int>((limit >> 16) & 0x1FF), 0);
        *dst = _KROZPIXEL48{static_cast<uint16_t>(b), static_cast<uint16_t>(g), static_cast<uint16_t>(r)};
        return;
    }
    *dst = _KROZPIXEL48{Limit16(b), Limit16(g), Limit16(r)};
}

template <bool kSIMD>
void KroZColorUCS::RconvertHSLine(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const
{
    const uint32_t limit = m_ColorLimit.load(std::memory_order_relaxed);
    for (int n = 0; n < count; ++n) {
        const _KROZPIXEL48UCS p = src[n];
        i64 u = 0, v = 0;
        ChromaFromWords(p, &u, &v);
        const uint32_t y = ReverseY(p.l);
        if (y == 0) {
            dst[n] = _KROZPIXEL48{0, 0, 0};
            continue;
        }
        // X = Y 9u' / 4v' and Z = Y (12 - 3u' - 20v') / 4v' in unsigned 32 bits, which the
        // floors of u and v keep from overflowing.
        const uint32_t uy = static_cast<uint32_t>(u) * y;
        const uint32_t x = uy / (static_cast<uint32_t>(4 * v) / 9);
        const i64 z = std::max<i64>(
            0, static_cast<i64>((65536u * y - uy / 4) / (static_cast<uint32_t>(v) / 3)) - 5 * static_cast<i64>(y));
        int32_t rgb[3];
        if constexpr (kSIMD)
            m_XmmRevM.MulUnsigned(&rgb[0], &rgb[1], &rgb[2], static_cast<int>(x), static_cast<int>(y),
                                  static_cast<int>(z));
        else
            m_IntRevM.MulRound(rgb, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
        StoreRGB(&dst[n], rgb[0], rgb[1], rgb[2], limit);
    }
}

KROZSTATUS KroZColorUCS::RconvertHS_SSE2(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const
{
    RconvertHSLine<true>(src, dst, count);
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::RconvertHS(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const
{
    RconvertHSLine<false>(src, dst, count);
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::Convert(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const
{
    const unsigned short* forward = m_Forward.GetBuffer();
    for (int n = 0; n < count; ++n) {
        i64 sums[3];
        m_IntM.MulWide(sums, src[n].r, src[n].g, src[n].b);
        const i64 xs = sums[0], ys = sums[1], zs = sums[2];
        const i64 i = std::clamp<i64>((ys + 8192) / 16384, 0, m_nForwardTop);
        _KROZPIXEL48UCS out{forward[i], 0, 0};
        const i64 x = std::clamp<i64>(xs, 0, kChromaMax);
        const i64 y = std::clamp<i64>(ys, 0, kChromaMax);
        const i64 z = std::clamp<i64>(zs, 0, kChromaMax);
        const i64 s = x + y + z;
        if (s != 0) {
            const i64 cx = x * 65536 / s;
            const i64 cy = y * 65536 / s;
            const i64 d = 12 * cy - 2 * cx + 196608;
            if (d != 0) {
                out.u = Clamp16(4 * cx * 65536 / d - m_nUOffset);
                out.v = Clamp16(9 * cy * 65536 / d - m_nVOffset);
            }
        }
        dst[n] = out;
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::Rconvert(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const
{
    const uint32_t limit = m_ColorLimit.load(std::memory_order_relaxed);
    for (int n = 0; n < count; ++n) {
        const _KROZPIXEL48UCS p = src[n];
        i64 u = 0, v = 0;
        ChromaFromWords(p, &u, &v);
        const i64 c = 3 * u + 393216 - 8 * v;
        i64 cx = 21845, cy = 21845;
        if (c != 0) {
            cx = SaturatingQuotient(9 * u * 65536, 2 * c);
            cy = SaturatingQuotient(2 * v * 65536, c);
        }
        const i64 y = ReverseY(p.l);
        i64 x = 0, z = 0, yy = 0;
        if (y != 0 && cy != 0) {
            yy = y;
            x = std::max<i64>(0, cx * y / cy);
            z = std::max<i64>(0, (65536 - cx - cy) * y / cy);
        }
        int32_t rgb[3];
        m_IntRevM.MulRound(rgb, KroZMatrix3INT32S::SaturateInt32(x), static_cast<int32_t>(yy),
                           KroZMatrix3INT32S::SaturateInt32(z));
        StoreRGB(&dst[n], rgb[0], rgb[1], rgb[2], limit);
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorUCS::Convert(KroZTccb* dst, KroZTccb* src, KroZTiffExifTypeDefine::_COLORSPACE colorSpace,
                                 const _KROZRECT* rect)
{
    if (src == nullptr || dst == nullptr || src->GetPixelBytes() != 4 || dst->GetPixelBytes() != 6 ||
        colorSpace != KroZTiffExifTypeDefine::COLORSPACE_SRGB)
        return KROZ_ERR_FAILED;
    uint16_t linear[256];
    KROZSTATUS status = MakesRGBLinearTable(linear);
    if (status != KROZ_OK)
        return status;

    KroZObjContainer<KroZColorUCS> conv;
    status = KroZColorUCSServer::GetUCSConv(&conv, KroZMatrix3::m_unit, 4095);
    if (status != KROZ_OK)
        return status;

    _KROZRECT area{0, 0, 0, 0};
    if (rect != nullptr) {
        area = *rect;
    } else {
        const _KROZRECT valid = src->GetValidRect();
        if (valid.left <= valid.right && valid.top <= valid.bottom)
            area = valid;
    }
    if (area.right <= area.left || area.bottom <= area.top)
        return KROZ_ERR_FAILED;

    const auto upright = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;
    KroZTccbPixelsIO reader, writer;
    status = reader.BeginAccess(src, upright, 0, &area, 1);
    if (status != KROZ_OK)
        return status;
    status = writer.BeginAccess(dst, upright, 1, &area, 1);
    if (status != KROZ_OK) {
        reader.EndAccess(nullptr);
        return status;
    }
    const int runLength = reader.GetRunLength();
    KroZBuffer<_KROZPIXEL32> line32;
    KroZBuffer<_KROZPIXEL48> line48;
    KroZBuffer<_KROZPIXEL48UCS> lineUCS;
    if (line32.NewFunc(runLength, 1) == nullptr || line48.NewFunc(runLength, 1) == nullptr ||
        lineUCS.NewFunc(runLength, 1) == nullptr)
        status = KROZ_ERR_FAILED;
    const KroZColorUCS* pConv = conv.Get();
    for (i64 row = area.top; row < area.bottom && status == KROZ_OK; ++row) {
        status = reader.GetPixels(line32.GetBuffer());
        if (status != KROZ_OK)
            break;
        for (int x = 0; x < runLength; ++x) {
            const _KROZPIXEL32& p = line32.GetBuffer()[x];
            line48.GetBuffer()[x] = _KROZPIXEL48{linear[p.b], linear[p.g], linear[p.r]};
        }
        status = pConv->ConvertHS(line48.GetBuffer(), lineUCS.GetBuffer(), runLength);
        if (status == KROZ_OK)
            status = writer.SetPixels(lineUCS.GetBuffer());
    }
    reader.EndAccess(nullptr);
    writer.EndAccess(nullptr);
    return status;
}

KROZSTATUS KroZColorUCS::MakesRGBLinearTable(uint16_t* table)
{
    KroZCnvPolyLine curve;
    KroZCnvPolyLine reverse;
    KROZSTATUS status = curve.MakesRGBCurve(256, 1.0);
    if (status == KROZ_OK)
        status = reverse.SetReverse(curve);
    if (status != KROZ_OK)
        return status;
    for (int i = 0; i < 256; ++i)
        table[i] = Limit16(static_cast<i64>(std::floor(reverse.Convert(i / 255.0, 1) * 4095.0 + 0.5)));
    return KROZ_OK;
}

KROZSTATUS KroZColorUCSServer::GetUCSConv(KroZObjContainer<KroZColorUCS>* out, const _KROZMATRIX3& matrix,
                                          int whiteLevel)
{
    return KroZColorConvShared::GetConv(m_CacheMan, out, matrix, whiteLevel,
                                        [](KroZColorUCS& conv) { conv.SetColorLimit(-1, -1); });
}
