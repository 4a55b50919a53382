#include "KroZProfileCounter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KroZProfileCounterTest : public testing::Test {
protected:
    void TearDown() override { KroZProfileCounter::SetProfile(0); }
};

TEST_F(KroZProfileCounterTest, CounterThatNeverCountedLeavesTheListUntouched)
{
    KroZProfileCounter::SetProfile(1);
    KroZProfileCounter registered("kept");
    registered.AddCount();
    const int before = KroZProfileCounter::m_List.GetNum();
    ASSERT_NE(KroZProfileCounter::m_List.Get(before - 1), nullptr);
    const int cursor = KroZProfileCounter::m_List.GetCursorIndex();
    {
        KroZProfileCounter idle("idle");
    }
    EXPECT_EQ(KroZProfileCounter::m_List.GetNum(), before);
    EXPECT_EQ(KroZProfileCounter::m_List.GetCursorIndex(), cursor);
}

TEST_F(KroZProfileCounterTest, CountedCounterUnlinksItself)
{
    const int before = KroZProfileCounter::m_List.GetNum();
    auto first = std::make_unique<KroZProfileCounter>("first");
    auto second = std::make_unique<KroZProfileCounter>("second");
    first->AddCount();  // profiling off: not registered
    EXPECT_EQ(first->GetTotal(), 0u);
    KroZProfileCounter::SetProfile(1);
    first->AddCount();
    second->AddCount();
    second->AddCount();
    EXPECT_EQ(second->GetTotal(), 2u);
    ASSERT_EQ(KroZProfileCounter::m_List.GetNum(), before + 2);
    first.reset();
    ASSERT_EQ(KroZProfileCounter::m_List.GetNum(), before + 1);
    EXPECT_EQ(KroZProfileCounter::m_List.Get(before), second.get());
    second.reset();
    EXPECT_EQ(KroZProfileCounter::m_List.GetNum(), before);
}

}  // namespace
