#include "KroZMath.h"

#include "KroZBase.h"
#include "KroZDebug.h"
#include "KroZSemaphoreX.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZMath.cpp";
constexpr int kErfAssertLine = 197;
constexpr int kCiRandAssertLine = 673;
constexpr double kRandMax = 2147483647.0;
constexpr int kSeriesLimit = 1024;
constexpr double kTwoOverSqrtPi = 1.1283791670955126;
constexpr double kSqrtPi = 1.7724538509055159;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt2Pi = 2.5066282746310002;

// Maclaurin series of erf without its factor 2/sqrt(pi); stops when a term no longer changes the
// sum. Far out in the tails the series loses itself in cancellation, which is why callers cut off
// at -4.4 and 4.3 before calling.
double ErfSeries(double x, int* terms)
{
    double sum = x;
    double t = x;
    int k = 1;
    for (;;) {
        t *= -x * x / k;
        const double next = sum + t / (2 * k + 1);
        if (next == sum)
            break;
        sum = next;
        if (++k >= kSeriesLimit) {
            KroZDebug::Assert(0, kSourcePath, kErfAssertLine,
                              "KroZMath::Erf() : 規定回数内で収束しませんでした。値に誤差が含まれる可能性があります。",
                              1, 0, nullptr);
            break;
        }
    }
    if (terms)
        *terms = k;
    return sum;
}

// Coefficients of the Maclaurin series of erfinv in w = z*sqrt(pi)/2, built once on first use.
const std::array<double, kSeriesLimit>& ErfInvCoefficients()
{
    static const std::array<double, kSeriesLimit> table = [] {
        std::array<double, kSeriesLimit> c{};
        c[0] = 1.0;
        c[1] = 1.0;
        for (int n = 2; n < kSeriesLimit; ++n) {
            double s = 0.0;
            for (int j = 0; j < n; ++j)
                s += c[j] * c[n - 1 - j] / ((j + 1.0) * (2.0 * j + 1.0));
            c[n] = s;
        }
        return c;
    }();
    return table;
}

} // namespace

int32_t KroZMath::SaturateINT32S(double x)
{
    if (!(x >= -2147483648.0))
        return INT32_MIN;
    if (x > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(x);
}

int32_t KroZMath::CnvINT32S(double x)
{
    return SaturateINT32S(std::floor(x + 0.5));
}

int16_t KroZMath::SinCos(double t, double* sinOut, double* cosOut)
{
    const double c = std::cos(t);
    double s;
    if (t >= -std::numbers::pi && t <= std::numbers::pi) {
        s = std::sqrt(1.0 - c * c);
        if (t < 0)
            s = -s;
    } else {
        s = std::sin(t);
    }
    if (sinOut)
        *sinOut = s;
    if (cosOut)
        *cosOut = c;
    return 0;
}

double KroZMath::Erf(double x, int* terms)
{
    if (x < -4.4 || x > 4.3) {
        if (terms)
            *terms = 0;
        return x < 0 ? -1.0 : 1.0;
    }
    return ErfSeries(x, terms) * kTwoOverSqrtPi;
}

int16_t KroZMath::ErfInv(double* out, double z, int* terms)
{
    if (!(z > -1.0 && z < 1.0))
        return KROZ_ERR_DOMAIN;
    const auto& c = ErfInvCoefficients();
    const double w = z * kSqrtPi / 2.0;
    const double w2 = w * w;
    double sum = w;
    double t = w;
    double next = sum;
    int k = 1;
    for (;;) {
        t *= w2;
        next = sum + c[k] * t / (2 * k + 1);
        if (next == sum)
            break;
        if (++k >= kSeriesLimit)
            break;
        sum = next;
    }
    if (out)
        *out = next;
    if (terms)
        *terms = k;
    return 0;
}

double KroZMath::NormalDistribution(const double& x, const double& mean, const double& sigma)
{
    const double u = (x - mean) / sigma;
    return std::exp(-u * u / 2.0) / (sigma * kSqrt2Pi);
}

double KroZMath::Cdf(const double& x, const double& mean, const double& sigma)
{
    const double z = (x - mean) / (kSqrt2 * sigma);
    if (z < -4.4)
        return 0.0;
    if (z > 4.3)
        return 1.0;
    return (1.0 + ErfSeries(z, nullptr) * kTwoOverSqrtPi) / 2.0;
}

int16_t KroZMath::CdfInv(double* out, const double& p, const double& mean, const double& sigma)
{
    double e = 0.0;
    const int16_t status = ErfInv(&e, 2.0 * p - 1.0);
    if (status == 0 && out)
        *out = kSqrt2 * e * sigma + mean;
    return status;
}

int16_t KroZMath::SolveNormalDistribution(double* meanOut, double* sigmaOut, const double& x1,
                                          const double& p1, const double& x2, const double& p2)
{
    double a = 0.0;
    double b = 0.0;
    int16_t status = ErfInv(&a, 2.0 * p1 - 1.0);
    if (status != 0)
        return status;
    status = ErfInv(&b, 2.0 * p2 - 1.0);
    if (status != 0)
        return status;
    if (std::fabs(a - b) <= m_allowance)
        return KROZ_ERR_DOMAIN;
    const double sigma = (x1 - x2) / ((a - b) * kSqrt2);
    const double mean = x1 + a * (-kSqrt2) * sigma;
    if (meanOut)
        *meanOut = mean;
    if (sigmaOut)
        *sigmaOut = sigma;
    return 0;
}

int KroZMath::IntersectOval(double* out, double a, double b, double y)
{
    if (a < 0 || b < 0 || std::fabs(y) > b)
        return 0;
    const double r = std::fabs(y) / b;
    if (out)
        *out = a * std::sqrt(1.0 - r * r);
    return 1;
}

int KroZMath::GetND12RandINT32S(int lo, int hi)
{
    int64_t sum = 12 * static_cast<int64_t>(lo);
    if (lo < hi) {
        sum = 0;
        const int64_t span = static_cast<int64_t>(hi) - lo + 1;
        for (int i = 0; i < 12; ++i)
            sum += std::clamp<int64_t>(lo + span * std::rand() / static_cast<int64_t>(kRandMax), lo, hi);
    }
    return static_cast<int>((sum + 6) / 12);
}

double KroZMath::GetNDBMRandFLT64(double mean, double sigma)
{
    // Box-Muller yields two values a draw; the second waits here for the next caller.
    struct Pending {
        KroZSemaphoreX lock;
        bool held = false;
        double value = 0.0;
    };
    static Pending pending;
    double taken;
    {
        KroZStBlock<KroZSemaphoreX> hold(&pending.lock, __LINE__, __FILE__);
        if (pending.held) {
            taken = pending.value;
            pending.held = false;
        } else {
            const double u1 = KroZBase::GetRandFLT64(1e-10, 1.0);
            const double u2 = KroZBase::GetRandFLT64(0.0, 1.0);
            const double r = std::sqrt(-2.0 * std::log(u1));
            const double theta = 6.283185307179586 * u2;
            taken = r * std::sin(theta);
            pending.value = r * std::cos(theta);
            pending.held = true;
        }
    }
    return taken * sigma + mean;
}

int KroZMath::GetNDBMRandINT32S(double mean, double sigma)
{
    return CnvINT32S(GetNDBMRandFLT64(mean, sigma));
}

double KroZMath::GetNDCIRandFLT64(double mean, double sigma)
{
    double e = 0.0;
    while (ErfInv(&e, 2.0 * KroZBase::GetRandFLT64(0.0001, 0.9999) - 1.0) != 0)
        KroZDebug::Assert(0, kSourcePath, kCiRandAssertLine,
                          "GetNDCIRandFLT64() : CdfInv() 計算に失敗しました。", 1, 0, nullptr);
    return kSqrt2 * e * sigma + mean;
}

int KroZMath::GetNDCIRandINT32S(double mean, double sigma)
{
    return CnvINT32S(GetNDCIRandFLT64(mean, sigma));
}
