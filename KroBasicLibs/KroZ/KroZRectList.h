#pragma once
// A region of the integer plane as a list of rectangles, with region algebra: adding so that the
// list stays free of overlaps, subtracting, intersecting, uniting into few non-overlapping pieces,
// inside tests and bounding rectangles. Rectangles keep their order of insertion; index 0 is the
// top. Elements are recycled through one process-wide pool so that the many short-lived lists of
// the region operations do not allocate.
//
// Every single access (count, get by index, remove the top, append) holds the list's lock for that
// access only, and the pool has its own lock; a whole operation is not atomic, so a list that
// several threads change is guarded by its users.

#include "KroZList.h"
#include "KroZRect.h"

#include <cstdint>

class KroZRectList;

class KroZRectListElement : private KroZListElement {
public:
    explicit KroZRectListElement(const _KROZRECT& r) : m_Rect(r) {}
    ~KroZRectListElement() override = default;

    _KROZRECT m_Rect;

private:
    friend class KroZRectList;
};

class KroZRectList : private KroZListMT {
public:
    // Largest number of spare elements the pool keeps.
    static constexpr int32_t ms_nFreeListMax = 4096;

    KroZRectList() = default;
    // Appends the rectangle only when it is not empty.
    explicit KroZRectList(const _KROZRECT& r);
    KroZRectList(const KroZRectList& other);
    KroZRectList& operator=(const KroZRectList& other);
    ~KroZRectList() override;

    int GetNum() const { return KroZListMT::GetNum(); }
    // The rectangle at the index; (0, 0, 0, 0) when there is none.
    _KROZRECT Get(int index) const;
    // Appends the rectangle as it is, also an empty one.
    void InsBottom(const _KROZRECT& r);
    // Removes the top rectangle and returns it; (0, 0, 0, 0) when the list is empty.
    _KROZRECT DelTop();
    void DelAll();
    // Moves every rectangle of the other list to the bottom of this one, top first; nothing is
    // split or merged, and the other list ends empty.
    void JoinFrom(KroZRectList* other);

    // An unlinked element holding the rectangle, from the pool or new.
    KroZRectListElement* AllocElem(const _KROZRECT& r);
    // Recycles an unlinked element into the pool, or deletes it when the pool is full or this list
    // is the pool; null is ignored.
    void FreeElem(KroZRectListElement* elem);

    // Adds the part of the rectangle that the list does not cover yet; existing rectangles stay.
    void AddRect(const _KROZRECT& r);
    void AddRect(const KroZRectList& other);
    // Subtracts the rectangle from every element: a cut element is replaced, where it stood, by
    // its top band, left piece, right piece and bottom band.
    void ExcludeRect(const _KROZRECT& r);
    void ExcludeRect(const KroZRectList& other);
    // Clips every element to the rectangle, dropping empty results.
    KroZRectList& operator&=(const _KROZRECT& c);
    // Replaces every element by its non-empty intersections with the other list's rectangles.
    KroZRectList& operator&=(const KroZRectList& other);

    // The union of the source's non-empty rectangles as non-overlapping rectangles with few
    // pieces; the destination may be the source. -1 when the destination is null.
    static int16_t Unite(KroZRectList* dst, const KroZRectList& src);
    // Whether the rectangle lies entirely inside the union of the list's rectangles.
    static bool IsInsideRect(const KroZRectList& list, const _KROZRECT& r);
    // Bounding rectangle; empty rectangles take part with their corners.
    static _KROZRECT CalcIncludeRect(const KroZRectList& list);
    // The largest piece of the list's union, the earliest on equal areas.
    static _KROZRECT CalcInsideRect(const KroZRectList& list);

    // Spare elements in the pool now.
    static int GetFreeListNum();

private:
    _KROZRECT TakeTop();
};
