#include "KroZColorMatrix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>

#include "KroZColor.h"
#include "KroZColorCIE.h"
#include "KroZMath.h"
#include "KroZStatus.h"

namespace {

// Row-vector product: out[j] = sum of v[i] * m[i][j].
KroZVector3 Apply(const _KROZVECTOR3& v, const _KROZMATRIX3& m)
{
    KroZVector3 out;
    for (int j = 0; j < 3; ++j)
        out.v[j] = v.v[0] * m.v[0].v[j] + v.v[1] * m.v[1].v[j] + v.v[2] * m.v[2].v[j];
    return out;
}

// a then b on row vectors: (a b)[i][j] = sum of a[i][k] b[k][j].
KroZMatrix3 Product(const _KROZMATRIX3& a, const _KROZMATRIX3& b)
{
    KroZMatrix3 out;
    for (int i = 0; i < 3; ++i)
        out.v[i] = Apply(a.v[i], b);
    return out;
}

double ColumnSum(const _KROZMATRIX3& m, int j)
{
    return m.v[0].v[j] + m.v[1].v[j] + m.v[2].v[j];
}

double Sq(double x)
{
    return x * x;
}

}  // namespace

KroZColorMatrix::KroZColorMatrix() : m_EstimateWeight{1.0 / 3.0, 0.3333333333333334, 1.0 / 3.0} {}

KroZColorMatrix& KroZColorMatrix::operator=(const KroZColorMatrix& other)
{
    if (this != &other) {
        m_EstimateMethod = other.m_EstimateMethod;
        std::copy_n(other.m_EstimateWeight, 3, m_EstimateWeight);
        m_Colors = other.m_Colors;
        m_CalcMethod = other.m_CalcMethod;
        m_ClippingLevel = other.m_ClippingLevel;
        m_FactTH = other.m_FactTH;
        m_IdenCnt = other.m_IdenCnt;
        m_Alive = other.m_Alive;
        m_TimeLimit = other.m_TimeLimit;
        m_ResultMatrix = other.m_ResultMatrix;
        m_ResultScore = other.m_ResultScore;
        m_bComputed = other.m_bComputed;
        m_LastImprovement = other.m_LastImprovement;
        m_Random = other.m_Random;
    }
    return *this;
}

KroZColorMatrix* KroZColorMatrix::Dup() const
{
    try {
        return new KroZColorMatrix(*this);
    } catch (...) {
        return nullptr;
    }
}

const char* KroZColorMatrix::GetEstimateMethodName(int32_t method)
{
    static const char* const names[] = {
        "EstimateMethod=RGB",         "EstimateMethod=HUEDIFF", "EstimateMethod=EQUAL_ENERGY",
        "EstimateMethod=CIE_UV",      "EstimateMethod=CIE_LUV", "EstimateMethod=CIE_LUV_LCH",
        "EstimateMethod=CIE_LAB",     "EstimateMethod=CIE_LAB_LCH",
    };
    return method >= 0 && method < 8 ? names[method] : "EstimateMethod=Unknown";
}

void KroZColorMatrix::SetEstimateMethod(_ESTIMATE_METHOD method, const double* weights)
{
    const double fallback[3] = {1.0, 1.0, 1.0};
    const double* w = weights != nullptr ? weights : fallback;
    const double length = std::sqrt(Sq(m_EstimateWeight[0]) + Sq(m_EstimateWeight[1]) + Sq(m_EstimateWeight[2]));
    const double change =
        std::sqrt(Sq(w[0] - m_EstimateWeight[0]) + Sq(w[1] - m_EstimateWeight[1]) + Sq(w[2] - m_EstimateWeight[2]));
    if (change > KroZMath::m_allowance * length) {
        std::copy_n(w, 3, m_EstimateWeight);
        Changed();
    }
    if (method != m_EstimateMethod) {
        m_EstimateMethod = method;
        Changed();
    }
}

KroZColorMatrix::_ESTIMATE_METHOD KroZColorMatrix::GetEstimateMethod(double* weights) const
{
    if (weights != nullptr)
        std::copy_n(m_EstimateWeight, 3, weights);
    return m_EstimateMethod;
}

void KroZColorMatrix::SetCalcMethod(_CALC_METHOD method)
{
    m_CalcMethod = method;
    Changed();
}

int16_t KroZColorMatrix::SetClippingLevel(double level)
{
    if (!(level > 0.0))
        return KROZ_ERR_FAILED;
    m_ClippingLevel = level;
    Changed();
    return KROZ_OK;
}

void KroZColorMatrix::SetIdenCnt(int32_t count)
{
    m_IdenCnt = count;
    Changed();
}

void KroZColorMatrix::SetFactTH(double fact)
{
    m_FactTH = fact;
    Changed();
}

int16_t KroZColorMatrix::SetAlive(int32_t alive)
{
    if (alive < 1)
        return KROZ_ERR_FAILED;
    m_Alive = alive;
    Changed();
    return KROZ_OK;
}

int16_t KroZColorMatrix::SetColorMatching(const _KROZCOLORMATRIX_COLORS* pairs, int32_t count)
{
    if (pairs == nullptr || count < 1)
        return KROZ_ERR_FAILED;
    try {
        m_Colors.assign(pairs, pairs + count);
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    Changed();
    return KROZ_OK;
}

int16_t KroZColorMatrix::GetColorMatching(_KROZCOLORMATRIX_COLORS* out) const
{
    if (out == nullptr || m_Colors.empty())
        return KROZ_ERR_FAILED;
    std::copy(m_Colors.begin(), m_Colors.end(), out);
    return KROZ_OK;
}

double KroZColorMatrix::CalcColorDiff(const _KROZVECTOR3& a, const _KROZVECTOR3& b) const
{
    const double* w = m_EstimateWeight;
    const double channels =
        w[0] * std::fabs(a.v[0] - b.v[0]) + w[1] * std::fabs(a.v[1] - b.v[1]) + w[2] * std::fabs(a.v[2] - b.v[2]);
    if (m_EstimateMethod == EM_RGB) {
        // Only the third term is halved.
        const double m = (a.v[0] + b.v[0]) * w[0] + (a.v[1] + b.v[1]) * w[1] + (a.v[2] + b.v[2]) * w[2] * 0.5;
        return channels / m;
    }
    if (m_EstimateMethod == EM_HUEDIFF) {
        double ha, hb, s, v;
        KroZColor::BGR2HSV_FLT64(a.v[0], a.v[1], a.v[2], &ha, &s, &v);
        KroZColor::BGR2HSV_FLT64(b.v[0], b.v[1], b.v[2], &hb, &s, &v);
        double dh = ha - hb;
        if (dh < -0.5)
            dh += 1.0;
        else if (dh >= 0.5)
            dh -= 1.0;
        return std::fabs(dh) * 255.0 * 3.0 * 10.0 + channels;
    }
    return 0.0;
}

double KroZColorMatrix::CalcColorDiff2(const _KROZVECTOR3& a, const _KROZVECTOR3& b, const _KROZVECTOR3* whiteXYZ,
                                       const _KROZMATRIX3* toXYZ) const
{
    const double* w = m_EstimateWeight;
    switch (m_EstimateMethod) {
    case EM_RGB:
    case EM_HUEDIFF:
        return Sq(CalcColorDiff(a, b));
    case EM_EQUAL_ENERGY: {
        auto chroma = [](const _KROZVECTOR3& c, double* g, double* r) {
            const double s = c.v[0] + c.v[1] + c.v[2];
            if (std::fabs(s) <= KroZMath::m_allowance) {
                *g = *r = 1.0 / 3.0;
            } else {
                *g = c.v[1] / s;
                *r = c.v[2] / s;
            }
        };
        double ga, ra, gb, rb;
        chroma(a, &ga, &ra);
        chroma(b, &gb, &rb);
        return Sq((ra - rb) * w[0]) + Sq((ga - gb) * w[1]);
    }
    case EM_CIE_UV:
    case EM_CIE_LUV:
    case EM_CIE_LUV_LCH:
    case EM_CIE_LAB:
    case EM_CIE_LAB_LCH:
        break;
    default:
        return 0.0;
    }
    if (whiteXYZ == nullptr || toXYZ == nullptr)
        return 0.0;
    KroZVector3 xa = Apply(a, *toXYZ), xb = Apply(b, *toXYZ);
    KroZVector3 ca, cb;
    switch (m_EstimateMethod) {
    case EM_CIE_UV:
        KroZColorCIE::XYZ2uvY1976(&ca, xa);
        KroZColorCIE::XYZ2uvY1976(&cb, xb);
        return Sq((ca.v[0] - cb.v[0]) * w[0]) + Sq((ca.v[1] - cb.v[1]) * w[1]);
    case EM_CIE_LUV:
    case EM_CIE_LUV_LCH: {
        KroZColorCIE::XYZ2LUV(&ca, xa, *whiteXYZ);
        KroZColorCIE::XYZ2LUV(&cb, xb, *whiteXYZ);
        const double dl = Sq(ca.v[0] - cb.v[0]), du = Sq(ca.v[1] - cb.v[1]), dv = Sq(ca.v[2] - cb.v[2]);
        if (m_EstimateMethod == EM_CIE_LUV)
            return w[0] * dl + w[1] * du + w[2] * dv;
        const double dc = Sq(std::hypot(ca.v[1], ca.v[2]) - std::hypot(cb.v[1], cb.v[2]));
        return w[0] * dl + w[1] * dc + w[2] * (du + dv - dc);
    }
    default:
        break;
    }
    // Lab: partial lightness matching first.
    if (w[0] < 1.0) {
        KroZVector3& bright = xa.v[1] >= xb.v[1] ? xa : xb;
        const KroZVector3& dark = xa.v[1] >= xb.v[1] ? xb : xa;
        if (bright.v[1] != 0.0)
            bright = bright * ((1.0 - w[0]) * dark.v[1] / bright.v[1] + w[0]);
    }
    KroZColorCIE::XYZ2LAB(&ca, xa, *whiteXYZ);
    KroZColorCIE::XYZ2LAB(&cb, xb, *whiteXYZ);
    const double dl = Sq(ca.v[0] - cb.v[0]), da = Sq(ca.v[1] - cb.v[1]), db = Sq(ca.v[2] - cb.v[2]);
    if (m_EstimateMethod == EM_CIE_LAB)
        return w[0] * dl + w[1] * da + w[2] * db;
    const double dc = Sq(std::hypot(ca.v[1], ca.v[2]) - std::hypot(cb.v[1], cb.v[2]));
    // Weights by the quadrant of the target's a*, b*.
    const double ta = cb.v[1], tb = cb.v[2];
    double p = w[1], k = w[2];
    if (ta > 0.0 && tb <= 0.0) {
        p = w[1] * 0.25, k = w[2] * 6.25;
    } else if (ta <= 0.0 && tb > 0.0) {
        p = w[1] * 0.25;
    } else if (ta < 0.0 && tb <= 0.0) {
        p = w[1] * 2.25, k = w[2] / 6.25;
    } else if (ta == 0.0 && tb <= 0.0) {
        p = w[1] * 0.25, k = w[2] * 6.25;
    }
    return w[0] * dl + p * dc + k * (da + db - dc);
}

double KroZColorMatrix::EstimateMatrix(const _KROZMATRIX3& matrix, const _KROZCOLORMATRIX_COLORS* pairs,
                                       int32_t count, const _KROZVECTOR3* whiteXYZ, const _KROZMATRIX3* toXYZ) const
{
    if (pairs == nullptr || count < 1)
        return std::numeric_limits<double>::quiet_NaN();
    double sum = 0.0, weights = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        KroZVector3 a = Apply(pairs[i].measured, matrix);
        for (double& c : a.v)
            c = std::clamp(c, 0.0, m_ClippingLevel);
        sum += CalcColorDiff2(a, pairs[i].target, whiteXYZ, toXYZ) * pairs[i].weight;
        weights += pairs[i].weight;
    }
    return sum / weights;
}

int16_t KroZColorMatrix::CalcOneMatrix(_KROZMATRIX3* out, const _KROZCOLORMATRIX_COLORS& p1,
                                       const _KROZCOLORMATRIX_COLORS& p2, const _KROZCOLORMATRIX_COLORS& p3) const
{
    if (out == nullptr)
        return KROZ_ERR_FAILED;
    KroZMatrix3 s, d, inverse;
    s.v[0] = p1.measured, s.v[1] = p2.measured, s.v[2] = p3.measured;
    d.v[0] = p1.target, d.v[1] = p2.target, d.v[2] = p3.target;
    const int16_t status = s.Rev(&inverse);
    if (status != KROZ_OK)
        return status;
    return NormalizeMatrix(out, Product(inverse, d), m_CalcMethod);
}

int16_t KroZColorMatrix::NormalizeMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& in, int32_t calcMethod)
{
    if (out == nullptr)
        return KROZ_ERR_FAILED;
    if (calcMethod < CM_KEEP_NEUTRAL || calcMethod > CM_UNIT_COLUMNS) {
        *out = in;
        return KROZ_OK;
    }
    double sum[3];
    for (int j = 0; j < 3; ++j) {
        sum[j] = ColumnSum(in, j);
        if (!(sum[j] > 0.0))
            return KROZ_ERR_FAILED;
    }
    const double mean = (sum[0] + sum[1] + sum[2]) / 3.0;
    _KROZMATRIX3 result;
    for (int j = 0; j < 3; ++j) {
        const double factor = calcMethod == CM_KEEP_NEUTRAL ? mean / sum[j]
                              : calcMethod == CM_UNIT_GAIN  ? 1.0 / mean
                                                            : 1.0 / sum[j];
        for (int i = 0; i < 3; ++i)
            result.v[i].v[j] = in.v[i].v[j] * factor;
    }
    *out = result;
    return KROZ_OK;
}

int16_t KroZColorMatrix::CombineMatrix(_KROZMATRIX3* out, const _KROZMATRIX3& m1, const _KROZMATRIX3& m2) const
{
    _KROZMATRIX3 mean;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            mean.v[i].v[j] = (m1.v[i].v[j] + m2.v[i].v[j]) * 0.5;
    return NormalizeMatrix(out, mean, m_CalcMethod);
}

void KroZColorMatrix::TotsuzenHeniMatrix(_KROZMATRIX3* m) const
{
    double amplitude[3];
    for (int j = 0; j < 3; ++j)
        amplitude[j] = ColumnSum(*m, j) * m_FactTH * 2.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double r = static_cast<double>(m_Random() >> 1) / kRandomMax;
            m->v[i].v[j] += amplitude[j] * (r - 0.5);
        }
    // A mutation that cannot be normalised stays as it is.
    NormalizeMatrix(m, *m, m_CalcMethod);
}

int16_t KroZColorMatrix::CalcMatrix(const _KROZVECTOR3* whiteXYZ, const _KROZMATRIX3* toXYZ) const
{
    m_Random.seed(0);
    const size_t n = m_Colors.size();
    if (n < 3)
        return KROZ_ERR_FAILED;
    const auto start = std::chrono::steady_clock::now();
    const size_t alive = static_cast<size_t>(m_Alive);
    // n choose 3 overflows size_t only for absurd counts; the allocation refuses those anyway.
    const size_t triples = n > 3000000 ? SIZE_MAX : n * (n - 1) * (n - 2) / 6;
    const size_t capacity = std::max(triples, alive + alive * (alive - 1) / 2);
    std::vector<_KROZCOLORMATRIX_CELL> population, survivors;
    try {
        population.resize(capacity);
        survivors.resize(alive);
    } catch (...) {
        return KROZ_ERR_FAILED;
    }
    const _KROZCOLORMATRIX_COLORS* pairs = m_Colors.data();
    const int32_t pairCount = static_cast<int32_t>(n);
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k)
                if (CalcOneMatrix(&population[count].matrix, pairs[i], pairs[j], pairs[k]) == KROZ_OK)
                    ++count;
    if (count == 0)
        return KROZ_ERR_FAILED;
    if (count == 1) {
        m_ResultMatrix = population[0].matrix;
        m_ResultScore = EstimateMatrix(m_ResultMatrix, pairs, pairCount, whiteXYZ, toXYZ);
        m_LastImprovement = 0;
        return KROZ_OK;
    }
    double previousBest = 0.0;
    for (int32_t generation = 0;; ++generation) {
        for (size_t c = 0; c < count; ++c)
            population[c].score = EstimateMatrix(population[c].matrix, pairs, pairCount, whiteXYZ, toXYZ);
        const size_t v = std::min(alive, count);
        for (size_t l = 0; l < v; ++l)
            for (size_t m = l + 1; m < count; ++m)
                if (population[m].score < population[l].score)
                    std::swap(population[l], population[m]);
        if (generation == 0 || population[0].score != previousBest)
            m_LastImprovement = generation;
        previousBest = population[0].score;
        if (generation >= m_IdenCnt)
            break;
        if (m_TimeLimit >= 0 &&
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count() >=
                m_TimeLimit)
            break;
        std::copy_n(population.begin(), v, survivors.begin());
        for (size_t s = v / 2; s < v; ++s)
            TotsuzenHeniMatrix(&survivors[s].matrix);
        count = v;
        for (size_t i = 0; i < v; ++i)
            for (size_t j = i + 1; j < v; ++j)
                CombineMatrix(&population[count++].matrix, survivors[i].matrix, survivors[j].matrix);
    }
    m_ResultMatrix = population[0].matrix;
    m_ResultScore = population[0].score;
    return KROZ_OK;
}

int16_t KroZColorMatrix::GetColorMatrix(_KROZMATRIX3* out, double* error, const _KROZVECTOR3* whiteXYZ,
                                        const _KROZMATRIX3* toXYZ, const _KROZVECTOR2* primaries,
                                        const _KROZVECTOR2* white)
{
    if (out == nullptr)
        return KROZ_ERR_FAILED;
    if (m_bComputed == 0) {
        const int16_t status = CalcMatrix(whiteXYZ, toXYZ);
        if (status != KROZ_OK)
            return status;
        m_bComputed = 1;
    }
    if (error != nullptr)
        *error = std::sqrt(m_ResultScore);
    if (toXYZ == nullptr) {
        *out = m_ResultMatrix;
        return KROZ_OK;
    }
    // From the XYZ axes taken as primaries to the RGB space, without adaptation.
    const _KROZVECTOR2 axes[3] = {{1.0, 0.0}, {0.0, 1.0}, {0.0, 0.0}};
    _KROZVECTOR2 chartWhite = KroZColorCIE::m_WPsRGB;
    if (whiteXYZ != nullptr) {
        const int16_t status = KroZColorCIE::XYZ2xy(&chartWhite, *whiteXYZ);
        if (status != KROZ_OK)
            return status;
    }
    const _KROZVECTOR2* rgb = primaries != nullptr ? primaries : KroZColorCIE::m_V3sRGB;
    _KROZMATRIX3 c;
    const int16_t status = KroZColorCIE::CalcColorMatrix(&c, axes, chartWhite, rgb, white != nullptr ? *white : chartWhite);
    if (status != KROZ_OK)
        return status;
    // C works in X, Y, Z to R, G, B order; the engine's slots run Z, Y, X and B, G, R.
    KroZMatrix3 reversed;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            reversed.v[i].v[j] = c.v[2 - i].v[2 - j];
    *out = Product(m_ResultMatrix, reversed);
    return KROZ_OK;
}
