#pragma once
// The ordered, owning list behind ini sections and their items: positions count from 0, -1
// appends, and a removed element is destroyed. Random access keeps the sorted sections' binary
// searches logarithmic. Used by one thread at a time, like the objects that hold it.

#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "KroZStatus.h"

template <class T>
class KroZIniFileIOOwnedList {
public:
    KroZIniFileIOOwnedList() = default;
    KroZIniFileIOOwnedList(KroZIniFileIOOwnedList const&) = delete;
    KroZIniFileIOOwnedList& operator=(KroZIniFileIOOwnedList const&) = delete;
    ~KroZIniFileIOOwnedList() { DeleteAll(); }

    int GetNum() const { return static_cast<int>(m_Elements.size()); }
    // Null outside 0 .. count - 1.
    T* Get(int index) const
    {
        return index >= 0 && index < GetNum() ? m_Elements[static_cast<size_t>(index)] : nullptr;
    }

    // Takes ownership of p whatever the answer: a refused element is destroyed. Position -1
    // appends; any other position outside 0 .. count is -10202; no memory is -1.
    int16_t Insert(T* p, int position)
    {
        if (p == nullptr)
            return KROZ_ERR_FAILED;
        if (position == -1)
            position = GetNum();
        if (position < 0 || position > GetNum()) {
            delete p;
            return KROZ_ERR_LIST_NO_POSITION;
        }
        try {
            m_Elements.insert(m_Elements.begin() + position, p);
        } catch (std::bad_alloc const&) {
            delete p;
            return KROZ_ERR_FAILED;
        }
        return KROZ_OK;
    }

    // Puts p in place of the element at the index and destroys that one. The index must exist.
    void Replace(int index, T* p)
    {
        T* old = std::exchange(m_Elements[static_cast<size_t>(index)], p);
        delete old;
    }

    // -10203 when there is no element at the index.
    int16_t Delete(int index)
    {
        if (index < 0 || index >= GetNum())
            return KROZ_ERR_LIST_EMPTY;
        T* old = m_Elements[static_cast<size_t>(index)];
        m_Elements.erase(m_Elements.begin() + index);
        delete old;
        return KROZ_OK;
    }

    void DeleteAll()
    {
        std::vector<T*> old;
        old.swap(m_Elements);
        for (T* p : old)
            delete p;
    }

    void Swap(KroZIniFileIOOwnedList& other) noexcept { m_Elements.swap(other.m_Elements); }

    // Room for count elements, so that appending that many cannot fail; false when short.
    bool Reserve(int count)
    {
        try {
            m_Elements.reserve(static_cast<size_t>(count));
        } catch (std::bad_alloc const&) {
            return false;
        } catch (std::length_error const&) {
            return false;
        }
        return true;
    }

    // The element pointers in order, for reordering in place (a permutation of themselves).
    T** Data() { return m_Elements.data(); }

private:
    std::vector<T*> m_Elements;
};
