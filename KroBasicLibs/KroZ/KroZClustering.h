#pragma once
// Agglomerative clustering of weighted samples in one and two dimensions. A cluster is summed up
// by its weight, the sums of its coordinates and of their squares, and read as a Gaussian whose
// variance is enlarged by a fixed allowance; two clusters unite when the united Gaussian is not
// wider than the two side by side. A clustering is used by one thread; its list's lock guards
// each list operation.

#include <cstdint>

#include "KroZList.h"
#include "KroZPixel.h"

class KroZTccb;

class KroZCluster1D : public KroZListElement {
public:
    KroZCluster1D() : m_N(0), m_S(0), m_S2(0), m_V(-1) {}
    // A sample: weight w at x.
    KroZCluster1D(double x, double w) : m_N(w), m_S(w * x), m_S2(w * x * x), m_V(-1) {}
    // A fresh, unlinked cluster with the same sums.
    KroZCluster1D(const KroZCluster1D& other)
        : KroZListElement(), m_N(other.m_N), m_S(other.m_S), m_S2(other.m_S2), m_V(other.m_V)
    {
    }
    KroZCluster1D& operator=(const KroZCluster1D&) = delete;
    ~KroZCluster1D() override = default;

    // Takes the other in and returns 0, or refuses with -1. The relax factor is not used: one
    // dimension has no relaxed union. A limit of 0 or more bounds the united variance plus a.
    int16_t Unite(const KroZCluster1D& other, double a, double relax, double limit);
    // Adds a sample's sums to a running total without any test.
    void AddToTotal(const KroZCluster1D& sample, double* pValue);

    double GetN() const { return m_N; }
    double GetMean() const { return m_S / m_N; }
    double GetVariance() const;
    // N / sqrt(2 pi (variance + a)), the height of the Gaussian.
    double GetDensity(double a) const;

    // The Gaussian of the cluster (variance widened by a) as a curve standing on row y, centred at
    // x plus the rounded mean, down to where its rounded height reaches 0. 0.
    int16_t DebugDrawTccb(KroZTccb* pTccb, int x, int y, const KroZPixel32& color, double a) const;

private:
    double m_N;
    double m_S;
    double m_S2;
    mutable double m_V;  // variance; negative until computed
};

class KroZCluster2D : public KroZListElement {
public:
    KroZCluster2D();
    // A sample: weight w at (x, y).
    KroZCluster2D(double x, double y, double w);
    KroZCluster2D(const KroZCluster2D& other);
    KroZCluster2D& operator=(const KroZCluster2D&) = delete;
    ~KroZCluster2D() override = default;

    // Takes the other in (0) or refuses (-1); pValue, when given, receives the spread value of the
    // decision. A relax factor below 1 allows a relaxed union that keeps the components' variance.
    int16_t Unite(const KroZCluster2D& other, double a, double relax, double limit, double* pValue = nullptr);
    // The total takes in every sample: allowance 0, relax 0 and no limit always unite.
    void AddToTotal(const KroZCluster2D& sample, double* pValue);

    // Vx + Vy + a.
    double GetV(double a) const;
    // One component: Vx + Vy + a; several: B a + L.
    double GetSpread(double a) const;
    double GetDensity(double a) const;
    double GetN() const { return m_N; }
    double GetMeanX() const { return m_Sx / m_N; }
    double GetMeanY() const { return m_Sy / m_N; }
    int32_t GetComponentCount() const { return m_B; }
    double GetComponentVariance() const { return m_L; }
    // Weight of the last cluster taken in by a relaxed union; 0 after a plain union.
    double GetAbsorbedN() const { return m_AbsorbedN; }

    // The cluster at scale: a square frame and a circle of radius sqrt(GetV(a)) about the mean,
    // both rounded, and with a text colour a label to their right: the name when given, then
    // "%6g %6g %6g" of mean x, mean y and density (" %5.3f" of the component variance added for
    // several components). A relaxed union also draws the last cluster it absorbed. 0;
    // KROZ_ERR_TCCB_PIXEL_BYTES, nothing drawn, for an image whose pixels are not 4 bytes.
    int16_t DebugDrawTccb(KroZTccb* pTccb, const KroZPixel32& frameColor, const KroZPixel32& circleColor, double scale,
                          KroZPixel32* pTextColor, double a, const char* pName) const;

private:
    void ComputeVariances() const;
    double ComponentVariance() const { return m_B == 1 ? GetV(0) : m_L; }

    double m_N;
    double m_Sx;
    double m_Sy;
    double m_S2x;
    double m_S2y;
    mutable double m_Vx;  // caches; computed when Vx + Vy >= 0
    mutable double m_Vy;
    double m_AbsorbedN;
    double m_AbsorbedSx;
    double m_AbsorbedSy;
    double m_AbsorbedS2x;
    double m_AbsorbedS2y;
    double m_L;
    int32_t m_B;
};

template <class T>
class KroZClustering {
public:
    using ProgressFunc = void (*)(void* pUserData, int nIndex);

    // Owns its clusters: destroying the list deletes every cluster in it.
    class ClusterList : public KroZListPtr<T> {
    public:
        ClusterList() { this->SetDeleteElements(1); }
        ~ClusterList() = default;
    };

    KroZClustering()
        : m_nSampleCount(0), m_dAllowance(0), m_dRelax(1), m_dLimit(-1), m_pProgress(nullptr), m_pUserData(nullptr)
    {
    }
    KroZClustering(const KroZClustering&) = delete;
    KroZClustering& operator=(const KroZClustering&) = delete;

    void SetAllowance(double a) { m_dAllowance = a; }
    void SetRelax(double r) { m_dRelax = r; }
    void SetLimit(double c) { m_dLimit = c; }
    void SetProgress(ProgressFunc pFunc, void* pUserData) { m_pProgress = pFunc, m_pUserData = pUserData; }

    // Lets the cluster at the index take in every other cluster it can unite with; each union
    // deletes the cluster taken in.
    void Clustering(int nIndex);
    // Adds a sample: the first cluster that takes it in grows further, otherwise the sample
    // becomes a cluster of its own. Returns 0; pValue receives the value of the total's union.
    int16_t Append(const T& sample, double* pValue = nullptr);

    int GetClusterNum() const { return m_List.GetNum(); }
    const T* GetCluster(int nIndex) const { return m_List.Get(nIndex); }
    const T& GetTotal() const { return m_Total; }
    int32_t GetSampleCount() const { return m_nSampleCount; }
    double GetAllowance() const { return m_dAllowance; }

    // Two dimensions: every cluster drawn with the clustering's allowance; the first failing
    // status, -1 when a cluster cannot be had.
    int16_t DebugDrawTccb(KroZTccb* pTccb, const KroZPixel32& frameColor, const KroZPixel32& circleColor,
                          KroZPixel32* pTextColor, double scale) const
    {
        for (int i = 0; i < GetClusterNum(); ++i) {
            const T* pCluster = GetCluster(i);
            if (pCluster == nullptr)
                return -1;
            const int16_t status =
                pCluster->DebugDrawTccb(pTccb, frameColor, circleColor, scale, pTextColor, m_dAllowance, nullptr);
            if (status != 0)
                return status;
        }
        return 0;
    }

private:
    // The first cluster other than the skipped one that the taker takes in; -1 if none.
    int FindTaken(T* pTaker, int nSkip, double relax);
    // The first cluster that takes the sample in; -1 if none.
    int FindTaker(const T& sample, double relax);

    ClusterList m_List;
    T m_Total;
    int32_t m_nSampleCount;
    double m_dAllowance;
    double m_dRelax;
    double m_dLimit;
    ProgressFunc m_pProgress;
    void* m_pUserData;
};

template <class T>
int KroZClustering<T>::FindTaken(T* pTaker, int nSkip, double relax)
{
    for (int i = 0; i < m_List.GetNum(); ++i) {
        if (i != nSkip && pTaker->Unite(*m_List.Get(i), m_dAllowance, relax, m_dLimit) == 0)
            return i;
    }
    return -1;
}

template <class T>
int KroZClustering<T>::FindTaker(const T& sample, double relax)
{
    for (int i = 0; i < m_List.GetNum(); ++i) {
        if (m_List.Get(i)->Unite(sample, m_dAllowance, relax, m_dLimit) == 0)
            return i;
    }
    return -1;
}

template <class T>
void KroZClustering<T>::Clustering(int nIndex)
{
    for (;;) {
        if (m_pProgress != nullptr)
            m_pProgress(m_pUserData, nIndex);
        T* taker = m_List.Get(nIndex);
        if (taker == nullptr)
            return;
        int united = FindTaken(taker, nIndex, 1);
        if (united < 0 && m_dRelax < 1)
            united = FindTaken(taker, nIndex, m_dRelax);
        if (united < 0)
            return;
        delete m_List.Del(united);
        if (united < nIndex)
            --nIndex;
    }
}

template <class T>
int16_t KroZClustering<T>::Append(const T& sample, double* pValue)
{
    int taker = FindTaker(sample, 1);
    if (taker < 0 && m_dRelax < 1)
        taker = FindTaker(sample, m_dRelax);
    if (taker >= 0)
        Clustering(taker);
    else
        m_List.InsBottom(new T(sample));
    ++m_nSampleCount;
    m_Total.AddToTotal(sample, pValue);
    return 0;
}

// Self-tests of the one-dimensional union; they trace to standard output. 0 when passed, -1
// when a check fails. These draw nothing: the image may be null.
class KroZClusteringBase {
public:
    static int16_t Test1D_0(KroZTccb* pImage);
    static int16_t Test1D_1(KroZTccb* pImage);
    static int16_t Test1D_2(KroZTccb* pImage);
};

using KroZClustering2D = KroZClustering<KroZCluster2D>;
