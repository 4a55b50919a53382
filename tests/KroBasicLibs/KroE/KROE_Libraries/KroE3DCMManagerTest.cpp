#include "KroE3DCMManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "KroZDebug.h"
#include "KroZHS2009Flag.h"
#include "KroZStorage.h"
#include "KroZStringEx2.h"
#include "PathSpecTestSupport.h"

namespace {

// Mapping data of the tests: the text "3DLUT <identifier>" and anything after it.
int16_t ReadTestMapping(KroZColor3DLut& lut, KroZStorage& storage)
{
    char text[64] = {};
    int32_t count = static_cast<int32_t>(sizeof(text) - 1);
    const int16_t status = storage.Read(text, count);
    if (status != 0 && count <= 0)
        return status;
    int id = 0;
    if (std::sscanf(text, "3DLUT %d", &id) != 1)
        return -7;
    lut.SetID(static_cast<KroZColor3DTypeDefine::_ID_3DLUT>(id));
    return 0;
}

class KroE3DCMManagerTest : public PathSpecFileSystem {
protected:
    void SetUp() override
    {
        PathSpecFileSystem::SetUp();
        m_PreviousReader = KroZColor3DLut::SetMappingDataReader(ReadTestMapping);
    }
    void TearDown() override
    {
        KroZColor3DLut::SetMappingDataReader(m_PreviousReader);
        PathSpecFileSystem::TearDown();
    }

    KroYPathSpecA File(const std::string& name, const std::string& contents)
    {
        m_Tree.WriteFile(name, contents);
        return PathOf(name);
    }
    KroYPathSpecA PathOf(const std::string& name)
    {
        KroYPathSpecA path;
        EXPECT_EQ(path.Set(m_Tree.Path(name).c_str()), 0);
        return path;
    }
    static KroZColor3DTypeDefine::_ID_3DLUT Id(int id) { return static_cast<KroZColor3DTypeDefine::_ID_3DLUT>(id); }

    KroZColor3DLut::MappingDataReader m_PreviousReader = nullptr;
};

std::string AssertLog()
{
    KroZStringEx2 out;
    KroZDebug::GetAssertLog(&out, "\n");
    return static_cast<const char*>(out);
}

int Occurrences(const std::string& text, const std::string& needle)
{
    int count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

TEST_F(KroE3DCMManagerTest, NewManagerFindsNothingAndHasNothingToLoad)
{
    KroE3DCMManager manager;
    EXPECT_TRUE(manager.IsDelayLoad());
    KroZObjContainer<KroZColor3DMapping> out;
    int slot = 77;
    EXPECT_EQ(manager.Search3DMapping(&out, Id(1), &slot), -1);
    EXPECT_EQ(out.Get(), nullptr);
    EXPECT_EQ(slot, 77);
    EXPECT_EQ(manager.AppendDelay(), 1);
    EXPECT_EQ(manager.Append3DMapping(KroZObjContainer<KroZColor3DMapping>()), -1);
}

TEST_F(KroE3DCMManagerTest, QueueHoldsThirtyTwoFilesUntilTheFirstSearch)
{
    KroE3DCMManager manager;
    for (int i = 0; i < 32; ++i) {
        const std::string name = "m" + std::to_string(i) + ".q3d";
        ASSERT_EQ(manager.Append3DMapping(File(name, "3DLUT " + std::to_string(100 + i))), 0) << i;
    }
    EXPECT_EQ(manager.Append3DMapping(File("extra.q3d", "3DLUT 999")), -1);
    EXPECT_EQ(manager.GetDelayCount(), 32);
    EXPECT_EQ(manager.GetMappingCount(), 0);

    KroZObjContainer<KroZColor3DMapping> out;
    int slot = -1;
    EXPECT_EQ(manager.Search3DMapping(&out, Id(105), &slot), 0);
    EXPECT_EQ(slot, 5);
    ASSERT_NE(out.Get(), nullptr);
    EXPECT_EQ(out.Get()->Get3DLutID(), Id(105));
    EXPECT_EQ(out.Get()->GetMaxValue(), KroE3DCMManager::kMappingMaxValue);
    EXPECT_EQ(manager.GetDelayCount(), 0);
    EXPECT_EQ(manager.GetMappingCount(), 32);

    // The list is full: a new identifier is refused, a known one still replaces.
    EXPECT_EQ(manager.Append3DMapping(File("new.q3d", "3DLUT 999")), 0);  // queued
    EXPECT_EQ(manager.AppendDelay(), -1);
    EXPECT_EQ(manager._Search3DMapping(nullptr, Id(999), nullptr), -1);
    EXPECT_EQ(manager.Append3DMapping(File("again.q3d", "3DLUT 131")), 0);
    EXPECT_EQ(manager.AppendDelay(), 1);
    EXPECT_EQ(manager.GetMappingCount(), 32);
}

TEST_F(KroE3DCMManagerTest, InvalidPathIsNotQueued)
{
    KroE3DCMManager manager;
    EXPECT_EQ(manager.Append3DMapping(KroYPathSpecA()), -1);
    EXPECT_EQ(manager.GetDelayCount(), 0);
}

TEST_F(KroE3DCMManagerTest, SameIdentifierReplacesTheLoadedMapping)
{
    KroE3DCMManager manager;
    ASSERT_EQ(manager.Append3DMapping(File("a.q3d", "3DLUT 7 first")), 0);
    ASSERT_EQ(manager.Append3DMapping(File("b.q3d", "3DLUT 8")), 0);
    KroZObjContainer<KroZColor3DMapping> first;
    ASSERT_EQ(manager.Search3DMapping(&first, Id(7), nullptr), 0);

    ASSERT_EQ(manager.Append3DMapping(File("c.q3d", "3DLUT 7 second")), 0);
    KroZObjContainer<KroZColor3DMapping> second;
    int slot = -1;
    ASSERT_EQ(manager.Search3DMapping(&second, Id(7), &slot), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_EQ(manager.GetMappingCount(), 2);
    // The searcher's holder keeps the replaced mapping alive.
    EXPECT_EQ(first.Get()->Get3DLutID(), Id(7));

    // An already read mapping handed over in a container replaces the same way.
    ASSERT_EQ(manager.Append3DMapping(first), 0);
    KroZObjContainer<KroZColor3DMapping> third;
    ASSERT_EQ(manager._Search3DMapping(&third, Id(7), nullptr), 0);
    EXPECT_EQ(third.Get(), first.Get());
    EXPECT_EQ(manager.GetMappingCount(), 2);
}

TEST_F(KroE3DCMManagerTest, FailedDelayedLoadIsRecordedOnceAndTheRestLoads)
{
    KroE3DCMManager manager;
    ASSERT_EQ(manager.Append3DMapping(File("one.q3d", "3DLUT 1")), 0);
    ASSERT_EQ(manager.Append3DMapping(File("broken-two.q3d", "not a table")), 0);
    ASSERT_EQ(manager.Append3DMapping(File("three.q3d", "3DLUT 3")), 0);
    const std::string before = AssertLog();

    EXPECT_EQ(manager.AppendDelay(), -7);
    EXPECT_EQ(manager.GetDelayCount(), 0);
    EXPECT_EQ(manager._Search3DMapping(nullptr, Id(1), nullptr), 0);
    EXPECT_EQ(manager._Search3DMapping(nullptr, Id(3), nullptr), 0);
    EXPECT_EQ(manager.GetMappingCount(), 2);

    const std::string after = AssertLog();
    const std::string message = "遅延読み込みに失敗しました。";
    EXPECT_EQ(Occurrences(after, "broken-two.q3d"), Occurrences(before, "broken-two.q3d") + 1) << after;
    EXPECT_EQ(Occurrences(after, message), Occurrences(before, message) + 1);
    EXPECT_EQ(Occurrences(after, "one.q3d"), Occurrences(before, "one.q3d"));
    EXPECT_EQ(manager.AppendDelay(), 1);
}

TEST_F(KroE3DCMManagerTest, ImmediateModeReadsAtOnce)
{
    KroZHS2009Flag::ms_bHS2009 = false;
    KroE3DCMManager manager;
    KroZHS2009Flag::ms_bHS2009 = true;
    EXPECT_FALSE(manager.IsDelayLoad());
    EXPECT_EQ(manager.Append3DMapping(File("now.q3d", "3DLUT 42")), 0);
    EXPECT_EQ(manager.GetMappingCount(), 1);
    EXPECT_EQ(manager.GetDelayCount(), 0);
    EXPECT_EQ(manager.Append3DMapping(File("bad.q3d", "nothing")), -7);
    EXPECT_NE(manager.Append3DMapping(PathOf("missing.q3d")), 0);
    EXPECT_EQ(manager.GetMappingCount(), 1);
}

TEST_F(KroE3DCMManagerTest, TextThatIsNotMappingDataDoesNotLoad)
{
    KroZColor3DLut::SetMappingDataReader(nullptr);  // the table's own stream reader
    KroE3DCMManager manager;
    ASSERT_EQ(manager.Append3DMapping(File("x.q3d", "3DLUT 5")), 0);
    EXPECT_NE(manager.AppendDelay(), 0);
    EXPECT_EQ(manager.GetMappingCount(), 0);
    KroZColor3DMapping mapping(4095);
    EXPECT_EQ(mapping.ReadMappingData(nullptr), -1);
    EXPECT_EQ(mapping.Get3DLutID(), KroZColor3DTypeDefine::_ID_3DLUT_NONE);
}

// Searches on four threads while files are queued and loaded and mappings are inserted.
class KroE3DCMManagerConcurrency : public KroE3DCMManagerTest {};

TEST_F(KroE3DCMManagerConcurrency, SearchesDuringDelayedLoadsAndInserts)
{
    KroE3DCMManager manager;
    ASSERT_EQ(manager.Append3DMapping(File("base.q3d", "3DLUT 1")), 0);
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::vector<std::thread> searchers;
    for (int t = 0; t < 4; ++t) {
        searchers.emplace_back([&, t] {
            while (!stop.load()) {
                KroZObjContainer<KroZColor3DMapping> out;
                int slot = -1;
                if (manager.Search3DMapping(&out, Id(1 + t % 2), &slot) == 0 && out.Get() != nullptr &&
                    out.Get()->Get3DLutID() == Id(1 + t % 2))
                    found.fetch_add(1);
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        const std::string name = "r" + std::to_string(round) + ".q3d";
        EXPECT_EQ(manager.Append3DMapping(File(name, "3DLUT " + std::to_string(2 + round % 3))), 0);
        KroZObjContainer<KroZColor3DMapping> inserted;
        EXPECT_EQ(manager.Search3DMapping(&inserted, Id(2 + round % 3), nullptr), 0);
        EXPECT_EQ(manager.Append3DMapping(inserted), 0);
    }
    stop.store(true);
    for (std::thread& thread : searchers)
        thread.join();
    EXPECT_GT(found.load(), 0);
    EXPECT_EQ(manager.GetMappingCount(), 4);
}

} // namespace
