#include "KroZKanji.h"

#include <gtest/gtest.h>

#include <climits>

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

TEST(KroZKanjiTest, CaseInsensitiveCompareKeepsDoubleByteCharactersExact)
{
    constexpr int kSjis = 932;
    constexpr int kUtf8 = 65001;
    struct {
        char const* a;
        char const* b;
        int codePage;
        int sign;
    } const cases[] = {
        {"Photo.JPG", "photo.jpg", kUtf8, 0},
        {"a", "b", kUtf8, -1},
        {"ab", "a", kUtf8, 1},
        // 0x83 0x61 and 0x83 0x41 are different katakana: never folded as 'a'/'A'.
        {"\x83\x61", "\x83\x41", kSjis, 1},
        {"\x83\x61", "\x83\x61", kSjis, 0},
        // In UTF-8 text those bytes are no pair: each folds alone.
        {"\x83\x61", "\x83\x41", kUtf8, 0},
        {"\xC3\xA9", "\xC3\x89", kUtf8, 1},
    };
    for (auto const& c : cases) {
        const int r = KroZKanji::jstricmp(c.a, c.b, c.codePage);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b << " in " << c.codePage;
    }
    EXPECT_EQ(KroZKanji::jstricmp(nullptr, "a"), INT_MAX);
    EXPECT_EQ(KroZKanji::jstricmp("a", nullptr), INT_MAX);
}

} // namespace
