#pragma once
// The cubic through six equally spaced samples s0..s5 that interpolates between s2 and s3: a
// natural cubic spline fitted in integer arithmetic. Init turns a window of samples into three
// coefficients; Evaluate gives the value at a position between s2 and s3.
//
// The two work arrays are made by the first Init and kept for every later one. One object
// serves one thread.

#include <cstdint>

class KroZRealZoom {
public:
    KroZRealZoom() = default;
    virtual ~KroZRealZoom();
    KroZRealZoom(const KroZRealZoom&) = delete;
    KroZRealZoom& operator=(const KroZRealZoom&) = delete;

    // Prepares the coefficients for six samples (kept by pointer, not copied). The fast form
    // computes them at the samples' own scale without the work arrays; no value is evaluated
    // from it. Always 1.
    int Init(int* pSamples, unsigned char fast);
    // s2 + Z (Z (Z A + B) / 128 + C) / 2^21 with truncating divisions, Z the distance from s2 in
    // 1/128 of the sample spacing (0..127), evaluated in 64 bits so that 16-bit steps cannot
    // overflow.
    int64_t Evaluate(int z) const;

    int* m_pDiff = nullptr;     // scaled first differences, entries 1..5
    int* m_pCurv = nullptr;     // elimination terms, entries 1..4
    int* m_pSamples = nullptr;  // the window of the last Init
    int m_nCubic = 0;
    int m_nQuad = 0;
    int m_nLinear = 0;
    uint8_t m_bAllocated = 0;

private:
    void FreeArrays();
};
