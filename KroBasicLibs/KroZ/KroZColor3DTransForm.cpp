#include "KroZColor3DTransForm.h"

#include <climits>
#include <cmath>

#include "KroZFigTetrahedron.h"
#include "KroZNoThrowAlloc.h"

namespace {

bool IsTriangleHit(int r)
{
    return r == 0 || r == 1 || r == 10 || r == 11 || r == 12;
}

// trunc(8 * c) / 8 through a 32-bit integer; values beyond its range saturate and NaN becomes 0,
// where a plain conversion would be undefined.
double CutCoordinate(double c)
{
    const double scaled = std::trunc(8.0 * c);
    int32_t grid = 0;
    if (scaled >= static_cast<double>(INT32_MAX))
        grid = INT32_MAX;
    else if (scaled <= static_cast<double>(INT32_MIN))
        grid = INT32_MIN;
    else if (scaled == scaled)
        grid = static_cast<int32_t>(scaled);
    return grid / 8.0;
}

} // namespace

KroZColor3DTransForm::KroZColor3DTransForm() = default;

KroZColor3DTransForm::~KroZColor3DTransForm()
{
    m_listSrc.DelAll();
    m_listObj.DelAll();
    m_listTetrahedron.DelAll();
    m_listBorder.DelAll();
}

std::vector<KroZVector3*> KroZColor3DTransForm::SourcePoints() const
{
    const int n = m_listSrc.GetNum();
    std::vector<KroZVector3*> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        points[static_cast<size_t>(i)] = &m_listSrc.Get(i)->m_Value;
    return points;
}

void KroZColor3DTransForm::ClearPrepared()
{
    m_listTetrahedron.DelAll();
    m_listBorder.DelAll();
    m_vecWeightIn = KroZVector3();
    m_vecWeightOut = KroZVector3();
}

int16_t KroZColor3DTransForm::SetTransForm(const KroZListTemplate<KroZVector3>& src,
                                           const KroZListTemplate<KroZVector3>& obj)
{
    m_listSrc.DelAll();
    m_listObj.DelAll();
    // A failed preparation must not leave an earlier hull or mesh to map colours through.
    ClearPrepared();
    if (src.GetNum() == 0)
        return ERR_NO_SOURCE;
    if (src.GetNum() != obj.GetNum())
        return ERR_COUNT_MISMATCH;
    const bool copied = KroZTryAllocate([&] {
        m_listSrc.InsBottom(src);
        m_listObj.InsBottom(obj);
    });
    const int16_t status = copied ? PreCalc() : static_cast<int16_t>(KROZ_ERR_NO_MEMORY);
    if (status != KROZ_OK) {
        if (!copied) {
            m_listSrc.DelAll();
            m_listObj.DelAll();
        }
        ClearPrepared();
    }
    return status;
}

int16_t KroZColor3DTransForm::PreCalc()
{
    Cut();
    const int16_t status = ElimDangerPt();
    if (status != KROZ_OK)
        return status;
    if (CalcBorderArea())
        return ERR_NO_HULL;
    CalcWeightPtIn();
    return KROZ_OK;
}

void KroZColor3DTransForm::Cut()
{
    const int n = m_listSrc.GetNum();
    for (int i = 0; i < n; ++i) {
        KroZVector3& p = m_listSrc.Get(i)->m_Value;
        p = CutPt(p);
    }
}

KroZVector3 KroZColor3DTransForm::CutPt(KroZVector3 p)
{
    for (double& c : p.v)
        c = CutCoordinate(c);
    return p;
}

KroZVector3 KroZColor3DTransForm::IdouPt(KroZVector3 p)
{
    for (double& c : p.v)
        c += (m_Jitter() & 1u) != 0 ? 0.5 : -0.5;
    return p;
}

int KroZColor3DTransForm::SortPt(int nFixed)
{
    int found = 0;
    KroZTryAllocate([&] {
        const std::vector<KroZVector3*> p = SourcePoints();
        const int n = static_cast<int>(p.size());
        auto move = [&](int i) {
            if (i >= nFixed)
                *p[static_cast<size_t>(i)] = IdouPt(*p[static_cast<size_t>(i)]);
        };
        for (int a = 0; a < n - 2; ++a) {
            for (int b = a + 1; b < n - 1; ++b) {
                for (int c = b + 1; c < n; ++c) {
                    KroZ3DPlaneEquation plane;
                    plane.CalcEquation(*p[a], *p[b], *p[c], a, b, c);
                    const KroZVector3 normal = plane.Normal();
                    for (int u = 0; u < n - 1; ++u) {
                        if (u == a || u == b || u == c)
                            continue;
                        for (int v = u + 1; v < n; ++v) {
                            if (v == a || v == b || v == c)
                                continue;
                            const KroZVector3 d = *p[u] - *p[v];
                            const double den = normal.Dot(d);
                            if (den == 0.0)
                                continue;
                            const double t = (plane.m_dD - normal.Dot(*p[v])) / den;
                            if (!(t > 0.0 && t < 1.0))
                                continue;
                            const KroZVector3 x = *p[v] + d * t;
                            const int r = KroZFigTetrahedron::CalcTriangleInternal3D(*p[a], *p[b], *p[c], x, normal);
                            if (r < 10 || r > 12)
                                continue;
                            ++found;
                            move(u);
                            move(v);
                            const int edge[3][2] = {{a, b}, {b, c}, {c, a}};
                            move(edge[r - 10][0]);
                            move(edge[r - 10][1]);
                        }
                    }
                }
            }
        }
    });
    return found;
}

int16_t KroZColor3DTransForm::ElimDangerPt()
{
    // Jittered points can keep meeting new near-intersections; past the bound the set is
    // treated as one that has no usable hull.
    for (int pass = 0; pass < kMaxDangerPasses; ++pass) {
        if (SortPt(0) == 0)
            return KROZ_OK;
    }
    return ERR_NO_HULL;
}

bool KroZColor3DTransForm::IsOneSided(const KroZ3DPlaneEquation& plane, const std::vector<KroZVector3*>& p, int a,
                                      int b, int c) const
{
    const KroZVector3 normal = plane.Normal();
    bool positive = false;
    bool negative = false;
    const int n = static_cast<int>(p.size());
    for (int m = 0; m < n; ++m) {
        if (m == a || m == b || m == c)
            continue;
        const double value = plane.CalcEquValue(*p[m]);
        if (value > 0.0) {
            positive = true;
        } else if (value < 0.0) {
            negative = true;
        } else if (IsTriangleHit(KroZFigTetrahedron::CalcTriangleInternal3D(*p[a], *p[b], *p[c], *p[m], normal))) {
            positive = true;
            negative = true;
        }
        if (positive && negative)
            return false;
    }
    return true;
}

bool KroZColor3DTransForm::FindSeedFace(const std::vector<KroZVector3*>& p, KroZ3DPlaneEquation* face, int* a,
                                        int* b, int* c) const
{
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n - 2; ++i) {
        for (int j = i + 1; j < n - 1; ++j) {
            for (int k = j + 1; k < n; ++k) {
                KroZ3DPlaneEquation plane;
                if (plane.CalcEquation(*p[i], *p[j], *p[k], i, j, k) != 0 || !IsOneSided(plane, p, i, j, k))
                    continue;
                *face = plane;
                *a = i;
                *b = j;
                *c = k;
                return true;
            }
        }
    }
    return false;
}

bool KroZColor3DTransForm::CalcBorderArea()
{
    m_listBorder.DelAll();
    bool failed = true;
    KroZTryAllocate([&] {
        const std::vector<KroZVector3*> p = SourcePoints();
        KroZ3DPlaneEquation seed;
        int a = 0, b = 0, c = 0;
        if (!FindSeedFace(p, &seed, &a, &b, &c))
            return;
        m_listBorder.InsBottom(seed);
        // Work list in place of recursion: the last pushed edge is grown first.
        std::vector<std::pair<int, int>> pending{{a, b}, {c, a}, {b, c}};
        GrowBorder(pending);
        failed = CalcBorderAreaCheck();
    });
    return failed;
}

void KroZColor3DTransForm::CalcBorderAreaSeek(int i, int j)
{
    KroZTryAllocate([&] {
        std::vector<std::pair<int, int>> pending{{i, j}};
        GrowBorder(pending);
    });
}

void KroZColor3DTransForm::GrowBorder(std::vector<std::pair<int, int>>& pending)
{
    const std::vector<KroZVector3*> p = SourcePoints();
    const int n = static_cast<int>(p.size());
    while (!pending.empty()) {
        const auto [i, j] = pending.back();
        pending.pop_back();
        if (i < 0 || j < 0 || i >= n || j >= n)
            continue;
        const KroZVector3& pi = *p[i];
        const KroZVector3& pj = *p[j];
        for (int k = 0; k < n; ++k) {
            if (k == i || k == j)
                continue;
            const KroZVector3& pk = *p[k];
            KroZ3DPlaneEquation candidate;
            if (candidate.CalcEquation(pi, pj, pk, i, j, k) != 0 || !IsOneSided(candidate, p, i, j, k))
                continue;
            bool rejected = false;
            const int faces = m_listBorder.GetNum();
            for (int f = 0; f < faces && !rejected; ++f) {
                const KroZ3DPlaneEquation& e = m_listBorder.Get(f)->m_Value;
                rejected = KroZ3DTetrahedronInfo::IsSameTriangle(e.Corner(0), e.Corner(1), e.Corner(2), pi, pj, pk) ||
                           (e.IsCross(pi, pj, pk, pk) == -1000 && e.CompareEqu(candidate) == 1);
            }
            if (rejected)
                continue;
            m_listBorder.InsBottom(candidate);
            pending.emplace_back(k, i);
            pending.emplace_back(j, k);
            break;
        }
    }
}

bool KroZColor3DTransForm::CalcBorderAreaCheck() const
{
    const int faces = m_listBorder.GetNum();
    for (int f = 0; f < faces; ++f) {
        const KroZ3DPlaneEquation& face = m_listBorder.Get(f)->m_Value;
        for (const KroZ3DLine& edge : face.m_line) {
            int count = 0;
            for (int g = 0; g < faces; ++g) {
                if (g == f)
                    continue;
                for (const KroZ3DLine& other : m_listBorder.Get(g)->m_Value.m_line) {
                    const bool same = edge.m_vecStart.IsSameAllowance(other.m_vecStart) &&
                                      edge.m_vecEnd.IsSameAllowance(other.m_vecEnd);
                    const bool reversed = edge.m_vecStart.IsSameAllowance(other.m_vecEnd) &&
                                          edge.m_vecEnd.IsSameAllowance(other.m_vecStart);
                    count += (same || reversed) ? 1 : 0;
                }
            }
            if (count != 1)
                return true;
        }
    }
    return false;
}

void KroZColor3DTransForm::CalcWeightPtIn()
{
    const int n = m_listSrc.GetNum();
    const int faces = m_listBorder.GetNum();
    KroZVector3 sum;
    int marked = 0;
    for (int i = 0; i < n; ++i) {
        const KroZVector3& p = m_listSrc.Get(i)->m_Value;
        bool corner = false;
        for (int f = 0; f < faces && !corner; ++f) {
            for (const KroZ3DLine& edge : m_listBorder.Get(f)->m_Value.m_line)
                corner = corner || p.IsSameAllowance(edge.m_vecStart) || p.IsSameAllowance(edge.m_vecEnd);
        }
        if (corner) {
            sum = sum + p;
            ++marked;
        }
    }
    m_vecWeightIn = marked == 0 ? KroZVector3() : CutPt(sum * (1.0 / marked));
}
