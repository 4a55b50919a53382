#include "KroYBase.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "KroYWinFunctions.h"
#include "KroZKanji.h"
#include "KroZThreadBase.h"

std::atomic<unsigned char> KroYBase::s_priority_flg{16};
std::atomic<int> KroYBase::s_priority{0};
std::atomic<int64_t> KroYBase::s_time_start{0};

namespace {

constexpr unsigned char kModeUnchanged = 16;
constexpr int kFaceColorIndex = 15;
constexpr unsigned kSystemFaceBackground = 0xFF000000u;
constexpr unsigned kSystemFaceTarget = 0x80000000u;

// Priorities of the StartTimer modes 0 to 4.
constexpr int kModePriorities[] = {15, 2, 0, -2, -15};

std::atomic<KroYBaseTextDrawer*> g_TextDrawer{nullptr};

int64_t CounterValue(const LARGE_INTEGER& value)
{
    return static_cast<int64_t>((static_cast<uint64_t>(value.HighPart) << 32) | value.LowPart);
}

// A computed side, kept inside the 32-bit range of the geometry.
int ClampToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

template <class Char>
Char* FindBaseName(Char* path)
{
    if (!path)
        return nullptr;
    const bool shiftJis = KroZString::ms_DefaultCodePage.load() == KroZStringTypeDefine::CODEPAGE_SHIFT_JIS;
    Char* name = path;
    for (Char* p = path; *p; ++p) {
        if (shiftJis && KroZKanji::IsLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (IsSeparator(*p))
            name = p + 1;
    }
    return name;
}

// The value of a text "0x..." or "0b...", or 0 when the prefix or any digit is wrong.
uint32_t ReadPrefixed(KroZString text, char prefix, uint32_t base)
{
    text.MakeUpper();
    const char* p = text;
    if (p[0] != '0' || p[1] != prefix)
        return 0;
    uint32_t value = 0;
    for (p += 2; *p; ++p) {
        const int digit = KroYBase::xchg(*p);
        if (digit < 0 || static_cast<uint32_t>(digit) >= base)
            return 0;
        value = value * base + static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

// ---- Settings text ----

void KroYBase::Str2IntArray(KroZString text, int* out, int count)
{
    if (!out)
        return;
    for (int i = 0; i < count; ++i) {
        const int comma = text.Find(',');
        if (comma >= 0) {
            out[i] = atoi(text.Left(comma));
            text = text.Mid(comma + 1);
        } else {
            out[i] = atoi(text);
        }
    }
}

CRect KroYBase::Str2Rect(KroZString text)
{
    int values[4] = {};
    Str2IntArray(text, values, 4);
    return CRect(values[0], values[1], values[2], values[3]);
}

CPoint KroYBase::Str2Point(KroZString text)
{
    int values[2] = {};
    Str2IntArray(text, values, 2);
    return CPoint(values[0], values[1]);
}

CSize KroYBase::Str2Size(KroZString text)
{
    int values[2] = {};
    Str2IntArray(text, values, 2);
    return CSize(values[0], values[1]);
}

uint32_t KroYBase::Str2Hex(KroZString text)
{
    return ReadPrefixed(text, 'X', 16);
}

uint32_t KroYBase::Str2Bin(KroZString text)
{
    return ReadPrefixed(text, 'B', 2);
}

int KroYBase::xchg(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// ---- Paths and names ----

bool KroYBase::CmpExt(const char* path, const char* extension, ...)
{
    if (!path)
        return false;
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return false;
    bool found = false;
    va_list more;
    va_start(more, extension);
    for (const char* candidate = extension; candidate && !found; candidate = va_arg(more, const char*))
        found = stricmp(dot, candidate) == 0;
    va_end(more);
    return found;
}

const char* KroYBase::BaseName(const char* path)
{
    return FindBaseName(path);
}

char* KroYBase::BaseName(char* path)
{
    return FindBaseName(path);
}

void KroYBase::ExpandPrefix(KroZString* text)
{
    if (text)
        text->Replace("&", "&&");
}

// ---- Section timer ----

int KroYBase::StartTimer(unsigned char mode)
{
    if (mode < sizeof kModePriorities / sizeof kModePriorities[0]) {
        s_priority_flg = mode;
        s_priority = GetThreadPriority(GetCurrentThread());
        SetThreadPriority(GetCurrentThread(), kModePriorities[mode]);
        Sleep(0);
    } else {
        s_priority_flg = kModeUnchanged;
        s_priority = 0;
    }
    LARGE_INTEGER start{};
    const int answer = QueryPerformanceCounter(&start);
    s_time_start = CounterValue(start);
    return answer;
}

int KroYBase::EndTimer(char* out, char* format)
{
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (s_priority_flg != kModeUnchanged) {
        SetThreadPriority(GetCurrentThread(), s_priority);
        Sleep(0);
    }
    const int64_t ticks = CounterValue(frequency);
    const int64_t elapsed = ticks > 0 ? (CounterValue(now) - s_time_start) * 1000000 / ticks : 0;
    const int result = static_cast<int>(elapsed);
    if (out)
        wsprintf(out, format ? format : "time:%dus", result);
    return result;
}

// ---- Rectangle fitting ----

CRect KroYBase::FitRect(CRect aspect, CRect target, bool outside)
{
    if (aspect.right <= aspect.left || aspect.bottom <= aspect.top)
        return CRect();
    const double ratio = double(aspect.right - aspect.left) / double(aspect.bottom - aspect.top);
    const int w = target.right - target.left;
    const int h = target.bottom - target.top;
    int left = target.left;
    int top = target.top;
    int width = w;
    int height = h;
    const double own = double(w) / double(h);
    // Outside grows the short side, inside shrinks the long one; both keep the centre.
    if (outside ? own > ratio : ratio > own) {
        height = ClampToInt(double(w) / ratio);
        top += (outside ? -(height - h) : (h - height)) / 2;
    } else if (outside ? own < ratio : ratio < own) {
        width = ClampToInt(ratio * double(h));
        left += (outside ? -(width - w) : (w - width)) / 2;
    }
    return CRect(left, top, left + width, top + height);
}

CRect KroYBase::GetMinOutsideRect(CRect aspect, CRect target)
{
    return FitRect(aspect, target, true);
}

CRect KroYBase::GetMinOutsideRect(int cx, int cy, CRect target)
{
    return FitRect(CRect(0, 0, cx, cy), target, true);
}

CRect KroYBase::GetMinOutsideRect(CSize aspect, CSize target)
{
    return FitRect(CRect(0, 0, aspect.cx, aspect.cy), CRect(0, 0, target.cx, target.cy), true);
}

CRect KroYBase::GetMinOutsideRect(int cx, int cy, CSize target)
{
    return FitRect(CRect(0, 0, cx, cy), CRect(0, 0, target.cx, target.cy), true);
}

CRect KroYBase::GetMaxInsideRect(CRect aspect, CRect target)
{
    return FitRect(aspect, target, false);
}

CRect KroYBase::GetMaxInsideRect(int cx, int cy, CRect target)
{
    return FitRect(CRect(0, 0, cx, cy), target, false);
}

CRect KroYBase::GetMaxInsideRect(CSize aspect, CSize target)
{
    return FitRect(CRect(0, 0, aspect.cx, aspect.cy), CRect(0, 0, target.cx, target.cy), false);
}

CRect KroYBase::GetMaxInsideRect(int cx, int cy, CSize target)
{
    return FitRect(CRect(0, 0, cx, cy), CRect(0, 0, target.cx, target.cy), false);
}

CRect KroYBase::GetCenteringRect(CSize inner, CSize outer)
{
    const int dx = (outer.cx - inner.cx) / 2;
    const int dy = (outer.cy - inner.cy) / 2;
    return CRect(dx, dy, dx + inner.cx, dy + inner.cy);
}

// ---- Text through the device context ----

KroYBaseTextDrawer* KroYBase::SetTextDrawer(KroYBaseTextDrawer* drawer)
{
    return g_TextDrawer.exchange(drawer, std::memory_order_acq_rel);
}

int KroYBase::GetTextWidth(CDC* dc, KroZString text, int height, KroZString face)
{
    KroYBaseTextDrawer* drawer = g_TextDrawer.load(std::memory_order_acquire);
    return drawer ? drawer->MeasureText(dc, text, height, face) : -1;
}

void KroYBase::Draw(CDC* dc, KroYBaseTextRequest request)
{
    KroYBaseTextDrawer* drawer = g_TextDrawer.load(std::memory_order_acquire);
    if (!drawer)
        return;
    if (request.backgroundColor == kSystemFaceBackground)
        request.backgroundColor = GetSysColor(kFaceColorIndex);
    drawer->DrawText(dc, request);
}

void KroYBase::StringOut(CDC* dc, CRect rect, const char* text, unsigned textColor, int height, int weight,
                         int backgroundMode, unsigned format, const char* face, unsigned backgroundColor,
                         int characterSet)
{
    KroYBaseTextRequest request;
    request.form = KroYBaseTextRequest::FORM_RECT;
    request.rect = rect;
    request.text = text;
    request.textColor = textColor;
    request.height = height;
    request.weight = weight;
    request.backgroundMode = backgroundMode;
    request.flags = format;
    request.face = face;
    request.backgroundColor = backgroundColor;
    request.characterSet = characterSet;
    Draw(dc, request);
}

void KroYBase::StringOut(CDC* dc, int x, int y, CRect rect, const char* text, unsigned textColor, int height,
                         int weight, int backgroundMode, unsigned options, const char* face,
                         unsigned backgroundColor, int characterSet)
{
    KroYBaseTextRequest request;
    request.form = KroYBaseTextRequest::FORM_EXT;
    request.x = x;
    request.y = y;
    request.rect = rect;
    request.text = text;
    request.textColor = textColor;
    request.height = height;
    request.weight = weight;
    request.backgroundMode = backgroundMode;
    request.flags = options;
    request.face = face;
    request.backgroundColor = backgroundColor;
    request.characterSet = characterSet;
    Draw(dc, request);
}

void KroYBase::StringOut(CDC* dc, int x, int y, const char* text, unsigned textColor, int height, int weight,
                         int backgroundMode, const char* face, unsigned backgroundColor, int characterSet)
{
    KroYBaseTextRequest request;
    request.form = KroYBaseTextRequest::FORM_POINT;
    request.x = x;
    request.y = y;
    request.text = text;
    request.textColor = textColor;
    request.height = height;
    request.weight = weight;
    request.backgroundMode = backgroundMode;
    request.face = face;
    request.backgroundColor = backgroundColor;
    request.characterSet = characterSet;
    Draw(dc, request);
}

// ---- Bitmaps and platform answers ----

int KroYBase::XchgDIBwSysColor(BITMAPINFOHEADER* header, unsigned char* bits, unsigned from, unsigned to)
{
    if (!header || !bits)
        return 0;
    if (to == kSystemFaceTarget)
        to = GetSysColor(kFaceColorIndex);
    const int64_t width = header->biWidth;
    const int64_t height = header->biHeight;
    if (height <= 0 || width <= 0 || width > INT32_MAX / 3)
        return 1;
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    const unsigned char blue = static_cast<unsigned char>(to >> 16);
    const unsigned char green = static_cast<unsigned char>(to >> 8);
    const unsigned char red = static_cast<unsigned char>(to);
    for (int64_t y = 0; y < height; ++y) {
        unsigned char* pixel = bits + size_t(y) * stride;
        for (int64_t x = 0; x < width; ++x, pixel += 3) {
            const unsigned value = unsigned(pixel[0]) | unsigned(pixel[1]) << 8 | unsigned(pixel[2]) << 16;
            if (value == from) {
                pixel[0] = blue;
                pixel[1] = green;
                pixel[2] = red;
            }
        }
    }
    return 1;
}

int KroYBase::XchgDIBwSysColor(unsigned char* bitmap, unsigned from, unsigned to)
{
    if (!bitmap)
        return 0;
    return XchgDIBwSysColor(reinterpret_cast<BITMAPINFOHEADER*>(bitmap), bitmap + sizeof(BITMAPINFOHEADER), from, to);
}

void KroYBase::SleepStatic(int milliseconds)
{
    KroZThreadBase::SleepStatic(milliseconds);
}
