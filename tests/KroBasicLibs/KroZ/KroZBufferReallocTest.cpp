#include "KroZBufferRealloc.h"

#include <gtest/gtest.h>

namespace {
struct Record {
    int a;
    int b;
};
}  // namespace

TEST(KroZBufferRealloc, GrowsAndShrinksKeepingContents)
{
    KroZBufferRealloc<Record> buffer;
    Record* p = buffer.ReallocFunc(2);
    ASSERT_NE(nullptr, p);
    p[0] = {1, 2};
    p[1] = {3, 4};
    p = buffer.ReallocFunc(1000);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1000, buffer.GetCount());
    EXPECT_EQ(3, p[1].a);
    EXPECT_EQ(4, p[1].b);
    p = buffer.ReallocFunc(1);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, p[0].a);
    EXPECT_EQ(nullptr, buffer.ReallocFunc(0));
    EXPECT_EQ(nullptr, buffer.GetBuffer());
    EXPECT_EQ(0, buffer.GetCount());
}

TEST(KroZBufferRealloc, CountsBytesAndRefusesAGivenAwayArray)
{
    long long before = KroZBufferBase::m_AllocatedMemoryBytes.GetValue();
    {
        KroZBufferRealloc<Record> buffer;
        ASSERT_NE(nullptr, buffer.ReallocFunc(10));
        ASSERT_NE(nullptr, buffer.ReallocFunc(20));
        EXPECT_EQ(before + static_cast<long long>(20 * sizeof(Record)), KroZBufferBase::m_AllocatedMemoryBytes.GetValue());
        Record* pGiven = buffer.Detach();
        ASSERT_NE(nullptr, pGiven);
        EXPECT_EQ(nullptr, buffer.ReallocFunc(30));
        KroZBuffer<Record>::FreeDetached(pGiven, 20);
    }
    EXPECT_EQ(before, KroZBufferBase::m_AllocatedMemoryBytes.GetValue());
}
