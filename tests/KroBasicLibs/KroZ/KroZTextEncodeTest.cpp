#include "KroZTextEncode.h"

#include <gtest/gtest.h>

#include "KroZKanji.h"

TEST(KroZTextEncodeTest, TypesSelectTheProcessWideEncoders)
{
    const struct {
        int type;
        KroZTextEncode* expected;
    } cases[] = {
        {KroZTextEncode::ENCODE_DEFAULT, &g_Encode_sjis},
        {KroZTextEncode::ENCODE_BASE, &g_Encode_base},
        {KroZTextEncode::ENCODE_SJIS, &g_Encode_sjis},
        {3, nullptr},
        {-1, nullptr},
    };
    for (auto const& c : cases)
        EXPECT_EQ(KroZTextEncode::GetTextEncode(static_cast<KroZTextEncode::EEncodeType>(c.type)), c.expected)
            << "type " << c.type;
    EXPECT_EQ(g_Encode_base.GetEncodeType(), 1);
    EXPECT_EQ(g_Encode_sjis.GetEncodeType(), 2);
}

TEST(KroZTextEncodeTest, BaseTableMakesEveryByteOneCharacter)
{
    KroZTextEncode const& base = g_Encode_base;
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(base.GetTableAddress()[b], 0) << "byte " << b;
}

TEST(KroZTextEncodeTest, ShiftJISTableMarksLeadAndTrailBytes)
{
    KroZTextEncode const& sjis = *KroZTextEncode::GetTextEncode(KroZTextEncode::ENCODE_DEFAULT);
    uint8_t const* table = sjis.GetTableAddress();
    ASSERT_EQ(table, KroZTextEncode_SJIS::ms_table.data());
    const struct {
        int byte;
        uint8_t classes;
    } cases[] = {
        {0x00, 0}, {0x3F, 0}, {0x40, 2}, {0x5C, 2}, {0x7E, 2}, {0x7F, 0}, {0x80, 2}, {0x81, 3},
        {0x9F, 3}, {0xA0, 2}, {0xDF, 2}, {0xE0, 3}, {0xFC, 3}, {0xFD, 0}, {0xFF, 0},
    };
    for (auto const& c : cases)
        EXPECT_EQ(table[c.byte], c.classes) << "byte " << c.byte;
    // The lead bytes agree with the core library's Shift-JIS byte classes.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ((table[b] & KroZTextEncode::TABLE_LEAD) != 0, KroZKanji::IsLeadByte(static_cast<unsigned char>(b)))
            << "byte " << b;
}
