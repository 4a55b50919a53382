#include "KroZProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingProgress : public KroZProgress {
public:
    void SetPos(int32_t nPos) override { positions.push_back(nPos); }
    void Cancel() { m_bCancel = 1; }
    int32_t Pos() const { return m_nPos; }

    std::vector<int32_t> positions;
};

struct PercentCase {
    int32_t total;
    int32_t count;
    int32_t expected;
};

TEST(KroZProgressTest, PercentagesStayBetween1And99WhileRunning)
{
    const PercentCase cases[] = {
        {200, 1, 1},   {200, 2, 1},     {200, 3, 1},  {200, 100, 50}, {200, 198, 99},
        {200, 199, 99}, {200, 200, 99}, {200, 400, 99}, {3, 1, 33},   {3, 2, 66},
        {100, -5, 1},  {0x7fffffff, 0x7ffffffe, 99}, {1000000, 999999, 99},
    };
    for (const PercentCase& c : cases) {
        RecordingProgress progress;
        progress.StartProgress(c.total);
        EXPECT_EQ(progress.Progress(c.count, 0), 0);
        EXPECT_EQ(progress.Pos(), c.expected) << c.total << " " << c.count;
    }
}

TEST(KroZProgressTest, RunReportsEachChangeOnceAndEndsAt100)
{
    RecordingProgress progress;
    EXPECT_EQ(progress.StartProgress(200), 0);
    progress.Progress(1, 0);
    progress.Progress(2, 0);      // still 1 %: not reported again
    progress.Progress(199, 0);
    progress.Progress(200, 0);    // still 99 %
    EXPECT_EQ(progress.EndProgress(), 0);
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 1, 99, 100}));
    EXPECT_EQ(progress.EndProgress(), -1);
}

TEST(KroZProgressTest, RelativeCountsAndTotals)
{
    RecordingProgress progress;
    progress.StartProgress(10);
    progress.Progress(5, 1);
    EXPECT_EQ(progress.GetCount(), 5);
    progress.Progress(0, 1);
    progress.ModifyProgress(10, 1);   // 5 of 20
    EXPECT_EQ(progress.GetTotalCount(), 20);
    progress.ModifyProgress(5, 0);    // 5 of 5 stays below 100 while running
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 50, 25, 99}));
}

TEST(KroZProgressTest, ZeroTotalNeverMovesPastStart)
{
    RecordingProgress progress;
    progress.StartProgress(0);
    progress.Progress(7, 0);
    progress.Progress(3, 1);
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0}));
}

TEST(KroZProgressTest, CallsBeforeStartFail)
{
    RecordingProgress progress;
    EXPECT_EQ(progress.Progress(1, 0), -1);
    EXPECT_EQ(progress.ModifyProgress(1, 0), -1);
    EXPECT_EQ(progress.EndProgress(), -1);
    EXPECT_TRUE(progress.positions.empty());
    EXPECT_EQ(progress.GetCount(), 0);
}

TEST(KroZProgressTest, RestartEndsTheRunningOne)
{
    RecordingProgress progress;
    progress.StartProgress(10);
    progress.Progress(5, 0);
    progress.StartProgress(4);
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 50, 100, 0}));
    EXPECT_EQ(progress.GetCount(), 0);
    EXPECT_EQ(progress.GetTotalCount(), 4);
}

TEST(KroZProgressTest, MaskFreezesTheCallersRun)
{
    RecordingProgress progress;
    progress.StartProgress(10);
    progress.Progress(3, 0);
    EXPECT_EQ(progress.Mask(), 0);
    EXPECT_EQ(progress.Mask(), 1);
    EXPECT_EQ(progress.StartProgress(100), 0);
    EXPECT_EQ(progress.Progress(90, 0), 0);
    EXPECT_EQ(progress.ModifyProgress(1, 0), 0);
    EXPECT_EQ(progress.EndProgress(), 0);
    EXPECT_EQ(progress.GetTotalCount(), 10);
    EXPECT_EQ(progress.GetCount(), 3);
    EXPECT_EQ(progress.Unmask(), 1);
    EXPECT_EQ(progress.Unmask(), 0);
    progress.Progress(8, 0);
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0, 30, 80}));
}

TEST(KroZProgressTest, CancelledRunEndsWithout100)
{
    RecordingProgress progress;
    progress.StartProgress(10);
    progress.Cancel();
    EXPECT_TRUE(progress.IsCancel());
    EXPECT_EQ(progress.EndProgress(), 0);
    EXPECT_EQ(progress.positions, (std::vector<int32_t>{0}));
}

TEST(KroZProgressTest, BaseAnswers)
{
    KroZProgress progress;
    EXPECT_EQ(progress.GetObjectType(), 1);
    EXPECT_FALSE(progress.IsCancel());
    EXPECT_EQ(progress.GetPos(), -1);
    EXPECT_FALSE(progress.IsMultiThreadSafety());
}

}  // namespace
