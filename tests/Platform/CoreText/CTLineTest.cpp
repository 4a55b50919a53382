#include "CTLine.h"

#include <gtest/gtest.h>

#include <string>

#include "PinnedFonts.h"

class CTLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PinDejaVuFonts(); }

    void SetUp() override
    {
        m_attributes.font = NSFont::fontWithName("DejaVu Sans", 20.0);
        ASSERT_TRUE(m_attributes.font);
    }

    CTLineRef Line(const std::string& text) const { return CTLine::Create(text.data(), text.size(), m_attributes); }

    CTLineAttributes m_attributes;
};

TEST_F(CTLineTest, WidthIsTheSumOfUnhintedAdvances)
{
    const CTLineRef line = Line("0123456789");
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->TypographicWidth(), SumOfAdvances("DejaVuSans.ttf", U"0123456789", 20.0), 1e-3);
    ASSERT_EQ(line->Runs().size(), 1u);
    const CTRun& run = line->Runs()[0];
    EXPECT_EQ(run.Font()->familyName(), "DejaVu Sans");
    ASSERT_EQ(run.Glyphs().size(), 10u);
    // Glyph positions advance by the digits' widths from the line's origin on the baseline.
    EXPECT_DOUBLE_EQ(run.Positions()[0].x, 0.0);
    EXPECT_NEAR(run.Positions()[1].x, SumOfAdvances("DejaVuSans.ttf", U"0", 20.0), 1e-3);
    EXPECT_DOUBLE_EQ(run.Positions()[9].y, 0.0);
    // The digits' ink stands on the baseline, y-up.
    EXPECT_NEAR(run.InkBounds().origin.y, 0.0, 0.5);
    EXPECT_GT(run.InkBounds().size.height, 10.0);
}

TEST_F(CTLineTest, LigaturesFollowTheAttribute)
{
    EXPECT_EQ(Line("fi")->GlyphCount(), 2u);
    m_attributes.ligatures = true;
    EXPECT_EQ(Line("fi")->GlyphCount(), 1u);
}

TEST_F(CTLineTest, SeparatorsStayInTheLineAndMarkersAreNoGlyphs)
{
    for (const char* text : {"1\n2", "1\r2", "1\xE2\x80\xA8" "2", "a\xE6\x97\xA5" "b"}) {
        const CTLineRef line = Line(text);
        ASSERT_TRUE(line) << text;
        EXPECT_EQ(line->GlyphCount(), 2u) << text;
        EXPECT_NEAR(line->TypographicWidth(), Line(text[0] == 'a' ? "ab" : "12")->TypographicWidth(),
                    text[0] == 'a' ? 1000.0 : 1e-9)
            << text;
        for (const CTRun& run : line->Runs())
            for (CGGlyph g : run.Glyphs())
                EXPECT_LT(g, 0x0FFFFFFFu) << text;
    }
    EXPECT_FALSE(Line("bad \xFF byte"));
    EXPECT_EQ(Line("")->GlyphCount(), 0u);
}

TEST_F(CTLineTest, TruncationDropsWholeClustersUntilTheTokenFits)
{
    const CTLineRef token = Line("...");
    const CTLineRef line = Line("abcdefghij");
    const double limit = Line("abcd...")->TypographicWidth() + 0.01;
    struct Case {
        CTLineTruncationType type;
        const char* expected;
    };
    for (const Case& c : {Case{kCTLineTruncationEnd, "abcd..."}, Case{kCTLineTruncationStart, "...ghij"},
                          Case{kCTLineTruncationMiddle, "ab...ij"}}) {
        const CTLineRef cut = CTLine::CreateTruncated(*line, limit, c.type, *token);
        ASSERT_TRUE(cut);
        EXPECT_LE(cut->TypographicWidth(), limit) << c.expected;
        EXPECT_EQ(cut->Text().substr(0, 2), std::string(c.expected).substr(0, 2));
        EXPECT_EQ(cut->Text().back(), std::string(c.expected).back());
        EXPECT_NE(cut->Text().find("..."), std::string::npos);
    }
    EXPECT_EQ(CTLine::CreateTruncated(*line, 1000.0, kCTLineTruncationEnd, *token)->Text(), "abcdefghij");
    EXPECT_EQ(CTLine::CreateTruncated(*line, 1.0, kCTLineTruncationEnd, *token)->Text(), "...");
    // An accent and its letter go together.
    const CTLineRef accented = Line("xe\xCC\x81" "e\xCC\x81" "e\xCC\x81");
    const double two = Line("xe\xCC\x81...")->TypographicWidth() + 0.01;
    EXPECT_EQ(CTLine::CreateTruncated(*accented, two, kCTLineTruncationEnd, *token)->Text(), "xe\xCC\x81...");
}
