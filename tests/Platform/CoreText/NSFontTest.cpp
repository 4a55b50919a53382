#include "NSFont.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PinnedFonts.h"

class NSFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PinDejaVuFonts(); }
};

TEST_F(NSFontTest, MetricsAreFreeTypesFaceMetricsAtTheSize)
{
    const NSFontRef font = NSFont::fontWithName("DejaVu Sans", 20.0);
    ASSERT_TRUE(font);
    const FaceMetrics expected = ReadFaceMetrics("DejaVuSans.ttf", 20.0);
    EXPECT_DOUBLE_EQ(font->pointSize(), 20.0);
    EXPECT_DOUBLE_EQ(font->ascender(), expected.ascender);
    EXPECT_DOUBLE_EQ(font->descender(), expected.descender);
    EXPECT_LT(font->descender(), 0.0);
    const CGRect box = font->boundingRectForFont();
    EXPECT_DOUBLE_EQ(box.origin.x, expected.bboxXMin);
    EXPECT_DOUBLE_EQ(box.origin.y, expected.bboxYMin);
    EXPECT_DOUBLE_EQ(box.size.width, expected.bboxXMax - expected.bboxXMin);
    EXPECT_DOUBLE_EQ(box.size.height, expected.bboxYMax - expected.bboxYMin);
}

TEST_F(NSFontTest, NamesMatchFamilyOrPostScriptNameElseNull)
{
    struct Case {
        const char* name;
        const char* postScriptName;  // null: no font
    };
    const Case cases[] = {
        {"DejaVu Sans", "DejaVuSans"},
        {"dejavu sans", "DejaVuSans"},
        {"DejaVu Serif", "DejaVuSerif"},
        {"DejaVuSans-Bold", "DejaVuSans-Bold"},
        {"DejaVuSansMono-Oblique", "DejaVuSansMono-Oblique"},
        {"Helvetica Neue", nullptr},
        {"NoSuchFace-Regular", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const NSFontRef font = NSFont::fontWithName(c.name, 12.0);
        if (!c.postScriptName) {
            EXPECT_FALSE(font) << c.name;
            continue;
        }
        ASSERT_TRUE(font) << c.name;
        EXPECT_EQ(font->fontName(), c.postScriptName) << c.name;
    }
}

TEST_F(NSFontTest, SystemFontIsTheSansSerifFaceAndSizesMustBePositive)
{
    const NSFontRef font = NSFont::systemFontOfSize(9.5);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_DOUBLE_EQ(font->ascender(), ReadFaceMetrics("DejaVuSans.ttf", 9.5).ascender);
    for (double size : {0.0, -3.0, std::nan("")}) {
        EXPECT_FALSE(NSFont::systemFontOfSize(size)) << size;
        EXPECT_FALSE(NSFont::fontWithName("DejaVu Sans", size)) << size;
    }
}
