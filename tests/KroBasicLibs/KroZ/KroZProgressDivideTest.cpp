#include "KroZProgressDivide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

class RecordingParent : public KroZProgress {
public:
    explicit RecordingParent(bool threadSafe = false) : m_bThreadSafe(threadSafe) {}
    void SetPos(int32_t nPos) override { positions.push_back(nPos); }
    bool IsCancel() override
    {
        ++cancelAsked;
        return cancel;
    }
    bool IsMultiThreadSafety() const override { return m_bThreadSafe; }

    std::vector<int32_t> positions;
    bool cancel = false;
    int cancelAsked = 0;

private:
    bool m_bThreadSafe;
};

TEST(KroZProgressDivideTest, MergesBothChannelsByWeight)
{
    RecordingParent parent;
    KroZProgressDivide divide;
    EXPECT_EQ(divide.GetObjectType(), 2);
    EXPECT_EQ(divide.GetSlave()->GetObjectType(), 3);
    EXPECT_DOUBLE_EQ(divide.GetProgressFact2(), 0.5);
    ASSERT_EQ(divide.StartProgress2(&parent, 100), 0);
    EXPECT_TRUE(parent.positions.empty());
    divide.SetPos(40);
    divide.SetPos2(60);
    EXPECT_EQ(parent.positions.back(), 50);

    // Counts of the second channel: 99 at the total, 100 only at the end.
    ASSERT_EQ(divide.SetProgressFact2(1.0), 0);
    ASSERT_EQ(divide.Progress2(100, 0), 0);
    EXPECT_EQ(divide.GetPos2(), 99);
    EXPECT_EQ(parent.positions.back(), 99);
    divide.SetPos(10);  // the first channel no longer shows
    EXPECT_EQ(parent.positions.back(), 99);
    ASSERT_EQ(divide.EndProgress2(), 0);
    EXPECT_EQ(parent.positions.back(), 100);
    EXPECT_EQ(divide.EndProgress2(), -1);
    EXPECT_EQ(divide.Progress2(1, 0), -1);
}

TEST(KroZProgressDivideTest, WeightIsClampedAndCountsDoNotOverflow)
{
    RecordingParent parent;
    KroZProgressDivide divide;
    divide.SetProgressFact2(7.0);
    EXPECT_DOUBLE_EQ(divide.GetProgressFact2(), 1.0);
    divide.SetProgressFact2(-1.0);
    EXPECT_DOUBLE_EQ(divide.GetProgressFact2(), 0.0);
    divide.SetProgressFact2(std::nan(""));
    EXPECT_DOUBLE_EQ(divide.GetProgressFact2(), 1.0);

    divide.StartProgress2(&parent, 2000000000);
    divide.Progress2(1000000000, 0);  // count x 100 needs more than 32 bits
    EXPECT_EQ(divide.GetPos2(), 50);
    divide.Progress2(500000000, 1);
    EXPECT_EQ(divide.GetPos2(), 75);
    divide.StartProgress2(&parent, 0);
    divide.Progress2(5, 0);
    EXPECT_EQ(divide.GetPos2(), 0);
}

TEST(KroZProgressDivideTest, SlaveDrivesTheSecondChannel)
{
    RecordingParent parent;
    KroZProgressDivide divide;
    divide.SetProgressFact2(1.0);
    divide.StartProgress2(&parent, 10);
    KroZProgress* slave = divide.GetSlave();
    slave->StartProgress(4);
    slave->Progress(2, 0);
    EXPECT_EQ(parent.positions.back(), 50);
    parent.cancel = true;
    EXPECT_TRUE(slave->IsCancel());
    EXPECT_FALSE(KroZProgressDivideSlave().IsCancel());
}

TEST(KroZProgressDivideTest, MaskedParentGetsNoPositionsButCancelPasses)
{
    RecordingParent parent;
    parent.Mask();
    KroZProgressDivide divide;
    divide.StartProgress2(&parent, 10);
    divide.Progress2(5, 0);
    EXPECT_TRUE(parent.positions.empty());
    parent.cancel = true;
    EXPECT_TRUE(divide.IsCancel());
    parent.cancel = false;
    EXPECT_TRUE(divide.IsCancel());  // a cancelled divider stays cancelled
    divide.EndProgress2();
    EXPECT_TRUE(parent.positions.empty());
}

TEST(KroZProgressDivideTest, SecondStartEndsTheEarlierRun)
{
    RecordingParent first;
    RecordingParent second;
    KroZProgressDivide divide;
    divide.StartProgress2(&first, 10);
    divide.StartProgress2(&second, 10);
    ASSERT_FALSE(first.positions.empty());
    EXPECT_EQ(first.positions.back(), 50);  // 100 of the second channel at weight 0.5
    divide.Progress2(5, 0);
    EXPECT_EQ(second.positions.back(), 25);
    EXPECT_EQ(first.positions.size(), 1u);
}

TEST(KroZProgressDivideTest, MultiThreadModeKeepsWorkersAwayFromTheParent)
{
    RecordingParent safeParent(true);
    KroZProgressDivide safe;
    safe.SetMultiThreadMode(1);
    safe.StartProgress2(&safeParent, 10);
    EXPECT_FALSE(safe.IsMultiThread());

    RecordingParent parent;
    KroZProgressDivide divide;
    divide.SetMultiThreadMode(1);
    divide.StartProgress2(&parent, 100);
    ASSERT_TRUE(divide.IsMultiThread());
    EXPECT_TRUE(divide.IsMultiThreadSafety());

    const int askedBefore = parent.cancelAsked;
    parent.cancel = true;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&divide, t] {
            for (int i = 0; i < 1000; ++i) {
                divide.SetPos(t * 10 + i % 10);
                EXPECT_FALSE(divide.IsCancel());
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(parent.cancelAsked, askedBefore);
    EXPECT_TRUE(parent.positions.empty());

    divide.Progress2(50, 0);  // the controlling thread polls the parent
    EXPECT_TRUE(divide.IsCancel());
    EXPECT_FALSE(parent.positions.empty());
}

TEST(KroZProgressDivideTest, DestructionSendsNothing)
{
    RecordingParent parent;
    {
        KroZProgressDivide divide;
        divide.StartProgress2(&parent, 10);
        divide.StartProgress(10);
    }
    EXPECT_TRUE(parent.positions.empty());
}

}  // namespace
