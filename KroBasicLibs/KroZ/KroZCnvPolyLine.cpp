#include "KroZCnvPolyLine.h"

#include "KroZMath.h"
#include "KroZPolygon2.h"
#include "KroZSemaphoreX.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {
constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZCnvPolyLine";
// Step of the spline a curve builds for ConvertSpline.
constexpr double kSplineStep = 0.01;

double Clamp01(double v)
{
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Orders by x, a NaN x after every number, so that the order is strict and weak even then.
bool LessX(const _KROZVECTOR2& a, const _KROZVECTOR2& b)
{
    return !std::isnan(a.x) && (std::isnan(b.x) || a.x < b.x);
}

// m_bSplineReady beyond 0 (not built) and 1 (built): the points hold no spline.
constexpr uint8_t kSplineUnavailable = 2;
}

KroZCacheMan<KroZCnvPolyLine> KroZCnvPolyLine::m_CacheMan;
std::atomic<int32_t> KroZCnvPolyLine::m_CacheMax{0};

KroZCnvPolyLine::KroZCnvPolyLine() = default;

KroZCnvPolyLine::KroZCnvPolyLine(const KroZCnvPolyLine& other) : KroZObjContents(other)
{
    SetPoint(other.m_pPoint, other.m_nPointNum, 0);
    m_PointKey = other.m_PointKey;
    m_MakeKey = other.m_MakeKey;
}

KroZCnvPolyLine::~KroZCnvPolyLine()
{
    FreeOwned();
}

KroZCnvPolyLine& KroZCnvPolyLine::operator=(const KroZCnvPolyLine& other)
{
    if (this == &other)
        return *this;
    SetPoint(other.m_pPoint, other.m_nPointNum, 0);
    // SetPoint has emptied both keys.
    m_PointKey = other.m_PointKey;
    m_MakeKey.m_Low.m_Key = other.m_MakeKey.m_Low.m_Key;
    m_MakeKey.m_High.m_Key = other.m_MakeKey.m_High.m_Key;
    return *this;
}

void KroZCnvPolyLine::FreeOwned()
{
    if (m_pPoint != nullptr && m_pPoint != m_InlinePoint)
        delete[] m_pPoint;
    m_pPoint = nullptr;
}

void KroZCnvPolyLine::InvalidateDerived()
{
    m_nLastSeg.store(-1, std::memory_order_relaxed);
    m_bSplineReady.store(0, std::memory_order_relaxed);
}

KROZSTATUS KroZCnvPolyLine::SetPoint(const _KROZVECTOR2* pts, int n, unsigned char bSort)
{
    if (n == 1 || n < 0)
        return -1;
    return SetPointInternal(pts, n, bSort);
}

KROZSTATUS KroZCnvPolyLine::ResetPoint()
{
    return SetPoint(nullptr, 0, 1);
}

KROZSTATUS KroZCnvPolyLine::SetPointInternal(const _KROZVECTOR2* pts, int n, unsigned char bSort)
{
    KROZSTATUS status = KROZ_OK;
    if (n < 0 || (n >= 1 && pts == nullptr)) {
        status = -1;
    } else if (n == 0) {
        FreeOwned();
        m_nPointNum = 0;
        InvalidateDerived();
    } else if (n == 1) {
        const _KROZVECTOR2 p = pts[0];
        FreeOwned();
        m_InlinePoint[0] = p;
        m_pPoint = m_InlinePoint;
        m_nPointNum = 1;
        InvalidateDerived();
    } else {
        _KROZVECTOR2* dst = m_pPoint;
        if (n != m_nPointNum || dst == nullptr) {
            dst = n <= kInlinePoints ? nullptr : new (std::nothrow) _KROZVECTOR2[static_cast<size_t>(n)];
            if (n > kInlinePoints && dst == nullptr) {
                status = -1;
            } else if (dst == nullptr) {
                // Inline storage: the source may be the owned array about to be freed.
                std::memmove(m_InlinePoint, pts, sizeof(_KROZVECTOR2) * static_cast<size_t>(n));
                FreeOwned();
                dst = m_InlinePoint;
            } else {
                std::memcpy(dst, pts, sizeof(_KROZVECTOR2) * static_cast<size_t>(n));
                FreeOwned();
            }
        } else if (dst != pts) {
            std::memmove(dst, pts, sizeof(_KROZVECTOR2) * static_cast<size_t>(n));
        }
        if (status == KROZ_OK) {
            m_pPoint = dst;
            m_nPointNum = n;
            if (bSort != 0 && !std::is_sorted(m_pPoint, m_pPoint + n, LessX))
                std::stable_sort(m_pPoint, m_pPoint + n, LessX);
            AdjustEndGroups();
            InvalidateDerived();
        }
    }
    m_PointKey = KroZCacheManKey();
    m_MakeKey = KroZCacheManKey();
    return status;
}

void KroZCnvPolyLine::AdjustEndGroups()
{
    const int n = m_nPointNum;
    _KROZVECTOR2* p = m_pPoint;
    int end = 1;
    double yMin = p[0].y;
    for (; end < n && p[end].x <= p[0].x; ++end)
        yMin = std::min(yMin, p[end].y);
    for (int i = 1; i < end; ++i)
        p[i].y = yMin;
    int begin = n - 2;
    double yMax = p[n - 1].y;
    for (; begin >= 0 && p[begin].x >= p[n - 1].x; --begin)
        yMax = std::max(yMax, p[begin].y);
    for (int i = begin + 1; i < n - 1; ++i)
        p[i].y = yMax;
}

KROZSTATUS KroZCnvPolyLine::AddPoint(const _KROZVECTOR2* pts, int n)
{
    if (pts == nullptr || n < 1 || m_nPointNum < 1 || m_pPoint == nullptr)
        return -1;
    const int64_t total = static_cast<int64_t>(m_nPointNum) + n;
    if (total < 2 || total > INT32_MAX)
        return -1;
    _KROZVECTOR2* all = new (std::nothrow) _KROZVECTOR2[static_cast<size_t>(total)];
    if (all == nullptr)
        return -1;
    std::memcpy(all, m_pPoint, sizeof(_KROZVECTOR2) * static_cast<size_t>(m_nPointNum));
    std::memcpy(all + m_nPointNum, pts, sizeof(_KROZVECTOR2) * static_cast<size_t>(n));
    const KROZSTATUS status = SetPoint(all, static_cast<int>(total), 1);
    delete[] all;
    return status;
}

double KroZCnvPolyLine::Convert(const double& x, unsigned char bClamp) const
{
    const int n = m_nPointNum;
    if (n < 2)
        return x;
    const _KROZVECTOR2* p = m_pPoint;
    if (bClamp != 0) {
        if (x < p[0].x)
            return p[0].y;
        if (x > p[n - 1].x)
            return p[n - 1].y;
    }
    const int i = KroZCnvPolyLineSearchSegment([p](int k) { return p[k].x; }, n, x,
                                               m_nLastSeg.load(std::memory_order_relaxed));
    m_nLastSeg.store(i, std::memory_order_relaxed);
    const double dx = p[i + 1].x - p[i].x;
    const double y = dx == 0.0 ? p[i].y : p[i].y + (x - p[i].x) * (p[i + 1].y - p[i].y) / dx;
    return bClamp != 0 ? Clamp01(y) : y;
}

KROZSTATUS KroZCnvPolyLine::SetSplinePoint() const
{
    bool bBuilt = false;
    try {
        KroZPolygon2 polygon;
        for (int i = 0; i < m_nPointNum; ++i) {
            if (i > 0) {
                const KroZVector2 prev(m_pPoint[i - 1]);
                if ((KroZVector2(m_pPoint[i]) - prev).Length() <= prev.Length() * KroZMath::m_allowance)
                    continue;
            }
            polygon.InsBottom(m_pPoint[i]);
        }
        bBuilt = m_Spline.Init(polygon, kSplineStep, 0) > 0;
    } catch (const std::bad_alloc&) {
        // The polygon could not grow: no spline, and the straight segments serve instead.
    }
    m_bSplineReady.store(bBuilt ? 1 : kSplineUnavailable, std::memory_order_release);
    return bBuilt ? KROZ_OK : -1;
}

double KroZCnvPolyLine::ConvertSpline(const double& x, double /*unused*/, unsigned char bClamp) const
{
    const int n = m_nPointNum;
    if (n < 2)
        return x;
    uint8_t state = m_bSplineReady.load(std::memory_order_acquire);
    if (state == 0) {
        // Threads converting one shared curve build its spline once, under the object's lock.
        KroZStBlock<KroZBlockSemaphoreX> guard(&const_cast<KroZBlockSemaphoreX&>(m_sem), __LINE__, kSourcePath);
        if (m_bSplineReady.load(std::memory_order_relaxed) == 0)
            SetSplinePoint();
        state = m_bSplineReady.load(std::memory_order_relaxed);
    }
    // Too few distinct points for a spline: the straight segments are the curve.
    if (state != 1)
        return bClamp != 0 ? Clamp01(Convert(x, bClamp)) : Convert(x, 0);
    const _KROZVECTOR2* p = m_pPoint;
    if (bClamp != 0) {
        if (x < p[0].x)
            return Clamp01(p[0].y);
        if (x > p[n - 1].x)
            return Clamp01(p[n - 1].y);
    }
    double y = 0.0;
    KroZVector2 lower;
    KroZVector2 upper;
    if (!m_Spline.SplineFor(x, &y, nullptr, nullptr, &lower, &upper)) {
        const double dx = upper.x - lower.x;
        y = dx == 0.0 ? lower.y : lower.y + (x - lower.x) * (upper.y - lower.y) / dx;
    }
    return bClamp != 0 ? Clamp01(y) : y;
}

bool KroZCnvPolyLine::IsLinearPoints() const
{
    const int n = m_nPointNum;
    if (n <= 2)
        return true;
    const _KROZVECTOR2* p = m_pPoint;
    const bool bRising = p[1].y > p[0].y;
    for (int i = 2; i < n; ++i) {
        if (bRising ? !(p[i].y > p[i - 1].y) : (p[i].y > p[i - 1].y))
            return false;
    }
    return true;
}

bool KroZCnvPolyLine::IsEqualConvert(const KroZCnvPolyLine& other, unsigned char bCheckEnds) const
{
    if (m_nPointNum < 2 || other.m_nPointNum < 2)
        return true;
    auto matches = [](const KroZCnvPolyLine& points, const KroZCnvPolyLine& curve) {
        for (int i = 0; i < points.m_nPointNum; ++i) {
            const double v = curve.Convert(points.m_pPoint[i].x, 0);
            if (!(std::fabs(points.m_pPoint[i].y - v) <= std::fabs(v) * KroZMath::m_allowance))
                return false;
        }
        return true;
    };
    if (!matches(*this, other) || !matches(other, *this))
        return false;
    if (bCheckEnds != 0) {
        const double a = std::min(m_pPoint[0].x, other.m_pPoint[0].x) - 1.0;
        const double b = std::max(m_pPoint[m_nPointNum - 1].x, other.m_pPoint[other.m_nPointNum - 1].x) + 1.0;
        for (double x : {a, b}) {
            const double v = other.Convert(x, 0);
            if (!(std::fabs(Convert(x, 0) - v) <= std::fabs(v) * KroZMath::m_allowance))
                return false;
        }
    }
    return true;
}

bool KroZCnvPolyLine::operator==(const KroZCnvPolyLine& other) const
{
    if (m_nPointNum != other.m_nPointNum)
        return false;
    for (int i = 0; i < m_nPointNum; ++i) {
        const KroZVector2 a(m_pPoint[i]);
        if (!((a - other.m_pPoint[i]).Length() <= a.Length() * KroZMath::m_allowance))
            return false;
    }
    return true;
}

KroZCacheManKey KroZCnvPolyLine::GetCacheManKey() const
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&const_cast<KroZBlockSemaphoreX&>(m_sem), __LINE__, kSourcePath);
    if (m_PointKey.IsEmpty()) {
        for (int i = 0; i < m_nPointNum; ++i) {
            m_PointKey.SetFLT64(m_pPoint[i].x);
            m_PointKey.SetFLT64(m_pPoint[i].y);
        }
    }
    return m_PointKey;
}

KroZCacheManKey KroZCnvPolyLine::CalcMixKeyFast(const KroZCnvPolyLine& a, const KroZCnvPolyLine& b, _OPERATION op)
{
    if (a.m_MakeKey.IsEmpty() || b.m_MakeKey.IsEmpty())
        return KroZCacheManKey();
    KroZCacheManKey key(a.m_MakeKey);
    key.Append(b.m_MakeKey.m_Low.m_Key);
    key.Append(b.m_MakeKey.m_High.m_Key);
    key.Append(static_cast<unsigned int>(op));
    return key;
}

bool KroZCnvPolyLine::CacheSetGet(const KroZCacheManKey& key, KroZObjContainer<KroZCnvPolyLine>* holder,
                                  KroZObjContainerModify<KroZCnvPolyLine>* modify)
{
    const int32_t max = m_CacheMax.load(std::memory_order_relaxed);
    if (key.IsEmpty() || max <= 0 || holder == nullptr)
        return false;
    if (m_CacheMan.GetCacheMax() != max)
        m_CacheMan.SetCacheMax(max);
    // Trimming does not wait for entries under computation: a thread computing one entry may ask
    // for others, and two such threads waiting for each other's entry would never finish.
    m_CacheMan.DelAutomatic(1);
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_CacheMan.m_MakeUpLock, __LINE__, kSourcePath);
    if (m_CacheMan.Get(key, holder, modify, 1, 1, nullptr) == KROZ_OK)
        return modify != nullptr && !modify->IsEmpty();
    KroZCnvPolyLine* fresh = new (std::nothrow) KroZCnvPolyLine;
    if (fresh == nullptr)
        return false;
    holder->Set(fresh);
    if (m_CacheMan.Set(key, *holder) == KROZ_OK && modify != nullptr)
        *modify = holder->LockForModify(0);
    return false;
}

void KroZCnvPolyLine::DropEntry(const KroZCacheManKey& key, KroZObjContainerModify<KroZCnvPolyLine>& modify)
{
    // Under the look-up lock nobody can hit the entry between the release of its modify lock and
    // its removal, nor register another entry under the same key.
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_CacheMan.m_MakeUpLock, __LINE__, kSourcePath);
    const bool bStillCached = m_CacheMan.Get(modify, nullptr, nullptr, 0) == KROZ_OK;
    modify = KroZObjContainerModify<KroZCnvPolyLine>();
    if (bStillCached)
        m_CacheMan.Del(key, 0);
}

void KroZCnvPolyLine::TrimCache(const KroZCacheManKey& key)
{
    if (!key.IsEmpty() && m_CacheMax.load(std::memory_order_relaxed) > 0)
        m_CacheMan.DelAutomatic(1);
}
