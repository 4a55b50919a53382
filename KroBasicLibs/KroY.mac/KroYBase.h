#pragma once
// Small class-wide helpers that the portable engine code calls in its Windows-era form: numbers,
// points, sizes and rectangles read from settings text, extension tests, base names, a section
// timer, aspect fitting of rectangles, text measured and drawn through a device context, and a
// colour swap in 24-bit bitmaps.
//
// Rectangles are CRect (left, top, right, bottom within 32 bits). Text drawing goes through a
// KroYBaseTextDrawer that the drawing layer registers; until one is registered nothing is drawn
// and GetTextWidth answers -1.

#include <atomic>
#include <cstdint>

#include "CRect.h"
#include "KroYWinTypes.h"
#include "KroZString.h"

class CDC;
class CWnd;

// How StringOut draws: into a rectangle (DrawText), at a point clipped by a rectangle
// (ExtTextOut), or at a point (TextOut).
struct KroYBaseTextRequest {
    enum Form { FORM_RECT, FORM_EXT, FORM_POINT };
    Form form = FORM_POINT;
    int x = 0;
    int y = 0;
    CRect rect;
    const char* text = nullptr;
    unsigned textColor = 0;
    int height = 0;
    int weight = 0;
    int backgroundMode = 0;
    unsigned flags = 0;           // DrawText format or ExtTextOut options
    const char* face = nullptr;
    unsigned backgroundColor = 0; // the system face colour already put in for 0xFF000000
    int characterSet = -1;        // -1 keeps the font's own
};

class KroYBaseTextDrawer {
public:
    virtual ~KroYBaseTextDrawer() = default;
    // The width of the text in a font of that height and face.
    virtual int MeasureText(CDC* dc, const KroZString& text, int height, const KroZString& face) = 0;
    // Draws, then restores the context's colours, background mode and font.
    virtual void DrawText(CDC* dc, const KroYBaseTextRequest& request) = 0;
};

class KroYBase {
public:
    // Settings text. Items are comma-separated and read as atoi reads them; once the items run
    // out, every further entry repeats the last item's value.
    static void Str2IntArray(KroZString text, int* out, int count);
    static CRect Str2Rect(KroZString text);
    static CPoint Str2Point(KroZString text);
    static CSize Str2Size(KroZString text);
    // "0x" (any case) and hexadecimal digits, wrapping at 32 bits; 0 for anything else.
    static uint32_t Str2Hex(KroZString text);
    // "0b" (any case) and binary digits; 0 for anything else.
    static uint32_t Str2Bin(KroZString text);
    // One hexadecimal digit's value, or -1.
    static int xchg(char c);

    // Whether the path's extension (from its last '.', dot included) is one of the extensions
    // listed after it, without regard to case; the list ends with a null pointer.
    static bool CmpExt(const char* path, const char* extension, ...);
    // Just after the last '/' or '\'; the whole text when there is none; null for null. In
    // Shift-JIS text the second byte of a two-byte character is never a separator.
    static const char* BaseName(const char* path);
    static char* BaseName(char* path);
    // Doubles every '&'.
    static void ExpandPrefix(KroZString* text);

    // Mode 0-4 sets the thread priority (time critical, highest, normal, lowest, idle) for the
    // section; any other mode leaves it. Returns the counter's answer.
    static int StartTimer(unsigned char mode);
    // Microseconds since StartTimer (in steps of the counter's resolution); restores the
    // priority. A text for out goes through the emulated wsprintf.
    static int EndTimer(char* out, char* format);

    // The smallest rectangle of the aspect's width-to-height ratio that holds the target, and the
    // largest that fits in it, both centred on the target; (0, 0, 0, 0) for an empty aspect.
    static CRect GetMinOutsideRect(CRect aspect, CRect target);
    static CRect GetMinOutsideRect(int cx, int cy, CRect target);
    static CRect GetMinOutsideRect(CSize aspect, CSize target);
    static CRect GetMinOutsideRect(int cx, int cy, CSize target);
    static CRect GetMaxInsideRect(CRect aspect, CRect target);
    static CRect GetMaxInsideRect(int cx, int cy, CRect target);
    static CRect GetMaxInsideRect(CSize aspect, CSize target);
    static CRect GetMaxInsideRect(int cx, int cy, CSize target);
    static CRect GetCenteringRect(CSize inner, CSize outer);

    // Null unregisters; returns the drawer it replaced.
    static KroYBaseTextDrawer* SetTextDrawer(KroYBaseTextDrawer* drawer);
    static int GetTextWidth(CDC* dc, KroZString text, int height, KroZString face);
    static void StringOut(CDC* dc, CRect rect, const char* text, unsigned textColor, int height, int weight,
                          int backgroundMode, unsigned format, const char* face, unsigned backgroundColor,
                          int characterSet);
    static void StringOut(CDC* dc, int x, int y, CRect rect, const char* text, unsigned textColor, int height,
                          int weight, int backgroundMode, unsigned options, const char* face,
                          unsigned backgroundColor, int characterSet);
    static void StringOut(CDC* dc, int x, int y, const char* text, unsigned textColor, int height, int weight,
                          int backgroundMode, const char* face, unsigned backgroundColor, int characterSet);

    // Every 3-byte pixel equal to from (blue in the low byte) becomes to (red in the low byte;
    // 0x80000000 is the system face colour). 1, or 0 for a null header or null bits.
    static int XchgDIBwSysColor(BITMAPINFOHEADER* header, unsigned char* bits, unsigned from, unsigned to);
    // A packed bitmap: pixel rows directly after the 56-byte header.
    static int XchgDIBwSysColor(unsigned char* bitmap, unsigned from, unsigned to);

    static int IsWindowsNT() { return 0; }
    static void RemoveMessageForLocalMessageLoop(CWnd*) {}
    static void SleepStatic(int milliseconds);

private:
    static CRect FitRect(CRect aspect, CRect target, bool outside);
    static void Draw(CDC* dc, KroYBaseTextRequest request);

    // The section timer: one for the process; two threads timing at once overwrite each other.
    static std::atomic<unsigned char> s_priority_flg;
    static std::atomic<int> s_priority;
    static std::atomic<int64_t> s_time_start;
};
