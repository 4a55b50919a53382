#include "KroZCacheManKey.h"

#include "KroZString.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Text(const KroZCacheManKey& key)
{
    char text[14];
    key.GetKeyText(text);
    return text;
}

struct KeyVector {
    const char* name;
    void (*mix)(KroZCacheManKey&);
    uint32_t low;
    uint32_t high;
    const char* text;
};
}

TEST(KroZCacheManKey, NewKeyText)
{
    KroZCacheManKey key;
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_EQ(Text(key), "2222222222222");
}

TEST(KroZCacheManKey, MixingVectors)
{
    const KeyVector vectors[] = {
        {"SetBoolean(1)", [](KroZCacheManKey& k) { k.SetBoolean(1); }, 0x9CAED571u, 0x9CAE35EEu, "BTDKPXUGCXPDK"},
        {"Append(1)", [](KroZCacheManKey& k) { k.Append(1u); }, 0x573D774Cu, 0xBB61B733u, "DQSFR8FDMUXUE"},
        {"SetFLT64(1.0)", [](KroZCacheManKey& k) { k.SetFLT64(1.0); }, 0x573D774Cu, 0xBB61B733u, "DQSFR8FDMUXUE"},
        {"SetFLT64(0.5)", [](KroZCacheManKey& k) { k.SetFLT64(0.5); }, 0x9412DDF1u, 0x585EADAAu, "7JRPFPCC37RHK"},
    };
    for (const auto& v : vectors) {
        KroZCacheManKey key;
        v.mix(key);
        EXPECT_EQ(key.m_Low.m_Key, v.low) << v.name;
        EXPECT_EQ(key.m_High.m_Key, v.high) << v.name;
        EXPECT_EQ(Text(key), v.text) << v.name;
    }
}

TEST(KroZCacheManKey, OrderMatters)
{
    KroZCacheManKey a;
    a.Append(1u);
    a.Append(2u);
    EXPECT_EQ(Text(a), "FVWQW7HWZU9M9");
    KroZCacheManKey b;
    b.Append(2u);
    b.Append(1u);
    EXPECT_EQ(Text(b), "FVWKUPDWZU3Z9");
    EXPECT_NE(a, b);
}

TEST(KroZCacheManKey, CompositeAppendsEqualTheirParts)
{
    KroZCacheManKey viaInt64;
    viaInt64.SetINT64(0x0000000200000001ull);
    KroZCacheManKey viaParts;
    viaParts.Append(1u);
    viaParts.Append(2u);
    EXPECT_EQ(viaInt64, viaParts);

    KroZCacheManKey rect;
    rect.SetRect(_KROZRECT{1, 2, 3, 4});
    KroZCacheManKey rectParts;
    for (unsigned v : {1u, 2u, 3u, 4u})
        rectParts.Append(v);
    EXPECT_EQ(rect, rectParts);

    KroZCacheManKey size;
    size.SetSize(_KROZPOINT{-1, 7});
    KroZCacheManKey sizeParts;
    sizeParts.Append(0xFFFFFFFFu);
    sizeParts.Append(7u);
    EXPECT_EQ(size, sizeParts);

    KroZCacheManKey triple;
    triple.Set(5u, 2.0, 0.5);
    KroZCacheManKey tripleParts;
    tripleParts.Append(5u);
    tripleParts.Append(2u);
    tripleParts.SetFLT64(0.5);
    EXPECT_EQ(triple, tripleParts);

    KroZCacheManKey inner;
    inner.SetBoolean(1);
    KroZCacheManKey outer;
    outer += inner;
    KroZCacheManKey outerParts;
    outerParts.Append(0x9CAED571u);
    outerParts.Append(0x9CAE35EEu);
    EXPECT_EQ(outer, outerParts);
    // Adding a key to itself reads its values before mixing.
    KroZCacheManKey self = inner;
    self += self;
    KroZCacheManKey selfParts = inner;
    selfParts.Append(0x9CAED571u);
    selfParts.Append(0x9CAE35EEu);
    EXPECT_EQ(self, selfParts);
}

TEST(KroZCacheManKey, NearIntegralDoublesAddTheInteger)
{
    KroZCacheManKey nearly;
    nearly.SetFLT64(3.0 + 1e-12);
    KroZCacheManKey three;
    three.Append(3u);
    EXPECT_EQ(nearly, three);
    KroZCacheManKey negative;
    negative.SetFLT64(-2.0);
    KroZCacheManKey minusTwo;
    minusTwo.Append(static_cast<unsigned>(-2));
    EXPECT_EQ(negative, minusTwo);
}

TEST(KroZCacheManKey, TextRoundTripAndRejects)
{
    KroZCacheManKey key;
    key.SetFLT64(0.5);
    key.SetBoolean(0);
    KroZCacheManKey back;
    ASSERT_EQ(back.SetKeyNoString(Text(key).c_str()), 0);
    EXPECT_EQ(back, key);
    EXPECT_STREQ(static_cast<const char*>(back.GetKeyNoString()), Text(key).c_str());

    // Characters beyond the 13th are ignored.
    KroZCacheManKey longer;
    ASSERT_EQ(longer.SetKeyNoString((Text(key) + "ZZ").c_str()), 0);
    EXPECT_EQ(longer, key);

    for (const char* bad : {"222222222222", "2222222222220", "1222222222222", "22222I2222222", "222222O222222",
                            "abcdefghjklmn"}) {
        KroZCacheManKey unchanged = key;
        EXPECT_EQ(unchanged.SetKeyNoString(bad), -1) << bad;
        EXPECT_EQ(unchanged, key) << bad;
    }
    EXPECT_EQ(key.SetKeyNoString(nullptr), -1);

    // A leading digit above 15 loses its top bit.
    KroZCacheManKey wrapped;
    ASSERT_EQ(wrapped.SetKeyNoString("Z222222222222"), 0);
    EXPECT_EQ(wrapped.GetValue(), 15ull << 60);
}
