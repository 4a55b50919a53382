#include "KroZColorLAB.h"

#include <algorithm>
#include <cmath>

#include "KroZColorCIE.h"
#include "KroZColorConvShared.h"
#include "KroZMath.h"

// Lives until the process ends, so that no converter is freed after the engine allocator.
KroZCacheMan<KroZColorLAB>& KroZColorLABServer::m_CacheMan = *new KroZCacheMan<KroZColorLAB>();

namespace {

using i64 = int64_t;

constexpr double kLinearSlope = 7.78703703028514;
constexpr double kLinearOffset = 0.13793103448275862;  // 16 / 116

int16_t Clamp16(i64 v) { return static_cast<int16_t>(std::clamp<i64>(v, -32768, 32767)); }

int FEntry(double t)
{
    const double f = t > 0.008856 ? std::pow(t, 1.0 / 3.0) : kLinearSlope * t + kLinearOffset;
    return KroZMatrix3INT32S::FixedPoint(f, 64000.0);
}

// The inverse of f for a table index i / scale.
double InverseF(double t)
{
    return t > 0.2068930344229638 ? t * t * t : (t - kLinearOffset) / kLinearSlope;
}

// floor(v + 0.5) limited to 0..2^31 - 1, so that entries also fit the matrix inputs.
unsigned int Quad(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r > 0.0))
        return 0;
    return r >= 2147483647.0 ? 2147483647u : static_cast<unsigned int>(r);
}

}  // namespace

KroZColorLAB::KroZColorLAB()
    : m_M{}, m_WhitePoint(KroZColorConvShared::InitialWhitePoint()), m_RevM{}, m_WhiteXYZ{}
{
}

KroZColorLAB::KroZColorLAB(const KroZColorLAB& other)
    : KroZObjContents(other),
      m_M(other.m_M),
      m_WhitePoint(other.m_WhitePoint),
      m_RevM(other.m_RevM),
      m_WhiteXYZ(other.m_WhiteXYZ),
      m_nForwardTop(other.m_nForwardTop),
      m_Lightness(other.m_Lightness),
      m_fX(other.m_fX),
      m_fY(other.m_fY),
      m_fZ(other.m_fZ),
      m_nReverseTop(other.m_nReverseTop),
      m_LightnessTofY(other.m_LightnessTofY),
      m_X(other.m_X),
      m_Y(other.m_Y),
      m_Z(other.m_Z),
      m_IntM(other.m_IntM),
      m_IntRevM(other.m_IntRevM)
{
}

KroZColorLAB::~KroZColorLAB() = default;

bool KroZColorLAB::CopiedCompletely(const KroZColorLAB& source) const
{
    return m_Lightness.GetCount() == source.m_Lightness.GetCount() && m_fX.GetCount() == source.m_fX.GetCount() &&
           m_fY.GetCount() == source.m_fY.GetCount() && m_fZ.GetCount() == source.m_fZ.GetCount() &&
           m_LightnessTofY.GetCount() == source.m_LightnessTofY.GetCount() &&
           m_X.GetCount() == source.m_X.GetCount() && m_Y.GetCount() == source.m_Y.GetCount() &&
           m_Z.GetCount() == source.m_Z.GetCount();
}

KROZSTATUS KroZColorLAB::Set(const _KROZVECTOR2* primaries, int whiteLevel)
{
    return KroZColorConvShared::SetConverter(*this, m_M, m_RevM, m_WhitePoint, primaries, whiteLevel);
}

KROZSTATUS KroZColorLAB::Set(const _KROZMATRIX3& matrix, int whiteLevel)
{
    return KroZColorConvShared::SetConverter(*this, matrix, whiteLevel);
}

KROZSTATUS KroZColorLAB::MakeUpLUT()
{
    const int32_t n = KroZColorConvShared::ForwardTableSize(m_WhitePoint.v[2]);
    unsigned short* pL = KroZColorConvShared::AllocateTable(m_Lightness, n);
    int* pX = KroZColorConvShared::AllocateTable(m_fX, n);
    int* pY = KroZColorConvShared::AllocateTable(m_fY, n);
    int* pZ = KroZColorConvShared::AllocateTable(m_fZ, n);
    if (pL == nullptr || pX == nullptr || pY == nullptr || pZ == nullptr) {
        m_nForwardTop = -1;
        return KROZ_ERR_FAILED;
    }
    m_nForwardTop = n - 1;
    m_WhiteXYZ = KroZColorConvShared::WhiteXYZ(m_WhitePoint.v[2]);
    const double sx = 1.0 / (4.0 * m_WhiteXYZ.v[0]);
    const double sy = 1.0 / (4.0 * m_WhiteXYZ.v[1]);
    const double sz = 1.0 / (4.0 * m_WhiteXYZ.v[2]);
    for (int32_t i = 0; i < n; ++i) {
        pX[i] = FEntry(i * sx);
        pY[i] = FEntry(i * sy);
        pZ[i] = FEntry(i * sz);
        pL[i] = KroZColorConvShared::LightnessEntry(i, m_WhiteXYZ.v[1]);
    }
    return MakeUpRLUT();
}

KROZSTATUS KroZColorLAB::MakeUpRLUT()
{
    const int32_t n = KroZColorConvShared::kReverseTableSize;
    unsigned int* pF = KroZColorConvShared::AllocateTable(m_LightnessTofY, n);
    unsigned int* pX = KroZColorConvShared::AllocateTable(m_X, n);
    unsigned short* pY = KroZColorConvShared::AllocateTable(m_Y, n);
    unsigned int* pZ = KroZColorConvShared::AllocateTable(m_Z, n);
    if (pF == nullptr || pX == nullptr || pY == nullptr || pZ == nullptr) {
        m_nReverseTop = -1;
        return KROZ_ERR_FAILED;
    }
    m_nReverseTop = n - 1;
    m_WhiteXYZ = KroZColorConvShared::WhiteXYZ(m_WhitePoint.v[2]);
    for (int32_t i = 0; i < n; ++i) {
        const double lightness = i / 256.0;
        const double f = lightness > 7.9995919930638095 ? (lightness + 16.0) / 116.0
                                                        : 0.008620689655172407 * lightness + kLinearOffset;
        pF[i] = static_cast<unsigned int>(std::clamp(std::floor(f * 500.0 * 128.0 + 0.5), 0.0, 4294967295.0));
        pY[i] = KroZColorConvShared::ReverseYEntry(i, m_WhiteXYZ.v[1]);
        pX[i] = Quad(InverseF(i / 64000.0) * m_WhiteXYZ.v[0]);
        pZ[i] = Quad(InverseF(i / 25600.0) * m_WhiteXYZ.v[2]);
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorLAB::MakeUpIntegerMatrix()
{
    m_IntM = m_M;
    m_IntRevM = m_RevM;
    return KROZ_OK;
}

KROZSTATUS KroZColorLAB::Convert(const _KROZPIXEL48* src, _KROZPIXEL48LAB* dst, int count) const
{
    for (int n = 0; n < count; ++n) {
        int32_t q[3];  // 4X, 4Y, 4Z rounded
        m_IntM.MulQuarter(q, src[n].r, src[n].g, src[n].b);
        const i64 fY = Entry(m_fY, q[1], m_nForwardTop);
        _KROZPIXEL48LAB out;
        out.l = Entry(m_Lightness, q[1], m_nForwardTop);
        out.a = Clamp16(Entry(m_fX, q[0], m_nForwardTop) - fY);
        out.b = Clamp16((fY - Entry(m_fZ, q[2], m_nForwardTop)) * 200 / 500);
        dst[n] = out;
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorLAB::Rconvert(const _KROZPIXEL48LAB* src, _KROZPIXEL48* dst, int count) const
{
    for (int n = 0; n < count; ++n) {
        const _KROZPIXEL48LAB p = src[n];
        const int32_t l = std::min<int32_t>(p.l, m_nReverseTop);
        const i64 c = m_LightnessTofY.GetBuffer()[l];
        const int32_t x = static_cast<int32_t>(Entry(m_X, p.a + c, m_nReverseTop));
        const int32_t y = m_Y.GetBuffer()[l];
        const int32_t z = static_cast<int32_t>(Entry(m_Z, c * 200 / 500 - p.b, m_nReverseTop));
        int32_t rgb[3];
        m_IntRevM.MulRound(rgb, x, y, z);
        dst[n] = _KROZPIXEL48{static_cast<uint16_t>(std::clamp(rgb[2], 0, 65535)),
                              static_cast<uint16_t>(std::clamp(rgb[1], 0, 65535)),
                              static_cast<uint16_t>(std::clamp(rgb[0], 0, 65535))};
    }
    return KROZ_OK;
}

KROZSTATUS KroZColorLABServer::GetLABConv(KroZObjContainer<KroZColorLAB>* out, const _KROZMATRIX3& matrix,
                                          int whiteLevel)
{
    return KroZColorConvShared::GetConv(m_CacheMan, out, matrix, whiteLevel, [](KroZColorLAB&) {});
}
