#pragma once
// Windows-style records and the 32-bit geometry classes the portable engine code passes around.
// Fields that Windows declares as long are 64-bit here; the bitmap header's fields follow one
// another without gaps, so that in a packed bitmap the pixel rows start 56 bytes after it.

#include <cstdint>

using BOOL = signed char;
using DWORD = unsigned long;
using HANDLE = void*;

struct tagSIZE {
    int32_t cx;
    int32_t cy;
};

struct tagPOINT {
    int32_t x;
    int32_t y;
};

struct tagRECT {
    int64_t left;
    int64_t top;
    int64_t right;
    int64_t bottom;
};

// The 64-bit value is HighPart shifted left 32 bits, or-ed with LowPart.
struct _LARGE_INTEGER {
    uint32_t LowPart;
    int64_t HighPart;
};
using LARGE_INTEGER = _LARGE_INTEGER;

struct __attribute__((packed)) tagBITMAPINFOHEADER {
    uint32_t biSize;
    int64_t biWidth;
    int64_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int64_t biXPelsPerMeter;
    int64_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 56, "pixel rows of a packed bitmap start 56 bytes after the header");

struct tagRGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};

struct __attribute__((packed)) tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    tagRGBQUAD bmiColors[1];
};
using BITMAPINFO = tagBITMAPINFO;

class CSize;

// The 32-bit point; the geometry classes complete it.
class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int px, int py) : tagPOINT{px, py} {}
    CPoint(tagPOINT point) : tagPOINT(point) {}
};

class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int width, int height) : tagSIZE{width, height} {}
    CSize(tagSIZE size) : tagSIZE(size) {}
    CSize(tagPOINT point) : tagSIZE{point.x, point.y} {}
    // A packed size: cx from the high word, cy from the low word of the low 32 bits, each
    // sign-extended.
    explicit CSize(unsigned long packed)
        : tagSIZE{int16_t(uint16_t(packed >> 16)), int16_t(uint16_t(packed))} {}

    bool operator==(tagSIZE other) const { return cx == other.cx && cy == other.cy; }
    bool operator!=(tagSIZE other) const { return !(*this == other); }
    void operator+=(tagSIZE other) { cx += other.cx, cy += other.cy; }
    void operator-=(tagSIZE other) { cx -= other.cx, cy -= other.cy; }
    CSize operator+(tagSIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    CSize operator-(tagSIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(tagPOINT point) const { return CPoint(cx + point.x, cy + point.y); }
    CPoint operator-(tagPOINT point) const { return CPoint(cx - point.x, cy - point.y); }
};
