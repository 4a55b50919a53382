#include "KroZInterlockedCounter.h"

namespace {
const char* const kSourcePath = "KroBasicLibs/KroZ/KroZInterlockedCounter";
}

template <class T>
T KroZInterlockedCounter<T>::Add(T amount)
{
    KroZStBlock<KroZSemaphoreX> hold(&m_sem, 114, kSourcePath);
    m_Value += amount;
    if (m_Value > m_PeakValue)
        m_PeakValue = m_Value;
    ++m_LiveCount;
    if (m_LiveCount > m_PeakLiveCount)
        m_PeakLiveCount = m_LiveCount;
    m_LiveCountSum += m_LiveCount;
    ++m_AddCount;
    return m_Value;
}

template <class T>
T KroZInterlockedCounter<T>::Sub(T amount)
{
    KroZStBlock<KroZSemaphoreX> hold(&m_sem, 124, kSourcePath);
    --m_LiveCount;
    m_Value -= amount;
    return m_Value;
}

template <class T>
T KroZInterlockedCounter<T>::Read(const T& field)
{
    KroZStBlock<KroZSemaphoreX> hold(&m_sem, 0, nullptr);
    return field;
}

template <class T>
T KroZInterlockedCounter<T>::GetValue() { return Read(m_Value); }
template <class T>
T KroZInterlockedCounter<T>::GetPeakValue() { return Read(m_PeakValue); }
template <class T>
T KroZInterlockedCounter<T>::GetLiveCount() { return Read(m_LiveCount); }
template <class T>
T KroZInterlockedCounter<T>::GetPeakLiveCount() { return Read(m_PeakLiveCount); }
template <class T>
T KroZInterlockedCounter<T>::GetLiveCountSum() { return Read(m_LiveCountSum); }
template <class T>
T KroZInterlockedCounter<T>::GetAddCount() { return Read(m_AddCount); }

template class KroZInterlockedCounter<long long>;
