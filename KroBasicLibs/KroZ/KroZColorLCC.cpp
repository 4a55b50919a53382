#include "KroZColorLCC.h"

#include <cmath>

#include "KroZColorCIE.h"
#include "KroZColorConvShared.h"
#include "KroZMath.h"
#include "KroZMatrix3INT32S.h"
#include "KroZProfileCounter.h"

namespace {

bool NearOne(double x) { return std::fabs(x - 1.0) <= KroZMath::m_allowance; }

unsigned short Entry(double v)
{
    const double r = std::floor(v + 0.5);
    if (!(r > 0.0))
        return 0;
    return r >= 65535.0 ? 65535 : static_cast<unsigned short>(r);
}

uint32_t RoundWeight(double w)
{
    const double r = std::floor(16384.0 * w + 0.5);
    if (!(r > 0.0))
        return 0;
    return r >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

int32_t RoundToInt32(double v) { return KroZMatrix3INT32S::FixedPoint(v, 1.0); }

}  // namespace

KroZColorLCC::KroZColorLCC() = default;

KroZColorLCC::~KroZColorLCC()
{
    m_RevLTable.DeleteFunc();
    m_LTable.DeleteFunc();
}

KROZSTATUS KroZColorLCC::Set(const _KROZVECTOR2* weight, _LGAMMA_METHOD method, const _KROZPIXEL192F* white,
                             const _KROZPIXEL64* maxPixel, double gamma, double headroom, const double* p,
                             const double* q)
{
    const _KROZVECTOR2 v = weight != nullptr ? *weight : _KROZVECTOR2{2.0, 1.5};
    const double sum = v.x + v.x * v.y + v.y;
    const double wB = v.x / sum, wG = v.x * v.y / sum, wR = v.y / sum;
    const double forward[3][3] = {{wB, wG, wR}, {0.5, -0.5, 0.0}, {0.0, -0.5, 0.5}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_Matrix.At(r, c) = forward[r][c];
    const double det = m_Matrix.Det();
    if (!(std::fabs(det) > KroZMath::m_allowance) || !std::isfinite(det))
        return KROZ_ERR_SINGULAR;
    if (m_Matrix.Rev(&m_RevMatrix) != KROZ_OK)
        return KROZ_ERR_SINGULAR;
    m_wB = RoundWeight(wB);
    m_wG = RoundWeight(wG);
    m_wR = RoundWeight(wR);
    m_kB = KroZMatrix3INT32S::FixedPoint(m_RevMatrix.At(1, 1), 16384.0);
    m_kR = KroZMatrix3INT32S::FixedPoint(m_RevMatrix.At(1, 2), 16384.0);
    m_LTable.DeleteFunc();
    m_RevLTable.DeleteFunc();
    if (method == LGAMMA_NONE)
        return KROZ_OK;

    uint32_t whiteLevel = 65535;
    if (white != nullptr) {
        const uint64_t sumL = static_cast<uint64_t>(static_cast<uint32_t>(RoundToInt32(white->b))) * m_wB +
                              static_cast<uint64_t>(static_cast<uint32_t>(RoundToInt32(white->g))) * m_wG +
                              static_cast<uint64_t>(static_cast<uint32_t>(RoundToInt32(white->r))) * m_wR;
        whiteLevel = static_cast<uint32_t>((static_cast<uint32_t>(sumL) + 8192u) >> 14);
    }
    int32_t top = 65536;
    uint32_t maxL = 65535;
    if (maxPixel != nullptr) {
        maxL = RawL(maxPixel->b, maxPixel->g, maxPixel->r);
        const double scaled = std::ceil(maxL * headroom - KroZMath::m_allowance);
        const int64_t candidate = std::max<int64_t>(whiteLevel, RoundToInt32(std::isnan(scaled) ? 0.0 : scaled));
        top = static_cast<int32_t>(std::clamp<int64_t>(candidate, 0, 65535));
    }
    // Methods 1 and 2 scale by the white level, and method 2's exponent must be usable.
    if ((method == LGAMMA_CIE_L || method == LGAMMA_POWER) && whiteLevel == 0)
        return KROZ_ERR_FAILED;
    if (method == LGAMMA_POWER) {
        if (!(gamma > 0.0) || !std::isfinite(gamma))
            return KROZ_ERR_FAILED;
        if (NearOne(gamma))
            return KROZ_OK;
    }
    if (method == LGAMMA_NOISE) {
        if (p == nullptr || q == nullptr)
            return KROZ_ERR_FAILED;
        if (!(std::fabs(std::sqrt(*p * *p + *q * *q) - *p) > KroZMath::m_allowance))
            return KROZ_ERR_FAILED;
    }
    if (method < LGAMMA_NONE || method > LGAMMA_CUBE_ROOT)
        return KROZ_ERR_FAILED;
    return FillTables(method, whiteLevel, top, maxL, gamma, p != nullptr ? *p : 0.0, q != nullptr ? *q : 0.0);
}

KROZSTATUS KroZColorLCC::FillTables(_LGAMMA_METHOD method, uint32_t whiteLevel, int32_t top, uint32_t maxL,
                                    double gamma, double p, double q)
{
    unsigned short* lt = KroZColorConvShared::AllocateTable(m_LTable, top + 1);
    if (lt == nullptr)
        return KROZ_ERR_FAILED;
    const double n = whiteLevel;
    const double m = maxL;
    const double d = std::sqrt(p * p + q * q) - p;
    const double invGamma = 1.0 / gamma;
    for (int32_t i = 0; i <= top; ++i) {
        const double x = i / n;
        double e = 0.0;
        switch (method) {
        case LGAMMA_CIE_L:
            e = n / 100.0 * KroZColorCIE::CalcL(x);
            break;
        case LGAMMA_POWER: {
            const double y = NearOne(invGamma) ? x : KroZMath::PowHS(x, invGamma);
            e = (invGamma <= 1.0 ? std::min(y, 8.0 * x) : std::max(y, 8.0 * x)) * n;
            break;
        }
        case LGAMMA_NOISE:
            e = (std::sqrt(m * q * q * i + (m * p) * (m * p)) - m * p) / d;
            break;
        default:
            e = top > 0 ? top * std::pow(static_cast<double>(i) / top, 1.0 / 3.0) : 0.0;
            break;
        }
        lt[i] = Entry(e);
    }

    const int32_t last = lt[top];
    unsigned short* rt = KroZColorConvShared::AllocateTable(m_RevLTable, last + 1);
    if (rt == nullptr)
        return KROZ_ERR_FAILED;
    if (method == LGAMMA_NOISE) {
        // Each entry holds the rounded mean input of the first run of equal lightness entries
        // whose value is at least its index.
        int32_t filled = 0;
        for (int32_t i0 = 0; i0 <= top && filled <= last;) {
            int32_t i1 = i0;
            while (i1 + 1 <= top && lt[i1 + 1] == lt[i0])
                ++i1;
            const int64_t k = i1 - i0 + 1;
            const int64_t inputs = (static_cast<int64_t>(i0) + i1) * k / 2;
            const unsigned short mean = static_cast<unsigned short>(std::clamp<int64_t>((inputs + k / 2) / k, 0, 65535));
            const int32_t v = std::min<int32_t>(lt[i0], last);
            for (; filled <= v; ++filled)
                rt[filled] = mean;
            i0 = i1 + 1;
        }
        for (; filled <= last; ++filled)
            rt[filled] = filled > 0 ? rt[filled - 1] : 0;
        return KROZ_OK;
    }
    for (int32_t j = 0; j <= last; ++j) {
        const double x = j / n;
        double e = 0.0;
        switch (method) {
        case LGAMMA_CIE_L:
            e = n * KroZColorCIE::CalcY_Yn(100.0 * x);
            break;
        case LGAMMA_POWER: {
            const double y = KroZMath::PowHS(x, gamma);
            e = (gamma > 1.0 ? std::max(y, x / 8.0) : std::min(y, x / 8.0)) * n;
            break;
        }
        default: {
            const double r = top > 0 ? static_cast<double>(j) / top : 0.0;
            e = j * r * r;
            break;
        }
        }
        rt[j] = Entry(e);
    }
    return KROZ_OK;
}

void KroZColorLCC::TestProfileGosa(int b0, int g0, int r0, int b1, int g1, int r1)
{
    static KroZProfileCounter counterB("KroZColorLCC::TestProfileGosa() : 変換・逆変換誤差(B)");
    static KroZProfileCounter counterG("KroZColorLCC::TestProfileGosa() : 変換・逆変換誤差(G)");
    static KroZProfileCounter counterR("KroZColorLCC::TestProfileGosa() : 変換・逆変換誤差(R)");
    if (KroZProfileCounter::m_bProfile == 0)
        return;
    const struct {
        KroZProfileCounter& counter;
        int64_t d;
    } channels[3] = {{counterB, int64_t{b1} - b0}, {counterG, int64_t{g1} - g0}, {counterR, int64_t{r1} - r0}};
    for (const auto& c : channels) {
        c.counter.AddCount();
        const int64_t bin = c.d + 16;
        c.counter.AddPass(bin >= 0 && bin < KroZProfileCounter::kPassSlots ? static_cast<int>(bin) : -1);
    }
}
