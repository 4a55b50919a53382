#pragma once
// A plain growable text for one thread: no lock, no code page, no sharing. It grows by a
// per-object step, so a caller that collects a long text from small pieces sets a large step and
// is reallocated once per step.

#include <atomic>
#include <cstdint>

#include "KroZBuffer.h"

class KroZString;

class KroZStringEx {
public:
    KroZStringEx();
    KroZStringEx(char const* text);
    KroZStringEx(KroZStringEx const& other);
    KroZStringEx(KroZString const& text);
    ~KroZStringEx() = default;

    // The text may lie in this string's own text.
    KroZStringEx& operator=(char const* text);
    KroZStringEx& operator=(KroZStringEx const& other);
    KroZStringEx& operator+=(char const* text);
    KroZStringEx& operator+=(char ch);

    // Never null: an empty string reads as a static empty text.
    operator char const*() const;
    int32_t GetLength() const { return m_nLength; }
    // Bytes usable in the buffer; 0 without one.
    int32_t GetBufferSize() const;

    int32_t GetBufferExpandStepBytes() const { return m_nBufferExpandStepBytes; }
    // 0, or -1 for a step of 0 or less (nothing changes).
    int32_t SetBufferExpandStepBytes(int32_t step);
    static int32_t GetDefaultBufferExpandStepBytes();
    static int32_t SetDefaultBufferExpandStepBytes(int32_t step);

private:
    // Replaces the buffer with a new one of `size` bytes holding the two byte runs and a
    // terminator; false, with nothing changed, when memory stays short.
    bool Rebuild(int32_t size, char const* first, int32_t firstBytes, char const* second, int32_t secondBytes);
    void Append(char const* text, int32_t bytes);
    int32_t RoundUp(int64_t needed) const;

    static std::atomic<int32_t> m_DefaultBufferExpandStepBytes;

    KroZBuffer<char> m_Buffer;
    int32_t m_nLength;
    int32_t m_nBufferExpandStepBytes;
};
