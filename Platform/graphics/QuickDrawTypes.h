#pragma once
// QuickDraw records as the Mac-only engine code exchanges them.

#include <cstdint>

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct Point {
    int16_t v;
    int16_t h;
};

struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// A picture record starts with its size and its frame, both stored big-endian as in picture
// data; the drawing opcodes follow.
struct Picture {
    int16_t picSize;
    Rect picFrame;
};
using PicHandle = Picture**;

struct TextStyle;
