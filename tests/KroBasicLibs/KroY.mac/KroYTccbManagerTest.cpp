#include "KroYTccbSection.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>

#include "KroYTccb.h"
#include "KroYTccbFileIO.h"
#include "KroYTccbManager.h"
#include "KroZFileSpecify.h"
#include "KroZMemVirtual.h"
#include "PlatformFileTempTree.h"

namespace {

// A clock that moves on by a set step at every reading.
std::atomic<int64_t> g_Now{1000};
std::atomic<int64_t> g_Step{0};
int64_t SteppingClock() { return g_Now.fetch_add(g_Step.load()) + g_Step.load(); }

class KroYTccbSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Manager.Init(8 << 20, nullptr, 0, 65536), 0);
        const KroZFileSpecify folder(m_Tree.Root().c_str());
        m_pSection = m_Manager.Create(0, "Timed0000", &folder, nullptr, 64ull << 20);
        ASSERT_NE(m_pSection, nullptr);
        g_Step = 0;
        KroYTccbTimedBlocks::SetClock(&SteppingClock);
    }
    void TearDown() override { KroYTccbTimedBlocks::SetClock(nullptr); }

    // One written pixel in each of n blocks of a new image.
    void Dirty(int n)
    {
        KroZTccb* t = m_pSection->CreateTccb(4, nullptr, 0, -1, 0, nullptr);
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(t->SetPixel(i * t->GetBlockWidth(), 0, "\x01\x02\x03\x04"), 0);
    }
    int DirtyNum() const { return m_pSection->GetMemVirtual()->GetDirtyNum(); }

    PlatformFileTempTree m_Tree;
    KroYTccbManager m_Manager;
    KroYTccbSection* m_pSection = nullptr;
};

class KroYTccbManagerTest : public KroYTccbSectionTest {};

}  // namespace

TEST_F(KroYTccbSectionTest, SectionFlushLearnsItsRateUnderTheCap)
{
    Dirty(40);
    const int dirty = DirtyNum();
    ASSERT_GE(dirty, 40);
    struct Step {
        const char* name;
        int count, budget, step, cap;
        int written, rate;
    };
    const Step steps[] = {
        {"no budget", -1, 0, 20, 500, 0, 100},
        {"a count ignores the budget", 5, 100, 20, 500, 5, 100},
        {"5 ms at 100 per second still asks for one", -1, 5, 0, 500, 1, 100},
        {"50 ms at 100 per second, 5 blocks in 20 ms", -1, 50, 20, 500, 5, 250},
        {"100 ms at 250 under a cap of 256", -1, 100, 20, 256, 25, 1250},
    };
    int left = dirty;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        g_Step = s.step;
        m_pSection->Timing().SetRateCap(s.cap);
        EXPECT_EQ(m_pSection->FlushDirtyBlock(s.count, s.budget), s.written);
        left -= s.written;
        EXPECT_EQ(DirtyNum(), left);
        EXPECT_EQ(m_pSection->Timing().GetRate(), s.rate);
    }
    EXPECT_EQ(m_pSection->FlushDirtyBlock(-1, -1), left) << "a negative budget writes everything";
    EXPECT_EQ(DirtyNum(), 0);
    EXPECT_EQ(m_pSection->Timing().GetRate(), 1250);
    EXPECT_EQ(m_pSection->FlushDirtyBlock(-1, 50), 0) << "nothing written leaves the rate";
    EXPECT_EQ(m_pSection->Timing().GetRate(), 1250);
}

TEST_F(KroYTccbManagerTest, ManagerFlushHasItsOwnRate)
{
    Dirty(10);
    const int dirty = DirtyNum();
    g_Step = 20;
    EXPECT_EQ(m_Manager.FlushDirtyBlock(-1, 0), 0);
    EXPECT_EQ(m_Manager.FlushDirtyBlock(-1, 50), 5);
    EXPECT_EQ(m_Manager.Timing().GetRate(), 250);
    EXPECT_EQ(m_pSection->Timing().GetRate(), 100);
    EXPECT_EQ(m_Manager.FlushDirtyBlock(-1, -1), dirty - 5);
    EXPECT_EQ(m_Manager.Timing().GetRate(), 250);
}

TEST_F(KroYTccbManagerTest, SwapInWithNothingPagedOut)
{
    g_Step = 1;
    EXPECT_EQ(m_pSection->SwapInBlock(-1, 50), 0);
    EXPECT_EQ(m_pSection->SwapInBlock(-1, 0), 0);
    EXPECT_EQ(m_Manager.SwapInBlock(-1, 0), 0);
    EXPECT_EQ(m_Manager.SwapInBlock(-1, 50), 0);
}

TEST_F(KroYTccbManagerTest, SectionsOwnTheirPagingFileObjectAndMakePlatformImages)
{
    PlatformFileTempTree tree;
    KroYTccbManager manager;
    ASSERT_EQ(manager.Init(1 << 20, nullptr, 0, 65536), 0);
    const KroZFileSpecify folder(tree.Root().c_str());
    KroYTccbSection* own = manager.Create(0, "Own0000", &folder, nullptr, 1 << 20);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(dynamic_cast<KroYTccbFileIO*>(own->GetFileIO()), nullptr);
    KroYTccbFileIO given;
    KroYTccbSection* borrowed = manager.Create(0, "Given0000", &folder, &given, 1 << 20);
    ASSERT_NE(borrowed, nullptr);
    EXPECT_EQ(borrowed->GetFileIO(), nullptr) << "a given object stays the caller's";
    EXPECT_EQ(manager.Create(0, "Bad0000", nullptr, nullptr, 1 << 20), nullptr);
    EXPECT_EQ(manager.Open("Own0000", &folder, nullptr, 1 << 20), nullptr);
    EXPECT_EQ(manager.GetSectionNum(), 2);

    KroZTccb* t = own->CreateTccb(4, nullptr, 0, -1, 0, nullptr);
    auto* platform = dynamic_cast<KroYTccb*>(t);
    ASSERT_NE(platform, nullptr);
    CRect r(1, 2, 3, 4);
    const _KROZRECT empty = platform->GetValidRect(&r);
    EXPECT_EQ(empty.left | empty.top | empty.right | empty.bottom, 0);
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
    ASSERT_EQ(t->SetPixel(-3, 7, "\x01\x02\x03\x04"), 0);
    const _KROZRECT one = platform->GetValidRect(&r);
    EXPECT_EQ(one.left, -3);
    EXPECT_EQ(one.bottom, 8);
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.right, -2);
    EXPECT_EQ(manager.Dispose(borrowed), 0);
}
