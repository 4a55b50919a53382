#include "KroZCPU.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

class KroZCPUTest : public ::testing::Test {
protected:
    void SetUp() override { KroZCPU::dwInit = 0, KroZCPU::dwCPUType = 0; }
    void TearDown() override { KroZCPU::dwInit = 0, KroZCPU::dwCPUType = 0; }
};

TEST_F(KroZCPUTest, NativeTypesMapToTheirCodes)
{
    struct Row {
        long native;
        unsigned int code;
    };
    const Row rows[] = {{0, 0x6000001},   {4, 0x6000005},   {5, 0},           {256, 0},
                        {257, 0x6000006}, {258, 0},         {266, 0x600000D}, {268, 0x600000E},
                        {272, 0x600800F}, {-1, 0},          {0x10A, 0x600000D}};
    for (const Row& row : rows)
        EXPECT_EQ(KroZCPU::ConvertNativeCPUType(row.native), row.code) << row.native;
}

TEST_F(KroZCPUTest, TheSystemKnowsNoTypeAndTheAnswerIsCached)
{
    EXPECT_EQ(KroZCPU::GetCPUType(), 0u);
    EXPECT_NE(KroZCPU::dwInit, 0u);
    KroZCPU::dwCPUType = 0x6000007;  // a cached answer is not asked again
    EXPECT_EQ(KroZCPU::GetCPUType(), 0x6000007u);
    EXPECT_EQ(KroZCPU::CheckCPUType(), 0u);
    EXPECT_EQ(KroZCPU::GetCPUType(), 0u);
}

TEST_F(KroZCPUTest, ThreadsRacingTheFirstQueryAllSeeTheStoredType)
{
    KroZCPU::dwCPUType = 0x6000007;  // a stale value from before: the first query replaces it
    std::vector<std::thread> threads;
    std::vector<unsigned int> seen(8, 1);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = KroZCPU::GetCPUType(); });
    for (std::thread& t : threads)
        t.join();
    for (unsigned int type : seen)
        EXPECT_EQ(type, 0u);
}

TEST_F(KroZCPUTest, SetTypeOverridesTheSystem)
{
    KroZCPU::SetCPUType(0x6000006);
    EXPECT_EQ(KroZCPU::GetCPUType(), 0x6000006u);
}

TEST_F(KroZCPUTest, ExtensionChecksAreNeverAnsweredHere)
{
    using Check = void (*)(KroZCPU::_TRI_STATE*);
    const Check checks[] = {KroZCPU::CheckEnableSSE2,  KroZCPU::CheckEnableSSE3,  KroZCPU::CheckEnableSSSE3,
                            KroZCPU::CheckEnableSSE41, KroZCPU::CheckEnableSSE42, KroZCPU::CheckEnableSSE4a,
                            KroZCPU::CheckEnableSSE5,  KroZCPU::CheckEnableAVX,   KroZCPU::CheckEnableAVX2};
    for (Check check : checks) {
        KroZCPU::_TRI_STATE state = KroZCPU::_TRI_STATE_ENABLE;
        check(&state);
        EXPECT_EQ(state, 0);
    }
    unsigned char logical = 7, physical = 9;
    EXPECT_EQ(KroZCPU::GetHTTInfo(&logical, &physical), 0);
    EXPECT_EQ(logical, 7);
    EXPECT_EQ(physical, 9);
    EXPECT_EQ(KroZCPU::GetCPUExtended(), 0u);
}

TEST_F(KroZCPUTest, ProcessorNames)
{
    const char sorry[] = "Sorry, it's impossible to check whose name correctly.";
    struct Row {
        unsigned int type;
        const char* name;
    };
    const Row rows[] = {{0, "Intel 486DX/486SX/487/DX2/DX2 ODP/486SL/SX2/WBE DX2/DX4/DX4 ODP"},
                        {21, "Intel 80386DX/SX/Series"},
                        {22, sorry},
                        {54, "Cyrix 6th generation architecture MPU whose name is unknown by this function"},
                        {97, "AMD K5  (Model0)"},
                        {104, "AMD K6-2(Model8)"},
                        {145, "IDT WinChip2"},
                        {146, sorry}};
    for (const Row& row : rows) {
        char buffer[77];
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(KroZCPU::GetCPUNameString(0, row.type, buffer), 1);
        EXPECT_STREQ(buffer, row.name) << row.type;
    }
    EXPECT_EQ(std::strlen("Intel 5th generation architecture MPU whose name is unknown by this function"), 76u);
    EXPECT_EQ(KroZCPU::GetCPUNameString(0, 5, nullptr), 0);
}

} // namespace
