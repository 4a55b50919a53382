#include "KroZStringUni16.h"

#include <algorithm>
#include <cstring>
#include <limits>

template <class T>
int32_t KroZStringUni<T>::RoundUp(int32_t units) const
{
    const int32_t step = m_nGrowthStep;
    if (units > std::numeric_limits<int32_t>::max() - step)
        return -1;
    return units % step == 0 ? units : step * (units / step + 1);
}

template <class T>
int16_t KroZStringUni<T>::Set(T const* text)
{
    int32_t length = 0;
    if (text != nullptr) {
        while (text[length] != 0) {
            if (length == std::numeric_limits<int32_t>::max() - 1)
                return -1;
            ++length;
        }
    }
    if (length == 0) {
        Empty();
        return 0;
    }
    const int32_t needed = RoundUp(length + 1);
    if (needed < 0)
        return -1;
    // A text that lies in the storage already fits it, so the storage is only replaced for
    // texts from elsewhere.
    if (m_storage.GetBuffer() == nullptr || m_storage.GetCount() < length + 1) {
        if (m_storage.NewFunc(needed, 1) == nullptr) {
            m_nLength = 0;
            return -1;
        }
    }
    std::memmove(m_storage.GetBuffer(), text, static_cast<size_t>(length) * sizeof(T));
    m_storage.GetBuffer()[length] = 0;
    m_nLength = length;
    return 0;
}

template <class T>
void KroZStringUni<T>::Empty()
{
    m_storage.DeleteFunc();
    m_nLength = 0;
}

template <class T>
T const* KroZStringUni<T>::GetString() const
{
    static const T empty = 0;
    return m_nLength == 0 ? &empty : m_storage.GetBuffer();
}

template <class T>
T* KroZStringUni<T>::GetWorkBuffer(int32_t units)
{
    const int32_t needed = RoundUp(std::max(units, 1));
    if (needed < 0)
        return nullptr;
    if (m_work.GetBuffer() != nullptr && m_work.GetCount() >= needed)
        return m_work.GetBuffer();
    return m_work.NewFunc(needed, 1);
}

template class KroZStringUni<unsigned short>;
