#include "KroZBase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <thread>
#include <vector>

TEST(KroZBase, CalcRemainderMask)
{
    EXPECT_EQ(KroZBase::CalcRemainderMask(4096), 4095);
    EXPECT_EQ(KroZBase::CalcRemainderMask(2), 1);
    EXPECT_EQ(KroZBase::CalcRemainderMask(0x80000000u), 0x7FFFFFFF);
    EXPECT_EQ(KroZBase::CalcRemainderMask(4097), 0);
    EXPECT_EQ(KroZBase::CalcRemainderMask(1), 0);
    EXPECT_EQ(KroZBase::CalcRemainderMask(0), 0);
}

TEST(KroZBase, StrHex2INT32U)
{
    struct Case {
        const char* text;
        int length;
        int result;
        unsigned int value;
    } cases[] = {
        {"1aF", 8, 0, 0x1AF},  {"1aF", 2, 0, 0x1A},          {"12G", 8, -1, 0xDEAD},
        {"", 0, 0, 0},         {"ffffffff1", -1, 0, 0xFFFFFFFF}, {"123456789", 100, 0, 0x12345678},
    };
    for (const auto& c : cases) {
        unsigned int out = 0xDEAD;
        EXPECT_EQ(KroZBase::StrHex2INT32U(&out, c.text, c.length), c.result) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(KroZBase, ListParserQuirks)
{
    double d[4] = {-1, -1, -1, -1};
    EXPECT_EQ(KroZBase::Str2FLT64Array("1.5,2,3", d, 2), 2);
    EXPECT_EQ(d[0], 1.5);
    EXPECT_EQ(d[1], 2.0);
    EXPECT_EQ(d[2], -1);
    EXPECT_EQ(KroZBase::Str2FLT64Array("", d, 4), 1);
    EXPECT_EQ(d[0], 0.0);

    unsigned int u[4] = {};
    EXPECT_EQ(KroZBase::Str2INT32UArray("ff,10", u, 4), 2);
    EXPECT_EQ(u[0], 255u);
    EXPECT_EQ(u[1], 16u);
    EXPECT_EQ(KroZBase::Str2INT32UArray("1,zz,2", u, 4), 1);
    EXPECT_EQ(KroZBase::Str2INT32UArray("", u, 4), 0);

    int s[4] = {};
    EXPECT_EQ(KroZBase::Str2INT32SArraySpaceTab("1\t2 3", s, 4), 2);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1], 3);
    EXPECT_EQ(KroZBase::Str2INT32SArraySpaceTab("7\t8", s, 4), 2);
    EXPECT_EQ(s[1], 8);
    EXPECT_EQ(KroZBase::Str2INT32SArraySpaceTab("x 1", s, 4), 0);

    // Tokens that are not numbers still count, as 0.
    EXPECT_EQ(KroZBase::Str2INT32SArray("abc,-2,4294967297", s, 4), 3);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], -2);
    EXPECT_EQ(s[2], 1);

    int a[4] = {9, 9, 9, 9};
    for (int max : {0, -1, -100}) {
        EXPECT_EQ(KroZBase::Str2IntArray("1,2", a, max), 0) << max;
        EXPECT_EQ(KroZBase::Str2FLT64Array("1,2", d, max), 0) << max;
    }
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(KroZBase::Str2IntArray(" 5, 6,,7", a, 4), 4);
    EXPECT_EQ(a[0], 5);
    EXPECT_EQ(a[1], 6);
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(a[3], 7);

    KroZListTemplate<int> list;
    EXPECT_EQ(KroZBase::Str2INT32SList("3,1,2", &list), 3);
    ASSERT_EQ(list.GetNum(), 3);
    EXPECT_EQ(list.Get(0)->m_Value, 3);
    EXPECT_EQ(list.Get(2)->m_Value, 2);
}

TEST(KroZBase, RectAndPointParsers)
{
    const _KROZRECT def{1, 1, 2, 2};
    const _KROZRECT r = KroZBase::Str2Rect("10,20,30,40", &def);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 40);
    const _KROZRECT three = KroZBase::Str2Rect("10,20,30", &def);
    EXPECT_EQ(three.left, 1);
    EXPECT_EQ(three.bottom, 2);
    const _KROZRECT none = KroZBase::Str2Rect("10", nullptr);
    EXPECT_EQ(none.left, 0);
    EXPECT_EQ(none.right, 0);

    const _KROZPOINT pdef{7, 8};
    const _KROZPOINT p = KroZBase::Str2Point("-3,4", &pdef);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 4);
    EXPECT_EQ(KroZBase::Str2Point("5", &pdef).x, 7);
    EXPECT_EQ(KroZBase::Str2Point("5", nullptr).y, 0);
}

TEST(KroZBase, NumbersParseInTheCLocaleUnderACommaDecimalLocale)
{
    locale_t comma = static_cast<locale_t>(nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8",
                             "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8", "de_DE", "fr_FR"}) {
        comma = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
        if (comma != static_cast<locale_t>(nullptr))
            break;
    }
    if (comma == static_cast<locale_t>(nullptr))
        GTEST_SKIP() << "no comma-decimal locale is installed";
    const locale_t previous = uselocale(comma);
    double d[2] = {};
    const int n = KroZBase::Str2FLT64Array("1.5,2.25", d, 2);
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d[0], 1.5);
    EXPECT_EQ(d[1], 2.25);
}

TEST(KroZBase, InitLocaleKeepsNumbersInTheCLocale)
{
    KroZBase::InitLocale();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    double d[1] = {};
    EXPECT_EQ(KroZBase::Str2FLT64Array("1.5", d, 1), 1);
    EXPECT_EQ(d[0], 1.5);
}

TEST(KroZBase, RandomValuesStayInRange)
{
    EXPECT_EQ(KroZBase::GetRandFLT64(5, 5), 5);
    EXPECT_EQ(KroZBase::GetRandFLT64(5, 1), 5);
    for (int i = 0; i < 1000; ++i) {
        const double r = KroZBase::GetRandFLT64(-2.5, 3.0);
        ASSERT_GE(r, -2.5);
        ASSERT_LE(r, 3.0);
    }
}

TEST(KroZBase, TimeCountNeverDecreasesAcrossThreads)
{
    std::vector<std::thread> threads;
    std::atomic<bool> ok{true};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&ok] {
            uint64_t prev = KroZBase::GetTimeCount();
            for (int i = 0; i < 2000; ++i) {
                const uint64_t now = KroZBase::GetTimeCount();
                if (now < prev)
                    ok = false;
                prev = now;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(ok);
}

namespace {
std::vector<int> g_builtOrder;
int BuildSpectre()
{
    g_builtOrder.push_back(KroZBase::TABLE_COLOR_SPECTRE);
    return -1;
}
int BuildWinNt()
{
    g_builtOrder.push_back(KroZBase::TABLE_WINNT);
    return 0;
}
}

TEST(KroZBase, InitRunsRegisteredTableBuildersInOrder)
{
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_SEMAPHORE));
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_SPEED));
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_SSE2));
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR_CIE));
    EXPECT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR));
    EXPECT_FALSE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR_SPECTRE));
    EXPECT_EQ(KroZBase::RegisterTableBuilder(KroZBase::TABLE_BUILDER_COUNT, BuildWinNt), KROZ_ERR_INVALID_ARG);
    ASSERT_EQ(KroZBase::RegisterTableBuilder(KroZBase::TABLE_WINNT, BuildWinNt), KROZ_OK);
    ASSERT_EQ(KroZBase::RegisterTableBuilder(KroZBase::TABLE_COLOR_SPECTRE, BuildSpectre), KROZ_OK);
    g_builtOrder.clear();
    EXPECT_EQ(KroZBase::Init(), 0);
    EXPECT_EQ(g_builtOrder, (std::vector<int>{KroZBase::TABLE_COLOR_SPECTRE, KroZBase::TABLE_WINNT}));
    for (auto slot : {KroZBase::TABLE_COLOR_SPECTRE, KroZBase::TABLE_WINNT})
        KroZBase::RegisterTableBuilder(slot, nullptr);
    EXPECT_FALSE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR_SPECTRE));
}
