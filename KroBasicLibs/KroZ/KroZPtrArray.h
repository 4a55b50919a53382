#pragma once
// Arrays of untyped pointers kept as nodes of an owned list: no capacity and no growth step,
// and access by index follows the list's cursor rule, so walking 0, 1, 2, ... stays cheap.
// The arrays never own what their pointers point to.

#include <cstdint>

#include "KroZList.h"
#include "KroZQuickSort.h"
#include "KroZStDeleter.h"

// One array slot: a list node holding one pointer.
template <class T>
class KroZArrayElement : public KroZListElement {
public:
    explicit KroZArrayElement(T* pValue = nullptr) : m_pValue(pValue) {}
    ~KroZArrayElement() override = default;

    T* m_pValue;
};

class KroZPtrArrayBase : public KroZQuickSort {
public:
    KroZPtrArrayBase();
    KroZPtrArrayBase(const KroZPtrArrayBase&) = delete;
    KroZPtrArrayBase& operator=(const KroZPtrArrayBase&) = delete;
    // Each derived class empties the array through its own RemoveAt in its own destructor.
    ~KroZPtrArrayBase() override;

    virtual void RemoveAt(int nIndex) = 0;
    // RemoveAt(0) once per element present at the start.
    void RemoveAll();

    int GetSize() const;
    void InsBottom(KroZListElement* pElem);
    // Links the element so that it takes the index (0 .. size). KROZ_ERR_LIST_NO_POSITION
    // (-10202) when there is no such position: nothing is linked and the caller keeps the element.
    int16_t Ins(KroZListElement* pElem, int nIndex);
    KroZListElement* GetElement(int nIndex) const;
    // Unlinks and returns the element at the index (not deleted); null when out of range.
    KroZListElement* DeleteElement(int nIndex);

protected:
    KroZStDeleter<KroZList> m_spList;  // owned: deleted with the array
};

template <class T>
class KroZPtrArrayEx : public KroZPtrArrayBase {
public:
    using Element = KroZArrayElement<T>;

    KroZPtrArrayEx() = default;
    KroZPtrArrayEx(const KroZPtrArrayEx&) = delete;
    // Frees the elements, never the values; RemoveAt resolves to this class's here.
    ~KroZPtrArrayEx() override { RemoveAll(); }

    void RemoveAt(int nIndex) override
    {
        Element* pElem = static_cast<Element*>(DeleteElement(nIndex));
        if (pElem == nullptr)
            return;
        if (pElem->m_pValue != nullptr)
            PreRemoveProcess(pElem->m_pValue);
        delete pElem;
    }

    // Hooks run when a value enters or leaves the array.
    virtual void PostInsertProcess(T*) {}
    virtual void PreRemoveProcess(T*) {}

    virtual KroZPtrArrayEx& operator=(const KroZPtrArrayEx& other)
    {
        if (&other == this)
            return *this;
        RemoveAll();
        const int nSize = other.GetSize();
        for (int i = 0; i < nSize; ++i) {
            T* pValue = CopyInternal(other, i);
            Element* pElem = new Element(pValue);
            PostInsertProcess(pValue);
            InsBottom(pElem);
        }
        return *this;
    }

    // Same size and the same values index by index.
    virtual bool operator==(const KroZPtrArrayEx& other) const
    {
        if (&other == this)
            return true;
        const int nSize = GetSize();
        if (nSize != other.GetSize())
            return false;
        for (int i = 0; i < nSize; ++i) {
            if (GetAt(i) != other.GetAt(i))
                return false;
        }
        return true;
    }

    // Replaces the value at an existing index (the old value is not released).
    virtual void SetAt(int nIndex, T* pValue)
    {
        Element* pElem = static_cast<Element*>(GetElement(nIndex));
        if (pElem == nullptr)
            return;
        pElem->m_pValue = pValue;
        PostInsertProcess(pValue);
    }

    // The value a copy takes from the other array: its pointer, not what it points at.
    virtual T* CopyInternal(const KroZPtrArrayEx& other, int nIndex) const { return other.GetAt(nIndex); }

    // The value at the index; null when there is no element.
    T* GetAt(int nIndex) const
    {
        const Element* pElem = static_cast<const Element*>(GetElement(nIndex));
        return pElem != nullptr ? pElem->m_pValue : nullptr;
    }
};

class KroZPtrArray : public KroZPtrArrayEx<void> {
public:
    KroZPtrArray() = default;
    ~KroZPtrArray() override;
    using KroZPtrArrayEx<void>::operator=;
};
