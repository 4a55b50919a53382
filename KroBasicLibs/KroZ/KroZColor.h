#pragma once
// Per-pixel colour models for line filters: 8-bit YCbCr, CMY, grey, per-byte tables, the skin
// likelihood judge on 8-bit HSV, and HSV and HSL in floating point, 16 and 8 bits.
//
// Pixel runs are B, G, R in memory (a fourth byte, where a pixel size of 4 is given, is copied
// unchanged). In-place run forms take the step in bytes from one pixel to the next. The 8-bit
// paths use no floating point.
//
// Threads: Init builds the tables exactly once (later and concurrent callers wait for it);
// afterwards every member only reads them and may run on any thread. The skin tables and the
// KroZSpeed tables are constant data.

#include "KroZSpeed.h"

#include <array>
#include <atomic>
#include <cstdint>

class KroZColor : public KroZSpeed {
public:
    KroZColor() = default;
    ~KroZColor() = default;

    static void Init();

    // ---- tables ----
    struct YccForward {
        uint8_t y;
        uint8_t cb;
        uint8_t cr;
    };
    struct YccInverseCb {
        int8_t g;    // 86 s / 256
        int16_t b;   // 454 s / 256
    };
    struct YccInverseCr {
        int16_t r;   // 359 s / 256
        int8_t g;    // 183 s / 256
    };
    static constexpr int kSkinTableSize = 16 * 16 * 32;  // [value cell][saturation cell][hue cell]

    static std::atomic<bool> m_bTblCreated;
    static uint8_t m_GammaTbl[256];    // trunc(255 (i/255)^1.8)
    static uint8_t m_rGammaTbl[256];   // trunc(255 (i/255)^(1/1.8))
    static uint8_t m_Div10Tbl[2560];   // ceil(k / 10) for k <= 2550
    static YccForward RGB2YCC_RTbl[256];
    static YccForward RGB2YCC_GTbl[256];
    static YccForward RGB2YCC_BTbl[256];
    static YccInverseCb YCC2RGB_CbTbl[256];  // index (Cb - 128) mod 256
    static YccInverseCr YCC2RGB_CrTbl[256];
    static const std::array<uint8_t, kSkinTableSize> m_SkinJudgeTbl0;  // narrow skin range
    static const std::array<uint8_t, kSkinTableSize> m_SkinJudgeTbl1;  // broad skin range

    // ---- Pixel models ----
    // In place, each byte through its channel's table; 0.
    static int16_t BGR2BGRwithTbl(uint8_t* pixels, const uint8_t* tblB, const uint8_t* tblG, const uint8_t* tblR,
                                  int count, int step);
    // B, G, R to Y, Cb, Cr (chroma offset 128) and back. Need Init.
    static void BGR2YCC(const uint8_t* src, uint8_t* dst);
    static void BGR2YCC(uint8_t* pixel);
    static void BGR2YCC(uint8_t* pixels, int count, int step);
    static void BGR2YCC(const uint8_t* src, uint8_t* dst, int count, int srcStep, int dstStep);
    static void YCC2BGR(const uint8_t* src, uint8_t* dst);
    static void YCC2BGR(uint8_t* pixel);
    static void YCC2BGR(uint8_t* pixels, int count, int step);
    static void YCC2BGR(const uint8_t* src, uint8_t* dst, int count, int srcStep, int dstStep);
    // -10002 for a pixel size other than 3 or 4, nothing written.
    static int16_t BGR2CMY(const uint8_t* src, uint8_t* dst, int count, int pixelSize);
    static int16_t CMY2BGR(const uint8_t* src, uint8_t* dst, int count, int pixelSize);
    // Grey into all three channels: weighted (8-bit rounds the tenth up, 16-bit truncates), mean,
    // maximum. The 16-bit step is in bytes. 0.
    static int16_t BGR2MONO(uint8_t* pixels, int count, int step);
    static int16_t BGR2MONO_AVG(uint8_t* pixels, int count, int step);
    static int16_t BGR2MONO_MAX(uint8_t* pixels, int count, int step);
    static int16_t BGR2MONO16(uint16_t* pixels, int count, int step);
    static int16_t BGR2MONO_AVG16(uint16_t* pixels, int count, int step);
    static int16_t BGR2MONO_MAX16(uint16_t* pixels, int count, int step);
    // Skin likelihood of an 8-bit HSV colour, interpolated in both skin tables; null outputs are
    // skipped.
    static void JudgeSkinBL_HSV(uint8_t h, uint8_t s, uint8_t v, uint8_t* skin0, uint8_t* skin1);

    // ---- HSV and HSL ----
    // Hue in turns (red 0, green 1/3, blue 2/3), saturation and value 0..1.
    static void BGR2HSV_FLT64(double b, double g, double r, double* h, double* s, double* v);
    static void HSV2BGR_FLT64(double h, double s, double v, double* b, double* g, double* r);
    // Hue 0..65535 per turn, saturation and value 0..65535.
    static void BGR2HSV16(uint16_t b, uint16_t g, uint16_t r, uint16_t* h, uint16_t* s, uint16_t* v);
    static void HSV2BGR16(uint16_t h, uint16_t s, uint16_t v, uint16_t* b, uint16_t* g, uint16_t* r);
    // 8-bit HSV: hue 0..255 per turn (red 0, green 85, blue 170), bytes H, S, V in memory.
    static int16_t BGR2HSV(const uint8_t* src, uint8_t* dst, int count, int pixelSize);
    static int16_t BGR2HSV(uint8_t* pixels, int count, int step);
    static void BGR2HSV(uint8_t b, uint8_t g, uint8_t r, uint8_t* h, uint8_t* s, uint8_t* v);
    static int16_t HSV2BGR(const uint8_t* src, uint8_t* dst, int count, int pixelSize);
    static int16_t HSV2BGR(uint8_t* pixels, int count, int step);
    static void HSV2BGR(uint8_t h, uint8_t s, uint8_t v, uint8_t* b, uint8_t* g, uint8_t* r);
    // As HSV2BGR with R written at byte 0 and B at byte 2.
    static int16_t HSV2RGB(uint8_t* pixels, int count, int step);
    static int16_t BGR2HSVwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step);
    static int16_t HSV2BGRwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step);
    static int16_t BGR2BGRwithHSVTbl(uint8_t* pixels, const uint8_t* tblH, const uint8_t* tblS, const uint8_t* tblV,
                                     int count, int step);
    // HSL in turns, 0..1; greys and reds with equal green and blue report hue 1.0.
    static void BGRtoHSL(double b, double g, double r, double* h, double* s, double* l);
    // A hue below 0 or not finite gives the grey of the saturation and lightness.
    static void HSLtoBGR(double h, double s, double l, double* b, double* g, double* r);
    static void BGRtoHSL8U(uint8_t b, uint8_t g, uint8_t r, uint8_t* h, uint8_t* s, uint8_t* l);
    static void HSLtoBGR8U(uint8_t h, uint8_t s, uint8_t l, uint8_t* b, uint8_t* g, uint8_t* r);

private:
    static void BuildTables();
};
