#include "KroMCocoa.h"

#include "InputState.h"
#include "KroZUnicode.h"
#include "PlatformFileTempTree.h"
#include "Screens.h"
#include "TextEncoding.h"
#include "Views.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

using CP = KroZStringTypeDefine;

bool Same(const CGRect& a, const CGRect& b)
{
    return CGRectEqualToRect(a, b);
}

bool Same(const KroZRect& a, const KroZRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Installs screens for one test: a 1440x900 menu-bar screen and a 1024x768 one above it.
class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenQuery([](ScreenFrame* screens, size_t capacity) -> size_t {
            const ScreenFrame all[2] = {{CGRectMake(0, 0, 1440, 900), CGRectMake(0, 0, 1440, 878)},
                                        {CGRectMake(-100.5, 900, 1024, 768), CGRectMake(-100.5, 900, 1024, 740)}};
            for (size_t i = 0; i < 2 && i < capacity; ++i)
                screens[i] = all[i];
            return 2;
        });
    }
    void TearDown() override
    {
        SetScreenQuery(nullptr);
        SetMouseLocationQuery(nullptr);
    }
};

} // namespace

TEST(KroMCocoaTest, ConvertsRectanglesSizesAndPoints)
{
    const CGRect r = CGRectMake(1.5, 2, 3, 4);
    EXPECT_TRUE(Same(KroMCocoa::Z2NS(KroMCocoa::NS2Z(r)), r));
    const KroZRectW w = KroMCocoa::CG2Z(r);
    EXPECT_EQ(w.right, 4.5);
    EXPECT_EQ(w.bottom, 6.0);
    EXPECT_TRUE(Same(KroMCocoa::NSRectInflate(CGRectMake(10, 10, 5, 5), 1, 2, 3, 4), CGRectMake(9, 8, 9, 11)));
    EXPECT_TRUE(Same(KroMCocoa::XferCGContextRect(KroZRect(10, 20, 30, 50), KroZRect(0, 0, 200, 100)),
                     KroZRect(10, 50, 30, 80)));
    EXPECT_TRUE(Same(KroMCocoa::XferCGContextRect(KroZRect(10, 20, 30, 50), CGRectMake(0, 0, 200, 100)),
                     CGRectMake(10, 50, 20, 30)));
    EXPECT_TRUE(Same(KroMCocoa::XferCGContextRect(CGRectMake(10, 20, 20, 30), CGRectMake(0, 0, 200, 100)),
                     CGRectMake(10, 50, 20, 30)));
    const KroZPoint p = KroMCocoa::XferCGContextPoint(KroZPoint(5, 0), KroZRect(0, 0, 200, 100));
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 99);
    EXPECT_EQ(KroMCocoa::XferCGContextPoint(KroZPoint(5, 0), CGRectMake(0, 0, 200, 100)).y, 99.0);
    EXPECT_EQ(KroMCocoa::XferCGContextPoint(CGPointMake(5.9, 0.9), KroZRect(0, 0, 200, 100)).y, 99);

    // Truncation towards zero, saturated; not-a-number is the lowest value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double in;
        int32_t out;
    } reals[] = {{2.9, 2}, {-2.9, -2}, {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {nan, INT32_MIN}};
    for (const auto& c : reals) {
        EXPECT_EQ(KroMCocoa::NS2Z(CGSizeMake(c.in, 0)).cx, c.out) << c.in;
        EXPECT_EQ(KroMCocoa::NS2ZPt(CGPointMake(0, c.in)).y, c.out) << c.in;
    }
    EXPECT_EQ(KroMCocoa::Z2NS(KroZSize(3, -4)).height, -4.0);
    EXPECT_EQ(KroMCocoa::NS2Z(CGPointMake(1.25, 2)).x, 1.25);
    EXPECT_EQ(KroMCocoa::Z2NS(KroZPoint(-7, 8)).x, -7.0);
    // Flips that would leave the 32-bit range stay at its edge.
    EXPECT_EQ(KroMCocoa::XferCGContextRect(KroZRect(0, INT32_MIN, 1, 0), KroZRect(0, 0, 1, 100)).bottom, INT32_MAX);
}

TEST(KroMCocoaTest, BoundsRoundOutwardsWithTheTolerance)
{
    NSView view(NSMakeRect(0, 0, 10, 10));
    const struct {
        CGRect bounds;
        KroZRect expected;
    } cases[] = {
        {CGRectMake(0.5, 0, 10.2, 20), KroZRect(0, 0, 11, 20)},
        {CGRectMake(1 - 1e-11, 2 + 1e-11, 3, 4), KroZRect(1, 2, 4, 6)},
        {CGRectMake(-1e300, 0, 1e301, std::nan("")), KroZRect(INT32_MIN, 0, INT32_MAX, INT32_MIN)},
    };
    for (const auto& c : cases) {
        view.setBounds(c.bounds);
        EXPECT_TRUE(Same(KroMCocoa::GetBoundsRect(&view), c.expected)) << c.bounds.origin.x;
    }
    EXPECT_TRUE(Same(KroMCocoa::GetBoundsRect(nullptr), KroZRect()));
}

TEST_F(TwoScreens, MonitorRectanglesMouseAndScreenFlip)
{
    KroZListTemplate<KroZRect> list;
    ASSERT_EQ(KroMCocoa::GetMonitorRect(list, 0, 1), 0);
    ASSERT_EQ(list.GetNum(), 2);
    EXPECT_TRUE(Same(list.Get(0)->m_Value, KroZRect(0, 0, 1440, 900)));
    EXPECT_TRUE(Same(list.Get(1)->m_Value, KroZRect(-101, -768, 923, 0)));
    ASSERT_EQ(KroMCocoa::GetMonitorRect(list, 1, 0), 0);
    ASSERT_EQ(list.GetNum(), 2);
    EXPECT_TRUE(Same(list.Get(0)->m_Value, KroZRect(0, 0, 1440, 878)));
    EXPECT_TRUE(Same(list.Get(1)->m_Value, KroZRect(-101, 900, 923, 1640)));
    // Visible frames flip against the full height of the first screen.
    ASSERT_EQ(KroMCocoa::GetMonitorRect(list, 1, 1), 0);
    EXPECT_EQ(list.Get(0)->m_Value.top, 22);

    EXPECT_TRUE(Same(KroMCocoa::GetScreenRect(), CGRectMake(0, 0, 1440, 900)));
    EXPECT_TRUE(Same(KroMCocoa::XferScreenRect(CGRectMake(10, 800, 5, 50)), CGRectMake(10, 50, 5, 50)));
    SetMouseLocationQuery([] { return CGPointMake(100.7, 0); });
    EXPECT_EQ(KroMCocoa::GetMousePoint().x, 100);
    EXPECT_EQ(KroMCocoa::GetMousePoint().y, 899);
    SetMouseLocationQuery([] { return CGPointMake(std::nan(""), -1e300); });
    EXPECT_EQ(KroMCocoa::GetMousePoint().x, INT32_MIN);
    EXPECT_EQ(KroMCocoa::GetMousePoint().y, INT32_MAX);
}

TEST(KroMCocoaTest, WithoutScreensEverythingIsEmpty)
{
    KroZListTemplate<KroZRect> list;
    list.InsBottom(KroZRect(1, 2, 3, 4));
    EXPECT_EQ(KroMCocoa::GetMonitorRect(list, 0, 1), 0);
    EXPECT_EQ(list.GetNum(), 0);
    EXPECT_TRUE(Same(KroMCocoa::GetScreenRect(), CGRectZero));
    EXPECT_EQ(KroMCocoa::GetMousePoint().y, -1);
    EXPECT_EQ(KroMCocoa::GetMousePointFromCurrentEvent().x, 0);
    SetCurrentEventLocationQuery([](CGPoint* p) {
        *p = CGPointMake(2.5, -2.5);
        return true;
    });
    EXPECT_EQ(KroMCocoa::GetMousePointFromCurrentEvent().x, 3);
    EXPECT_EQ(KroMCocoa::GetMousePointFromCurrentEvent().y, -2);
    SetCurrentEventLocationQuery(nullptr);
}

TEST(KroMCocoaTest, LendsTheViewsContextClippedToItsVisiblePart)
{
    OffscreenView view(200, 100);
    NSView offscreen(NSMakeRect(0, 0, 10, 10));
    EXPECT_EQ(KroMCocoa::GetCGContextForNSView(nullptr, nullptr), nullptr);
    EXPECT_EQ(KroMCocoa::GetCGContextForNSView(&offscreen, nullptr), nullptr);
    const KroZRect outside(300, 0, 400, 10);
    EXPECT_EQ(KroMCocoa::GetCGContextForNSView(&view, &outside), nullptr);
    EXPECT_EQ(view.focusDepth(), 0);

    const KroZRect clip(10, 20, 30, 50);
    CGContextRef context = KroMCocoa::GetCGContextForNSView(&view, &clip);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(view.focusDepth(), 1);
    const CGRect box = CGContextGetClipBoundingBox(context);
    EXPECT_TRUE(Same(box, CGRectMake(10, 50, 20, 30)));
    KroMCocoa::ReleaseCGContextForNSView(&view);
    EXPECT_EQ(view.focusDepth(), 0);
    EXPECT_EQ(NSGraphicsContext::currentContext(), nullptr);

    view.setVisibleRect(NSMakeRect(0, 0, 20, 60));
    context = KroMCocoa::GetCGContextForNSView(&view, nullptr);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(Same(CGContextGetClipBoundingBox(context), CGRectMake(0, 0, 20, 60)));
    KroMCocoa::ReleaseCGContextForNSView(&view);
}

TEST(KroMCocoaTest, KeyFlagsSumTheModifiersHeld)
{
    SetKeyStateQuery([](uint16_t key) { return key == 56 || key == 58; });
    EXPECT_EQ(KroMCocoa::KeyEventFlags(), 260);
    SetKeyStateQuery([](uint16_t key) { return key == 55; });
    EXPECT_EQ(KroMCocoa::KeyEventFlags(), 8);
    SetKeyStateQuery(nullptr);
    EXPECT_EQ(KroMCocoa::KeyEventFlags(), 0);
}

TEST(KroMCocoaTest, ControlsNeedTheInterfacesEnumerator)
{
    int object = 0;
    EXPECT_EQ(KroMCocoa::GetInstanceVariableControls(&object, nullptr), nullptr);
    KroMCocoa::SetControlEnumerator([](const void*, const void*) { return CFArrayCreate(nullptr, nullptr, 0); });
    CFArrayRef controls = KroMCocoa::GetInstanceVariableControls(&object, nullptr);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(CFArrayGetCount(controls), 0);
    CFRelease(controls);
    KroMCocoa::SetControlEnumerator(nullptr);
}

TEST(KroMCocoaTest, SearchesAFreeNameInAFolder)
{
    const auto saved = KroZString::ms_DefaultCodePage.exchange(CP::CODEPAGE_UTF8);
    PlatformFileTempTree tree;
    const std::string base = tree.Path("b");
    auto search = [&](int maxTries) {
        CFStringRef b = CFStringCreateWithCString(nullptr, base.c_str(), kCFStringEncodingUTF8);
        CFStringRef e = CFStringCreateWithCString(nullptr, ".jpg", kCFStringEncodingUTF8);
        CFStringRef found = KroMCocoa::SearchNewName(b, e, maxTries);
        const std::string text = static_cast<const char*>(KroZUnicode::StringRef2MBCS(found, CP::CODEPAGE_UTF8));
        CFRelease(found);
        CFRelease(e);
        CFRelease(b);
        return text;
    };
    EXPECT_EQ(search(5), base + ".jpg");
    tree.WriteFile("b.jpg");
    EXPECT_EQ(search(5), base + " (2).jpg");
    EXPECT_EQ(search(0), "");
    for (int n = 2; n <= 6; ++n)
        tree.WriteFile("b (" + std::to_string(n) + ").jpg");
    EXPECT_EQ(search(5), "");
    EXPECT_EQ(search(-1), base + " (7).jpg");
    KroZString::ms_DefaultCodePage = saved;
}

TEST(KroMCocoaTest, ConvertsToAndFromThePinnedSystemEncoding)
{
    const TextEncoding saved = CFStringGetSystemEncoding();
    SetSystemTextEncoding(kTextEncodingDOSJapanese);
    KroZString text("\xE6\x97\xA5\xE6\x9C\xAC", 0x7FFFFFFF, CP::CODEPAGE_UTF8); // "Nihon" in kanji
    KroMCocoa::UTF8ToSystemEncoding(text);
    EXPECT_EQ(std::string(static_cast<const char*>(text)), "\x93\xFA\x96\x7B");
    KroMCocoa::SystemEncodingToUTF8(text);
    EXPECT_EQ(std::string(static_cast<const char*>(text)), "\xE6\x97\xA5\xE6\x9C\xAC");
    KroZString emoji("\xF0\x9F\x98\x80", 0x7FFFFFFF, CP::CODEPAGE_UTF8); // not in CP932
    KroMCocoa::UTF8ToSystemEncoding(emoji);
    EXPECT_TRUE(emoji.IsEmpty());
    SetSystemTextEncoding(saved);

    KroZString broken("ab\xC3", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    KroMCocoa::UTF8ToSystemEncoding(broken);
    EXPECT_TRUE(broken.IsEmpty());
}

TEST(KroMCocoaTest, ComparesByCodePointsOrInTheLocale)
{
    auto utf8 = [](const char* s) { return KroZString(s, 0x7FFFFFFF, CP::CODEPAGE_UTF8); };
    const struct {
        const char* a;
        const char* b;
        int plain;
        int localised;
    } cases[] = {
        {"file2", "file10", 1, -1},
        {"File", "file", -1, -1},         // equal but for case: ties fall back to code points
        {"abc", "ABD", 1, -1},            // case is ignored before the tie-break
        {"\xEF\xBC\xA1", "A", 1, 1},      // full-width A: equal but for width, then code points
        {"\xEF\xBC\xA1", "B", 1, -1},
        {"same", "same", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KroMCocoa::CompareString(utf8(c.a), utf8(c.b), KroMCocoa::KROM_COMP_OPTION_NORMAL), c.plain) << c.a;
        EXPECT_EQ(KroMCocoa::CompareString(utf8(c.a), utf8(c.b), KroMCocoa::KROM_COMP_OPTION_LOCALIZED), c.localised)
            << c.a;
    }
    EXPECT_EQ(KroMCocoa::CompareString(utf8("a"), utf8("b"), KroMCocoa::KROM_COMP_OPTION(2)), 0);
    EXPECT_EQ(KroMCocoa::CompareString(KroZString("a", 0x7FFFFFFF, CP::CODEPAGE_SHIFT_JIS), utf8("b"),
                                       KroMCocoa::KROM_COMP_OPTION_NORMAL),
              0);
    EXPECT_EQ(KroMCocoa::CompareString(utf8("a\xFF"), utf8("b"), KroMCocoa::KROM_COMP_OPTION_NORMAL), 0);

    // The order follows the C library's collation locale (German, or the root order for C), in
    // which a-umlaut sorts beside a, far from its code point after z.
    const std::string previous = std::setlocale(LC_COLLATE, nullptr);
    const KroZString umlaut = utf8("\xC3\xA4"), zed = utf8("z");
    if (std::setlocale(LC_COLLATE, "de_DE.UTF-8")) {
        EXPECT_EQ(KroMCocoa::CompareString(umlaut, zed, KroMCocoa::KROM_COMP_OPTION_LOCALIZED), -1);
    }
    std::setlocale(LC_COLLATE, "C");
    EXPECT_EQ(KroMCocoa::CompareString(umlaut, zed, KroMCocoa::KROM_COMP_OPTION_LOCALIZED), -1);
    std::setlocale(LC_COLLATE, previous.c_str());
}

// Collators are per thread and the screen query may be swapped while others read it.
TEST(KroMCocoaConcurrency, ComparesAndReadsScreensFromManyThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            const KroZString a("file2", 0x7FFFFFFF, CP::CODEPAGE_UTF8), b("file10", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
            for (int i = 0; i < 200; ++i) {
                if (KroMCocoa::CompareString(a, b, KroMCocoa::KROM_COMP_OPTION_LOCALIZED) != -1)
                    ++wrong;
                KroZListTemplate<KroZRect> list;
                KroMCocoa::GetMonitorRect(list, 0, 1);
                if (list.GetNum() > 1)
                    ++wrong;
            }
        });
    for (int i = 0; i < 200; ++i) {
        SetScreenQuery([](ScreenFrame* screens, size_t) -> size_t {
            screens[0] = {CGRectMake(0, 0, 10, 10), CGRectMake(0, 0, 10, 10)};
            return 1;
        });
        SetScreenQuery(nullptr);
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
