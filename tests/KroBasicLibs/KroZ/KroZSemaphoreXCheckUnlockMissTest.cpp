#include "KroZSemaphoreXCheckUnlockMiss.h"

#include "KroZDebug.h"
#include "KroZStringEx2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class KroZSemaphoreXCheckUnlockMissTest : public testing::Test {
protected:
    void SetUp() override
    {
        KroZSemaphoreXCheckUnlockMiss::m_bCheckEnable = true;
        KroZSemaphoreXCheckUnlockMiss::m_bStopIfError = true;
    }
    void TearDown() override
    {
        KroZSemaphoreXCheckUnlockMiss::m_bCheckEnable = false;
        KroZSemaphoreXCheckUnlockMiss::m_bStopIfError = false;
    }

    uint64_t Reports() const { return KroZDebug::GetAssertFailureCount() - m_before; }

    KroZBlockSemaphoreListingX<2> m_first;
    KroZBlockSemaphoreListingX<2> m_second;
    uint64_t m_before = KroZDebug::GetAssertFailureCount();
};

} // namespace

// A stopping check reports and returns: the thread is never parked.
TEST_F(KroZSemaphoreXCheckUnlockMissTest, Check0ReportsHeldMembersAndCarriesOn)
{
    KroZSemaphoreXCheckUnlockMiss check;
    check.Check0(_LIST_KIND_2, "idle", 1, 2);
    EXPECT_EQ(Reports(), 0u);

    ASSERT_TRUE(m_first.LockExclusive(10, "holder"));
    ASSERT_EQ(m_second.ConnectList(_LIST_KIND_2, "named"), -1) << "already listed";
    KroZSemaphoreX named;
    ASSERT_EQ(named.ConnectList(_LIST_KIND_2, "named"), 0);
    ASSERT_TRUE(named.LockExclusive(11, "holder"));
    check.Check0(_LIST_KIND_2, "why", 1, 2);
    EXPECT_EQ(Reports(), 1u);

    const int nMe = static_cast<int>(reinterpret_cast<uintptr_t>(MPCurrentTaskID()));
    const std::string expected =
        "KroZSemaphoreXCheckUnlockMiss::Check0() : val0=1 val1=2 why LockedSemCnt=2/" +
        std::to_string(KroZSemaphoreX::GetTotalListingSemaphoreCnt(_LIST_KIND_2)) + " MyTID=" + std::to_string(nMe) +
        "\r\nExLockCnt=1 TID=" + std::to_string(nMe) + " LockPos=holder(11) Name=named\r\nExLockCnt=1 TID=" +
        std::to_string(nMe) + " LockPos=holder(10) \r\n";
    KroZStringEx2 traces;
    KroZDebug::GetTraceLog(&traces);
    const std::string text = static_cast<const char*>(traces);
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
    named.UnlockExclusive();
    m_first.UnlockExclusive();
}

TEST_F(KroZSemaphoreXCheckUnlockMissTest, CheckReportsChangesAndStoresTheCurrentState)
{
    KroZSemaphoreXCheckUnlockMiss check;
    ASSERT_TRUE(m_first.LockExclusive(1, "a"));
    ASSERT_TRUE(m_second.LockExclusive(2, "b"));
    ASSERT_TRUE(m_second.LockExclusive(3, "b"));

    check.Check(_LIST_KIND_2, "first", 0, 0);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(check.GetLockedCnt(), 2);
    EXPECT_EQ(check.GetLockedExTotalCnt(), 3);

    check.Check(_LIST_KIND_2, "unchanged", 0, 0);
    EXPECT_EQ(Reports(), 1u);

    m_second.UnlockExclusive();
    check.Check(_LIST_KIND_2, "hold count changed", 0, 0);
    EXPECT_EQ(Reports(), 2u);
    EXPECT_EQ(check.GetLockedExTotalCnt(), 2);

    m_second.UnlockExclusive();
    m_first.UnlockExclusive();
}

TEST_F(KroZSemaphoreXCheckUnlockMissTest, ANegativeCountSkipsOneComparison)
{
    ASSERT_TRUE(m_first.LockExclusive(1, "a"));
    KroZSemaphoreXCheckUnlockMiss check(-1, 0);
    check.Check(_LIST_KIND_2, nullptr, 0, 0);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(check.GetLockedCnt(), 1);
    EXPECT_EQ(check.GetLockedExTotalCnt(), 1);
    m_first.UnlockExclusive();
}

TEST_F(KroZSemaphoreXCheckUnlockMissTest, DisabledChecksDoNothing)
{
    KroZSemaphoreXCheckUnlockMiss::m_bCheckEnable = false;
    ASSERT_TRUE(m_first.LockExclusive(1, "a"));
    KroZSemaphoreXCheckUnlockMiss check(5, 7);
    check.Check0(_LIST_KIND_2, nullptr, 0, 0);
    check.Check(_LIST_KIND_2, nullptr, 0, 0);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(check.GetLockedCnt(), 5);
    EXPECT_EQ(check.GetLockedExTotalCnt(), 7);
    m_first.UnlockExclusive();
}
