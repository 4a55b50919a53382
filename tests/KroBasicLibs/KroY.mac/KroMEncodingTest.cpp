#include "KroMEncoding.h"

#include "TextEncoding.h"

#include <gtest/gtest.h>

TEST(KroMEncoding, SingleByteScriptsTreatEveryByteAlone)
{
    const char text[] = "\x81\x40\xE0\xFC" "abc";
    for (int16_t script : {KroMEncoding::SCRIPT_ROMAN, KroMEncoding::SCRIPT_SYSTEM}) {
        const KroMEncoding encoding(script);  // the system encoding is UTF-8 here
        EXPECT_FALSE(encoding.HasByteTypeTable());
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(encoding.NCharacterByteType(text, i), 0) << i;
    }
}

TEST(KroMEncoding, ShiftJISPairsAreFoundByTheLeadRun)
{
    const KroMEncoding encoding(KroMEncoding::SCRIPT_JAPANESE);
    EXPECT_TRUE(encoding.HasByteTypeTable());
    struct Case {
        const char* text;
        int index;
        int expected;
    };
    const Case cases[] = {
        {"\x81\x40", 0, -1}, {"\x81\x40", 1, 1},
        {"\x81\x81\x40", 1, 1}, {"\x81\x81\x40", 2, 0},
        {"a\x82\xA0z", 0, 0}, {"a\x82\xA0z", 1, -1}, {"a\x82\xA0z", 2, 1}, {"a\x82\xA0z", 3, 0},
        {"\x81\x20", 1, 0},  // a space cannot end a pair
    };
    for (const Case& c : cases)
        EXPECT_EQ(encoding.NCharacterByteType(c.text, c.index), c.expected) << c.index;
}

TEST(KroMEncoding, SystemScriptFollowsAPinnedShiftJISEncoding)
{
    SetSystemTextEncoding(kTextEncodingDOSJapanese);
    const KroMEncoding encoding(KroMEncoding::SCRIPT_SYSTEM);
    SetSystemTextEncoding(kCFStringEncodingUTF8);
    EXPECT_TRUE(encoding.HasByteTypeTable());
    EXPECT_EQ(encoding.NCharacterByteType("\x88\x9F", 1), 1);
}
