#pragma once
// A UTF-16 text: code units up to a zero unit, stored in steps of 64 units. What the
// conversions of KroZUnicode fill.

#include <cstdint>

#include "KroZBuffer.h"

template <class T>
class KroZStringUni {
public:
    enum : int32_t { DEFAULT_GROWTH_STEP = 64 };

    KroZStringUni() = default;
    KroZStringUni(KroZStringUni const& other) = default;
    KroZStringUni& operator=(KroZStringUni const& other) = default;
    ~KroZStringUni() = default;

    // Copies a zero-terminated text; null or empty empties the string. 0, or -1 when memory is
    // short (the string is then empty).
    int16_t Set(T const* text);
    void Empty();
    int32_t GetLength() const { return m_nLength; }
    // The units with their terminator; never null.
    T const* GetString() const;
    // Scratch room for at least `units` units (rounded up to the growth step), or null.
    T* GetWorkBuffer(int32_t units);

private:
    int32_t RoundUp(int32_t units) const;

    // Declared before the work buffer so that the work buffer is destroyed first.
    KroZBufferAligned<T, 520> m_storage;
    KroZBufferAligned<T, 520> m_work;
    int32_t m_nLength = 0;
    int32_t m_nGrowthStep = DEFAULT_GROWTH_STEP;
};

class KroZStringUni16 : public KroZStringUni<unsigned short> {};

extern template class KroZStringUni<unsigned short>;
