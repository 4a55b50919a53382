// The mesh search: fills the prepared hull with tetrahedra whose corners are source points,
// growing face by face from one hull face and backtracking through the candidate ranks.

#include "KroZColor3DTransForm.h"

#include <cmath>

#include "KroZ3DPriorityTetrahedron.h"
#include "KroZFigTetrahedron.h"
#include "KroZNoThrowAlloc.h"

namespace {

constexpr double kTolerance = 1e-8;

double AbsVolume6(const KroZVector3& v0, const KroZVector3& v1, const KroZVector3& v2, const KroZVector3& v3)
{
    const double volume = std::fabs(KroZ3DDet(v1 - v0, v2 - v0, v3 - v0));
    return volume <= kTolerance ? 0.0 : volume;
}

} // namespace

bool KroZColor3DTransForm::AcceptApex(const std::vector<KroZVector3*>& p, int a, int b, int c, int k,
                                      KroZ3DTetrahedronInfo* t) const
{
    const KroZVector3& pa = *p[a];
    const KroZVector3& pb = *p[b];
    const KroZVector3& pc = *p[c];
    const KroZVector3& pk = *p[k];
    if (std::fabs(KroZ3DDet(pb - pa, pc - pa, pk - pa)) <= kTolerance)
        return false;
    const int n = static_cast<int>(p.size());
    for (int m = 0; m < n; ++m) {
        if (m == a || m == b || m == c || m == k)
            continue;
        KroZVector3 uvw;
        const int r = KroZFigTetrahedron::CalcTetrahedronInternal(pa, pb, pc, pk, *p[m], &uvw);
        if (r == 0 || r == 1)
            return false;
    }
    t->CalcEquation(pa, pb, pc, pk, a, b, c, k);
    const int placed = m_listTetrahedron.GetNum();
    for (int e = 0; e < placed; ++e) {
        if (m_listTetrahedron.Get(e)->m_Value.CompareTriV(*t) != 0)
            return false;
    }
    return true;
}

int KroZColor3DTransForm::PlaceOne(const std::vector<KroZVector3*>& p, const KroZ3DPlaneEquation& face, int side,
                                   int a, int b, int c, int startK, int pick, KroZ3DTetrahedronInfo* placed)
{
    const int n = static_cast<int>(p.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
        return -1;
    std::vector<KroZ3DTetrahedronInfo> candidates;
    int k = startK < 0 ? 0 : startK;
    for (; k < n; ++k) {
        if (k == a || k == b || k == c)
            continue;
        const int s = face.CalcUpDown(*p[k]);
        if (s == 0 || s == side)
            continue;
        KroZ3DTetrahedronInfo t;
        if (!AcceptApex(p, a, b, c, k, &t))
            continue;
        t.m_nPriority = KroZ3DPriorityTetrahedron::CalcPriority(t);
        candidates.push_back(t);
        if (!m_bSeekAll)
            break;
    }
    const int count = static_cast<int>(candidates.size());
    if (pick >= count)
        return -1;
    if (pick < 0)
        pick = 0;
    for (int i = 0; i <= pick; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (candidates[i].m_nPriority < candidates[j].m_nPriority)
                std::swap(candidates[i], candidates[j]);
        }
    }
    *placed = candidates[pick];
    placed->m_nPick = pick;
    m_listTetrahedron.InsBottom(*placed);
    return k;
}

void KroZColor3DTransForm::GrowFrom(const std::vector<KroZVector3*>& p, const KroZ3DTetrahedronInfo& first)
{
    // The growth runs depth first over faces 1, 2, 3 of every placed tetrahedron, as a work
    // list: a chain of placements can be as long as the mesh, too deep for the stack.
    std::vector<GrowStep> pending;
    auto push = [&pending](const KroZ3DTetrahedronInfo& t) {
        for (int i = 2; i >= 0; --i) {
            const KroZ3DPlaneEquation& f = t.m_plane[i + 1];
            pending.push_back(GrowStep{f, f.CalcUpDown(t.m_vec[i]), t.m_nIndex[(i + 1) & 3], t.m_nIndex[(i + 2) & 3],
                                       t.m_nIndex[(i + 3) & 3]});
        }
    };
    push(first);
    while (!pending.empty()) {
        const GrowStep step = pending.back();
        pending.pop_back();
        KroZ3DTetrahedronInfo placed;
        if (PlaceOne(p, step.face, step.side, step.a, step.b, step.c, 0, 0, &placed) >= 0)
            push(placed);
    }
}

int KroZColor3DTransForm::SeekTriV(const KroZ3DPlaneEquation& face, int side, int a, int b, int c, int startK,
                                   int pick)
{
    int result = -1;
    KroZTryAllocate([&] {
        const std::vector<KroZVector3*> p = SourcePoints();
        KroZ3DTetrahedronInfo placed;
        result = PlaceOne(p, face, side, a, b, c, startK, pick, &placed);
        if (result >= 0)
            GrowFrom(p, placed);
    });
    return result;
}

void KroZColor3DTransForm::MakeFastTriV(unsigned char bSeekAll)
{
    m_bSeekAll = bSeekAll != 0;
    m_listTetrahedron.DelAll();
    KroZTryAllocate([&] {
        const std::vector<KroZVector3*> p = SourcePoints();
        KroZ3DPlaneEquation face;
        int a = 0, b = 0, c = 0;
        if (!FindSeedFace(p, &face, &a, &b, &c))
            return;
        int side = 1;
        const int n = static_cast<int>(p.size());
        for (int m = 0; m < n; ++m) {
            if (m != a && m != b && m != c && face.CalcUpDown(*p[m]) > 0)
                side = -1;
        }
        SeekTriV(face, side, a, b, c, 0, 0);
    });
}

void KroZColor3DTransForm::ReplaceMesh(const KroZListTemplate<KroZ3DTetrahedronInfo>& from)
{
    m_listTetrahedron.DelAll();
    m_listTetrahedron.InsBottom(from);
}

void KroZColor3DTransForm::RegrowBelow(int pos)
{
    for (int q = pos - 1; q >= 0; --q) {
        for (int i = 0; i < 3; ++i) {
            const KroZ3DTetrahedronInfo t = m_listTetrahedron.Get(q)->m_Value;
            const KroZ3DPlaneEquation& face = t.m_plane[i];
            SeekTriV(face, face.CalcUpDown(t.m_vec[(i + 3) & 3]), t.m_nIndex[i], t.m_nIndex[(i + 1) & 3],
                     t.m_nIndex[(i + 2) & 3], 0, 0);
        }
    }
}

int KroZColor3DTransForm::TotalSeekPriority(int* pos, int minPos, int maxAlt)
{
    int result = -1;
    const bool done = KroZTryAllocate([&] {
        m_bSeekAll = true;
        if (*pos > m_listTetrahedron.GetNum())
            *pos = m_listTetrahedron.GetNum();
        KroZListTemplate<KroZ3DTetrahedronInfo> saved;
        saved.InsBottom(m_listTetrahedron);
        for (;;) {
            if (*pos <= 0) {
                result = -1000;
                return;
            }
            --*pos;
            if (*pos >= minPos && m_listTetrahedron.Get(*pos)->m_Value.m_nPick <= maxAlt - 1)
                break;
        }
        const KroZ3DTetrahedronInfo t = m_listTetrahedron.Get(*pos)->m_Value;
        while (m_listTetrahedron.GetNum() > *pos)
            m_listTetrahedron.DelBottom();
        const int side = -t.m_plane[0].CalcUpDown(t.m_vec[3]);
        result = SeekTriV(t.m_plane[0], side, t.m_nIndex[0], t.m_nIndex[1], t.m_nIndex[2], 0, t.m_nPick + 1);
        if (result == -1) {
            ReplaceMesh(saved);
            return;
        }
        m_bSeekAll = false;
        RegrowBelow(*pos);
        if (CalcVol()) {
            ReplaceMesh(saved);
            result = -1;
        }
    });
    return done ? result : -1000;
}

int KroZColor3DTransForm::TotalSeek(int* pos, unsigned char bSeekAll)
{
    int result = -1;
    const bool done = KroZTryAllocate([&] {
        m_bSeekAll = bSeekAll != 0;
        const int n = m_listSrc.GetNum();
        if (*pos > m_listTetrahedron.GetNum() - 1)
            *pos = m_listTetrahedron.GetNum() - 1;
        KroZListTemplate<KroZ3DTetrahedronInfo> saved;
        saved.InsBottom(m_listTetrahedron);
        do {
            if (*pos < 1) {
                result = -1000;
                return;
            }
            --*pos;
        } while (!(n > m_listTetrahedron.Get(*pos)->m_Value.m_nIndex[3] + 1));
        const KroZ3DTetrahedronInfo t = m_listTetrahedron.Get(*pos)->m_Value;
        while (m_listTetrahedron.GetNum() > *pos)
            m_listTetrahedron.DelBottom();
        const int side = -t.m_plane[0].CalcUpDown(t.m_vec[3]);
        result = SeekTriV(t.m_plane[0], side, t.m_nIndex[0], t.m_nIndex[1], t.m_nIndex[2], t.m_nIndex[3] + 1, 0);
        if (result == -1)
            ReplaceMesh(saved);
        else
            RegrowBelow(*pos);
    });
    return done ? result : -1000;
}

void KroZColor3DTransForm::MakeTriV()
{
    m_listTetrahedron.DelAll();
    KroZTryAllocate([&] {
        const std::vector<KroZVector3*> p = SourcePoints();
        const int n = static_cast<int>(p.size());
        for (int a = 0; a < n - 3; ++a) {
            for (int b = a + 1; b < n - 2; ++b) {
                for (int c = b + 1; c < n - 1; ++c) {
                    KroZ3DPlaneEquation plane;
                    if (plane.CalcEquation(*p[a], *p[b], *p[c], a, b, c) != 0)
                        continue;
                    bool positive = false;
                    bool negative = false;
                    for (int d = c + 1; d < n && !(positive && negative); ++d) {
                        const int s = plane.CalcUpDown(*p[d]);
                        if ((s == 1 && positive) || (s == -1 && negative) || s == 0)
                            continue;
                        KroZ3DTetrahedronInfo t;
                        if (!AcceptApex(p, a, b, c, d, &t))
                            continue;
                        m_listTetrahedron.InsBottom(t);
                        (s == 1 ? positive : negative) = true;
                    }
                }
            }
        }
    });
}

bool KroZColor3DTransForm::CalcVol() const
{
    if (m_listSrc.GetNum() == 0)
        return true;
    const KroZVector3 p0 = m_listSrc.Get(0)->m_Value;
    double hull = 0.0;
    const int faces = m_listBorder.GetNum();
    for (int f = 0; f < faces; ++f) {
        const KroZ3DPlaneEquation& face = m_listBorder.Get(f)->m_Value;
        hull += AbsVolume6(face.Corner(0), face.Corner(1), face.Corner(2), p0);
    }
    double mesh = 0.0;
    const int cells = m_listTetrahedron.GetNum();
    for (int i = 0; i < cells; ++i) {
        const KroZ3DTetrahedronInfo& t = m_listTetrahedron.Get(i)->m_Value;
        mesh += AbsVolume6(t.m_vec[0], t.m_vec[1], t.m_vec[2], t.m_vec[3]);
    }
    const double tol = std::fabs(kTolerance * mesh);
    if (hull < mesh - tol || hull > mesh + tol)
        return true;
    return CalcPair();
}

bool KroZColor3DTransForm::CalcPair() const
{
    long long unshared = 0;
    const int cells = m_listTetrahedron.GetNum();
    for (int i = 0; i < cells; ++i) {
        const KroZ3DTetrahedronInfo& ti = m_listTetrahedron.Get(i)->m_Value;
        int count = 0;
        for (int j = 0; j < cells; ++j) {
            if (j == i)
                continue;
            const KroZ3DTetrahedronInfo& tj = m_listTetrahedron.Get(j)->m_Value;
            for (int f = 0; f < 4; ++f) {
                for (int g = 0; g < 4; ++g) {
                    count += KroZ3DTetrahedronInfo::IsSameTriangle(ti.m_vec[f], ti.m_vec[(f + 1) & 3],
                                                                   ti.m_vec[(f + 2) & 3], tj.m_vec[g],
                                                                   tj.m_vec[(g + 1) & 3], tj.m_vec[(g + 2) & 3])
                                 ? 1
                                 : 0;
                }
            }
        }
        unshared += 4 - count;
    }
    return unshared != m_listBorder.GetNum();
}

double KroZColor3DTransForm::CalcNumScore() const
{
    return KroZ3DPriorityTetrahedron::CalcPrioritySum(m_listTetrahedron);
}

int16_t KroZColor3DTransForm::CalcTransForm(unsigned char bExhaustive)
{
    return KroZTryAllocateStatus([&] { return CalcTransFormSearch(bExhaustive); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroZColor3DTransForm::CalcTransFormSearch(unsigned char bExhaustive)
{
    const bool exhaustive = bExhaustive != 0;
    MakeFastTriV(1);
    bool bad = CalcVol();
    KroZListTemplate<KroZ3DTetrahedronInfo> best;
    double bestScore = -150.0;
    if (!bad) {
        best.InsBottom(m_listTetrahedron);
        bestScore = CalcNumScore();
    }
    if ((exhaustive || bad) && m_listTetrahedron.GetNum() - 1 > 0) {
        for (int start = 0;; ++start) {
            do {
                int pos = start + 4;
                int r = 0;
                do {
                    r = TotalSeekPriority(&pos, start, 3);
                } while (r == -1);
                if (r == -1000)
                    break;
                bad = CalcVol();
                if (!bad) {
                    const double score = CalcNumScore();
                    if (score > bestScore) {
                        best.DelAll();
                        best.InsBottom(m_listTetrahedron);
                        bestScore = score;
                    }
                }
            } while (exhaustive || bad);
            ReplaceMesh(best);
            if (!((exhaustive || bad) && start + 1 < m_listTetrahedron.GetNum() - 1))
                break;
        }
    }
    ReplaceMesh(best);
    if (m_listTetrahedron.GetNum() == 0)
        return ERR_NO_MESH;
    CalcWeightPtOut();
    KroZVector3 out;
    if (TransForm(m_vecWeightIn, &out) != KROZ_OK)
        return ERR_WEIGHT_NOT_MAPPED;
    return KROZ_OK;
}
