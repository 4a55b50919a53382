#include "KroZSmooth.h"

#include <algorithm>

namespace {
// The smallest window.
constexpr int32_t kMinLength = 2;
// Shrinking by fewer samples than this happens at once, larger excesses a third at a time, so
// that the average does not jump when the sampling rate changes suddenly.
constexpr int32_t kShrinkAtOnce = 6;

// Sums and differences wrap like the 32-bit integers they are, instead of overflowing.
int32_t Add(int32_t x, int64_t y)
{
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}
}

void KroZSmooth::Progress()
{
    m_bProgressed = 1;
    ++m_nProgress;
}

void KroZSmooth::Restart(int a, int b, unsigned time)
{
    m_nProgress = 0;
    const int32_t n = std::clamp(m_nLength, kMinLength, kRingSize);
    m_nLength = n;
    for (int32_t i = 0; i < n; ++i) {
        m_Ring[i][0] = a;
        m_Ring[i][1] = b;
    }
    m_nSumA = Add(0, static_cast<int64_t>(n) * a);
    m_nSumB = Add(0, static_cast<int64_t>(n) * b);
    m_nElapsed = 0;
    m_nElapsedSaved = 0;
    m_nIn = n >= kRingSize ? 0 : n;
    m_nOut = 0;
    m_bProgressed = 1;
    m_nLastTime = static_cast<int32_t>(time);
}

void KroZSmooth::Shrink(int32_t by)
{
    const int32_t meanA = m_nSumA / m_nLength;
    const int32_t meanB = m_nSumB / m_nLength;
    for (int32_t k = 0; k < by; ++k) {
        m_nSumA = Add(m_nSumA, -static_cast<int64_t>(m_Ring[m_nOut][0]));
        m_nSumB = Add(m_nSumB, -static_cast<int64_t>(m_Ring[m_nOut][1]));
        m_nOut = Next(m_nOut);
    }
    m_nLength -= by;
    // Shift the remaining samples so that the window's average stays where it was.
    const int32_t n = m_nLength;
    const int32_t dA = meanA - m_nSumA / n;
    const int32_t dB = meanB - m_nSumB / n;
    for (int32_t k = 0, i = m_nOut; k < n; ++k, i = Next(i)) {
        m_Ring[i][0] = Add(m_Ring[i][0], dA);
        m_Ring[i][1] = Add(m_Ring[i][1], dB);
    }
    m_nSumA = Add(m_nSumA, static_cast<int64_t>(n) * dA);
    m_nSumB = Add(m_nSumB, static_cast<int64_t>(n) * dB);
}

void KroZSmooth::Grow()
{
    const int32_t meanA = m_nSumA / m_nLength;
    const int32_t meanB = m_nSumB / m_nLength;
    m_Ring[m_nIn][0] = meanA;
    m_Ring[m_nIn][1] = meanB;
    m_nSumA = Add(m_nSumA, meanA);
    m_nSumB = Add(m_nSumB, meanB);
    m_nIn = Next(m_nIn);
    ++m_nLength;
}

void KroZSmooth::AdaptLength()
{
    if (m_nElapsed == 0 || m_nProgress <= 0)
        return;
    const uint32_t wanted32 = static_cast<uint32_t>(m_nProgress) * static_cast<uint32_t>(m_nSpan) /
                              static_cast<uint32_t>(m_nElapsed);
    const int64_t wanted = std::max<int64_t>(wanted32, kMinLength);
    const int32_t n = m_nLength;
    const int32_t limit = std::min(m_nLengthMax, static_cast<int32_t>(kRingSize));
    if (wanted < n) {
        const int32_t excess = static_cast<int32_t>(n - wanted);
        Shrink(excess < kShrinkAtOnce ? excess : excess / 3);
    } else if (n < wanted && n < limit) {
        Grow();
    }
}

void KroZSmooth::Push(int a, int b)
{
    m_nSumA = Add(m_nSumA, -static_cast<int64_t>(m_Ring[m_nOut][0]));
    m_nSumB = Add(m_nSumB, -static_cast<int64_t>(m_Ring[m_nOut][1]));
    m_Ring[m_nIn][0] = a;
    m_Ring[m_nIn][1] = b;
    m_nSumA = Add(m_nSumA, a);
    m_nSumB = Add(m_nSumB, b);
    m_nIn = Next(m_nIn);
    m_nOut = Next(m_nOut);
}

void KroZSmooth::Smoothing(int* a, int* b, unsigned time, unsigned char bRestart)
{
    if (a == nullptr || b == nullptr)
        return;
    if (m_bProgressed == 0)
        m_nElapsed = m_nElapsedSaved;
    else
        m_nElapsedSaved = m_nElapsed;
    // Read both before writing either: a and b may name the same value.
    const int sampleA = *a;
    const int sampleB = *b;
    if (bRestart != 0) {
        Restart(sampleA, sampleB, time);
        return;
    }
    m_nElapsed = static_cast<int32_t>(static_cast<uint32_t>(m_nElapsed) + (time - static_cast<uint32_t>(m_nLastTime)));
    AdaptLength();
    Push(sampleA, sampleB);
    *a = m_nSumA / m_nLength;
    *b = m_nSumB / m_nLength;
    m_bProgressed = 0;
    m_nLastTime = static_cast<int32_t>(time);
}
