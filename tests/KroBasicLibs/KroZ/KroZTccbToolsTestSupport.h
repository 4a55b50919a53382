#pragma once
// Small 4-byte images for the tiled-image tools: 32 x 32 pixel blocks, whole rectangles read and
// written as packed 32-bit values, and the set of pixels a drawing changed.

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "KroZColorConvert.h"
#include "KroZPixel.h"
#include "KroZProgress.h"
#include "KroZTccbTestSupport.h"

namespace toolstest {

using Pixels = std::vector<uint32_t>;
using Points = std::set<std::pair<int, int>>;

constexpr int kBlockBytes = 4096;  // 32 x 32 pixels of 4 bytes, 32 x 16 of 8 bytes

inline uint32_t Word(uint8_t b, uint8_t g, uint8_t r, uint8_t a)
{
    return uint32_t{b} | uint32_t{g} << 8 | uint32_t{r} << 16 | uint32_t{a} << 24;
}

inline uint32_t Word(const _KROZPIXEL32& p) { return Word(p.b, p.g, p.r, p.a); }

inline int Width(const KroZRect& r) { return r.right - r.left; }
inline int Height(const KroZRect& r) { return r.bottom - r.top; }

inline Pixels Read(KroZTccb& t, const KroZRect& r)
{
    Pixels out(static_cast<size_t>(Width(r)) * static_cast<size_t>(Height(r)));
    EXPECT_EQ(t.GetPixel(r, KroZRect(0, 0, Width(r), Height(r)), out.data(), KroZPoint(Width(r), Height(r))), 0);
    return out;
}

inline void Write(KroZTccb& t, const KroZRect& r, const Pixels& pixels)
{
    ASSERT_EQ(t.SetPixel(r, KroZRect(0, 0, Width(r), Height(r)), pixels.data(), KroZPoint(Width(r), Height(r))), 0);
}

// Every pixel names its position, so a misplaced copy shows.
inline Pixels Numbered(const KroZRect& r)
{
    Pixels out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(Word(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255));
    return out;
}

inline uint32_t At(KroZTccb& t, int x, int y) { return Read(t, KroZRect(x, y, x + 1, y + 1))[0]; }

// The pixels of the window that differ from the background.
inline Points Changed(KroZTccb& t, const KroZRect& window, uint32_t background = 0)
{
    const Pixels p = Read(t, window);
    Points out;
    for (int y = window.top; y < window.bottom; ++y)
        for (int x = window.left; x < window.right; ++x)
            if (p[static_cast<size_t>((y - window.top) * Width(window) + (x - window.left))] != background)
                out.emplace(x, y);
    return out;
}

inline bool SameRect(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A progress object that cancels after a number of questions.
class CancelAfter : public KroZProgress {
public:
    explicit CancelAfter(int answers) : m_nAnswers(answers) {}
    bool IsCancel() override { return m_nAsked++ >= m_nAnswers; }
    int m_nAsked = 0;

private:
    int m_nAnswers;
};

// A 16-to-8-bit conversion through a gamma curve and a linear fourth channel.
inline KroZColorConvert GammaScale()
{
    KroZColorConvert c;
    EXPECT_EQ(c.SetFrontGammaScale(2.2, 0, 65535, 0, 255), 0);
    EXPECT_EQ(c.SetScaleA(0, 65535, 0, 255), 0);
    return c;
}

// 8-byte pixels that name their position.
inline _KROZPIXEL64 Wide(int x, int y) { return {uint16_t(x * 600), uint16_t(y * 900), uint16_t(30000), uint16_t(65535)}; }

inline void FillWide(KroZTccb& t, const KroZRect& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const _KROZPIXEL64 p = Wide(x, y);
            ASSERT_EQ(t.SetPixel(x, y, &p), 0);
        }
}


} // namespace toolstest
