#pragma once
// Intrusive doubly linked lists. An element carries its own links; a list owns a sentinel
// (the anchor), the count, a lock and a cached cursor, so that walking by index (0, 1, 2, ...)
// costs one step per call and a repeated index costs none.
//
// The ring holds count + 1 nodes: anchor -> head (index 0) -> ... -> tail (count - 1) -> anchor.
// An element is detached while it links to itself and has no owner; only a detached element
// may be linked, and an element is unlinked before it is deleted.

#include <cstdint>
#include <type_traits>

#include "KroZNoThrowAlloc.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"

class KroZList;
class KroZProgress;
class KroZPtrArrayBase;

class KroZListElement {
public:
    KroZListElement();
    KroZListElement(const KroZListElement&) = delete;
    KroZListElement& operator=(const KroZListElement&) = delete;
    // Does not unlink: the owner removes the element first.
    virtual ~KroZListElement() = default;

    KroZListElement* GetNext() const { return m_pNextElem; }
    KroZListElement* GetPrev() const { return m_pPrevElem; }
    KroZList* GetList() const { return m_pList; }
    bool IsDetached() const { return m_pNextElem == this && m_pPrevElem == this; }

private:
    friend class KroZList;

    KroZListElement* m_pNextElem;
    KroZListElement* m_pPrevElem;
    KroZList* m_pList;  // null while detached
};

// A plain list is changed by one thread at a time; only Get and GetInternal lock (m_ListLock
// guards the cursor), so several readers may share the cursor.
class KroZList {
public:
    KroZList();
    KroZList(const KroZList&) = delete;
    KroZList& operator=(const KroZList&) = delete;
    // Deletes the remaining elements, head first, only when m_bDeleteElements is set.
    virtual ~KroZList();

    // Element at the index, or null outside [0, count).
    KroZListElement* Get(int nIndex) const;
    KroZListElement* GetInternal(int nIndex) const;
    int GetNum() const { return m_nNum; }

    void InsTop(KroZListElement* pElem);
    void InsBottom(KroZListElement* pElem);
    // Links the element before the one at nIndex (at the end for nIndex == count); false, with
    // nothing linked, for any other index.
    bool Ins(int nIndex, KroZListElement* pElem);
    // Unlinks and returns the element (not deleted); null when there is none.
    KroZListElement* Del(int nIndex);
    KroZListElement* Del(KroZListElement* pElem);
    KroZListElement* DelTop();
    // Deletes every element whatever m_bDeleteElements says.
    void DelAll();

    void SetDeleteElements(uint8_t bDelete) { m_bDeleteElements = bDelete; }
    uint8_t GetDeleteElements() const { return m_bDeleteElements; }

    // Order used by SortItemsWithMergeSort; the plain list holds all elements equal.
    virtual int CompareFunc4MergeSort(const KroZListElement* pFirst, const KroZListElement* pSecond) const;
    // The comparison handed to the merge sort: the list's own virtual order.
    static int CompareFunc4MergeSort(KroZListElement* const* ppFirst, KroZListElement* const* ppSecond,
                                     KroZList* pList);
    // Sorts the list in place on the merge sort's worker jobs: 0 sorted, 1 cancelled, -1 failed
    // (also while no merge sort is registered).
    int16_t SortItemsWithMergeSort(int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress);

    // The merge sort lives with the thread service, above this library; it registers its entry
    // here. Null unregisters.
    using MergeSortEntry = int16_t (*)(KroZList* pList, int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress);
    static void RegisterMergeSort(MergeSortEntry pEntry);

    // Position of the cached cursor, -1 when there is none.
    int GetCursorIndex() const;
    // Steps the last lookup that found an element walked: positive forward, negative backward,
    // 0 when it walked none. Lets callers check that their index walks stay cheap.
    int GetLastWalkSteps() const;

private:
    friend class KroZPtrArrayBase;

    // Splices a detached element in after pPrev and takes ownership of it.
    void Link(KroZListElement* pPrev, KroZListElement* pElem);
    // Joins the element's neighbours, clears its owner and self-links it.
    static void Unlink(KroZListElement* pElem);
    // Unlinks the element at nIndex and moves the cursor as removal by index requires.
    void UnlinkAt(KroZListElement* pElem, int nIndex);
    // Inserting at nIndex moves a cursor at or after it one place up.
    void ShiftCursorForInsert(int nIndex);
    void DropCursorForHeadRemoval();
    static KroZListElement* Walk(KroZListElement* pFrom, int nSteps, bool bForward);

    int32_t m_nNum;
    KroZListElement m_Anchor;
    mutable KroZSemaphoreX m_ListLock;
    mutable int32_t m_nCursorIndex;              // guarded by m_ListLock while readers share it
    mutable KroZListElement* m_pCursorElem;
    uint8_t m_bDeleteElements;
    mutable int32_t m_nLastWalkSteps;            // guarded by m_ListLock
};

// A list shared between threads: every operation holds m_MTLock (outer) and, where the cursor
// moves, m_ListLock inside it.
class KroZListMT : private KroZList {
public:
    KroZListMT() = default;
    ~KroZListMT() override = default;

    KroZListElement* Get(int nIndex) const;
    int GetNum() const;
    KroZListElement* Del(int nIndex);
    void InsBottom(KroZListElement* pElem);
    void InsTop(KroZListElement* pElem);
    // As KroZList::Ins: false when the index is outside 0 .. GetNum().
    bool Ins(int nIndex, KroZListElement* pElem);
    // Clears the cursor; does not check that the element belongs to this list.
    KroZListElement* Del(KroZListElement* pElem);
    KroZListElement* DelTop();

    int GetCursorIndex() const;
    int GetLastWalkSteps() const;

    using KroZList::SetDeleteElements;
    using KroZList::GetDeleteElements;

private:
    mutable KroZSemaphoreX m_MTLock;
};

template <class T>
class KroZListElementTemplateBase : public KroZListElement {
public:
    ~KroZListElementTemplateBase() override = default;
};

template <class T>
class KroZListElementTemplate : public KroZListElementTemplateBase<T> {
public:
    KroZListElementTemplate() : m_Value() {}
    explicit KroZListElementTemplate(const T& value) : m_Value(value) {}
    ~KroZListElementTemplate() override = default;

    T m_Value;
};

// A list that makes its own elements, each holding a copy of a value. It deletes whatever it
// still holds when destroyed.
template <class T, class E>
class KroZListTemplateBase : private KroZList {
public:
    using CompareFunc = int (*)(const T*, const T*, void*);

    KroZListTemplateBase() : m_pCompareFunc(nullptr), m_pCompareParam(nullptr), m_bReverse(0) {}
    KroZListTemplateBase(const KroZListTemplateBase&) = delete;
    KroZListTemplateBase& operator=(const KroZListTemplateBase&) = delete;
    ~KroZListTemplateBase() override { DelAll(); }

    using KroZList::GetNum;
    using KroZList::DelAll;
    using KroZList::GetCursorIndex;
    using KroZList::GetLastWalkSteps;
    using KroZList::SortItemsWithMergeSort;

    E* Get(int nIndex) const { return static_cast<E*>(KroZList::Get(nIndex)); }

    E* NewElement(const T& value) const { return new E(value); }
    void InsBottom(const T& value) { KroZList::InsBottom(NewElement(value)); }
    // A copy of the value before the element at nIndex (nIndex == count: at the end).
    // KROZ_ERR_LIST_NO_POSITION for another index, KROZ_ERR_NO_MEMORY when the copy cannot be
    // made; nothing changes then.
    int16_t Ins(int nIndex, const T& value)
    {
        if (nIndex < 0 || nIndex > GetNum())
            return KROZ_ERR_LIST_NO_POSITION;
        E* pElem = KroZNewNoThrow<E>(value);
        if (pElem == nullptr)
            return KROZ_ERR_NO_MEMORY;
        KroZList::Ins(nIndex, pElem);
        return KROZ_OK;
    }
    // Destroys the element at nIndex; KROZ_ERR_LIST_NO_POSITION when there is none.
    int16_t Del(int nIndex)
    {
        KroZListElement* pElem = KroZList::Del(nIndex);
        if (pElem == nullptr)
            return KROZ_ERR_LIST_NO_POSITION;
        delete pElem;
        return KROZ_OK;
    }
    // Appends copies of the other list's values; appending a list to itself doubles it.
    void InsBottom(const KroZListTemplateBase& other)
    {
        const int nCount = other.GetNum();
        for (int i = 0; i < nCount; ++i)
            InsBottom(other.Get(i)->m_Value);
    }

    // 0, or KROZ_ERR_LIST_EMPTY (-10203) with nothing changed.
    int16_t DelTop()
    {
        if (GetNum() == 0)
            return KROZ_ERR_LIST_EMPTY;
        delete KroZList::DelTop();
        return KROZ_OK;
    }
    int16_t DelBottom()
    {
        if (GetNum() == 0)
            return KROZ_ERR_LIST_EMPTY;
        delete KroZList::Del(GetNum() - 1);
        return KROZ_OK;
    }

    bool operator==(const KroZListTemplateBase& other) const
    {
        if (GetNum() != other.GetNum())
            return false;
        for (int i = 0; i < GetNum(); ++i) {
            if (!(Get(i)->m_Value == other.Get(i)->m_Value))
                return false;
        }
        return true;
    }

    void SetCompareFunc(CompareFunc pFunc, void* pParam, uint8_t bReverse)
    {
        m_pCompareFunc = pFunc;
        m_pCompareParam = pParam;
        m_bReverse = bReverse;
    }

    // The value order; reversed by negation so that equal values stay equal.
    int CompareFunc4MergeSort(const KroZListElement* pFirst, const KroZListElement* pSecond) const override
    {
        if (m_pCompareFunc == nullptr)
            return 0;
        const int r = m_pCompareFunc(&static_cast<const E*>(pFirst)->m_Value,
                                     &static_cast<const E*>(pSecond)->m_Value, m_pCompareParam);
        return m_bReverse ? -r : r;
    }

private:
    CompareFunc m_pCompareFunc;
    void* m_pCompareParam;
    uint8_t m_bReverse;
};

template <class T>
class KroZListTemplate : public KroZListTemplateBase<T, KroZListElementTemplate<T>> {
public:
    ~KroZListTemplate() override = default;
};

// Typed front ends over lists of an element class E derived from KroZListElement.
template <class E, class L>
class KroZListPtrFront : private L {
public:
    E* Get(int nIndex) const { return static_cast<E*>(L::Get(nIndex)); }
    int GetNum() const { return L::GetNum(); }
    void InsTop(E* pElem) { L::InsTop(pElem); }
    void InsBottom(E* pElem) { L::InsBottom(pElem); }
    E* Del(int nIndex) { return static_cast<E*>(L::Del(nIndex)); }
    E* Del(E* pElem) { return static_cast<E*>(L::Del(static_cast<KroZListElement*>(pElem))); }
    E* DelTop() { return static_cast<E*>(L::DelTop()); }
    void DelAll() requires std::is_same_v<L, KroZList> { L::DelAll(); }

    using L::SetDeleteElements;
    using L::GetDeleteElements;
    using L::GetCursorIndex;
    using L::GetLastWalkSteps;
};

template <class E>
class KroZListPtr : public KroZListPtrFront<E, KroZList> {};

template <class E>
class KroZListPtrMT : public KroZListPtrFront<E, KroZListMT> {};
