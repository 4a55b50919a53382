#include "KroZColorCIE.h"

#include "KroZColorCIEMath.h"

#include <algorithm>
#include <cmath>
#include <mutex>

using namespace KroZColorCIEMath;

namespace {

// The engine's sRGB curve: its thresholds are its own, not those of IEC 61966-2-1, so that
// stored images keep their values.
constexpr double kEncodeThreshold = 0.0034;
constexpr double kDecodeThreshold = 0.043927999999999995;  // 0.0034 * 12.92 in double arithmetic
constexpr double kLinearSlope = 12.92;
constexpr double kGamma = 2.4;
constexpr double kOffset = 0.055;
constexpr double kScale = 1.055;

// Column k is (x_k, y_k, 1 - x_k - y_k).
KroZMatrix3 PrimariesMatrix(const _KROZVECTOR2* primaries)
{
    KroZMatrix3 p;
    for (int k = 0; k < 3; ++k)
        p.v[k] = KroZVector3(primaries[k].x, primaries[k].y, 1.0 - primaries[k].x - primaries[k].y);
    return p;
}

KroZVector3 WhiteVector(const _KROZVECTOR2& white) { return {white.x, white.y, 1.0 - white.x - white.y}; }

KroZVector3 Scaled(const KroZVector3& v, double s) { return {v.v[0] * s, v.v[1] * s, v.v[2] * s}; }

// A fixed matrix, built on the first request and only read afterwards.
struct CachedMatrix {
    std::once_flag once;
    KroZMatrix3 matrix;
};

template <class Build>
KroZMatrix3 Cached(CachedMatrix& cache, Build build)
{
    std::call_once(cache.once, [&] { build(&cache.matrix); });
    return cache.matrix;
}

using SpaceMatrixFunc = int16_t (*)(_KROZMATRIX3*, const _KROZVECTOR2*, const _KROZVECTOR2&, unsigned char);

KroZMatrix3 CachedSpaceMatrix(CachedMatrix& plain, CachedMatrix& normalised, SpaceMatrixFunc calc,
                              const _KROZVECTOR2* primaries, const _KROZVECTOR2& white, unsigned char normalize)
{
    return Cached(normalize ? normalised : plain, [&](_KROZMATRIX3* m) { calc(m, primaries, white, normalize); });
}

KroZMatrix3 CachedColorMatrix(CachedMatrix& cache, const _KROZVECTOR2* srcPrimaries, const _KROZVECTOR2& srcWhite,
                              const _KROZVECTOR2* dstPrimaries, const _KROZVECTOR2& dstWhite)
{
    return Cached(cache, [&](_KROZMATRIX3* m) {
        KroZColorCIE::CalcColorMatrix(m, srcPrimaries, srcWhite, dstPrimaries, dstWhite);
    });
}

int16_t CopySpace(_KROZVECTOR2* primaries, _KROZVECTOR2* white, const _KROZVECTOR2* tablePrimaries,
                  const _KROZVECTOR2& tableWhite)
{
    if (primaries == nullptr)
        return -1;
    std::copy(tablePrimaries, tablePrimaries + 3, primaries);
    if (white != nullptr)
        *white = tableWhite;
    return 0;
}

bool IsNegativeOrNaN(double v) { return !(v >= 0.0); }

} // namespace

const _KROZVECTOR2 KroZColorCIE::m_V3sRGB[3] = {{0.64, 0.33}, {0.30, 0.60}, {0.15, 0.06}};
const _KROZVECTOR2 KroZColorCIE::m_WPsRGB = {0.3127, 0.3290};
const _KROZVECTOR2 KroZColorCIE::m_V3adobeRGB[3] = {{0.64, 0.33}, {0.21, 0.71}, {0.15, 0.06}};
const _KROZVECTOR2 KroZColorCIE::m_WPadobeRGB = {0.3127, 0.3290};
const _KROZVECTOR2 KroZColorCIE::m_V3KRORGB[3] = {{0.71, 0.28}, {0.07, 0.92}, {0.12, 0.02}};
const _KROZVECTOR2 KroZColorCIE::m_WPKRORGB = {0.3127, 0.3290};

int16_t KroZColorCIE::GetsRGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white)
{
    return CopySpace(primaries, white, m_V3sRGB, m_WPsRGB);
}

int16_t KroZColorCIE::GetadobeRGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white)
{
    return CopySpace(primaries, white, m_V3adobeRGB, m_WPadobeRGB);
}

int16_t KroZColorCIE::GetKRORGB(_KROZVECTOR2* primaries, _KROZVECTOR2* white)
{
    return CopySpace(primaries, white, m_V3KRORGB, m_WPKRORGB);
}

KroZVector3 KroZColorCIE::GetsRGBLuminanceFactor() { return {0.2126, 0.7152, 0.0722}; }

KroZVector3 KroZColorCIE::GetsBGRLuminanceFactor() { return {0.0722, 0.7152, 0.2126}; }

int16_t KroZColorCIE::CalcvRGB2XYZMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                                         unsigned char normalize)
{
    if (out == nullptr || primaries == nullptr)
        return -1;
    const KroZMatrix3 p = PrimariesMatrix(primaries);
    KroZMatrix3 inverse;
    const int16_t status = p.Rev(&inverse);
    if (status != 0)
        return status;
    const KroZVector3 s = Scaled(inverse * WhiteVector(white), 3.0);
    KroZMatrix3 m;
    for (int k = 0; k < 3; ++k)
        m.v[k] = Scaled(p.v[k], s.v[k]);
    if (normalize) {
        const double whiteY = s.v[0] * primaries[0].y + s.v[1] * primaries[1].y + s.v[2] * primaries[2].y;
        for (int k = 0; k < 3; ++k)
            m.v[k] = Scaled(m.v[k], 1.0 / whiteY);
    }
    *out = m;
    return 0;
}

int16_t KroZColorCIE::CalcXYZ2vRGBMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                                         unsigned char normalize)
{
    if (out == nullptr)
        return -1;
    KroZMatrix3 m;
    const int16_t status = CalcvRGB2XYZMatrix(&m, primaries, white, normalize);
    if (status != 0)
        return status;
    return m.Rev(out);
}

int16_t KroZColorCIE::rgb2xy(_KROZVECTOR2* out, const _KROZVECTOR3& rgb, const _KROZVECTOR2* primaries,
                             const _KROZVECTOR2& white, unsigned char check)
{
    if (out == nullptr || primaries == nullptr)
        return -1;
    const KroZMatrix3 p = PrimariesMatrix(primaries);
    KroZMatrix3 inverse;
    const int16_t status = p.Rev(&inverse);
    if (status != 0)
        return status;
    const KroZVector3 s = inverse * WhiteVector(white);
    const KroZVector3 xyz = p * KroZVector3(s.v[0] * rgb.v[0], s.v[1] * rgb.v[1], s.v[2] * rgb.v[2]);
    if (check) {
        for (int k = 0; k < 3; ++k) {
            if (IsNegativeOrNaN(s.v[k]) || IsNegativeOrNaN(xyz.v[k]))
                return -1;
        }
    }
    *out = Chromaticity(xyz);
    return 0;
}

int16_t KroZColorCIE::xy2rgb(_KROZVECTOR3* out, const _KROZVECTOR2& xy, const _KROZVECTOR2* primaries,
                             const _KROZVECTOR2& white, unsigned char check)
{
    if (out == nullptr || primaries == nullptr)
        return -1;
    KroZMatrix3 inverse;
    const int16_t status = PrimariesMatrix(primaries).Rev(&inverse);
    if (status != 0)
        return status;
    const KroZVector3 q = inverse * WhiteVector(xy);
    const KroZVector3 s = Scaled(inverse * WhiteVector(white), 3.0);
    if (check) {
        for (int k = 0; k < 3; ++k) {
            if (IsNegativeOrNaN(s.v[k]) || IsNegativeOrNaN(q.v[k]))
                return -1;
        }
    }
    *out = KroZVector3(q.v[0] / s.v[0], q.v[1] / s.v[1], q.v[2] / s.v[2]);
    return 0;
}

int16_t KroZColorCIE::sRGB2xy(_KROZVECTOR2* out, const _KROZVECTOR3& rgb)
{
    return rgb2xy(out, rgb, m_V3sRGB, m_WPsRGB, 0);
}

int16_t KroZColorCIE::xy2sRGB(_KROZVECTOR3* out, const _KROZVECTOR2& xy)
{
    return xy2rgb(out, xy, m_V3sRGB, m_WPsRGB, 0);
}

int16_t KroZColorCIE::xy2adobeRGB(_KROZVECTOR3* out, const _KROZVECTOR2& xy)
{
    return xy2rgb(out, xy, m_V3adobeRGB, m_WPadobeRGB, 0);
}

int16_t KroZColorCIE::rgb2vRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m, const _KROZVECTOR2* primaries,
                               const _KROZVECTOR2& white)
{
    if (out == nullptr)
        return -1;
    for (int k = 0; k < 3; ++k) {
        const int16_t status = rgb2xy(&out[k], m.v[k], primaries, white, 0);
        if (status != 0)
            return status;
    }
    return 0;
}

int16_t KroZColorCIE::sRGB2vRGB(_KROZVECTOR2* out, const _KROZMATRIX3& m)
{
    return rgb2vRGB(out, m, m_V3sRGB, m_WPsRGB);
}

int16_t KroZColorCIE::Kelvin2rgb(_KROZVECTOR3* out, const _KROZVECTOR2* primaries, const _KROZVECTOR2& white,
                                 double kelvin, double duv)
{
    if (out == nullptr || !(kelvin > 0.0))
        return -1;
    _KROZVECTOR2 uv;
    const int16_t status = Mired2uv(&uv, 1e6 / kelvin, duv);
    if (status != 0)
        return status;
    _KROZVECTOR2 xy;
    if (!FromUv(&xy, uv))
        return -1;
    return xy2rgb(out, xy, primaries, white, 0);
}

int16_t KroZColorCIE::rgb2Kelvin(double* outKelvin, const _KROZVECTOR3& rgb, const _KROZVECTOR2* primaries,
                                 const _KROZVECTOR2& white, double* outDuv)
{
    _KROZVECTOR2 xy;
    const int16_t status = rgb2xy(&xy, rgb, primaries, white, 0);
    if (status != 0)
        return status;
    return xy2Kelvin(outKelvin, xy, outDuv);
}

int16_t KroZColorCIE::CalcColorMatrix(_KROZMATRIX3* out, const _KROZVECTOR2* srcPrimaries, _KROZVECTOR2 srcWhite,
                                      const _KROZVECTOR2* dstPrimaries, _KROZVECTOR2 dstWhite)
{
    if (out == nullptr)
        return -1;
    KroZMatrix3 toXYZ;
    KroZMatrix3 fromXYZ;
    int16_t status = CalcvRGB2XYZMatrix(&toXYZ, srcPrimaries, srcWhite, 0);
    if (status != 0)
        return status;
    status = CalcXYZ2vRGBMatrix(&fromXYZ, dstPrimaries, dstWhite, 0);
    if (status != 0)
        return status;
    *out = fromXYZ * toXYZ;
    return 0;
}

KroZMatrix3 KroZColorCIE::GetsRGB2XYZ(unsigned char normalize)
{
    static CachedMatrix s_sRGB2XYZ;
    static CachedMatrix s_sRGB2XYZNormalize;
    return CachedSpaceMatrix(s_sRGB2XYZ, s_sRGB2XYZNormalize, CalcvRGB2XYZMatrix, m_V3sRGB, m_WPsRGB, normalize);
}

KroZMatrix3 KroZColorCIE::GetXYZ2sRGB(unsigned char normalize)
{
    static CachedMatrix s_XYZ2sRGB;
    static CachedMatrix s_XYZ2sRGBNormalize;
    return CachedSpaceMatrix(s_XYZ2sRGB, s_XYZ2sRGBNormalize, CalcXYZ2vRGBMatrix, m_V3sRGB, m_WPsRGB, normalize);
}

KroZMatrix3 KroZColorCIE::GetadobeRGB2XYZ(unsigned char normalize)
{
    static CachedMatrix s_adobeRGB2XYZ;
    static CachedMatrix s_adobeRGB2XYZNormalize;
    return CachedSpaceMatrix(s_adobeRGB2XYZ, s_adobeRGB2XYZNormalize, CalcvRGB2XYZMatrix, m_V3adobeRGB, m_WPadobeRGB,
                             normalize);
}

KroZMatrix3 KroZColorCIE::GetXYZ2adobeRGB(unsigned char normalize)
{
    static CachedMatrix s_XYZ2adobeRGB;
    static CachedMatrix s_XYZ2adobeRGBNormalize;
    return CachedSpaceMatrix(s_XYZ2adobeRGB, s_XYZ2adobeRGBNormalize, CalcXYZ2vRGBMatrix, m_V3adobeRGB, m_WPadobeRGB,
                             normalize);
}

KroZMatrix3 KroZColorCIE::GetKRORGB2XYZ(unsigned char normalize)
{
    static CachedMatrix s_KRORGB2XYZ;
    static CachedMatrix s_KRORGB2XYZNormalize;
    return CachedSpaceMatrix(s_KRORGB2XYZ, s_KRORGB2XYZNormalize, CalcvRGB2XYZMatrix, m_V3KRORGB, m_WPKRORGB,
                             normalize);
}

KroZMatrix3 KroZColorCIE::GetXYZ2KRORGB(unsigned char normalize)
{
    static CachedMatrix s_XYZ2KRORGB;
    static CachedMatrix s_XYZ2KRORGBNormalize;
    return CachedSpaceMatrix(s_XYZ2KRORGB, s_XYZ2KRORGBNormalize, CalcXYZ2vRGBMatrix, m_V3KRORGB, m_WPKRORGB,
                             normalize);
}

KroZMatrix3 KroZColorCIE::GetsRGB2KRORGB()
{
    static CachedMatrix s_sRGB2KRORGB;
    return CachedColorMatrix(s_sRGB2KRORGB, m_V3sRGB, m_WPsRGB, m_V3KRORGB, m_WPKRORGB);
}

KroZMatrix3 KroZColorCIE::GetKRORGB2sRGB()
{
    static CachedMatrix s_KRORGB2sRGB;
    return CachedColorMatrix(s_KRORGB2sRGB, m_V3KRORGB, m_WPKRORGB, m_V3sRGB, m_WPsRGB);
}

KroZMatrix3 KroZColorCIE::GetadobeRGB2KRORGB()
{
    static CachedMatrix s_adobeRGB2KRORGB;
    return CachedColorMatrix(s_adobeRGB2KRORGB, m_V3adobeRGB, m_WPadobeRGB, m_V3KRORGB, m_WPKRORGB);
}

KroZMatrix3 KroZColorCIE::GetKRORGB2adobeRGB()
{
    static CachedMatrix s_KRORGB2adobeRGB;
    return CachedColorMatrix(s_KRORGB2adobeRGB, m_V3KRORGB, m_WPKRORGB, m_V3adobeRGB, m_WPadobeRGB);
}

double KroZColorCIE::ConvsRGBGamma(double v)
{
    if (v > kEncodeThreshold || std::isnan(v))
        return kScale * std::pow(v, 1.0 / kGamma) - kOffset;
    return kLinearSlope * v;
}

double KroZColorCIE::RconvsRGBGamma(double v)
{
    if (v > kDecodeThreshold || std::isnan(v))
        return std::pow((v + kOffset) / kScale, kGamma);
    return v / kLinearSlope;
}

KroZVector3 KroZColorCIE::ConvsRGBGammaV(const _KROZVECTOR3& v)
{
    return {ConvsRGBGamma(v.v[0]), ConvsRGBGamma(v.v[1]), ConvsRGBGamma(v.v[2])};
}

KroZVector3 KroZColorCIE::RconvsRGBGammaV(const _KROZVECTOR3& v)
{
    return {RconvsRGBGamma(v.v[0]), RconvsRGBGamma(v.v[1]), RconvsRGBGamma(v.v[2])};
}

KroZVector3 KroZColorCIE::sRGB2XYZ(const _KROZVECTOR3& rgb, const _KROZVECTOR3& white, unsigned char encoded)
{
    const KroZMatrix3 s = GetsRGB2XYZ(0);
    const KroZVector3 t = s * (encoded ? RconvsRGBGammaV(rgb) : KroZVector3(rgb));
    const KroZVector3 one = s * KroZVector3(1.0, 1.0, 1.0);
    return {t.v[0] * white.v[0] / one.v[0], t.v[1] * white.v[1] / one.v[1], t.v[2] * white.v[2] / one.v[2]};
}

KroZVector3 KroZColorCIE::sRGB2XYZPixel(const _KROZPIXEL32& pixel, const _KROZVECTOR3& white)
{
    return sRGB2XYZ(KroZVector3(pixel.r / 255.0, pixel.g / 255.0, pixel.b / 255.0), white, 1);
}

KroZVector3 KroZColorCIE::XYZ2sRGB(const _KROZVECTOR3& xyz, const _KROZVECTOR3& white, unsigned char encode)
{
    const KroZMatrix3 t = GetXYZ2sRGB(0);
    const KroZVector3 c = t * xyz;
    const KroZVector3 w = t * white;
    const KroZVector3 rgb(c.v[0] / w.v[0], c.v[1] / w.v[1], c.v[2] / w.v[2]);
    return encode ? ConvsRGBGammaV(rgb) : rgb;
}

_KROZPIXEL32 KroZColorCIE::XYZ2sRGBPixel(const _KROZVECTOR3& xyz, const _KROZVECTOR3& white)
{
    const KroZVector3 rgb = XYZ2sRGB(xyz, white, 1);
    auto toByte = [](double v) {
        return static_cast<uint8_t>(std::clamp(KroZMath::CnvINT32S(255.0 * v), 0, 255));
    };
    return {toByte(rgb.v[2]), toByte(rgb.v[1]), toByte(rgb.v[0]), 255};
}

bool KroZColorCIE::IsInsidesRGB(const _KROZVECTOR3& xyz)
{
    const KroZVector3 rgb = GetXYZ2sRGB(0) * xyz;
    for (double c : rgb.v) {
        if (!(c > 0.0 || IsZero(c)))
            return false;
    }
    return true;
}
