#pragma once
// A list whose elements stay in ascending order of a key, so that lookups bisect instead of
// walking. It is also a reference-counted object, so that several owners can share it.
//
// E derives from KroZListElement and offers `GetSortKey() const`, returning K or a reference to
// one; K is ordered by operator<. The list takes no lock of its own: its owner serialises changes.

#include <vector>

#include "KroZBase.h"
#include "KroZList.h"
#include "KroZObjContainer.h"

template <class L, class E, class K>
class KroZListSorted : private KroZObjContents, public L {
public:
    KroZListSorted() = default;
    ~KroZListSorted() override = default;

    E* Get(int nIndex) const { return static_cast<E*>(L::Get(nIndex)); }

    // Inserts the detached element before the first one whose key is not less than its own, so
    // among equal keys the newest comes first. Returns its index.
    int Ins(E* pElem)
    {
        const int nIndex = LowerBound(pElem->GetSortKey());
        InsAt(pElem, nIndex);
        return nIndex;
    }

    // Index of the first element whose key is not less than the key; the count when none is.
    int LowerBound(const K& key) const { return KroZBase::BinarySearch(*this, L::GetNum(), key); }

    // The first element with exactly this key, or null; its index goes to pIndex when found.
    E* Find(const K& key, int* pIndex = nullptr) const
    {
        const int nIndex = LowerBound(key);
        E* pElem = Get(nIndex);
        if (pElem == nullptr || key < pElem->GetSortKey())
            return nullptr;
        if (pIndex != nullptr)
            *pIndex = nIndex;
        return pElem;
    }

    // Links a detached element at the index, kept within 0 .. count; the caller keeps the order.
    void InsAt(E* pElem, int nIndex)
    {
        const int n = L::GetNum();
        nIndex = nIndex < 0 ? 0 : (nIndex > n ? n : nIndex);
        // The list links only at its ends: lift the shorter side off, link, put it back. The room
        // for the lifted elements is had before the list changes, so a failure leaves it intact.
        std::vector<KroZListElement*> lifted;
        lifted.reserve(static_cast<size_t>(nIndex <= n / 2 ? nIndex : n - nIndex));
        if (nIndex <= n / 2) {
            for (int i = 0; i < nIndex; ++i)
                lifted.push_back(L::DelTop());
            L::InsTop(pElem);
            for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
                L::InsTop(*it);
        } else {
            for (int i = nIndex; i < n; ++i)
                lifted.push_back(L::Del(L::GetNum() - 1));
            L::InsBottom(pElem);
            for (auto it = lifted.rbegin(); it != lifted.rend(); ++it)
                L::InsBottom(*it);
        }
    }
};
