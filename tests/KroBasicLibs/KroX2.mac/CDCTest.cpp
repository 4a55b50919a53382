#include "CDC.h"

#include "CRgn.h"
#include "Views.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kOpaqueRed = 0xFFFF0000u;
constexpr uint32_t kOpaqueBlue = 0xFF0000FFu;

// Every pixel of the view that is not zero, with its position from the top.
struct Lit {
    int x, y;
    uint32_t value;
    bool operator==(const Lit& o) const { return x == o.x && y == o.y && value == o.value; }
};

std::vector<Lit> LitPixels(OffscreenView& view)
{
    std::vector<Lit> lit;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (uint32_t v = view.pixel(x, y))
                lit.push_back({x, y, v});
    return lit;
}

std::vector<Lit> Block(int left, int top, int width, int height, uint32_t value)
{
    std::vector<Lit> lit;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            lit.push_back({x, y, value});
    return lit;
}

bool Same(const NSRect& a, const NSRect& b)
{
    return CGRectEqualToRect(a, b);
}

bool Same(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Counts the fills that reach the one virtual every fill goes through.
class CountingDC : public CDC {
public:
    using CDC::CDC;
    void FillSolidRectWithAlpha(int x, int y, int width, int height, unsigned int color, unsigned char useAlpha) override
    {
        ++fills;
        CDC::FillSolidRectWithAlpha(x, y, width, height, color, useAlpha);
    }
    int fills = 0;
};

// A high-resolution provider over a view of its own; counts what the context asks of it.
struct ProviderLog {
    std::atomic<int> begun{0}, ended{0}, alive{0};
};

class TestProvider : public HiResCGContext {
public:
    TestProvider(ProviderLog* log, OffscreenView* target) : m_log(log), m_target(target) { ++m_log->alive; }
    ~TestProvider() override { --m_log->alive; }
    HiResCGContext* Clone() const override { return new TestProvider(m_log, m_target); }
    void BeginContext(NSView*, const KroZRect*) override { ++m_log->begun; }
    CGContextRef GetContext() override
    {
        return m_target && m_target->lockFocus() ? NSGraphicsContext::currentContext()->graphicsPort() : nullptr;
    }
    void EndContext() override
    {
        ++m_log->ended;
        if (m_target && m_target->focusDepth() > 0)
            m_target->unlockFocus();
    }
    KroZRect GetBounds() const override { return KroZRect(0, 0, 8, m_target ? m_target->height() : 0); }

private:
    ProviderLog* m_log;
    OffscreenView* m_target;
};

} // namespace

TEST(CDCTest, FillsCoverTheirRowsFromTheTopAfterTheFlip)
{
    OffscreenView view(20, 20);
    CDC dc(&view);
    EXPECT_EQ(dc.m_hSelfDC, &dc);
    ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
    dc.FillSolidRect(0, 10, 5, 3, 255);
    EXPECT_EQ(LitPixels(view), Block(0, 10, 5, 3, kOpaqueRed));

    // The top byte is an alpha only for the alpha form with its flag set.
    OffscreenView alpha(4, 4);
    CDC a(&alpha);
    ASSERT_EQ(a.prepareCGContext4BitBlt(), 0);
    a.FillSolidRectWithAlpha(0, 0, 1, 1, 0x80FF0000u, 1);
    a.FillSolidRectWithAlpha(1, 0, 1, 1, 0x80FF0000u, 0);
    a.FillSolidRect(2, 0, 1, 1, 0x80FF0000u);
    const uint32_t half = alpha.pixel(0, 0);
    EXPECT_NEAR(double(half >> 24), 128.0, 1.0);
    EXPECT_NEAR(double(half & 0xFF), 128.0, 1.0); // premultiplied blue
    EXPECT_EQ(half & 0x00FFFF00u, 0u);
    EXPECT_EQ(alpha.pixel(1, 0), kOpaqueBlue);
    EXPECT_EQ(alpha.pixel(2, 0), kOpaqueBlue);

    EXPECT_EQ(a.SetPixel(3, 2, 0x00FF00u), 0x00FF00u);
    EXPECT_EQ(alpha.pixel(3, 2), 0xFF00FF00u);
    EXPECT_EQ(alpha.pixel(3, 1), 0u);
    const tagRECT rect = {0, 3, 2, 4};
    a.FillSolidRectWin(&rect, 255);
    EXPECT_EQ(alpha.pixel(1, 3), kOpaqueRed);
}

TEST(CDCTest, EveryFillGoesThroughTheAlphaFill)
{
    OffscreenView view(4, 4);
    CountingDC dc(&view);
    const tagRECT rect = {0, 0, 1, 1};
    dc.FillSolidRect(&rect, 1);
    dc.FillSolidRectWin(0, 0, 1, 1, 1);
    dc.SetPixel(tagPOINT{1, 1}, 2);
    dc.SetPixelWithAlpha(1, 1, 2, 1);
    EXPECT_EQ(dc.fills, 4);
    // Without a context nothing is drawn.
    EXPECT_TRUE(LitPixels(view).empty());
}

TEST(CDCTest, DeviceDescription)
{
    CDC dc(nullptr);
    const struct {
        int index, value;
    } caps[] = {{0, 0}, {2, 1}, {12, 32}, {14, 4}, {38, 2049}, {39, 0}, {-1, 0}, {1, 0}};
    for (const auto& c : caps)
        EXPECT_EQ(dc.GetDeviceCaps(c.index), c.value) << c.index;

    const tagRECT set = {-5, 6, int64_t(1) << 40 | 7, 8};
    EXPECT_EQ(dc.SetBoundsRect(&set, 123), 0);
    tagRECT got = {};
    EXPECT_EQ(dc.GetBoundsRect(&got, 0), 0);
    EXPECT_EQ(got.left, -5);
    EXPECT_EQ(got.top, 6);
    EXPECT_EQ(got.right, 7); // the low 32 bits
    EXPECT_EQ(got.bottom, 8);
}

TEST(CDCTest, ThePortIsHeldOnceAndGivenBack)
{
    OffscreenView view(10, 10);
    CDC dc(&view);
    EXPECT_EQ(dc.releaseGraphicPort(), -1);
    ASSERT_EQ(dc.getGraphicPort(), 0);
    EXPECT_TRUE(dc.m_bPortHeld);
    EXPECT_EQ(view.focusDepth(), 1);
    EXPECT_EQ(dc.getGraphicPort(), -1);
    EXPECT_EQ(dc.prepareCGContext4BitBlt(), -1);
    EXPECT_EQ(dc.releaseGraphicPort(), 0);
    EXPECT_EQ(dc.m_pCGContext, nullptr);
    EXPECT_EQ(view.focusDepth(), 0);

    // A clip outside the view gives nothing to draw on.
    const KroZRect outside(50, 50, 60, 60);
    EXPECT_EQ(dc.getGraphicPort(&outside), -1);
    CDC viewless(nullptr);
    EXPECT_EQ(viewless.getGraphicPort(), -1);
    NSView windowless(NSMakeRect(0, 0, 10, 10));
    CDC cannotDraw(&windowless);
    EXPECT_EQ(cannotDraw.prepareCGContext4BitBlt(), -1);

    // Deleting the context gives a held port back.
    ASSERT_EQ(dc.getGraphicPort(), 0);
    EXPECT_EQ(dc.DeleteDC(), 1);
    EXPECT_EQ(view.focusDepth(), 0);
}

TEST(CDCTest, AnOwnedContextRefusesThePortAndTheScroll)
{
    OffscreenView view(10, 10);
    CGContextRef own = CGBitmapContextCreate(nullptr, 10, 10, 8, 0, nullptr, kCGBitmapNativeARGB32);
    {
        CDC dc(nullptr, own, &view);
        EXPECT_EQ(dc.m_pCGContext, own);
        EXPECT_EQ(dc.prepareCGContext4BitBlt(), -1);
        EXPECT_EQ(CGContextGetCTM(own).d, 1.0); // not flipped
        KroZRectList update;
        const tagRECT all = {0, 0, 10, 10};
        EXPECT_EQ(dc.ScrollDC(0, 5, &all, &all, &update), 0);
        EXPECT_EQ(update.GetNum(), 0);
        EXPECT_TRUE(view.scrolls().empty());
        // Drawing goes straight into it, in its own coordinates.
        dc.FillSolidRect(0, 1, 1, 1, 255);
        CGContextFlush(own);
        const auto* pixels = static_cast<const uint32_t*>(CGBitmapContextGetData(own));
        EXPECT_EQ(pixels[9 * CGBitmapContextGetBytesPerRow(own) / 4], kOpaqueRed);
        dc.setScaleAndTranslateCTM4CDC();
        EXPECT_EQ(CGContextGetCTM(own).d, -1.0);
    }
    CGContextRelease(own); // the context's own retain is gone: this is the last reference
}

TEST(CDCTest, ScrollingMovesPixelsAndReportsTheExposedStrips)
{
    const tagRECT all = {0, 0, 100, 100};
    const struct {
        int dx, dy;
        tagRECT scroll, clip;
        NSRect scrolled;
        NSSize by;
        std::vector<_KROZRECT> strips;
    } cases[] = {
        {0, 10, all, all, NSMakeRect(0, 10, 100, 90), {0, -10}, {{0, 0, 100, 10}}},
        {-10, 5, all, all, NSMakeRect(10, 5, 90, 95), {-10, -5}, {{0, 0, 100, 5}, {90, 5, 100, 100}}},
        {200, 0, all, all, NSMakeRect(-200, 100, 0, 0), {200, 0}, {{0, 0, 100, 100}}},
        {0, 3, {0, 0, 10, 10}, {20, 20, 30, 30}, NSMakeRect(0, 103, 0, 0), {0, -3}, {{0, 0, 0, 0}}},
        {0, 0, all, all, NSMakeRect(0, 0, 100, 100), {0, 0}, {}},
    };
    for (const auto& c : cases) {
        OffscreenView view(100, 100);
        CDC dc(&view);
        ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
        dc.FillSolidRect(40, 40, 1, 1, 255);
        KroZRectList update;
        update.InsBottom({1, 2, 3, 4}); // kept, never merged with
        EXPECT_EQ(dc.ScrollDC(c.dx, c.dy, &c.scroll, &c.clip, &update), 0);
        EXPECT_FALSE(dc.m_bPortHeld);
        EXPECT_EQ(view.focusDepth(), 0);
        ASSERT_EQ(view.scrolls().size(), 1u);
        EXPECT_TRUE(Same(view.scrolls()[0].rect, c.scrolled)) << c.dx << "," << c.dy;
        EXPECT_EQ(view.scrolls()[0].by.width, c.by.width);
        EXPECT_EQ(view.scrolls()[0].by.height, c.by.height);
        ASSERT_EQ(update.GetNum(), int(c.strips.size()) + 1) << c.dx << "," << c.dy;
        EXPECT_TRUE(Same(update.Get(0), {1, 2, 3, 4}));
        for (size_t i = 0; i < c.strips.size(); ++i)
            EXPECT_TRUE(Same(update.Get(int(i) + 1), c.strips[i])) << c.dx << "," << c.dy << " strip " << i;
    }

    // The pixels themselves move.
    OffscreenView view(100, 100);
    CDC dc(&view);
    ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
    dc.FillSolidRect(40, 40, 2, 1, 255);
    dc.ScrollDC(-10, 5, &all, &all, nullptr);
    EXPECT_EQ(LitPixels(view), Block(30, 45, 2, 1, kOpaqueRed));
    CDC viewless(nullptr);
    EXPECT_EQ(viewless.ScrollDC(0, 1, &all, &all, nullptr), 0);
    CRgn region;
    EXPECT_EQ(dc.ScrollDC(0, 1, &all, &all, &region, nullptr), 0);
    EXPECT_EQ(view.scrolls().size(), 1u);
    EXPECT_EQ(dc.ScrollDC(0, 1, nullptr, &all, nullptr), 0);
}

TEST(CDCTest, InvalidationFlipsIntoTheViewsCoordinates)
{
    OffscreenView view(200, 100);
    CDC dc(&view);
    dc.InvalidateRect(KroZRect(10, 20, 30, 50));
    KroZRectList list;
    list.InsBottom({0, 0, 200, 1});
    list.InsBottom({5, 90, 6, 100});
    dc.InvalidateRect(list);
    ASSERT_EQ(view.invalidatedRects().size(), 3u);
    EXPECT_TRUE(Same(view.invalidatedRects()[0], NSMakeRect(10, 50, 20, 30)));
    EXPECT_TRUE(Same(view.invalidatedRects()[1], NSMakeRect(0, 99, 200, 1)));
    EXPECT_TRUE(Same(view.invalidatedRects()[2], NSMakeRect(5, 0, 1, 10)));
    CDC viewless(nullptr);
    viewless.InvalidateRect(KroZRect(1, 1, 2, 2));
}

TEST(CDCTest, ADuplicateHoldsItsOwnReferences)
{
    OffscreenView view(10, 10);
    CDC dc(&view);
    const CGRect r = CGRectMake(0, 0, 2, 2);
    dc.m_pShape = HIShapeCreateWithRect(&r);
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    dc.SetColorSpace(space);
    CGColorSpaceRelease(space);
    ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
    {
        std::unique_ptr<CDC> copy(dc.DupDC());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->m_hSelfDC, copy.get());
        EXPECT_EQ(copy->m_pCGContext, dc.m_pCGContext);
        EXPECT_FALSE(copy->m_bPortHeld);
        EXPECT_EQ(copy->m_pColorSpace, dc.m_pColorSpace);
        ASSERT_NE(copy->m_pShape, nullptr);
        EXPECT_NE(copy->m_pShape, dc.m_pShape);
        EXPECT_EQ(copy->m_pView, &view);
        EXPECT_EQ(copy->prepareCGContext4BitBlt(), -1); // it owns its context now
        copy->FillSolidRect(0, 0, 1, 1, 255);
    }
    // The copy released only its own retain: the original still draws and gives the port back.
    dc.FillSolidRect(1, 0, 1, 1, 255);
    EXPECT_EQ(view.pixel(0, 0), kOpaqueRed);
    EXPECT_EQ(view.pixel(1, 0), kOpaqueRed);
    EXPECT_EQ(dc.releaseGraphicPort(), 0);
    dc.Reset(nullptr);
    EXPECT_EQ(dc.m_hSelfDC, &dc);
}

TEST(CDCTest, ScratchBuffersNeedAContext)
{
    OffscreenView view(4, 4);
    CDC dc(&view);
    EXPECT_EQ(dc.CreateCGContectBuffer(16), nullptr);
    EXPECT_EQ(dc.m_BufferList.GetNum(), 0);
    ASSERT_EQ(dc.getGraphicPort(), 0);
    EXPECT_EQ(dc.CreateCGContectBuffer(0), nullptr);
    EXPECT_EQ(dc.m_BufferList.GetNum(), 0);
    unsigned char* first = dc.CreateCGContectBuffer(16);
    unsigned char* second = dc.CreateCGContectBuffer(32);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first[15] = second[31] = 1;
    EXPECT_EQ(dc.m_BufferList.GetNum(), 2);
    EXPECT_EQ(dc.m_BufferList.Get(0)->m_Value.GetBuffer(), second); // newest first
    // Beyond what a buffer can count: null, the empty element stays until flushed.
    EXPECT_EQ(dc.CreateCGContectBuffer(0x80000000u), nullptr);
    EXPECT_EQ(dc.m_BufferList.GetNum(), 3);
    dc.FlushCGContectBuffer();
    EXPECT_EQ(dc.m_BufferList.GetNum(), 0);
    dc.FlushCGContectBuffer();
}

TEST(CDCTest, OperationsWithoutEffectAnswerNeutrally)
{
    OffscreenView view(4, 4);
    CDC dc(&view);
    ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
    tagPOINT points[2] = {{1, 2}, {3, 4}};
    tagRECT rect = {1, 2, 3, 4};
    tagSIZE size = {5, 6};
    dc.DPtoLP(points, 2);
    dc.LPtoDP(&rect);
    dc.HIMETRICtoDP(&size);
    EXPECT_EQ(points[1].y, 4);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(size.cx, 5);
    EXPECT_EQ(dc.MoveTo(7, 8), CPoint(0, 0));
    EXPECT_EQ(dc.SetViewportOrg(tagPOINT{3, 3}), CPoint(0, 0));
    EXPECT_EQ(dc.GetTextExtent(KroZString("abc")), CSize(0, 0));
    EXPECT_EQ(dc.TabbedTextOut(0, 0, "a", 1, 0, nullptr, 0), CSize(0, 0));
    EXPECT_EQ(dc.ScaleWindowExt(1, 2, 3, 4), CSize(0, 0));
    EXPECT_EQ(dc.SetTextColor(0xFF), 0u);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(nullptr)), nullptr);
    EXPECT_EQ(dc.LineTo(3, 3), 0);
    EXPECT_EQ(dc.Rectangle(&rect), 0);
    EXPECT_EQ(dc.BitBlt(0, 0, 4, 4, &dc, 0, 0, 0xCC0020), 0);
    EXPECT_EQ(dc.TextOut(0, 0, "abc", 3), 0);
    EXPECT_EQ(dc.GetPixel(0, 0), 0u);
    EXPECT_EQ(dc.CreateNewCompatibleGWorld32(true), nullptr);
    dc.Draw3dRect(&rect, 255, 255);
    dc.InvertRect(&rect);
    EXPECT_TRUE(LitPixels(view).empty());
}

TEST(CDCTest, AHighResolutionProviderIsClonedFromTheSeed)
{
    ProviderLog log;
    OffscreenView view(8, 8), target(8, 6);
    {
        const TestProvider seed(&log, &target);
        CDC::SetHiresCGContextSeed(&seed);
    }
    EXPECT_EQ(log.alive, 1); // the class keeps its own clone
    {
        CDC dc(&view);
        dc.m_bHiRes = true;
        ASSERT_EQ(dc.prepareCGContext4BitBlt(), 0);
        EXPECT_EQ(log.begun, 1);
        EXPECT_TRUE(Same(dc.m_BoundsRect, {0, 0, 8, 6}));
        dc.FillSolidRect(0, 5, 1, 1, 255); // the provider's height decides the flip
        EXPECT_EQ(target.pixel(0, 5), kOpaqueRed);
        std::unique_ptr<CDC> copy(dc.DupDC());
        EXPECT_EQ(log.alive, 3);
        copy.reset();
        EXPECT_EQ(dc.releaseGraphicPort(), 0);
        EXPECT_EQ(log.ended, 1);
        EXPECT_EQ(log.alive, 1);
    }
    // A provider without a context is ended and dropped.
    const TestProvider empty(&log, nullptr);
    CDC::SetHiresCGContextSeed(&empty);
    {
        CDC dc(&view);
        dc.m_bHiRes = true;
        EXPECT_EQ(dc.getGraphicPort(), -1);
        EXPECT_EQ(log.ended, 2);
    }
    CDC::SetHiresCGContextSeed(nullptr);
    EXPECT_EQ(log.alive, 1); // only `empty` itself
}

// Contexts on several threads clone the seed while it is replaced. (The providers have nothing
// to draw on: cairo's own lock-free pools are invisible to the race detector.)
TEST(CDCConcurrency, TheSeedIsClonedWhileReplaced)
{
    ProviderLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            NSView view(NSMakeRect(0, 0, 4, 4));
            for (int i = 0; i < 100; ++i) {
                CDC dc(&view);
                dc.m_bHiRes = true;
                EXPECT_EQ(dc.prepareCGContext4BitBlt(), -1);
            }
        });
    for (int i = 0; i < 100; ++i) {
        const TestProvider seed(&log, nullptr);
        CDC::SetHiresCGContextSeed(&seed);
    }
    for (auto& thread : threads)
        thread.join();
    CDC::SetHiresCGContextSeed(nullptr);
    EXPECT_EQ(log.alive.load(), 0);
    EXPECT_EQ(log.begun.load(), log.ended.load());
}
