#include "KroZRealZoom.h"

#include <gtest/gtest.h>

TEST(KroZRealZoom, ValuesBetweenTheMiddleSamples)
{
    KroZRealZoom zoom;
    int flat[6] = {77, 77, 77, 77, 77, 77};
    EXPECT_EQ(zoom.Init(flat, 0), 1);
    EXPECT_EQ(zoom.m_nCubic, 0);
    EXPECT_EQ(zoom.m_nQuad, 0);
    EXPECT_EQ(zoom.m_nLinear, 0);
    for (int z : {0, 1, 64, 127})
        EXPECT_EQ(zoom.Evaluate(z), 77);

    int ramp[6] = {0, 10, 20, 30, 40, 50};
    zoom.Init(ramp, 0);
    EXPECT_EQ(zoom.Evaluate(0), 20);
    EXPECT_EQ(zoom.Evaluate(64), 25);
}

TEST(KroZRealZoom, ArraysAreMadeOnceAndKept)
{
    KroZRealZoom zoom;
    EXPECT_EQ(zoom.m_pDiff, nullptr);
    EXPECT_EQ(zoom.m_bAllocated, 0);
    int a[6] = {0, 1, 2, 3, 4, 5};
    int b[6] = {5, 4, 3, 2, 1, 0};

    // The fast form needs no arrays.
    zoom.Init(a, 1);
    EXPECT_EQ(zoom.m_pDiff, nullptr);
    EXPECT_EQ(zoom.m_pSamples, a);

    zoom.Init(a, 0);
    ASSERT_NE(zoom.m_pDiff, nullptr);
    ASSERT_NE(zoom.m_pCurv, nullptr);
    EXPECT_EQ(zoom.m_bAllocated, 1);
    EXPECT_EQ(zoom.m_pDiff[3], 128);
    const int* diff = zoom.m_pDiff;
    const int* curv = zoom.m_pCurv;
    zoom.Init(b, 0);
    EXPECT_EQ(zoom.m_pDiff, diff);
    EXPECT_EQ(zoom.m_pCurv, curv);
    EXPECT_EQ(zoom.m_pSamples, b);
    EXPECT_EQ(zoom.m_pDiff[3], -128);
}
