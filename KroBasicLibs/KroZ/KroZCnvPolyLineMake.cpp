// Curves filled from formulas: gamma with a linear toe, sRGB, BT.709, contrast around a pivot,
// their combinations, dynamic-range compression, the camera tone curve, the standard tone curves
// and spline samples. The formula curves are cached under a key of their parameters.

#include "KroZCnvPolyLine.h"

#include "KroZBuffer.h"
#include "KroZCnvPolyLineHS.h"
#include "KroZMath.h"

#include <cmath>
#include <initializer_list>

namespace {
// Generator codes, the last value mixed into each formula curve's key.
constexpr unsigned int kCodeContrast = 1;
constexpr unsigned int kCodeBT709 = 2;
constexpr unsigned int kCodesRGB = 3;
constexpr unsigned int kCodeGamma = 4;
constexpr unsigned int kCodeDynamicRange = 5;

constexpr int kDefaultCount = 1024;
constexpr int kMinCountContrast = 4;
constexpr int kMinCount = 16;

// n below 1 selects the default; counts below the minimum are refused (-1).
int ResolveCount(int n, int minN)
{
    if (n < 1)
        return kDefaultCount;
    return n < minN ? -1 : n;
}

bool IsOne(double v)
{
    return std::fabs(v - 1.0) <= KroZMath::m_allowance;
}

bool SameSetting(double value, double current)
{
    return std::fabs(value - current) <= std::fabs(current) * KroZMath::m_allowance;
}

KroZCacheManKey GeneratorKey(int n, std::initializer_list<double> params, unsigned int code)
{
    KroZCacheManKey key;
    key.Append(static_cast<unsigned int>(n));
    for (double v : params)
        key.SetFLT64(v);
    key.Append(code);
    return key;
}

double Sample(int i, int n)
{
    return static_cast<double>(i) / static_cast<double>(n - 1);
}
}

template <class F>
KROZSTATUS KroZCnvPolyLine::MakeSampled(int n, double scale, const KroZCacheManKey& key, F f)
{
    return CachedConstruct(this, key, [this, n, scale, &f]() -> Computed {
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* p = buffer.NewFunc(n, 1);
        if (p == nullptr)
            return {-1, false, false};
        for (int i = 0; i < n; ++i) {
            const double t = Sample(i, n);
            p[i] = {scale * t, scale * f(t)};
        }
        const KROZSTATUS status = SetPoint(p, n, 0);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}

KROZSTATUS KroZCnvPolyLine::MakeGammaCurve(int n, double gamma, double toeSlope, double scale)
{
    const int count = ResolveCount(n, kMinCount);
    if (count < 0)
        return -1;
    const KroZCacheManKey key = GeneratorKey(count, {gamma, toeSlope, scale}, kCodeGamma);
    const bool bUnit = IsOne(gamma);
    return MakeSampled(count, scale, key, [gamma, toeSlope, bUnit](double t) {
        if (toeSlope <= 0.0)
            return KroZMath::PowHS(t, gamma);
        // The toe limits a brightening curve's slope to k near 0 and gives a darkening one the
        // slope 1/k there, so (g, k) and (1/g, k) stay inverse to each other.
        const double power = bUnit ? t : KroZMath::PowHS(t, gamma);
        return gamma <= 1.0 ? std::min(power, toeSlope * t) : std::max(power, t / toeSlope);
    });
}

KROZSTATUS KroZCnvPolyLine::MakesRGBCurve(int n, double scale)
{
    const int count = ResolveCount(n, kMinCount);
    if (count < 0)
        return -1;
    return MakeSampled(count, scale, GeneratorKey(count, {scale}, kCodesRGB), [](double t) {
        return t <= 0.0034 ? 12.92 * t : 1.055 * std::pow(t, 1.0 / 2.4) - 0.055;
    });
}

KROZSTATUS KroZCnvPolyLine::MakeITU_R_BT_709(int n, double scale)
{
    const int count = ResolveCount(n, kMinCount);
    if (count < 0)
        return -1;
    return MakeSampled(count, scale, GeneratorKey(count, {scale}, kCodeBT709), [](double t) {
        return t < 0.018 ? 4.5 * t : 1.099 * std::pow(t, 0.45) - 0.099;
    });
}

KROZSTATUS KroZCnvPolyLine::MakeContrastCurve(int n, double exponent, double pivot, double scale)
{
    const int count = ResolveCount(n, kMinCountContrast);
    if (count < 0)
        return -1;
    const KroZCacheManKey key = GeneratorKey(count, {exponent, pivot, scale}, kCodeContrast);
    return MakeSampled(count, scale, key, [exponent, pivot](double t) {
        if (SameSetting(t, pivot))
            return t;
        if (t < pivot)
            return pivot * std::pow(t / pivot, exponent);
        return 1.0 - (1.0 - pivot) * std::pow((1.0 - t) / (1.0 - pivot), exponent);
    });
}

KROZSTATUS KroZCnvPolyLine::MakeContrastGammaCurve(int n, double gamma, double exponent, double pivot,
                                                   double toeSlope, double scale)
{
    KroZCnvPolyLine contrast;
    KROZSTATUS status = contrast.MakeContrastCurve(n, exponent, pivot, scale);
    if (status != KROZ_OK)
        return status;
    if (IsOne(gamma)) {
        *this = contrast;
        return KROZ_OK;
    }
    KroZCnvPolyLine power;
    status = power.MakeGammaCurve(n, 1.0 / gamma, toeSlope, scale);
    if (status != KROZ_OK)
        return status;
    *this = contrast * power;
    return KROZ_OK;
}

KROZSTATUS KroZCnvPolyLine::MakeContrastGammaCurveReverse(int n, double gamma, double exponent, double pivot,
                                                          double toeSlope, double scale)
{
    KroZCnvPolyLine forward;
    const KROZSTATUS status = forward.MakeContrastGammaCurve(n, gamma, exponent, pivot, toeSlope, scale);
    if (status != KROZ_OK)
        return status;
    return SetReverse(forward);
}

KROZSTATUS KroZCnvPolyLine::MakeUpContrastGammaDelta(const double& exponent, const double& pivot,
                                                     const double& gamma, double curExponent, double curPivot,
                                                     double curGamma)
{
    if (SameSetting(exponent, curExponent) && SameSetting(pivot, curPivot) && SameSetting(gamma, curGamma))
        return ResetPoint();
    KroZCnvPolyLine wanted;
    KROZSTATUS status = wanted.MakeContrastGammaCurve(kDefaultCount, gamma, exponent, pivot, 0.0, 1.0);
    if (status != KROZ_OK)
        return status;
    KroZCnvPolyLine undo;
    status = undo.MakeContrastGammaCurveReverse(kDefaultCount, curGamma, curExponent, curPivot, 0.0, 1.0);
    if (status != KROZ_OK)
        return status;
    *this = wanted * undo;
    return KROZ_OK;
}

KROZSTATUS KroZCnvPolyLine::MakeDynamicRangeConvertCurve(int n, double range, double* gain, double* base,
                                                         double scale)
{
    // A range below 1 would expand instead of compress, and its gain is not a number.
    if (!(range >= 1.0 - KroZMath::m_allowance))
        return -1;
    const int count = n < 0 ? kDefaultCount : n;
    const double g = 1.0 + 0.2292558824 * std::pow(std::max(range - 1.0, 0.0), 0.15);
    const double knee = 0.5 / g;
    if (gain != nullptr)
        *gain = g;
    if (base != nullptr)
        *base = knee * scale;
    if (count < kMinCount)
        return gain != nullptr || base != nullptr ? 1 : -1;
    const KroZCacheManKey key = GeneratorKey(count, {range, scale}, kCodeDynamicRange);
    return CachedConstruct(this, key, [this, count, range, g, knee, scale]() -> Computed {
        if (IsOne(range)) {
            const _KROZVECTOR2 identity[2] = {{0.0, 0.0}, {1.0, 1.0}};
            const KROZSTATUS status = SetPoint(identity, 2, 0);
            return {status, status == KROZ_OK, status == KROZ_OK};
        }
        // Above the knee the input is a seventh-degree polynomial of the output that meets the
        // identity at the knee with the same value and slope and reaches the range at output 1.
        const double a = 7.0 * std::pow(knee, 6.0);
        const double c = std::pow(knee, 7.0) - 1.0;
        const double d = knee - 1.0;
        const double det = d * a - c;
        if (det == 0.0)
            return {KROZ_ERR_SINGULAR, false, false};
        const double rhs = 0.5 - range * g;
        const double coefA = (d * g - rhs) / det;
        const double coefB = (a * rhs - c * g) / det;
        const double coefC = range * g - coefA - coefB;
        KroZBuffer<_KROZVECTOR2> buffer;
        _KROZVECTOR2* p = buffer.NewFunc(count, 1);
        if (p == nullptr)
            return {-1, false, false};
        for (int i = 0; i < count; ++i) {
            const double t = Sample(i, count);
            const double u = t <= knee ? t : (coefA * std::pow(t, 7.0) + coefB * t + coefC) / g;
            p[i] = {u * scale, t * scale};
        }
        const KROZSTATUS status = SetPoint(p, count, 0);
        return {status, status == KROZ_OK, status == KROZ_OK};
    });
}

KROZSTATUS KroZCnvPolyLine::MakeCameraTone(_CAMERA_MODEL model)
{
    if (model != CAMERA_MODEL_10 && model != CAMERA_MODEL_11)
        return -1;
    static constexpr double kTone[16][2] = {
        {0, 0},     {2, 11},    {4, 22},    {8, 40},    {12, 57},   {16, 73},   {20, 87},   {28, 109},
        {36, 126},  {52, 153},  {68, 174},  {84, 191},  {100, 204}, {116, 215}, {148, 231}, {180, 242},
    };
    _KROZVECTOR2 p[17];
    for (int i = 0; i < 16; ++i)
        p[i] = {kTone[i][0] / 256.0, kTone[i][1] / 256.0};
    p[16] = {1.0 - 1.0 / 16384.0, 1.0};
    return SetPoint(p, 17, 1);
}

KROZSTATUS KroZCnvPolyLine::MakeGROVENIK3Tone4sRGB(double gamma, double exponent, double pivot)
{
    KroZCnvPolyLine contrast;
    KroZCnvPolyLine srgb;
    KroZCnvPolyLine power;
    KROZSTATUS status = contrast.MakeContrastCurve(kDefaultCount, exponent, pivot, 1.0);
    if (status == KROZ_OK)
        status = srgb.MakesRGBCurve(kDefaultCount, 1.0);
    if (status == KROZ_OK)
        status = power.MakeGammaCurve(kDefaultCount, 1.0 / gamma, 0.0, 1.0);
    if (status != KROZ_OK)
        return status;
    *this = (contrast * power) * srgb;
    return KROZ_OK;
}

KROZSTATUS KroZCnvPolyLine::MakeGROVENIK3Tone4adobeRGB(double gamma, double exponent, double pivot)
{
    KroZCnvPolyLine contrast;
    KroZCnvPolyLine power;
    KROZSTATUS status = contrast.MakeContrastCurve(kDefaultCount, exponent, pivot, 1.0);
    if (status == KROZ_OK)
        status = power.MakeGammaCurve(kDefaultCount, 1.0 / (2.2 * gamma), 0.0, 1.0);
    if (status != KROZ_OK)
        return status;
    *this = contrast * power;
    return KROZ_OK;
}

KROZSTATUS KroZCnvPolyLine::MakeSplineCurve(int n, const double* controlX, const double* controlY,
                                            int controlCount, double range)
{
    const int count = n < 1 ? kDefaultCount : n;
    if (count <= 2 || controlX == nullptr || controlY == nullptr)
        return -1;
    KroZSpline spline;
    if (spline.Init(controlCount, controlX, controlY, range / count, 0) < 1)
        return -1;
    KroZBuffer<_KROZVECTOR2> buffer;
    _KROZVECTOR2* p = buffer.NewFunc(count, 1);
    if (p == nullptr)
        return -1;
    for (int i = 0; i < count; ++i) {
        // The last sample is the range itself, not a product that may round past it.
        const double x = i == count - 1 ? range : static_cast<double>(i) * range / (count - 1);
        double y = 0.0;
        if (!spline.SplineFor(x, &y, nullptr, nullptr, nullptr, nullptr))
            return -1;
        p[i] = {x, y};
    }
    return SetPoint(p, count, 0);
}
