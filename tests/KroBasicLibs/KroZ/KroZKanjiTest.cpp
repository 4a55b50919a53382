#include "KroZKanji.h"

#include <gtest/gtest.h>

namespace {

TEST(KroZKanjiTest, ClassTableBits)
{
    struct {
        int byte;
        uint8_t bits;
    } const cases[] = {
        {0x00, 0},
        {0x21, KroZKanji::KC_ASCII_GRAPHIC | KroZKanji::KC_LOW},
        {0x40, KroZKanji::KC_ASCII_GRAPHIC | KroZKanji::KC_TRAIL | KroZKanji::KC_LOW},
        {0x5C, KroZKanji::KC_ASCII_GRAPHIC | KroZKanji::KC_TRAIL | KroZKanji::KC_LOW},
        {0x7F, 0},
        {0x80, KroZKanji::KC_TRAIL},
        {0x81, KroZKanji::KC_LEAD | KroZKanji::KC_TRAIL},
        {0x9F, KroZKanji::KC_LEAD | KroZKanji::KC_TRAIL},
        {0xA0, KroZKanji::KC_TRAIL},
        {0xA1, KroZKanji::KC_TRAIL | KroZKanji::KC_HIGH_GRAPHIC},
        {0xE0, KroZKanji::KC_LEAD | KroZKanji::KC_TRAIL | KroZKanji::KC_HIGH_GRAPHIC},
        {0xFC, KroZKanji::KC_LEAD | KroZKanji::KC_TRAIL | KroZKanji::KC_HIGH_GRAPHIC},
        {0xFD, KroZKanji::KC_HIGH_GRAPHIC},
        {0xFF, 0},
    };
    for (auto const& c : cases)
        EXPECT_EQ(KroZKanji::m_kc_table[c.byte], c.bits) << std::hex << c.byte;
}

TEST(KroZKanjiTest, FindSkipsSecondBytes)
{
    char sjis[] = "\x95\x5C\\x";
    EXPECT_EQ(KroZKanji::jstrfind(sjis, '\\'), 2);
    char none[] = "a\x83\x5C";
    EXPECT_EQ(KroZKanji::jstrfind(none, '\\'), -1);
    char trailingLead[] = "ab\x81";
    EXPECT_EQ(KroZKanji::jstrfind(trailingLead, '\x81'), 2);
    EXPECT_EQ(KroZKanji::jstrfind(nullptr, 'a'), -1);
}

} // namespace
