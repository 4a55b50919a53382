#pragma once
// YCbCr matrices of the engine, in floating point for building colour matrices and as 10-bit
// fixed point (x 1024) for per-pixel filter code, and hue rotation in the Cb/Cr plane. All
// channels are in R, G, B order here.
//
// Threads: Init sets the matrices once under its own lock and publishes them with m_is_init, set
// last; afterwards every member is read-only and used from any thread.

#include "KroZMatrix3.h"

#include <atomic>
#include <cstdint>

// Y unsigned 0..255; Cb and Cr signed -128..127 without an offset.
struct _KROZPIXEL24YCC {
    uint8_t y;
    int8_t cb;
    int8_t cr;
};

class KroZColorYCC {
public:
    KroZColorYCC() {}
    ~KroZColorYCC() {}

    static std::atomic<bool> m_is_init;
    // (R, G, B) to (Y, Cb, Cr) and back.
    static KroZMatrix3 m_matrix_rgb2ycc;
    static KroZMatrix3 m_matrix_ycc2rgb;
    // The same, row-major, each entry floor(1024 m + 0.5); users add 512 before dividing by
    // m_normalize.
    static int32_t m_rgb2ycc[3][3];
    static int32_t m_ycc2rgb[3][3];
    static constexpr int32_t m_normalize = 1024;

    // Idempotent; 0.
    static int16_t Init();
    // Turns the chroma point by angle radians from the Cb axis towards the Cr axis; Y unchanged.
    static KroZMatrix3 CalcHueRotationMatrix(double angle);
    // The rotation rounded and clamped to the pixel's ranges; -1 without a destination.
    static int16_t RotateHue(const _KROZPIXEL24YCC& src, double angle, _KROZPIXEL24YCC* dst);
};
