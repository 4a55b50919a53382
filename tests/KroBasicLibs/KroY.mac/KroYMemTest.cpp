#include "KroYMem.h"

#include "MemoryInfo.h"

#include <gtest/gtest.h>

namespace {

std::optional<uint64_t> g_PosedMegabytes;

// Poses as a machine with the given installed memory for the life of the object.
class PosedMachine {
public:
    explicit PosedMachine(std::optional<uint64_t> megabytes)
    {
        g_PosedMegabytes = megabytes;
        m_Previous = SetInstalledMemoryQuery([] { return g_PosedMegabytes; });
    }
    ~PosedMachine() { SetInstalledMemoryQuery(m_Previous); }

private:
    InstalledMemoryQuery m_Previous;
};

} // namespace

TEST(KroYMem, QueriesFollowInstalledMemory)
{
    struct Case {
        uint64_t megabytes;
        int64_t physicalEx;
        int32_t physical;
        int64_t availableEx;
        int32_t available;
    };
    const Case cases[] = {
        {4096, 4294967296, 2147483647, 4190109696, 2147483647},
        {1024, 1073741824, 1073741824, 968884224, 968884224},
        {150, 157286400, 157286400, 104857600, 104857600},
        {200, 209715200, 209715200, 104857600, 104857600},
        {201, 210763776, 210763776, 105906176, 105906176},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        PosedMachine machine(c.megabytes);
        EXPECT_EQ(KroYMem::GetPhysicalMemoryBytesEx(), c.physicalEx);
        EXPECT_EQ(KroYMem::GetPhysicalMemoryBytes(), c.physical);
        EXPECT_EQ(KroYMem::GetAvailablePhysicalMemoryBytesEx(), c.availableEx);
        EXPECT_EQ(KroYMem::GetAvailablePhysicalMemoryBytes(), c.available);
    }
}

TEST(KroYMem, UnreportedSizeStillFollowsTheRules)
{
    PosedMachine machine(std::nullopt);
    const int64_t physical = KroYMem::GetPhysicalMemoryBytesEx();
    EXPECT_GT(physical, 0);
    EXPECT_EQ(KroYMem::GetAvailablePhysicalMemoryBytesEx(), std::max<int64_t>(physical - 104857600, 104857600));
}

TEST(KroYMem, AbsurdSizeDoesNotOverflow)
{
    PosedMachine machine(UINT64_MAX);
    EXPECT_GT(KroYMem::GetPhysicalMemoryBytesEx(), 0);
    EXPECT_EQ(KroYMem::GetPhysicalMemoryBytes(), 2147483647);
}

TEST(KroYMem, WindowsQueriesGiveFixedAnswers)
{
    EXPECT_EQ(KroYMem::GetFreePhysicalMemoryBytes(), 0);
    EXPECT_EQ(KroYMem::GetMemoryLoad(), 50);
    EXPECT_EQ(KroYMem::GetWorkingSetMinBytes(), -21001);
    EXPECT_EQ(KroYMem::SetWorkingSetBytes(1 << 20, 1 << 24), -21000);
}
