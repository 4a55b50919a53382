#include "KroZRealZoom.h"

#include "KroZNoThrowAlloc.h"

KroZRealZoom::~KroZRealZoom() { FreeArrays(); }

void KroZRealZoom::FreeArrays()
{
    delete[] m_pDiff;
    delete[] m_pCurv;
    m_pDiff = nullptr;
    m_pCurv = nullptr;
    m_pSamples = nullptr;
    m_bAllocated = 0;
}

int KroZRealZoom::Init(int* pSamples, unsigned char fast)
{
    // Intermediate terms in 64 bits: full-range 16-bit steps would overflow 32-bit products.
    int64_t s[6];
    for (int k = 0; k < 6; ++k)
        s[k] = pSamples[k];
    m_pSamples = pSamples;
    if (fast) {
        const int64_t e0 = s[1] - s[0], e1 = s[2] - s[1], e2 = s[3] - s[2], e3 = s[4] - s[3], e4 = s[5] - s[4];
        const int64_t t2 = (e2 - e1) - (e1 - e0) / 4;
        const int64_t t3 = (e3 - e2) - t2 / 4;
        const int64_t t4 = (e4 - e3) - t3 / 4;
        const int64_t q3 = (t3 - t4 / 4) / 4;
        const int64_t q2 = (t2 - q3) / 4;
        m_nCubic = static_cast<int>(q3 - q2);
        m_nQuad = static_cast<int>(3 * q2);
        m_nLinear = static_cast<int>(e2 - q3 - 2 * q2);
        return 1;
    }
    if (!m_bAllocated) {
        FreeArrays();
        m_pDiff = KroZNewArrayNoThrow<int>(6);
        m_pCurv = KroZNewArrayNoThrow<int>(6);
        if (m_pDiff != nullptr && m_pCurv != nullptr)
            m_bAllocated = 1;
        else
            FreeArrays();
        m_pSamples = pSamples;
    }
    int64_t d[6] = {};
    int64_t w[6] = {};
    for (int k = 1; k <= 5; ++k)
        d[k] = 128 * (s[k] - s[k - 1]);
    // Forward elimination and back substitution of the tridiagonal system of the natural spline,
    // with the factors 1/4, 15/56, 56/209 held as 1/4, 17/64, 64/239.
    w[1] = d[2] - d[1];
    w[2] = d[3] - d[2] - w[1] / 4;
    w[3] = d[4] - d[3] - (17 * w[2]) / 64;
    w[4] = d[5] - d[4] - (17 * w[3]) / 64;
    w[4] = (64 * w[4]) / 239;
    w[3] = (64 * (w[3] - w[4])) / 239;
    w[2] = (4 * (w[2] - w[3])) / 15;
    if (m_bAllocated) {
        for (int k = 1; k <= 5; ++k)
            m_pDiff[k] = static_cast<int>(d[k]);
        for (int k = 1; k <= 4; ++k)
            m_pCurv[k] = static_cast<int>(w[k]);
    }
    m_nCubic = static_cast<int>(w[3] - w[2]);
    m_nQuad = static_cast<int>(384 * w[2]);
    m_nLinear = static_cast<int>(128 * (d[3] - w[3] - 2 * w[2]));
    return 1;
}

int64_t KroZRealZoom::Evaluate(int z) const
{
    const int64_t Z = z;
    const int64_t s2 = m_pSamples != nullptr ? m_pSamples[2] : 0;
    return s2 + Z * (Z * (Z * m_nCubic + m_nQuad) / 128 + m_nLinear) / 2097152;
}
