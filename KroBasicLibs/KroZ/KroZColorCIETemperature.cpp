#include "KroZColorCIE.h"

#include "KroZColorCIEMath.h"
#include "KroZNoThrowAlloc.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "KroYWinFunctions.h"
#include "ScopedCLocale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace KroZColorCIEMath;

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZColorCIETemperature";

constexpr int kBlackBodyRows = 65;
constexpr double kMaxMired = 640.0;  // the table's last row

// MD units and their inverses, as the engine has always used them.
constexpr double kMDPerMired = 0.219590162;
constexpr double kMDPerUv = 662.3207097;
constexpr double kMiredPerMD = 4.553938076697626;
constexpr double kUvPerMD = 0.0015098425662289088;

// WDGF: du = w1/(T + w2) - w3, dv = (G - 1) T g.
constexpr double kW1 = 119.596295682795;
constexpr double kW2 = 938.816355140135;
constexpr double kW3 = 0.127390511496727;
constexpr double kGreenScale = 1.5626e-5;

// Daylight fit: a point is described by its own temperature when it lies this close.
constexpr double kFitMaxKelvin = 10000.0;
constexpr double kFitMaxDuv = 0.015;
constexpr double kFitMinKelvin = 3000.0;
constexpr double kFitCapKelvin = 90000.0;

bool NearOrBelow(double value, double limit)
{
    return value <= limit || std::fabs(value - limit) <= limit * KroZMath::m_allowance;
}

bool NearOrAbove(double value, double limit)
{
    return value >= limit || std::fabs(value - limit) <= limit * KroZMath::m_allowance;
}

KroZVector2 Unit(const KroZVector2& v)
{
    const double length = v.Length();
    return length == 0.0 ? KroZVector2() : v * (1.0 / length);
}

// Kelvin from a mired the caller found; duv has been written already.
int16_t MiredToKelvin(double* outKelvin, double mired)
{
    if (outKelvin == nullptr || !(mired > 0.0))
        return -1;
    *outKelvin = 1e6 / mired;
    return 0;
}

} // namespace

const double KroZColorCIE::m_BlackBodyTbl[66][4] = {
    {0.0, 0.180046, 0.263577, -4.09562},
    {10.0, 0.180638, 0.265948, -3.9133},
    {20.0, 0.181309, 0.268506, -3.71055},
    {30.0, 0.182067, 0.271236, -3.49513},
    {40.0, 0.182919, 0.274118, -3.2742},
    {50.0, 0.183872, 0.277131, -3.05386},
    {60.0, 0.184932, 0.280251, -2.8389},
    {70.0, 0.186103, 0.283452, -2.63279},
    {80.0, 0.187389, 0.286709, -2.43778},
    {90.0, 0.188792, 0.289997, -2.25517},
    {100.0, 0.190312, 0.293293, -2.08544},
    {110.0, 0.191949, 0.296575, -1.92856},
    {120.0, 0.193701, 0.299825, -1.78409},
    {130.0, 0.195566, 0.303025, -1.65136},
    {140.0, 0.19754, 0.306162, -1.52956},
    {150.0, 0.199619, 0.309223, -1.41784},
    {160.0, 0.201799, 0.312199, -1.31534},
    {170.0, 0.204074, 0.315083, -1.22121},
    {180.0, 0.20644, 0.317868, -1.13468},
    {190.0, 0.208891, 0.32055, -1.05503},
    {200.0, 0.211423, 0.323126, -0.981592},
    {210.0, 0.21403, 0.325595, -0.913771},
    {220.0, 0.216706, 0.327956, -0.851035},
    {230.0, 0.219449, 0.330208, -0.792904},
    {240.0, 0.222251, 0.332354, -0.739154},
    {250.0, 0.22511, 0.334393, -0.688801},
    {260.0, 0.22802, 0.336329, -0.642113},
    {270.0, 0.230978, 0.338163, -0.598586},
    {280.0, 0.233979, 0.339897, -0.557953},
    {290.0, 0.23702, 0.341536, -0.519975},
    {300.0, 0.240097, 0.34308, -0.484439},
    {310.0, 0.243206, 0.344534, -0.451151},
    {320.0, 0.246345, 0.345901, -0.419941},
    {330.0, 0.249511, 0.347183, -0.390652},
    {340.0, 0.252699, 0.348384, -0.363145},
    {350.0, 0.255909, 0.349508, -0.337292},
    {360.0, 0.259136, 0.350557, -0.312978},
    {370.0, 0.262379, 0.351534, -0.290097},
    {380.0, 0.265635, 0.352443, -0.268554},
    {390.0, 0.268902, 0.353287, -0.248261},
    {400.0, 0.272179, 0.354069, -0.229137},
    {410.0, 0.275462, 0.354791, -0.211108},
    {420.0, 0.27875, 0.355457, -0.194104},
    {430.0, 0.282042, 0.35607, -0.178063},
    {440.0, 0.285335, 0.356631, -0.162926},
    {450.0, 0.288629, 0.357144, -0.148638},
    {460.0, 0.291922, 0.357611, -0.135149},
    {470.0, 0.295211, 0.358034, -0.122412},
    {480.0, 0.298497, 0.358417, -0.110382},
    {490.0, 0.301778, 0.35876, -0.099019},
    {500.0, 0.305053, 0.359066, -0.088284},
    {510.0, 0.308318, 0.359338, -0.078141},
    {520.0, 0.311578, 0.359577, -0.068557},
    {530.0, 0.314828, 0.359785, -0.059499},
    {540.0, 0.318068, 0.359964, -0.050939},
    {550.0, 0.321297, 0.360115, -0.042848},
    {560.0, 0.324514, 0.36024, -0.0352},
    {570.0, 0.327718, 0.360342, -0.02797},
    {580.0, 0.330909, 0.36042, -0.021135},
    {590.0, 0.334087, 0.360477, -0.014673},
    {600.0, 0.33725, 0.360513, -0.008564},
    {610.0, 0.340397, 0.360531, -0.002787},
    {620.0, 0.34353, 0.360531, 0.002674},
    {630.0, 0.346646, 0.360515, 0.007839},
    {640.0, 0.349746, 0.360483, 0.012722},
    {-1.0, 0.0, 0.0, 0.0},
};

// Never destroyed, so that no exit-time destructor frees into an allocator already gone.
KroZCnvPolyLine& KroZColorCIE::m_Mired2u = *new KroZCnvPolyLine();
KroZCnvPolyLine& KroZColorCIE::m_Mired2v = *new KroZCnvPolyLine();
KroZBuffer<_KROZVECTOR2>& KroZColorCIE::m_CrossingPoint = *new KroZBuffer<_KROZVECTOR2>();
std::atomic<bool> KroZColorCIE::m_bInit{false};
int32_t KroZColorCIE::m_nCrossingPointNum = 0;

int16_t KroZColorCIE::Kelvin2Mired(double* out, double kelvin)
{
    if (out == nullptr || !(kelvin > 0.0))
        return -1;
    *out = 1e6 / kelvin;
    return 0;
}

int16_t KroZColorCIE::Mired2Kelvin(double* out, double mired)
{
    return MiredToKelvin(out, mired);
}

int16_t KroZColorCIE::Mired2MD(_KROZVECTOR2* out, double mired, double duv)
{
    if (out == nullptr)
        return -1;
    *out = {mired * kMDPerMired, duv * kMDPerUv};
    return 0;
}

int16_t KroZColorCIE::MD2Mired(double* outMired, const _KROZVECTOR2& md, double* outDuv)
{
    if (outMired != nullptr)
        *outMired = md.x * kMiredPerMD;
    if (outDuv != nullptr)
        *outDuv = md.y * kUvPerMD;
    return 0;
}

int16_t KroZColorCIE::Kelvin2MD(_KROZVECTOR2* out, double kelvin, double duv)
{
    if (out == nullptr || !(kelvin > 0.0))
        return -1;
    return Mired2MD(out, 1e6 / kelvin, duv);
}

int16_t KroZColorCIE::MD2Kelvin(double* outKelvin, const _KROZVECTOR2& md, double* outDuv)
{
    double mired = 0.0;
    MD2Mired(&mired, md, outDuv);
    return MiredToKelvin(outKelvin, mired);
}

int16_t KroZColorCIE::uv2MDUV(_KROZVECTOR2* out, const _KROZVECTOR2& uv)
{
    if (out == nullptr)
        return -1;
    *out = {uv.x * kMDPerUv, uv.y * kMDPerUv};
    return 0;
}

int16_t KroZColorCIE::MDUV2uv(_KROZVECTOR2* out, const _KROZVECTOR2& md)
{
    if (out == nullptr)
        return -1;
    *out = {md.x * kUvPerMD, md.y * kUvPerMD};
    return 0;
}

int16_t KroZColorCIE::Init()
{
    if (m_bInit.load(std::memory_order_acquire))
        return 0;
    // The core library's start-up and the engine front object both build the tables, possibly
    // at once; readers only look at them after m_bInit, which is set last.
    static KroZSemaphoreX s_sem;
    KroZStBlock<KroZSemaphoreX> lock(&s_sem, __LINE__, kSourcePath);
    if (m_bInit.load(std::memory_order_relaxed))
        return 0;

    int n = 0;
    while (n < kBlackBodyRows + 1 && m_BlackBodyTbl[n][0] >= 0.0)
        ++n;
    std::unique_ptr<_KROZVECTOR2[]> pointsU(KroZNewArrayNoThrow<_KROZVECTOR2>(static_cast<size_t>(n)));
    std::unique_ptr<_KROZVECTOR2[]> pointsV(KroZNewArrayNoThrow<_KROZVECTOR2>(static_cast<size_t>(n)));
    std::unique_ptr<KroZVector2[]> directions(KroZNewArrayNoThrow<KroZVector2>(static_cast<size_t>(n)));
    if (!pointsU || !pointsV || !directions)
        return -1;
    for (int i = 0; i < n; ++i) {
        const double* row = m_BlackBodyTbl[i];
        pointsU[i] = {row[0], row[1]};
        pointsV[i] = {row[0], row[2]};
        // Unit direction of the isotemperature line, turned so that it points to the green side.
        const double f = 1.0 / row[3];
        const double g = std::sqrt(f * f + 1.0);
        directions[i] = f >= 0.0 ? KroZVector2(1.0 / g, f / g) : KroZVector2(-1.0 / g, -f / g);
    }
    int16_t status = m_Mired2u.SetPoint(pointsU.get(), n, 0);
    if (status != 0)
        return status;
    status = m_Mired2v.SetPoint(pointsV.get(), n, 0);
    if (status != 0)
        return status;
    m_CrossingPoint.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    _KROZVECTOR2* crossing = m_CrossingPoint.NewFunc(n - 1, 1);
    if (crossing == nullptr)
        return -1;

    int built = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const KroZVector2& d0 = directions[i];
        const KroZVector2& d1 = directions[i + 1];
        const KroZVector2 p0(pointsU[i].y, pointsV[i].y);
        const KroZVector2 delta = p0 - KroZVector2(pointsU[i + 1].y, pointsV[i + 1].y);
        const double bd = d1.x * d0.y - d0.x * d1.y;
        if (bd == 0.0)
            return KROZ_ERR_SINGULAR;
        const double a = (d1.x * delta.y - d1.y * delta.x) / bd;
        const double b = (d0.x * delta.y - d0.y * delta.x) / bd;
        // Lines that meet above the locus have no crossing below it: the table ends here, and
        // only the points built so far are used.
        if (a < 0.0 || b < 0.0)
            break;
        crossing[i] = p0 - d0 * a;
        ++built;
    }
    m_nCrossingPointNum = built;
    m_bInit.store(true, std::memory_order_release);
    return 0;
}

int16_t KroZColorCIE::Mired2uv(_KROZVECTOR2* out, double mired, double duv)
{
    if (out == nullptr || !m_bInit.load(std::memory_order_acquire) || m_nCrossingPointNum < 1)
        return -1;
    if (!(mired >= 0.0 && mired <= kMaxMired))
        return -1;
    const KroZVector2 locus(m_Mired2u.Convert(mired, 0), m_Mired2v.Convert(mired, 0));
    const int k = std::clamp(static_cast<int>(std::floor(mired / m_BlackBodyTblMiredStep + KroZMath::m_allowance)),
                             0, m_nCrossingPointNum - 1);
    const KroZVector2 r = Unit(locus - m_CrossingPoint.m_pBuffer[k]);
    *out = locus + r * duv;
    return 0;
}

int16_t KroZColorCIE::Kelvin2uv(_KROZVECTOR2* out, double kelvin, double duv)
{
    if (!(kelvin > 0.0))
        return -1;
    return Mired2uv(out, 1e6 / kelvin, duv);
}

int16_t KroZColorCIE::Mired2xy(_KROZVECTOR2* out, double mired, double duv)
{
    _KROZVECTOR2 uv;
    _KROZVECTOR2 xy;
    if (out == nullptr)
        return -1;
    const int16_t status = Mired2uv(&uv, mired, duv);
    if (status != 0)
        return status;
    if (!FromUv(&xy, uv))
        return -1;
    *out = xy;
    return 0;
}

int16_t KroZColorCIE::Kelvin2xy(_KROZVECTOR2* out, double kelvin, double duv)
{
    if (!(kelvin > 0.0))
        return -1;
    return Mired2xy(out, 1e6 / kelvin, duv);
}

int16_t KroZColorCIE::uv2Mired(double* outMired, const _KROZVECTOR2& uv, double* outDuv)
{
    if (!m_bInit.load(std::memory_order_acquire))
        return -1;
    const KroZVector2 s(uv);
    for (int i = 0; i < m_nCrossingPointNum; ++i) {
        const KroZVector2 p0(m_BlackBodyTbl[i][1], m_BlackBodyTbl[i][2]);
        const KroZVector2 p1(m_BlackBodyTbl[i + 1][1], m_BlackBodyTbl[i + 1][2]);
        KroZVector2 r = Unit(s - m_CrossingPoint.m_pBuffer[i]);
        const KroZVector2 chord = p0 - p1;
        const double h = chord.Length();
        const KroZVector2 c = chord * (1.0 / h);
        const double side = c.y * r.x - c.x * r.y;
        if (side < 0.0 || std::isnan(side))
            r = r * -1.0;
        const double det = c.x * r.y - r.x * c.y;
        if (det == 0.0)
            continue;
        // s = p1 + g c + delta r: g runs along the chord, delta along the isotemperature line.
        const KroZVector2 d = s - p1;
        const double g = (r.y * d.x - r.x * d.y) / det;
        const double delta = (c.x * d.y - c.y * d.x) / det;
        const bool fromStart = g >= 0.0 || IsZero(g);
        const bool toEnd = g <= h || std::fabs(g - h) <= KroZMath::m_allowance * h;
        if (fromStart && toEnd) {
            if (outMired != nullptr)
                *outMired = (m_BlackBodyTbl[i][0] * g + m_BlackBodyTbl[i + 1][0] * (h - g)) / h;
            if (outDuv != nullptr)
                *outDuv = delta;
            return 0;
        }
    }
    return -1;
}

int16_t KroZColorCIE::xy2Mired(double* outMired, const _KROZVECTOR2& xy, double* outDuv)
{
    _KROZVECTOR2 uv;
    if (!FromXy(&uv, xy, 6.0))
        return -1;
    return uv2Mired(outMired, uv, outDuv);
}

int16_t KroZColorCIE::uv2Kelvin(double* outKelvin, const _KROZVECTOR2& uv, double* outDuv)
{
    double mired = 0.0;
    const int16_t status = uv2Mired(&mired, uv, outDuv);
    if (status != 0 || outKelvin == nullptr)
        return status;
    return MiredToKelvin(outKelvin, mired);
}

int16_t KroZColorCIE::xy2Kelvin(double* outKelvin, const _KROZVECTOR2& xy, double* outDuv)
{
    _KROZVECTOR2 uv;
    if (!FromXy(&uv, xy, 6.0))
        return -1;
    return uv2Kelvin(outKelvin, uv, outDuv);
}

int16_t KroZColorCIE::CalcxyDaylight(_KROZVECTOR2* out, double kelvin)
{
    if (out == nullptr)
        return -1;
    if (!(kelvin >= 3000.0 - 3000.0 * KroZMath::m_allowance && kelvin <= 25000.0 + 25000.0 * KroZMath::m_allowance))
        return -1;
    const double a = 1000.0 / kelvin;
    const double x = kelvin >= 7000.0 ? ((-2.0064 * a + 1.9018) * a + 0.24748) * a + 0.23704
                                      : ((-4.607 * a + 2.9678) * a + 0.09911) * a + 0.244063;
    *out = {x, -3.0 * x * x + 2.87 * x - 0.275};
    return 0;
}

int16_t KroZColorCIE::CalcDeltaBlackBodyDaylight(double* out, double kelvin)
{
    if (out == nullptr || !(kelvin > 0.0))
        return -1;
    if (kelvin < 3000.0) {
        *out = 0.0;
        return 0;
    }
    _KROZVECTOR2 xy;
    _KROZVECTOR2 uv;
    if (CalcxyDaylight(&xy, kelvin) != 0 || !FromXy(&uv, xy, 6.0))
        return -1;
    double duv = 0.0;
    const int16_t status = uv2Mired(nullptr, uv, &duv);
    if (status != 0)
        return status;
    *out = duv;
    return 0;
}

int16_t KroZColorCIE::CalcuvDelta2WDGF(double* outT, double* outG, const _KROZVECTOR2& delta)
{
    if (outT == nullptr || outG == nullptr)
        return -1;
    if (IsZero(delta.x)) {
        *outT = 0.0;
        *outG = 0.0;
        return 0;
    }
    if (!(delta.x < 0.0))
        return -1;
    const double a = delta.x + kW3;
    if (a <= 0.0 || IsZero(a))
        return -1;
    const double t = kW1 / a - kW2;
    *outT = t;
    *outG = delta.y / (t * kGreenScale) + 1.0;
    return 0;
}

int16_t KroZColorCIE::CalcWDGF2uvDelta(_KROZVECTOR2* out, double t, double g)
{
    if (out == nullptr)
        return -1;
    *out = {kW1 / (t + kW2) - kW3, (g - 1.0) * t * kGreenScale};
    return 0;
}

int16_t KroZColorCIE::Calcxy2WDGF(double* outT, double* outG, const _KROZVECTOR2& xy, const _KROZVECTOR2& reference)
{
    _KROZVECTOR2 uvReference;
    _KROZVECTOR2 uv;
    if (!FromXy(&uvReference, reference, 6.0) || !FromXy(&uv, xy, 6.0))
        return -1;
    return CalcuvDelta2WDGF(outT, outG, KroZVector2(uv) - uvReference);
}

int16_t KroZColorCIE::CalcWDGF2xy(_KROZVECTOR2* out, const _KROZVECTOR2& reference, double t, double g)
{
    _KROZVECTOR2 uv;
    _KROZVECTOR2 xy;
    if (out == nullptr || !FromXy(&uv, reference, 6.0))
        return -1;
    uv.x += kW1 / (t + kW2) - kW3;
    uv.y += (g - 1.0) * t * kGreenScale;
    if (!FromUv(&xy, uv))
        return -1;
    *out = xy;
    return 0;
}

int16_t KroZColorCIE::Calcuv2DaylightWDGF(double* outT, double* outG, double* outKelvin, double* outDuv,
                                          const _KROZVECTOR2& uv, int count)
{
    double t = 0.0;
    double g = 0.0;
    double kelvin = 6500.0;
    double duv = 0.0;
    double mired = 0.0;
    bool found = uv2Mired(&mired, uv, &duv) == 0 && mired > 0.0 && 1e6 / mired <= kFitMaxKelvin && duv <= kFitMaxDuv;
    if (found) {
        kelvin = 1e6 / mired;
    } else {
        // Walk the daylight locus (and a distance o off it) until the point lies left of the
        // reference with a moderate WDGF pair.
        const double steps = static_cast<double>(count);
        const double stepUp = std::max(0.03 / steps, 0.004);
        const double stepDown = std::max(0.01 / steps, 0.002);
        const double stepMired = std::max(100.0 / steps, 10.0);
        double offset = 0.0;
        for (int i = 0;; ++i) {
            double daylight = 0.0;
            if (CalcDeltaBlackBodyDaylight(&daylight, kelvin) != 0)
                return -1;
            duv = offset + daylight;
            _KROZVECTOR2 reference;
            if (kelvin > 0.0 && Mired2uv(&reference, 1e6 / kelvin, duv) == 0) {
                const double du = uv.x - reference.x;
                const double a = du + kW3;
                if (IsZero(du)) {
                    t = 0.0;
                    g = 0.0;
                    found = true;
                } else if (du < 0.0 && a > 0.0 && !IsZero(a)) {
                    t = kW1 / a - kW2;
                    g = (uv.y - reference.y) / (kGreenScale * t) + 1.0;
                    found = t <= kFitMinKelvin && g >= -2.0 && g <= 2.0;
                }
            }
            if (found)
                break;
            if (i >= count || NearOrBelow(kelvin, kFitMinKelvin) || NearOrAbove(kelvin, kFitCapKelvin))
                return -1;
            double m = 1e6 / kelvin;
            if (g > 2.0 && duv <= 0.03)
                offset += stepUp;
            else if (g < -2.0 && duv >= -0.01)
                offset -= stepDown;
            else if (t > 3000.0 || g < -2.0)
                m -= stepMired;
            else
                m += stepMired;
            kelvin = (m > 0.0 && !IsZero(m)) ? std::min(1e6 / m, kFitCapKelvin) : kFitCapKelvin;
        }
    }
    if (outT != nullptr)
        *outT = t;
    if (outG != nullptr)
        *outG = g;
    if (outKelvin != nullptr)
        *outKelvin = kelvin;
    if (outDuv != nullptr)
        *outDuv = duv;
    return 0;
}

int16_t KroZColorCIE::Calcxy2DaylightWDGF(double* outT, double* outG, double* outKelvin, double* outDuv,
                                          const _KROZVECTOR2& xy, int count)
{
    _KROZVECTOR2 uv;
    if (!FromXy(&uv, xy, 6.0))
        return -1;
    return Calcuv2DaylightWDGF(outT, outG, outKelvin, outDuv, uv, count);
}

namespace {

// Kelvin, then one or more upper-case K, then the distance: the number of fields read (0 to 2).
// Read in the C locale, whatever the user's locale says about decimal commas.
int ScanKelvinDuv(const char* text, double* kelvin, double* duv)
{
    ScopedCLocale cLocale;
    const int fields = std::sscanf(text, "%lf%*[K]%lf", kelvin, duv);
    if (fields <= 0)
        return 0;
    if (!std::isfinite(*kelvin) || (fields == 2 && !std::isfinite(*duv)))
        return -1;
    return fields;
}

} // namespace

int16_t KroZColorCIE::Str2KelvinDBB(double* outKelvin, double* outDuv, const char* text)
{
    if (outKelvin == nullptr || outDuv == nullptr || text == nullptr)
        return -1;

    static const struct {
        const char* name;
        bool prefix;
        _STANDARD_ILLUMINANT illuminant;
    } kIlluminants[] = {
        {"A", false, ILLUMINANT_A},     {"B", false, ILLUMINANT_B},     {"C", false, ILLUMINANT_C},
        {"D50", true, ILLUMINANT_D50},  {"D55", true, ILLUMINANT_D55},  {"D65", true, ILLUMINANT_D65},
        {"D75", true, ILLUMINANT_D75},
    };
    for (const auto& entry : kIlluminants) {
        const bool match = entry.prefix ? KroZString::strpicmp(text, entry.name, nullptr) == 0
                                        : stricmp(text, entry.name) == 0;
        if (!match)
            continue;
        _KROZVECTOR2 uv;
        if (!FromXy(&uv, m_StandardIlluminantTbl[entry.illuminant], 6.0))
            return -1;
        double mired = 0.0;
        double duv = 0.0;
        const int16_t status = uv2Mired(&mired, uv, &duv);
        if (status != 0)
            return status;
        if (!(mired > 0.0))
            return -1;
        *outKelvin = 1e6 / mired;
        *outDuv = duv;
        return 0;
    }

    double kelvin = 0.0;
    double duv = 0.0;
    const bool daylight = KroZString::strpicmp(text, "D:", nullptr) == 0;
    const char* numbers = text;
    if (daylight || KroZString::strpicmp(text, "B:", nullptr) == 0)
        numbers += 2;
    const int fields = ScanKelvinDuv(numbers, &kelvin, &duv);
    if (fields <= 0)
        return -1;
    if (fields == 1) {
        duv = 0.0;
        if (daylight) {
            const int16_t status = CalcDeltaBlackBodyDaylight(&duv, kelvin);
            if (status != 0)
                return status;
        }
    }
    *outKelvin = kelvin;
    *outDuv = duv;
    return 0;
}
