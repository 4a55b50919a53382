#include "KroZColorCIE.h"

#include "KroZColorCIEMath.h"
#include "KroZSemaphoreX.h"

#include <cmath>

using namespace KroZColorCIEMath;

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZColorCIEAdaptation";

// XYZ to cone responses.
constexpr KroZMatrix3 kBradford(_KROZMATRIX3{{{{0.8951, -0.7502, 0.0389}},
                                              {{0.2664, 1.7135, -0.0685}},
                                              {{-0.1614, 0.0367, 1.0296}}}});

// Within the tolerance relative to the cached vector's length; the zero vector equals only itself.
bool IsSameWhite(const KroZVector3& cached, const _KROZVECTOR3& white)
{
    const KroZVector3 d(cached.v[0] - white.v[0], cached.v[1] - white.v[1], cached.v[2] - white.v[2]);
    return d.Length() <= KroZMath::m_allowance * cached.Length();
}

// Mb^-1 diag(rho(dst) / rho(src)) Mb. Cone responses that count as zero have no ratio.
int16_t BradfordMatrix(KroZMatrix3* out, const _KROZVECTOR3& dstWhite, const _KROZVECTOR3& srcWhite)
{
    KroZMatrix3 inverse;
    const int16_t status = kBradford.Rev(&inverse);
    if (status != 0)
        return status;
    const KroZVector3 dst = kBradford * dstWhite;
    const KroZVector3 src = kBradford * srcWhite;
    for (double rho : src.v) {
        if (IsZero(rho))
            return -1;
    }
    *out = inverse * (DiagonalMatrix(dst.v[0] / src.v[0], dst.v[1] / src.v[1], dst.v[2] / src.v[2]) * kBradford);
    return 0;
}

int16_t WhiteXYZ(KroZVector3* out, KroZColorCIE::_STANDARD_ILLUMINANT illuminant)
{
    const _KROZVECTOR2& xy = KroZColorCIE::m_StandardIlluminantTbl[illuminant];
    return KroZColorCIE::xyY2XYZ(out, KroZVector3(xy.x, xy.y, 1.0));
}

int16_t D65toD50(KroZMatrix3* out)
{
    KroZVector3 d50;
    KroZVector3 d65;
    int16_t status = WhiteXYZ(&d50, KroZColorCIE::ILLUMINANT_D50);
    if (status == 0)
        status = WhiteXYZ(&d65, KroZColorCIE::ILLUMINANT_D65);
    if (status == 0)
        status = BradfordMatrix(out, d50, d65);
    return status;
}

// A matrix built once under its lock and then applied to the input, still under the lock.
struct FixedAdaptation {
    KroZSemaphoreX sem;
    KroZMatrix3 matrix;
    bool calculated = false;

    template <class Build>
    int16_t Apply(_KROZVECTOR3* out, const _KROZVECTOR3& in, Build build)
    {
        KroZStBlock<KroZSemaphoreX> lock(&sem, __LINE__, kSourcePath);
        if (!calculated) {
            const int16_t status = build(&matrix);
            if (status != 0)
                return status;
            calculated = true;
        }
        if (out != nullptr)
            *out = matrix * in;
        return 0;
    }
};

template <class VectorForm>
int16_t ApplyToColumns(_KROZMATRIX3* out, const _KROZMATRIX3& in, VectorForm vectorForm)
{
    if (out == nullptr)
        return -1;
    for (int k = 0; k < 3; ++k) {
        const int16_t status = vectorForm(&out->v[k], in.v[k]);
        if (status != 0)
            return status;
    }
    return 0;
}

} // namespace

int16_t KroZColorCIE::CalcColorAdaptation(_KROZVECTOR3* out, const _KROZVECTOR3& in, const _KROZVECTOR3& dstWhite,
                                          const _KROZVECTOR3& srcWhite)
{
    static KroZSemaphoreX s_sem;
    static KroZVector3 s_XYZIlluminantDst;
    static KroZVector3 s_XYZIlluminantSrc;
    static KroZMatrix3 s_CnvMatrix;
    KroZStBlock<KroZSemaphoreX> lock(&s_sem, __LINE__, kSourcePath);
    if (!IsSameWhite(s_XYZIlluminantDst, dstWhite) || !IsSameWhite(s_XYZIlluminantSrc, srcWhite)) {
        // The destination white is brought to the source white's luminance first.
        if (IsZero(dstWhite.v[1]))
            return -1;
        const double f = srcWhite.v[1] / dstWhite.v[1];
        KroZMatrix3 m;
        const int16_t status =
            BradfordMatrix(&m, KroZVector3(dstWhite.v[0] * f, dstWhite.v[1] * f, dstWhite.v[2] * f), srcWhite);
        if (status != 0)
            return status;
        s_CnvMatrix = m;
        s_XYZIlluminantDst = dstWhite;
        s_XYZIlluminantSrc = srcWhite;
    }
    if (out != nullptr)
        *out = s_CnvMatrix * in;
    return 0;
}

int16_t KroZColorCIE::XYZD65toXYZD50(_KROZVECTOR3* out, const _KROZVECTOR3& in)
{
    static FixedAdaptation s_D65toD50Matrix;
    return s_D65toD50Matrix.Apply(out, in, D65toD50);
}

int16_t KroZColorCIE::XYZD50toXYZD65(_KROZVECTOR3* out, const _KROZVECTOR3& in)
{
    static FixedAdaptation s_D50toD65Matrix;
    return s_D50toD65Matrix.Apply(out, in, [](KroZMatrix3* m) {
        KroZMatrix3 forward;
        const int16_t status = D65toD50(&forward);
        return status != 0 ? status : forward.Rev(m);
    });
}

int16_t KroZColorCIE::XYZD65toXYZD50(_KROZMATRIX3* out, const _KROZMATRIX3& in)
{
    return ApplyToColumns(out, in, [](_KROZVECTOR3* o, const _KROZVECTOR3& i) { return XYZD65toXYZD50(o, i); });
}

int16_t KroZColorCIE::XYZD50toXYZD65(_KROZMATRIX3* out, const _KROZMATRIX3& in)
{
    return ApplyToColumns(out, in, [](_KROZVECTOR3* o, const _KROZVECTOR3& i) { return XYZD50toXYZD65(o, i); });
}

int16_t KroZColorCIE::NormalizeColorMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& m, _KROZVECTOR3* outGain,
                                           _KROZMATRIX3* outResidual)
{
    if (out == nullptr)
        return -1;
    const KroZMatrix3 input(m);
    double sums[3];
    for (int i = 0; i < 3; ++i) {
        sums[i] = input.At(i, 0) + input.At(i, 1) + input.At(i, 2);
        if (IsZero(sums[i]))
            return -1;
    }
    const KroZMatrix3 normalised = DiagonalMatrix(1.0 / sums[0], 1.0 / sums[1], 1.0 / sums[2]) * input;
    *out = normalised;
    if (outGain == nullptr && outResidual == nullptr)
        return 0;
    KroZMatrix3 normalisedInverse;
    int16_t status = normalised.Rev(&normalisedInverse);
    if (status != 0)
        return status;
    const KroZVector3 gain = Diagonal(normalisedInverse * input);
    if (outGain != nullptr)
        *outGain = gain;
    if (outResidual != nullptr) {
        KroZMatrix3 gainInverse;
        status = DiagonalMatrix(gain.v[0], gain.v[1], gain.v[2]).Rev(&gainInverse);
        if (status != 0)
            return status;
        *outResidual = input * (gainInverse * normalisedInverse);
    }
    return 0;
}

int16_t KroZColorCIE::CalcConversionMatrix(KroZMatrix3* out, const _KROZMATRIX3& m1, double gain1R, double gain1B,
                                           const _KROZMATRIX3& m2, double gain2R, double gain2B)
{
    if (out == nullptr)
        return -1;
    const KroZMatrix3 s = GetsRGB2XYZ(0);
    // The camera matrices hold B, G, R on both sides: reversing the element order turns them to
    // R, G, B.
    auto toXYZ = [&s](const _KROZMATRIX3& m, double gainR, double gainB) {
        const KroZMatrix3 bgr(m);
        KroZMatrix3 rgb;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rgb.At(i, j) = bgr.At(2 - i, 2 - j);
        return s * (rgb * DiagonalMatrix(gainR, 1.0, gainB));
    };
    const KroZMatrix3 a1 = toXYZ(m1, gain1R, gain1B);
    KroZMatrix3 a2Inverse;
    const int16_t status = toXYZ(m2, gain2R, gain2B).Rev(&a2Inverse);
    if (status != 0)
        return status;
    *out = a1 * a2Inverse;
    return 0;
}

int16_t KroZColorCIE::CalcCrossColorMatching(double* outCoef, double* outRatio, KroZVector3* outMix,
                                             const _KROZVECTOR3* colours)
{
    if (outCoef == nullptr || outRatio == nullptr || outMix == nullptr || colours == nullptr)
        return -1;
    const KroZVector3 e0(colours[0]);
    const KroZVector3 e1(colours[1]);
    const KroZVector3 e2(colours[2]);
    const KroZVector3 e3(colours[3]);
    KroZMatrix3 m;
    for (int k = 0; k < 3; ++k) {
        m.At(k, 0) = e0.v[k];
        m.At(k, 1) = -e1.v[k];
        m.At(k, 2) = e3.v[k] - e2.v[k];
    }
    KroZMatrix3 inverse;
    const int16_t status = m.Rev(&inverse);
    if (status != 0)
        return status;
    const KroZVector3 spq = inverse * KroZVector3(e3.v[0] - e1.v[0], e3.v[1] - e1.v[1], e3.v[2] - e1.v[2]);
    const double s = spq.v[0];
    const double p = spq.v[1];
    const double q = spq.v[2];
    outCoef[0] = p;
    outCoef[1] = 1.0 - p;
    outCoef[2] = q;
    outCoef[3] = 1.0 - q;
    const double eps = KroZMath::m_allowance;
    if (!(s > eps && p > eps && 1.0 - p >= -eps && q >= -eps && 1.0 - q >= -eps))
        return -1;
    *outRatio = s / p;
    for (int k = 0; k < 3; ++k)
        outMix->v[k] = (1.0 - p) * e1.v[k] + s * e0.v[k];
    return 0;
}
