#include "KroZSmooth.h"

#include <gtest/gtest.h>

namespace {

TEST(KroZSmooth, RestartFillsTheWindow)
{
    KroZSmooth s;
    int a = 100;
    int b = 100;
    s.Smoothing(&a, &b, 1000, 1);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(s.m_nLength, 4);
    EXPECT_EQ(s.m_nSumA, 400);
    EXPECT_EQ(s.m_nIn, 4);
    a = 200;
    b = 200;
    s.Smoothing(&a, &b, 1000, 0);
    EXPECT_EQ(a, 125);
    EXPECT_EQ(b, 125);
    // a and b may name one value.
    int both = 200;
    s.Smoothing(&both, &both, 1000, 0);
    EXPECT_EQ(both, 150);
}

TEST(KroZSmooth, WindowGrowsWithTheSampleRate)
{
    KroZSmooth s;
    int a = 100;
    int b = 50;
    s.Smoothing(&a, &b, 0, 1);
    for (int i = 0; i < 10; ++i)
        s.Progress();
    a = 100;
    b = 50;
    // 10 samples consumed in 100 units: the wanted length is 10 * 50 / 100 = 5.
    s.Smoothing(&a, &b, 100, 0);
    EXPECT_EQ(s.m_nLength, 5);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 50);
}

TEST(KroZSmooth, WindowShrinksAThirdAtATime)
{
    KroZSmooth s;
    s.m_nLength = 20;
    int a = 300;
    int b = 30;
    s.Smoothing(&a, &b, 0, 1);
    s.Progress();
    a = 300;
    b = 30;
    // 1 sample in 1000 units: the wanted length is 2; 18 too many, a third of them go.
    s.Smoothing(&a, &b, 1000, 0);
    EXPECT_EQ(s.m_nLength, 14);
    EXPECT_EQ(a, 300);
    EXPECT_EQ(s.m_nSumA, 14 * 300);

    // Small excesses go at once, and the average does not jump.
    KroZSmooth t;
    t.m_nLength = 6;
    int x = 60;
    int y = 0;
    t.Smoothing(&x, &y, 0, 1);
    t.Progress();
    x = 66;
    y = 0;
    t.Smoothing(&x, &y, 1000, 0);
    EXPECT_EQ(t.m_nLength, 2);
    EXPECT_EQ(x, 63);
}

TEST(KroZSmooth, LongRunsStayInsideTheRing)
{
    KroZSmooth s;
    int a = 0;
    int b = 0;
    s.Smoothing(&a, &b, 0, 1);
    unsigned time = 0;
    for (int i = 0; i < 5000; ++i) {
        s.Progress();
        if (i % 3 == 0)
            s.Progress();
        time += static_cast<unsigned>(i % 7);
        a = i % 1000;
        b = 1000 - a;
        s.Smoothing(&a, &b, time, i % 997 == 0 ? 1 : 0);
        ASSERT_GE(s.m_nLength, 2);
        ASSERT_LE(s.m_nLength, KroZSmooth::kRingSize);
        ASSERT_GE(s.m_nIn, 0);
        ASSERT_LT(s.m_nIn, KroZSmooth::kRingSize);
        ASSERT_GE(a, -1000);
        ASSERT_LE(a, 2000);
    }
}

}  // namespace
