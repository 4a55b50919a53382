#pragma once
// An adaptive moving average over integer sample pairs (such as tablet pen pressure): the window
// grows or shrinks with the rate at which samples are consumed, so that it spans about the same
// time. One owner calls it; there is no lock.

#include <cstdint>

class KroZSmooth {
public:
    static constexpr int kRingSize = 256;

    // Adds the sample (*a, *b) taken at time and returns the window averages through a and b
    // (they may point to the same value). A restart fills the window with the sample and returns
    // it unchanged.
    void Smoothing(int* a, int* b, unsigned time, unsigned char bRestart);
    // Marks that a sample was consumed.
    void Progress();

    int32_t m_nSpan = 50;         // time the window should span, in the caller's units
    int32_t m_nLength = 4;        // window length in samples
    int32_t m_nSumA = 0;
    int32_t m_nSumB = 0;
    int32_t m_nIn = 0;            // ring index of the next sample
    int32_t m_nOut = 0;           // ring index of the oldest sample
    int32_t m_nProgress = 0;      // Progress calls since the last restart
    int32_t m_nLastTime = 0;
    int32_t m_nElapsed = 0;
    int32_t m_nElapsedSaved = 0;
    int32_t m_nLengthMax = kRingSize;
    int32_t m_Ring[kRingSize][2] = {};
    uint8_t m_bProgressed = 0;

private:
    void Restart(int a, int b, unsigned time);
    void AdaptLength();
    void Shrink(int32_t by);
    void Grow();
    void Push(int a, int b);
    static int32_t Next(int32_t index) { return (index + 1) % kRingSize; }
};
