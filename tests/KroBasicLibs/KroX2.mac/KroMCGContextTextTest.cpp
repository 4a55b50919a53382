#include "KroMCGContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BitmapCanvas.h"
#include "CFScopedRelease.h"
#include "PinnedFonts.h"

namespace {

// A string made from UTF-8 text, released at the end of the scope.
struct CFHolder : CFScopedRelease<CFStringRef, CFRelease> {
    explicit CFHolder(const char* text)
        : CFScopedRelease(CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8)), string(Get())
    {
    }
    CFStringRef string;
};

using Canvas = BitmapCanvas;

const char kSans[] = "DejaVuSans.ttf";

} // namespace

class KroMCGContextTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PinDejaVuFonts(); }
};

TEST_F(KroMCGContextTextTest, StyleFontsAreSizedSoAscenderPlusDescenderIsThePointSize)
{
    const FaceMetrics at12 = ReadFaceMetrics(kSans, 12.0);
    const double adjusted = 12.0 * 12.0 / (at12.ascender - at12.descender);
    for (const char* name : {"DejaVu Sans", "No Such Face"}) {
        const NSFontRef font = KroMCGContext::CreateFontWithTextStyle(KroZTextStyle(name, 12));
        ASSERT_TRUE(font) << name;
        EXPECT_EQ(font->familyName(), "DejaVu Sans") << name;
        EXPECT_NEAR(font->pointSize(), adjusted, 1e-9) << name;
        EXPECT_NEAR(font->ascender() - font->descender(), 12.0, 1e-9) << name;
    }
    EXPECT_FALSE(KroMCGContext::CreateFontWithTextStyle(KroZTextStyle("DejaVu Sans", 0)));
}

TEST_F(KroMCGContextTextTest, WithoutCanvasLinesAreAdvancesWideAndPitchHigh)
{
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 20.0);
    const FaceMetrics m = ReadFaceMetrics(kSans, 20.0);
    const int32_t defaultPitch = int32_t(1.2 * (m.bboxYMax - m.bboxYMin));
    const double digits = SumOfAdvances(kSans, U"0123456789", 20.0);
    struct Case {
        const char* text;
        int32_t pitch;
        double width;
        int lines;
    };
    const Case cases[] = {
        {"0123456789", 0, digits, 1},
        {"0123456789", 30, digits, 1},
        {"01\r\n0123456789\r\n0", 0, digits, 3},
        {"01234\n56789", 0, digits, 1},
        {"01234\r56789", 0, digits, 1},
        {"", 0, 0.0, 1},
        {"\r\n", 17, 0.0, 2},
    };
    for (const Case& c : cases) {
        CFHolder text(c.text);
        const KroZRectW r = KroMCGContext::CalcTextBounds(text.string, font.get(), c.pitch, 1);
        const int32_t pitch = c.pitch ? c.pitch : defaultPitch;
        EXPECT_EQ(r.left, 0.0) << c.text;
        EXPECT_EQ(r.top, 0.0) << c.text;
        EXPECT_NEAR(r.right, c.width, 1e-3) << c.text;
        EXPECT_EQ(r.bottom, c.lines * pitch) << c.text;
    }
    EXPECT_EQ(KroMCGContext::CalcTextBounds(nullptr, font.get(), 0, 1).right, 0.0);
}

TEST_F(KroMCGContextTextTest, CanvasMeasuresInkBeyondTheAdvances)
{
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 20.0);
    CFHolder text("0123");
    const KroZRectW plain = KroMCGContext::CalcTextBounds(text.string, font.get(), 30, 1);
    const KroZRectW inked = KroMCGContext::CalcTextBounds(text.string, font.get(), 30, 0);
    // Digits keep inside their advances; the box is the line's from its ink bottom.
    EXPECT_EQ(inked.left, 0.0);
    EXPECT_NEAR(inked.right, plain.right, 1e-9);
    EXPECT_NEAR(inked.bottom, 30.0 - std::ceil(-font->descender()), 0.5);
    // A "j" inks left of its origin, below the baseline.
    CFHolder j("j");
    const KroZRectW jBox = KroMCGContext::CalcTextBounds(j.string, font.get(), 30, 0);
    EXPECT_LT(jBox.left, 0.0);
    EXPECT_GT(jBox.bottom, inked.bottom + 3.0);
}

TEST_F(KroMCGContextTextTest, StyledMeasuresScaleAndWidenForItalic)
{
    const KroZTextStyle plain("DejaVu Sans", 12);
    KroZTextStyle italic("DejaVu Sans", 12, KroZTextStyle::STYLE_ITALIC);
    const NSFontRef font = KroMCGContext::CreateFontWithTextStyle(plain);
    const int32_t ascent = int32_t(std::ceil(font->ascender() - 1e-10));
    const int32_t descent = int32_t(std::ceil(-font->descender() - 1e-10));
    const double width = SumOfAdvances(kSans, U"0123", font->pointSize());

    const KroZRectW p = KroMCGContext::CalcTextBounds(KroZString("0123\r\n01"), plain, 2.0, 0, 1);
    EXPECT_EQ(p.left, 0.0);
    // Shaping positions are in 1/1024 units.
    EXPECT_NEAR(p.right, 2.0 * width, 1e-2);
    EXPECT_EQ(p.bottom, 2.0 * 2 * (ascent + descent));
    const KroZRectW i = KroMCGContext::CalcTextBounds(KroZString("0123\r\n01"), italic, 2.0, 0, 1);
    EXPECT_NEAR(i.right - p.right, 2.0 * 0.3 * ascent, 1e-9);

    const KroZRectW s = KroMCGContext::CalcTextBounds_For_KroYStyledText(KroZString("0\r\n0123\r\n1"), plain, 1.5, 1);
    EXPECT_NEAR(s.right, 1.5 * width, 1e-2);
    EXPECT_EQ(s.bottom, 1.5 * 3 * std::ceil(font->ascender() - font->descender() - 1e-10));
    const KroZRectW a = KroMCGContext::CalcTextBounds_For_KroYStyledText(KroZString("0\r\n0123\r\n1"), plain, 1.5, 0);
    EXPECT_EQ(a.bottom, 1.5 * 3 * std::ceil(font->ascender() - 1e-10));
    const KroZRectW si = KroMCGContext::CalcTextBounds_For_KroYStyledText(KroZString("0123"), italic, 1.0, 0);
    EXPECT_NEAR(si.right - width, 0.3 * font->ascender(), 1e-3);

    // Text that is not UTF-8 and styles without a font measure nothing.
    EXPECT_EQ(KroMCGContext::CalcTextBounds(KroZString("\xFF"), plain, 1.0, 0, 0).right, 0.0);
    EXPECT_EQ(KroMCGContext::CalcTextBounds_For_KroYStyledText(KroZString("0"), KroZTextStyle("x", 0), 1.0, 0).right,
              0.0);
}

TEST_F(KroMCGContextTextTest, RotatedBoundsTurnTheMeasuredBox)
{
    const KroZString text("0123\r\n45");
    const KroZRectW flat = KroMCGContext::CalcRotateTextBounds(text, KroZString("DejaVu Sans"), 20, 1, 1, 0.0, 0);
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 20.0);
    CFHolder cf("0123\r\n45");
    const KroZRectW measured = KroMCGContext::CalcTextBounds(cf.string, font.get(), 0, 0);
    EXPECT_DOUBLE_EQ(flat.left, measured.left);
    EXPECT_DOUBLE_EQ(flat.right, measured.right);
    EXPECT_DOUBLE_EQ(flat.bottom, measured.bottom);
    const double w = measured.right, h = measured.bottom;
    const KroZRectW turned = KroMCGContext::CalcRotateTextBounds(text, KroZString("DejaVu Sans"), 20, 0, 0, 90.0, 0);
    EXPECT_NEAR(turned.left, 0.0, 1e-9);
    EXPECT_NEAR(turned.top, -w, 1e-9);
    EXPECT_NEAR(turned.right, h, 1e-9);
    EXPECT_NEAR(turned.bottom, 0.0, 1e-9);
}

TEST_F(KroMCGContextTextTest, NormalizedHeightCountsSubstituteFonts)
{
    const NSFontRef math = NSFont::fontWithName("DejaVu Math TeX Gyre", 20.0);
    ASSERT_TRUE(math);
    const FaceMetrics m = ReadFaceMetrics("DejaVuMathTeXGyre.ttf", 20.0);
    EXPECT_EQ(KroMCGContext::NormalizedTextHeight("abc", math.get()), int32_t(m.ascender - m.descender));
    EXPECT_EQ(KroMCGContext::NormalizedTextHeight("", math.get()), 0);
    // The math face has no Armenian; the sans face that stands in for it is taller.
    const FaceMetrics sans = ReadFaceMetrics(kSans, 20.0);
    ASSERT_GT(sans.ascender - sans.descender, m.ascender - m.descender + 1.0);
    EXPECT_EQ(KroMCGContext::NormalizedTextHeight("a\xD4\xB1", math.get()),
              int32_t(std::max(m.ascender, sans.ascender) + std::max(-m.descender, -sans.descender)));
}

TEST_F(KroMCGContextTextTest, LinesStandOnTheirBaselinesAndUnderlinesOnTheirRows)
{
    // Descent 3 at 12 points: ceil(483 / 2048 x 12).
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 12.0);
    ASSERT_EQ(std::ceil(-font->descender() - 1e-10), 3.0);
    Canvas canvas(80, 70);
    CFHolder text("0123\r\n0123\r\n0123");
    const double black[4] = {0, 0, 0, 1};
    ASSERT_EQ(KroMCGContext::DrawTextToCGContext(canvas.cg(), text.string, font.get(), 14, 0, KroZPoint(10, 20), black,
                                                 1, 1),
              0);
    const int right = 10 + int(SumOfAdvances(kSans, U"0123", 12.0));
    for (int baseline : {51, 37, 23}) {
        const int underline = baseline - 3;
        // The underline is one unantialiased row wide, across the line's width.
        for (int x = 10; x < right; ++x)
            ASSERT_EQ(canvas.Alpha(x, underline), 255) << underline << " " << x;
        EXPECT_FALSE(canvas.RowInked(underline + 1, 0, 80)) << underline;
        EXPECT_FALSE(canvas.RowInked(underline - 1, 0, 80)) << underline;
        // The digits' solid ink rests on the baseline.
        int lowest = underline + 14;
        for (int y = underline + 13; y > underline; --y)
            for (int x = 10; x < right; ++x)
                if (canvas.Alpha(x, y) >= 128)
                    lowest = y;
        EXPECT_NEAR(lowest, baseline, 1);
    }
    // Nothing above the first line's digits, nothing left of the origin.
    for (int y = 51 + 12; y < 70; ++y)
        EXPECT_FALSE(canvas.RowInked(y, 0, 80)) << y;
    for (int y = 0; y < 70; ++y)
        EXPECT_FALSE(canvas.RowInked(y, 0, 10)) << y;
}

TEST_F(KroMCGContextTextTest, TruncatedLinesEndInFullStopsWithinTheirWidth)
{
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 12.0);
    CTLineAttributes attributes{font, false};
    CFHolder text("0123456789012345");
    const CTLineRef cut = KroMCGContext::CreateCTLine(text.string, attributes, 50, 1);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut->TypographicWidth(), 50.0);
    ASSERT_GE(cut->Text().size(), 4u);
    EXPECT_EQ(cut->Text().substr(cut->Text().size() - 3), "...");
    EXPECT_EQ(cut->Text().substr(0, 3), "012");
    EXPECT_EQ(KroMCGContext::CreateCTLine(text.string, attributes, 0, 1)->Text(), "0123456789012345");

    // Drawn cut, the line keeps within its width and ends in the dots' ink, low on the baseline.
    Canvas cutCanvas(120, 30), tokenCanvas(120, 30);
    const double black[4] = {0, 0, 0, 1};
    ASSERT_EQ(KroMCGContext::DrawTextToCGContext(cutCanvas.cg(), text.string, font.get(), 14, 50, KroZPoint(5, 5),
                                                 black, 0, 1),
              0);
    CFHolder same(cut->Text().c_str());
    ASSERT_EQ(KroMCGContext::DrawTextToCGContext(tokenCanvas.cg(), same.string, font.get(), 14, 0, KroZPoint(5, 5),
                                                 black, 0, 1),
              0);
    EXPECT_TRUE(cutCanvas.SamePixels(tokenCanvas));
    for (int y = 0; y < 30; ++y)
        EXPECT_FALSE(cutCanvas.RowInked(y, 5 + 50 + 1, 120)) << y;
}

TEST_F(KroMCGContextTextTest, StyledTextIsPlacedByTheAreaUnderTheScale)
{
    const KroZTextStyle style("DejaVu Sans", 12, KroZTextStyle::STYLE_UNDERLINE);
    KroZTextStyle coloured = style;
    coloured.SetColor8(255, 0, 0);
    Canvas styled(140, 90), direct(140, 90);
    ASSERT_EQ(KroMCGContext::DrawStyledText(styled.cg(), KroZString("0123"), coloured, KroZRect(101, 0, 0, 55), 0,
                                            2.0, 1),
              0);
    // The same as drawing at (50, 27) in the scaled space without antialiasing, in red, and no
    // underline for the style's underline bit.
    const NSFontRef font = KroMCGContext::CreateFontWithTextStyle(style);
    CFHolder text("0123");
    const double red[4] = {1, 0, 0, 1};
    CGContextScaleCTM(direct.cg(), 2.0, 2.0);
    CGContextSetShouldAntialias(direct.cg(), false);
    ASSERT_EQ(KroMCGContext::DrawTextToCGContext(direct.cg(), text.string, font.get(), 0, 0, KroZPoint(50, 27), red, 0,
                                                 1),
              0);
    EXPECT_TRUE(styled.SamePixels(direct));
    EXPECT_TRUE(styled.RowInked(2 * 27 + 2 * 3, 100, 140));
    EXPECT_EQ(KroMCGContext::DrawStyledText(nullptr, KroZString("0"), style, KroZRect(), 0, 1.0, 1), -1);
    EXPECT_EQ(KroMCGContext::DrawStyledText(styled.cg(), KroZString("0"), KroZTextStyle("x", 0), KroZRect(), 0, 1.0, 1),
              -1);
}

TEST_F(KroMCGContextTextTest, StyleEffectsSlantAndEmbolden)
{
    Canvas canvas(10, 10);
    const CGAffineTransform before = CGContextGetTextMatrix(canvas.cg());
    KroMCGContext::setupCGContextWithTextStyle(canvas.cg(), KroZTextStyle("DejaVu Sans", 12, KroZTextStyle::STYLE_UNDERLINE));
    EXPECT_EQ(CGContextGetTextDrawingMode(canvas.cg()), kCGTextFill);
    EXPECT_EQ(CGContextGetTextMatrix(canvas.cg()).c, before.c);
    KroMCGContext::setupCGContextWithTextStyle(
        canvas.cg(), KroZTextStyle("DejaVu Sans", 12, KroZTextStyle::STYLE_BOLD | KroZTextStyle::STYLE_ITALIC));
    EXPECT_EQ(CGContextGetTextDrawingMode(canvas.cg()), kCGTextFillStroke);
    EXPECT_EQ(CGContextGetLineWidth(canvas.cg()), 5.0);
    const CGAffineTransform slant = CGContextGetTextMatrix(canvas.cg());
    EXPECT_EQ(slant.a, 1.0);
    EXPECT_EQ(slant.b, 0.0);
    EXPECT_EQ(slant.c, 0.3);
    EXPECT_EQ(slant.d, 1.0);

    // Bold ink spreads beyond plain ink; DrawText ignores the slant it is handed.
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 20.0);
    CFHolder text("l");
    const double black[4] = {0, 0, 0, 1};
    Canvas plain(40, 40), bold(40, 40), straight(40, 40);
    KroMCGContext::DrawTextToCGContext(plain.cg(), text.string, font.get(), 0, 0, KroZPoint(10, 10), black, 0, 1);
    KroMCGContext::setupCGContextWithTextStyle(bold.cg(), KroZTextStyle("", 12, KroZTextStyle::STYLE_BOLD));
    KroMCGContext::DrawTextToCGContext(bold.cg(), text.string, font.get(), 0, 0, KroZPoint(10, 10), black, 0, 1);
    int plainInk = 0, boldInk = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            plainInk += plain.Alpha(x, y) > 0, boldInk += bold.Alpha(x, y) > 0;
    EXPECT_GT(boldInk, plainInk + 20);
    KroMCGContext::setupCGContextWithTextStyle(straight.cg(), KroZTextStyle("", 12, KroZTextStyle::STYLE_ITALIC));
    ASSERT_EQ(KroMCGContext::DrawText(straight.cg(), text.string, font.get(), 0, 0, KroZPoint(10, 10), black, 0, 1), 0);
    EXPECT_TRUE(straight.SamePixels(plain));
    EXPECT_EQ(KroMCGContext::DrawText(straight.cg(), nullptr, font.get(), 0, 0, KroZPoint(), black, 0, 1), -1);
    EXPECT_EQ(KroMCGContext::DrawTextToCGContext(straight.cg(), text.string, nullptr, 0, 0, KroZPoint(), black, 0, 1),
              -1);
}

TEST(KroMCGContextConcurrency, ThreadsMeasuringOneTextAgree)
{
    PinDejaVuFonts();
    const KroZTextStyle style("DejaVu Sans", 14, KroZTextStyle::STYLE_ITALIC);
    const KroZString text("Lumivane 0123\r\nj\xC3\xA9y \xD4\xB1");
    const KroZRectW expected = KroMCGContext::CalcTextBounds(text, style, 1.5, 0, 0);
    ASSERT_GT(expected.right, 0.0);
    std::vector<KroZRectW> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 20; ++k)
                results[t] = KroMCGContext::CalcTextBounds(text, style, 1.5, 0, 0);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const KroZRectW& r : results) {
        EXPECT_EQ(r.right, expected.right);
        EXPECT_EQ(r.bottom, expected.bottom);
    }
}
