#include "KroZClustering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "KroZBase.h"
#include "KroZDebug.h"
#include "KroZMath.h"
#include "KroZTccb.h"
#include "KroZTccbTools.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZClustering";

double VarianceOf(double n, double s, double s2)
{
    const double mean = s / n;
    return std::max(0.0, s2 / n - mean * mean);
}

bool WithinAllowance(double v)
{
    return std::fabs(v) <= KroZMath::m_allowance;
}

}  // namespace

double KroZCluster1D::GetVariance() const
{
    if (m_V < 0)
        m_V = VarianceOf(m_N, m_S, m_S2);
    return m_V;
}

double KroZCluster1D::GetDensity(double a) const
{
    return m_N / std::sqrt(2 * M_PI * (GetVariance() + a));
}

int16_t KroZCluster1D::Unite(const KroZCluster1D& other, double a, double, double limit)
{
    const double n = m_N + other.m_N;
    const double s = m_S + other.m_S;
    const double s2 = m_S2 + other.m_S2;
    const double v = VarianceOf(n, s, s2);
    const double united = v + a;
    if (limit >= 0 && united > limit)
        return -1;
    const double v1 = GetVariance() + a;
    const double v2 = other.GetVariance() + a;
    const double d = united - v1 - v2;
    // The same as sqrt(V) > sqrt(V1) + sqrt(V2): wider than the two side by side.
    const bool refuse = d > 0 && (d / 2) * (d / 2) > v1 * v2;
    const double margin = std::sqrt(2 * M_PI * v1) + std::sqrt(2 * M_PI * v2) - std::sqrt(2 * M_PI * united);
    const double tolerance = KroZMath::m_allowance * std::max(1.0, std::sqrt(2 * M_PI * united));
    KroZDebug::Assert(refuse ? margin <= tolerance : margin >= -tolerance, kSourcePath, __LINE__,
                      "union decision disagrees with the widths", 1);
    if (refuse)
        return -1;
    m_N = n;
    m_S = s;
    m_S2 = s2;
    m_V = v;
    return 0;
}

void KroZCluster1D::AddToTotal(const KroZCluster1D& sample, double* pValue)
{
    m_N += sample.m_N;
    m_S += sample.m_S;
    m_S2 += sample.m_S2;
    m_V = -1;
    if (pValue != nullptr)
        *pValue = 0;
}

KroZCluster2D::KroZCluster2D() : KroZCluster2D(0, 0, 0) {}

KroZCluster2D::KroZCluster2D(double x, double y, double w)
    : m_N(w), m_Sx(w * x), m_Sy(w * y), m_S2x(w * x * x), m_S2y(w * y * y), m_Vx(-1), m_Vy(-1), m_AbsorbedN(0),
      m_AbsorbedSx(0), m_AbsorbedSy(0), m_AbsorbedS2x(0), m_AbsorbedS2y(0), m_L(0), m_B(1)
{
}

KroZCluster2D::KroZCluster2D(const KroZCluster2D& other)
    : KroZListElement(), m_N(other.m_N), m_Sx(other.m_Sx), m_Sy(other.m_Sy), m_S2x(other.m_S2x),
      m_S2y(other.m_S2y), m_Vx(other.m_Vx), m_Vy(other.m_Vy), m_AbsorbedN(other.m_AbsorbedN),
      m_AbsorbedSx(other.m_AbsorbedSx), m_AbsorbedSy(other.m_AbsorbedSy), m_AbsorbedS2x(other.m_AbsorbedS2x),
      m_AbsorbedS2y(other.m_AbsorbedS2y), m_L(other.m_L), m_B(other.m_B)
{
}

void KroZCluster2D::ComputeVariances() const
{
    if (m_Vx + m_Vy >= 0)
        return;
    m_Vx = VarianceOf(m_N, m_Sx, m_S2x);
    m_Vy = VarianceOf(m_N, m_Sy, m_S2y);
}

double KroZCluster2D::GetV(double a) const
{
    ComputeVariances();
    return m_Vx + m_Vy + a;
}

double KroZCluster2D::GetSpread(double a) const
{
    return m_B == 1 ? GetV(a) : m_B * a + m_L;
}

double KroZCluster2D::GetDensity(double a) const
{
    return m_N / (M_PI * GetSpread(a));
}

int16_t KroZCluster2D::Unite(const KroZCluster2D& other, double a, double relax, double limit, double* pValue)
{
    const double n = m_N + other.m_N;
    const double sx = m_Sx + other.m_Sx;
    const double sy = m_Sy + other.m_Sy;
    const double s2x = m_S2x + other.m_S2x;
    const double s2y = m_S2y + other.m_S2y;
    const double vx = VarianceOf(n, sx, s2x);
    const double vy = VarianceOf(n, sy, s2y);
    const double united = vx + vy + a;
    double value = vx;
    int16_t status = -1;
    if (!(limit >= 0 && united > limit)) {
        const double f = GetSpread(a) + other.GetSpread(a);
        value = f;
        if (f - united > 0 || WithinAllowance(f - united)) {
            m_AbsorbedN = m_AbsorbedSx = m_AbsorbedSy = m_AbsorbedS2x = m_AbsorbedS2y = 0;
            m_L = 0;
            m_B = 1;
            status = 0;
        } else if (relax < 1) {
            const double relaxed = f - united * relax;
            value = relaxed;
            if (relaxed > 0 || WithinAllowance(relaxed)) {
                m_L = ComponentVariance() + other.ComponentVariance();
                m_B += other.m_B;
                m_AbsorbedN = other.m_N;
                m_AbsorbedSx = other.m_Sx;
                m_AbsorbedSy = other.m_Sy;
                m_AbsorbedS2x = other.m_S2x;
                m_AbsorbedS2y = other.m_S2y;
                value = m_L;
                status = 0;
            }
        }
    }
    if (status == 0) {
        m_N = n;
        m_Sx = sx;
        m_Sy = sy;
        m_S2x = s2x;
        m_S2y = s2y;
        m_Vx = vx;
        m_Vy = vy;
    }
    if (pValue != nullptr)
        *pValue = value;
    return status;
}

void KroZCluster2D::AddToTotal(const KroZCluster2D& sample, double* pValue)
{
    Unite(sample, 0, 0, -1, pValue);
}

namespace {

const char* const kUnitedBelowLimit = "クラスタ限界未満で統合されました";
const char* const kNotUnitedAtLimit = "クラスタ限界以上で統合されませんでした";
const char* const kDensityChanged = "限界での統合で密度が変化しました";

void Trace(const char* tag, const KroZCluster1D& c, double a)
{
    std::printf("%s) L=%5.1f w=%6.1f D=%f\n", tag, c.GetMean(), c.GetN(), c.GetDensity(a));
}

// One pair of point clusters of weights w1 and w2 at distance delta: they must not unite 0.1 %
// below the limiting allowance and must unite 0.1 % above it. With checkDensity, the united
// density must also stay within 0.1 % of the first cluster's.
bool CheckPair(double delta, double w1, double w2, bool checkDensity, const char** pMessage)
{
    // Two point clusters unite exactly when the allowance reaches a third of their united
    // variance: delta^2 / 12 at equal weights.
    const double unitedVariance = delta * delta * w1 * w2 / ((w1 + w2) * (w1 + w2));
    const double limitAllowance = unitedVariance / 3;
    const KroZCluster1D first(500, w1);
    const KroZCluster1D second(500 + delta, w2);
    Trace("0", first, limitAllowance);
    std::printf("1) L=%5.1f w=%6.1f D=%f (deltaL=%f)\n", second.GetMean(), second.GetN(),
                second.GetDensity(limitAllowance), delta);
    KroZCluster1D below(first);
    if (below.Unite(second, limitAllowance * 0.999 * 0.999, 1, -1) == 0) {
        *pMessage = kUnitedBelowLimit;
        return false;
    }
    KroZCluster1D above(first);
    const double a = limitAllowance * 1.001 * 1.001;
    if (above.Unite(second, a, 1, -1) != 0) {
        *pMessage = kNotUnitedAtLimit;
        return false;
    }
    Trace("U", above, a);
    if (checkDensity && std::fabs(above.GetDensity(a) / first.GetDensity(a) - 1) > 0.001) {
        *pMessage = kDensityChanged;
        return false;
    }
    return true;
}

int16_t Finish(const char* name, bool passed, const char* message)
{
    if (!passed) {
        KroZDebug::Assert(0, kSourcePath, __LINE__, message, 1);
        std::printf("%s\n%s Error.\n", message, name);
        return -1;
    }
    std::printf("%s OK.\n", name);
    return 0;
}

}  // namespace

int16_t KroZClusteringBase::Test1D_0(KroZTccb*)
{
    const char* message = nullptr;
    bool passed = true;
    for (int trial = 0; trial < 1000 && passed; ++trial) {
        const double delta = trial == 0 ? 200 : KroZBase::GetRandFLT64(1, 400);
        passed = CheckPair(delta, 100000, 100000, true, &message);
    }
    return Finish("Test1D_0()", passed, message);
}

int16_t KroZClusteringBase::Test1D_1(KroZTccb*)
{
    const char* message = nullptr;
    const bool passed = CheckPair(200, 80000, 20000, false, &message);
    return Finish("Test1D_1()", passed, message);
}

int16_t KroZClusteringBase::Test1D_2(KroZTccb*)
{
    const char* message = nullptr;
    bool passed = true;
    double lighter = 80000;
    for (int pair = 0; pair < 10 && passed; ++pair, lighter *= 0.8)
        passed = CheckPair(200, 80000, lighter, false, &message);
    return Finish("Test1D_2()", passed, message);
}

namespace {

int32_t RoundToInt(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r >= static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    return r > static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(r);
}

}  // namespace

int16_t KroZCluster1D::DebugDrawTccb(KroZTccb* pTccb, int x, int y, const KroZPixel32& color, double a) const
{
    // A curve that never comes down within this many columns is cut there.
    constexpr int kMaxHalfWidth = 1 << 16;
    const double v = GetVariance() + a;
    const auto height = [this, v](int t) {
        return RoundToInt(m_N * std::exp(-static_cast<double>(t) * t / (2 * v)) / std::sqrt(2 * M_PI * v));
    };
    const int32_t cx = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(x) + RoundToInt(GetMean()),
                                                                 INT32_MIN + kMaxHalfWidth, INT32_MAX - kMaxHalfWidth));
    const auto row = [y](int32_t h) { return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(y) - h, INT32_MIN, INT32_MAX)); };
    int32_t h = height(0);
    for (int t = 0; h > 0 && t < kMaxHalfWidth; ++t) {
        const int32_t next = height(t + 1);
        for (const int side : {1, -1})
            KroZTccbTools::DrawLine(pTccb, KroZPoint(cx + side * t, row(h)), KroZPoint(cx + side * (t + 1), row(next)), color);
        h = next;
    }
    return 0;
}

int16_t KroZCluster2D::DebugDrawTccb(KroZTccb* pTccb, const KroZPixel32& frameColor, const KroZPixel32& circleColor,
                                     double scale, KroZPixel32* pTextColor, double a, const char* pName) const
{
    // The circle and the label write the 4-byte colours as pixels of the image's own size.
    if (pTccb != nullptr && pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    const int32_t cx = RoundToInt(GetMeanX() * scale);
    const int32_t cy = RoundToInt(GetMeanY() * scale);
    const int32_t r = RoundToInt(std::sqrt(GetV(a)) * scale);
    const auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    KroZTccbTools::DrawRect(pTccb, KroZRect(at(int64_t{cx} - r), at(int64_t{cy} - r), at(int64_t{cx} + r + 1), at(int64_t{cy} + r + 1)),
                            frameColor);
    KroZTccbTools::DrawCircle_HS(pTccb, cx, cy, r, &circleColor);
    if (pTextColor != nullptr) {
        char text[256];
        int used = pName != nullptr ? std::snprintf(text, sizeof text, "%s\n", pName) : 0;
        used = std::clamp(used, 0, static_cast<int>(sizeof text) - 1);
        if (m_B > 1)
            std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%6g %6g %6g %5.3f", GetMeanX(), GetMeanY(),
                          GetDensity(a), m_L);
        else
            std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%6g %6g %6g", GetMeanX(), GetMeanY(),
                          GetDensity(a));
        KroZTccbTools::DrawDigit(pTccb, at(int64_t{cx} + r + 2), at(int64_t{cy} - r), text, pTextColor);
    }
    if (m_AbsorbedN > 0) {
        KroZCluster2D absorbed;
        absorbed.m_N = m_AbsorbedN;
        absorbed.m_Sx = m_AbsorbedSx;
        absorbed.m_Sy = m_AbsorbedSy;
        absorbed.m_S2x = m_AbsorbedS2x;
        absorbed.m_S2y = m_AbsorbedS2y;
        absorbed.DebugDrawTccb(pTccb, frameColor, circleColor, scale, nullptr, a, nullptr);
    }
    return 0;
}
