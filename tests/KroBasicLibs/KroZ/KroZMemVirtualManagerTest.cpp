#include "KroZMemVirtualManager.h"

#include <cstring>
#include <gtest/gtest.h>

#include "KroYMemAlloc_Mac.h"
#include "KroZMemVirtual.h"
#include "KroZMemVirtualTestSupport.h"

using memvirtualtest::Fill;
using memvirtualtest::Holds;
using memvirtualtest::Store;

namespace {

// Three resident blocks, head to tail: A clean, B dirty, C locked; the pool is exhausted.
struct VictimScene {
    VictimScene() : store(256, 3), vm(store.Create("v", 8, 64))
    {
        c = Store::NewBlock(*vm, 3);
        lockedC = vm->LockForReference(c);
        b = Store::NewBlock(*vm, 2);
        a = Store::NewBlock(*vm, 1);
        EXPECT_EQ(vm->WriteBlock(a), 0);
    }
    ~VictimScene() { vm->UnlockForReference(c); }

    const KroZMemVirtualHandle& H(int k) const { return *vm->GetHandle(k); }

    Store store;
    KroZMemVirtual* vm;
    int a = -1, b = -1, c = -1;
    void* lockedC = nullptr;
};

} // namespace

TEST(KroZMemVirtualManager, InitTwiceAndAgainAfterEnd)
{
    KroZMemVirtualManager manager;
    EXPECT_EQ(manager.End(), KROZ_ERR_BLOCK_NOT_INIT);
    EXPECT_EQ(manager.ModifyRealMem(4), KROZ_ERR_BLOCK_NOT_INIT);
    EXPECT_EQ(manager.AllocRealMem(1), nullptr);
    EXPECT_EQ(manager.Init(0, 4, nullptr), KROZ_ERR_BLOCK_INIT);
    ASSERT_EQ(manager.Init(4094, 4, nullptr), 0);
    EXPECT_EQ(manager.GetBlockSize(), 4096);
    EXPECT_EQ(manager.Init(4096, 4, nullptr), KROZ_ERR_VM_ALREADY_INIT);
    void* p = manager.AllocRealMem(0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);  // blocks aligned to their size
    manager.FreeRealMem(p);
    manager.FreeRealMem(nullptr);
    EXPECT_EQ(manager.End(), 0);
    EXPECT_FALSE(manager.IsInit());
    EXPECT_EQ(manager.Init(256, 2, nullptr), 0);
}

TEST(KroZMemVirtualManager, ExhaustedPoolWithoutPagingOrVictims)
{
    Store store(256, 2);
    KroZMemVirtual* vm = store.Create("e", 8, 64);
    const int a = Store::NewBlock(*vm, 1);
    const int b = Store::NewBlock(*vm, 2);
    EXPECT_EQ(store.m_Manager.AllocRealMem(0), nullptr);
    vm->LockForReference(a);
    vm->LockForReference(b);
    EXPECT_EQ(store.m_Manager.AllocRealMem(1), nullptr);
    vm->UnlockForReference(a);
    vm->UnlockForReference(b);
}

TEST(KroZMemVirtualManager, VictimCleanFirstClear)
{
    VictimScene scene;
    ASSERT_EQ(scene.store.m_Manager.GetResidentNum(), 3);
    void* p = scene.store.m_Manager.AllocRealMem(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(scene.store.m_Manager.GetVictimCursor(), 2);
    EXPECT_EQ(scene.H(scene.b).m_pMemory, nullptr);  // B was written and taken
    EXPECT_EQ(scene.H(scene.b).m_nState, 1);
    EXPECT_NE(scene.H(scene.a).m_pMemory, nullptr);
    EXPECT_EQ(scene.H(scene.c).m_pMemory, scene.lockedC);
    scene.store.m_Manager.FreeRealMem(p);
    EXPECT_TRUE(Store::BlockHolds(*scene.vm, scene.b, 2));
}

TEST(KroZMemVirtualManager, VictimCleanFirstSet)
{
    VictimScene scene;
    KroZMemVirtualManager& manager = scene.store.m_Manager;
    manager.FreeRealMem(manager.AllocRealMem(1));  // victim cursor to 2, B now clean and out
    // Back to A clean, B dirty, C locked.
    int b = scene.b;
    void* p = scene.vm->LockForModify(b, 0);
    ASSERT_EQ(scene.vm->UnlockForModify(&b, p, 1), 0);
    scene.vm->LockForReference(scene.a);
    scene.vm->UnlockForReference(scene.a);
    ASSERT_EQ(manager.GetVictimCursor(), 2);
    ASSERT_EQ(scene.H(scene.b).m_nState, 2);

    manager.SetCleanFirst(1);
    p = manager.AllocRealMem(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(manager.GetVictimCursor(), 0);
    EXPECT_EQ(scene.H(scene.a).m_pMemory, nullptr);  // A taken
    EXPECT_NE(scene.H(scene.b).m_pMemory, nullptr);  // B skipped, not written
    EXPECT_EQ(scene.H(scene.b).m_nState, 2);
    manager.FreeRealMem(p);
}

TEST(KroZMemVirtualManager, ShrinkRefusedWithALockedBlockInTheCut)
{
    Store store(256, 8);
    KroZMemVirtual* vm = store.Create("s", 8, 64);
    std::vector<int> blocks;
    for (int i = 0; i < 8; ++i)
        blocks.push_back(Store::NewBlock(*vm, 10u + i));
    ASSERT_NE(vm->LockForReference(blocks[7]), nullptr);  // pool block 7: in the cut
    EXPECT_EQ(store.m_Manager.ModifyRealMem(4), KROZ_ERR_BLOCK_MODIFY);
    EXPECT_EQ(store.m_Manager.GetRealMemBlockNum(), 8);
    EXPECT_EQ(store.m_Manager.GetResidentNum(), 8);
    EXPECT_EQ(vm->GetDirtyNum(), 8);
    vm->UnlockForReference(blocks[7]);

    // Unlocked: the cut-off blocks are written first, then the pool shrinks.
    EXPECT_GE(store.m_Manager.ModifyRealMem(4), 0);  // 1 when the heap moved the pool
    EXPECT_EQ(store.m_Manager.GetRealMemBlockNum(), 4);
    EXPECT_EQ(store.m_Manager.GetResidentNum(), 4);
    EXPECT_EQ(vm->GetDirtyNum(), 4);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(Store::BlockHolds(*vm, blocks[i], 10u + static_cast<uint32_t>(i)));
}

TEST(KroZMemVirtualManager, GrowingKeepsLockedPointersAndBytes)
{
    KroYMemAlloc_Mac allocator;
    Store store(4096, 4, &allocator);
    KroZMemVirtual* vm = store.Create("g", 8, 64);
    const int k = Store::NewBlock(*vm, 5);
    void* p = vm->LockForModify(k, 0);
    EXPECT_EQ(store.m_Manager.ModifyRealMem(64), 0);
    EXPECT_EQ(vm->GetHandle(k)->m_pMemory, p);
    EXPECT_TRUE(Holds(p, 4096, 5));
    Fill(p, 4096, 6);
    int number = k;
    EXPECT_EQ(vm->UnlockForModify(&number, p, 1), 0);
    EXPECT_EQ(store.m_Manager.GetFreeRealMemBlockNum(), 63);
    EXPECT_TRUE(Store::BlockHolds(*vm, k, 6));
    store.m_Manager.End();

    // A pool whose region may move refuses any resize while a block is locked.
    Store moving(4096, 4);
    KroZMemVirtual* vm2 = moving.Create("m", 8, 64);
    const int j = Store::NewBlock(*vm2, 5);
    vm2->LockForReference(j);
    EXPECT_EQ(moving.m_Manager.ModifyRealMem(64), KROZ_ERR_BLOCK_MODIFY);
    vm2->UnlockForReference(j);
}

TEST(KroZMemVirtualManager, ListMembership)
{
    Store one(256, 4);
    Store other(256, 4);
    KroZMemVirtual* vm = other.Create("x", 8, 64);
    EXPECT_EQ(one.m_Manager.Dispose(vm), KROZ_ERR_VM_NOT_IN_LIST);
    EXPECT_EQ(one.m_Manager.Close(vm), KROZ_ERR_VM_NOT_IN_LIST);
    KroZMemVirtual* a = one.Create("a", 8, 64);
    KroZMemVirtual* b = one.Create("b", 8, 64);
    EXPECT_EQ(one.m_Manager.GetVirtualMemoryNum(), 2);
    Store::NewBlock(*a, 1);
    Store::NewBlock(*b, 2);
    delete a;  // deleted directly: it leaves the list and gives its memory back
    EXPECT_EQ(one.m_Manager.GetVirtualMemoryNum(), 1);
    EXPECT_EQ(one.m_Manager.GetResidentNum(), 1);
    EXPECT_FALSE(one.m_Tree.Exists("a.vm0"));
    EXPECT_EQ(one.m_Manager.End(), 0);
    EXPECT_EQ(one.m_Manager.GetResidentNum(), 0);
    EXPECT_FALSE(one.m_Tree.Exists("b.vm0"));
    EXPECT_EQ(one.m_Manager.Dispose(b), KROZ_ERR_BLOCK_NOT_INIT);
    EXPECT_EQ(one.m_Manager.Create(0, nullptr, nullptr, 8, 64), nullptr);
}
