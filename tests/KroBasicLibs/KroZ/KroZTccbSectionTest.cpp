#include "KroZTccbSection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "KroZTccbTestSupport.h"

using tccbtest::Store;

namespace {

struct Owner {
    std::vector<int>* pAsked;
    int id;
    KROZSTATUS answer;
};

KROZSTATUS AskOwner(void* pData, KroZTccb* pTccb)
{
    auto* p = static_cast<Owner*>(pData);
    p->pAsked->push_back(p->id);
    if (p->answer == 0)
        pTccb->DisposeMySelf();
    return p->answer;
}

} // namespace

TEST(KroZTccbSection, Positions)
{
    Store store;
    KroZTccbSection& s = *store.m_pSection;
    EXPECT_EQ(s.GetTccb(-1), nullptr);
    EXPECT_EQ(s.DupTccb(nullptr, -1, 0, nullptr), nullptr);
    KroZTccb* a = s.CreateTccb(4, nullptr, 0, 0, 1, "a");
    KroZTccb* b = s.CreateTccb(4, nullptr, 0, 1, 2, "b");  // equal to the count: appends
    EXPECT_EQ(s.CreateTccb(4, nullptr, 0, 3, 3, "c"), nullptr);
    EXPECT_EQ(s.GetTccbNum(), 2);
    KroZTccb* c = s.CreateTccb(4, nullptr, 0, 1, 3, "c");
    EXPECT_EQ(s.GetTccb(0), a);
    EXPECT_EQ(s.GetTccb(1), c);
    EXPECT_EQ(s.GetTccb(2), b);
    EXPECT_EQ(s.GetTccb(-1), b);
    EXPECT_EQ(s.GetTccb(3), nullptr);
    KroZTccb* d = s.DupTccb(c, 0, 5, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetTag(), 3);
    EXPECT_STREQ(d->GetName(), "c");
    EXPECT_EQ(s.GetTccb(0), d);
    KroZTccb* last = s.DupTccb(nullptr, -1, 7, "x");
    EXPECT_EQ(last->GetTag(), 7);
    EXPECT_STREQ(last->GetName(), "x");
    EXPECT_EQ(s.DisposeTccb(d), 0);
    EXPECT_EQ(s.DisposeTccb(d), -10401);
    EXPECT_EQ(s.CreateTccb(9, nullptr, 0, -1, 1, nullptr), nullptr);
    EXPECT_EQ(s.GetTccbNum(), 4);
}

TEST(KroZTccbSection, RequestDisposeAsksOldestFirst)
{
    struct Case {
        KROZSTATUS older, younger;
        std::vector<int> asked;
        KROZSTATUS result;
    };
    const Case cases[] = {{1, 1, {1, 2}, 1}, {0, 1, {1}, 0}, {1, 0, {1, 2}, 0}};
    for (const Case& c : cases) {
        Store store;
        KroZTccbSection& s = *store.m_pSection;
        EXPECT_EQ(s.RequestDisposeTccb(), 1);
        std::vector<int> asked;
        Owner o1{&asked, 1, c.older}, o2{&asked, 2, c.younger};
        KroZTccb* older = store.New(4);
        store.New(4);
        KroZTccb* younger = store.New(4);
        // Registered youngest first: the order of asking follows creation, not registration.
        younger->SetDisposeRequestFunc(AskOwner, &o2);
        older->SetDisposeRequestFunc(AskOwner, &o1);
        EXPECT_EQ(s.CountTemporaryTccb(), 2);
        EXPECT_EQ(s.RequestDisposeTccb(), c.result);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(s.GetTccbNum(), c.result == 0 ? 2 : 3);
    }
}

TEST(KroZTccbSection, TileStorePathAndName)
{
    struct Case {
        const char* file;
        const char* tcs;
    };
    const Case cases[] = {{"/tmp/x/cache.bin", "/tmp/x/cache.tcs"},
                          {"/tmp/x/.hidden", "/tmp/x/.hidden.tcs"},
                          {"/tmp/x/plain", "/tmp/x/plain.tcs"}};
    for (const Case& c : cases) {
        KroZTccbSection s(nullptr);
        ASSERT_EQ(s.Create("n", KroZFileSpecify(c.file)), 0);
        KroZFileSpecify out;
        s.GetTCSPathName(&out);
        EXPECT_STREQ(static_cast<const char*>(out.m_FullPathName), c.tcs);
        s.Dispose();
    }
    KroZTccbSection s(nullptr);
    EXPECT_EQ(s.MaintenanceVMFile(), -1);
    EXPECT_EQ(s.Create(std::string(512, 'a').c_str(), KroZFileSpecify("/tmp/x/y")), -10001);
    EXPECT_EQ(s.Create(std::string(511, 'a').c_str(), KroZFileSpecify("/tmp/x/y")), 0);
    s.Dispose();
}

TEST(KroZTccbManager, SizingAndLookup)
{
    EXPECT_EQ(KroZTccbManager::CalcSlots(256ull << 20, 65536), 4096);
    EXPECT_EQ(KroZTccbManager::CalcSlots(20ull << 30, 65536), 327680);
    EXPECT_EQ(KroZTccbManager::CalcGrowStep(327680), 1024);
    EXPECT_EQ(KroZTccbManager::CalcGrowStep(KroZTccbManager::CalcSlots(1 << 20, 65536)), 1);
    {
        KroZTccbManager m;
        EXPECT_EQ(m.Init(10, nullptr, 0, 4), 0);
        EXPECT_EQ(m.GetMemVirtualManager().GetRealMemBlockNum(), 3);
    }
    Store store;
    KroZTccbManager& m = store.m_Manager;
    EXPECT_EQ(m.GetSection("TestSection0000"), store.m_pSection);
    EXPECT_EQ(m.GetSection("testsection0000"), nullptr);
    EXPECT_EQ(m.GetSection(-1), store.m_pSection);
    EXPECT_EQ(m.GetSection(1), nullptr);
    const KroZFileSpecify folder(store.m_Tree.Root().c_str());
    EXPECT_EQ(m.Create(0, std::string(600, 'n').c_str(), &folder, nullptr, 1 << 20), nullptr);
    KroZTccbSection* second = m.Create(0, "Second", &folder, nullptr, 1 << 20);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(store.m_Tree.Exists("Second.vm0"));
    EXPECT_EQ(m.GetSectionNum(), 2);
    EXPECT_EQ(m.Dispose(second), 0);
    EXPECT_FALSE(store.m_Tree.Exists("Second.vm0"));
    EXPECT_EQ(m.Dispose(second), -10401);
}
