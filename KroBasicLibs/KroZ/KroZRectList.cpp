#include "KroZRectList.h"

#include "KroZSemaphoreX.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Areas in 128 bits: a width or height can reach 2^32 - 1, so even 64-bit products may overflow.
using Area = __int128;

constexpr _KROZRECT kEmpty{0, 0, 0, 0};

Area AreaOf(const _KROZRECT& r)
{
    return static_cast<Area>(static_cast<int64_t>(r.right) - r.left) * (static_cast<int64_t>(r.bottom) - r.top);
}

_KROZRECT Intersection(const _KROZRECT& a, const _KROZRECT& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

_KROZRECT Bounds(const _KROZRECT& a, const _KROZRECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Within(const _KROZRECT& r, const _KROZRECT& u)
{
    return u.left <= r.left && r.right <= u.right && u.top <= r.top && r.bottom <= u.bottom;
}

// The spare elements. Built on first use; once it is destroyed at exit, lists destroyed later
// free their elements directly instead of recycling them into a pool that is gone.
constinit std::atomic<bool> g_PoolGone{false};

struct Pool {
    KroZSemaphoreX lock;   // guards the count check and the push or pop together
    KroZRectList list;
    ~Pool() { g_PoolGone.store(true); }
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

std::vector<_KROZRECT> Snapshot(const KroZRectList& list)
{
    std::vector<_KROZRECT> rects(static_cast<size_t>(list.GetNum()));
    for (size_t i = 0; i < rects.size(); ++i)
        rects[i] = list.Get(static_cast<int>(i));
    return rects;
}

// Joins rectangles whose bounding box is tiled exactly by rectangles found near them; the source
// must be free of overlaps. Partners are sought among the next 9 elements and tiles within 20
// places either side, which bounds the work; after a merge the scan steps back by the number of
// rectangles merged.
int16_t UniteInternal(KroZRectList* dst, const KroZRectList& src)
{
    constexpr int kPartnerWindow = 10;
    constexpr int kSearchWindow = 20;
    if (!dst)
        return -1;
    std::vector<_KROZRECT> v = Snapshot(src);
    std::vector<uint8_t> flags(v.size());
    const auto count = [&v] { return static_cast<int>(v.size()); };
    for (int i = 0; i < count() - 1; ++i) {
        int jEnd = std::min(count(), i + kPartnerWindow);
        for (int j = i + 1; j < jEnd;) {
            const _KROZRECT u = Bounds(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
            Area rest = AreaOf(u);
            const int lo = std::max(0, i - kSearchWindow);
            const int hi = std::min(count(), j + kSearchWindow);
            std::fill(flags.begin() + lo, flags.begin() + hi, 0);
            int merged = 0;
            for (int k = lo; k < hi; ++k) {
                if (!Within(v[static_cast<size_t>(k)], u))
                    continue;
                flags[static_cast<size_t>(k)] = 1;
                ++merged;
                rest -= AreaOf(v[static_cast<size_t>(k)]);
                if (rest == 0)
                    break;
            }
            // Non-overlapping pieces that fill the box exactly; a merge always joins at least two,
            // so the list shrinks with every merge.
            if (rest != 0 || merged < 2) {
                ++j;
                continue;
            }
            for (int k = hi - 1; k >= lo; --k) {
                if (flags[static_cast<size_t>(k)])
                    v.erase(v.begin() + k);
                if (k == j)
                    v.insert(v.begin() + j, u);
            }
            i = std::max(0, i - merged);
            jEnd = std::min(count(), i + kPartnerWindow);
            j = i + 1;
        }
    }
    dst->DelAll();
    for (const _KROZRECT& r : v)
        dst->InsBottom(r);
    return 0;
}

} // namespace

KroZRectList::KroZRectList(const _KROZRECT& r)
{
    if (!KroZRectIsEmpty(r))
        InsBottom(r);
}

KroZRectList::KroZRectList(const KroZRectList& other) : KroZListMT()
{
    const int n = other.GetNum();
    for (int i = 0; i < n; ++i)
        InsBottom(other.Get(i));
}

KroZRectList& KroZRectList::operator=(const KroZRectList& other)
{
    if (this == &other)
        return *this;
    DelAll();
    const int n = other.GetNum();
    for (int i = 0; i < n; ++i)
        InsBottom(other.Get(i));
    return *this;
}

KroZRectList::~KroZRectList()
{
    DelAll();
}

KroZRectListElement* KroZRectList::AllocElem(const _KROZRECT& r)
{
    KroZRectListElement* elem = nullptr;
    if (!g_PoolGone.load()) {
        Pool& pool = ThePool();
        KroZStBlock<KroZSemaphoreX> hold(&pool.lock, __LINE__, __FILE__);
        elem = static_cast<KroZRectListElement*>(pool.list.KroZListMT::DelTop());
    }
    if (!elem)
        return new KroZRectListElement(r);
    elem->m_Rect = r;
    return elem;
}

void KroZRectList::FreeElem(KroZRectListElement* elem)
{
    if (!elem)
        return;
    if (!g_PoolGone.load()) {
        Pool& pool = ThePool();
        if (this != &pool.list) {
            KroZStBlock<KroZSemaphoreX> hold(&pool.lock, __LINE__, __FILE__);
            if (pool.list.GetNum() < ms_nFreeListMax) {
                pool.list.KroZListMT::InsTop(elem);
                return;
            }
        }
    }
    delete elem;
}

int KroZRectList::GetFreeListNum()
{
    return g_PoolGone.load() ? 0 : ThePool().list.GetNum();
}

_KROZRECT KroZRectList::Get(int index) const
{
    const auto* elem = static_cast<const KroZRectListElement*>(KroZListMT::Get(index));
    return elem ? elem->m_Rect : kEmpty;
}

void KroZRectList::InsBottom(const _KROZRECT& r)
{
    KroZListMT::InsBottom(AllocElem(r));
}

_KROZRECT KroZRectList::TakeTop()
{
    auto* elem = static_cast<KroZRectListElement*>(KroZListMT::DelTop());
    if (!elem)
        return kEmpty;
    const _KROZRECT r = elem->m_Rect;
    FreeElem(elem);
    return r;
}

_KROZRECT KroZRectList::DelTop()
{
    return TakeTop();
}

void KroZRectList::DelAll()
{
    while (KroZListElement* elem = KroZListMT::DelTop())
        FreeElem(static_cast<KroZRectListElement*>(elem));
}

void KroZRectList::JoinFrom(KroZRectList* other)
{
    if (!other || other == this)
        return;
    while (other->GetNum() > 0)
        InsBottom(other->TakeTop());
}

void KroZRectList::ExcludeRect(const _KROZRECT& r)
{
    if (KroZRectIsEmpty(r))
        return;
    const int n = GetNum();
    for (int i = 0; i < n; ++i) {
        const _KROZRECT t = TakeTop();
        if (KroZRectIsEmpty(t) || !KroZRectOverlaps(t, r)) {
            InsBottom(t);
            continue;
        }
        const int32_t top = std::max(t.top, r.top);
        const int32_t bottom = std::min(t.bottom, r.bottom);
        if (t.top < r.top)
            InsBottom({t.left, t.top, t.right, r.top});
        if (t.left < r.left)
            InsBottom({t.left, top, r.left, bottom});
        if (r.right < t.right)
            InsBottom({r.right, top, t.right, bottom});
        if (r.bottom < t.bottom)
            InsBottom({t.left, r.bottom, t.right, t.bottom});
    }
}

void KroZRectList::ExcludeRect(const KroZRectList& other)
{
    // Excluding a list from itself reads a copy, since the list changes under the walk.
    for (const _KROZRECT& r : Snapshot(other))
        ExcludeRect(r);
}

void KroZRectList::AddRect(const _KROZRECT& r)
{
    if (KroZRectIsEmpty(r))
        return;
    KroZRectList rest(r);
    const int n = GetNum();
    for (int i = 0; i < n; ++i)
        rest.ExcludeRect(Get(i));
    JoinFrom(&rest);
}

void KroZRectList::AddRect(const KroZRectList& other)
{
    for (const _KROZRECT& r : Snapshot(other))
        AddRect(r);
}

KroZRectList& KroZRectList::operator&=(const _KROZRECT& c)
{
    const int n = GetNum();
    for (int i = 0; i < n; ++i) {
        const _KROZRECT x = Intersection(TakeTop(), c);
        if (!KroZRectIsEmpty(x))
            InsBottom(x);
    }
    return *this;
}

KroZRectList& KroZRectList::operator&=(const KroZRectList& other)
{
    const std::vector<_KROZRECT> clips = Snapshot(other);
    const int n = GetNum();
    for (int i = 0; i < n; ++i) {
        const _KROZRECT t = TakeTop();
        for (const _KROZRECT& c : clips) {
            const _KROZRECT x = Intersection(t, c);
            if (!KroZRectIsEmpty(x))
                InsBottom(x);
        }
    }
    return *this;
}

int16_t KroZRectList::Unite(KroZRectList* dst, const KroZRectList& src)
{
    const _KROZRECT bounds = CalcIncludeRect(src);
    KroZRectList holes(bounds);
    const int n = src.GetNum();
    for (int i = 0; i < n; ++i) {
        const _KROZRECT r = src.Get(i);
        if (!KroZRectIsEmpty(r))
            holes.ExcludeRect(r);
    }
    KroZRectList mergedHoles;
    UniteInternal(&mergedHoles, holes);
    KroZRectList covered(bounds);
    const int m = mergedHoles.GetNum();
    for (int i = 0; i < m; ++i)
        covered.ExcludeRect(mergedHoles.Get(i));
    return UniteInternal(dst, covered);
}

bool KroZRectList::IsInsideRect(const KroZRectList& list, const _KROZRECT& r)
{
    KroZRectList rest(r);
    const int n = list.GetNum();
    for (int i = 0; i < n && rest.GetNum() > 0; ++i) {
        const _KROZRECT t = list.Get(i);
        if (!KroZRectIsEmpty(t))
            rest.ExcludeRect(t);
    }
    return rest.GetNum() == 0;
}

_KROZRECT KroZRectList::CalcIncludeRect(const KroZRectList& list)
{
    const int n = list.GetNum();
    if (n == 0)
        return kEmpty;
    _KROZRECT b = list.Get(0);
    for (int i = 1; i < n; ++i) {
        b = Bounds(b, list.Get(i));
        if (KroZRectIsEmpty(b))
            b = kEmpty;
    }
    return b;
}

_KROZRECT KroZRectList::CalcInsideRect(const KroZRectList& list)
{
    KroZRectList pieces;
    Unite(&pieces, list);
    _KROZRECT best = kEmpty;
    Area bestArea = 0;
    const int n = pieces.GetNum();
    for (int i = 0; i < n; ++i) {
        const _KROZRECT r = pieces.Get(i);
        if (KroZRectIsEmpty(r))
            continue;
        const Area a = AreaOf(r);
        if (a > bestArea) {
            bestArea = a;
            best = r;
        }
    }
    return best;
}
