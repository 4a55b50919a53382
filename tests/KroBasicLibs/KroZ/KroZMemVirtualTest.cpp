#include "KroZMemVirtual.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "KroZFile.h"
#include "KroZMemVirtualTestSupport.h"
#include "KroZStorage.h"

using memvirtualtest::Fill;
using memvirtualtest::Holds;
using memvirtualtest::Store;

namespace {

constexpr unsigned kBig = 65536;
constexpr int kUnit = 128;

// Writes n blocks in order, block i to slot i, each paged out as needed.
std::vector<int> WriteBlocks(KroZMemVirtual& vm, int n)
{
    std::vector<int> blocks;
    for (int i = 0; i < n; ++i) {
        const int k = Store::NewBlock(vm, static_cast<uint32_t>(i));
        EXPECT_GE(k, 0);
        EXPECT_EQ(vm.WriteBlock(k), 0);
        blocks.push_back(k);
    }
    return blocks;
}

uint64_t LengthInSlots(const KroZMemVirtual& vm) { return vm.GetFileIO()->GetFileSize() / kBig; }

struct PlacementCase {
    const char* name;
    int written;
    std::vector<std::pair<int, int>> freed;  // ranges of written blocks, freed in order
    uint64_t slotsAfter;
};

} // namespace

TEST(KroZMemVirtual, PlacementGrowthAndCutTable)
{
    const PlacementCase cases[] = {
        {"first write makes one unit", 1, {}, kUnit},
        {"a full file of two units grows by one", 2 * kUnit + 1, {}, 3 * kUnit},
        {"a free below the last unit cuts nothing", 2 * kUnit + 1, {{200, 201}}, 3 * kUnit},
        {"the three-unit cut", 2 * kUnit + 1, {{kUnit, 2 * kUnit}, {2 * kUnit, 2 * kUnit + 1}}, kUnit},
        {"everything freed cuts to 0", kUnit + 1, {{0, kUnit + 1}}, 0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Store store(kBig, 8);
        KroZMemVirtual* vm = store.Create("p", kUnit, 4096);
        ASSERT_NE(vm, nullptr);
        EXPECT_EQ(LengthInSlots(*vm), 0u);
        const std::vector<int> blocks = WriteBlocks(*vm, c.written);
        EXPECT_EQ(vm->GetHandle(blocks.back())->m_nFileSlot, c.written - 1);
        for (const auto& [from, to] : c.freed) {
            for (int i = from; i < to; ++i)
                EXPECT_EQ(vm->Free(blocks[static_cast<size_t>(i)]), 0);
        }
        EXPECT_EQ(LengthInSlots(*vm), c.slotsAfter);
    }
}

TEST(KroZMemVirtual, CutOffVMFileOnEmptyAndShortFiles)
{
    KroZMemVirtualFileIO file;  // outlives the virtual memory that uses it
    Store store(kBig, 8);
    KroZMemVirtual* vm = store.Create("c", kUnit, 4096, 0, &file);
    ASSERT_NE(vm, nullptr);
    ASSERT_EQ(file.Expand(uint64_t(kUnit) * kBig - 1), 0);
    EXPECT_EQ(vm->CutOffVMFile(-1, "test"), 1);  // shorter than one unit
    ASSERT_EQ(file.Expand(2ull * kUnit * kBig), 0);
    EXPECT_EQ(vm->CutOffVMFile(-1, "test"), 0);
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_EQ(vm->MaintenanceVMFile(), 1);  // nothing live, nothing left to do
}

TEST(KroZMemVirtual, MaintenanceMovesTheTailDownAndCuts)
{
    Store store(4096, 4);
    KroZMemVirtual* vm = store.Create("m", 4, 64);
    ASSERT_NE(vm, nullptr);
    std::vector<int> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(Store::NewBlock(*vm, 100u + i));
        ASSERT_EQ(vm->WriteBlock(blocks.back()), 0);
    }
    EXPECT_EQ(vm->GetFileIO()->GetFileSize(), 12u * 4096);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(vm->Free(blocks[static_cast<size_t>(i)]), 0);
    EXPECT_EQ(vm->GetFileIO()->GetFileSize(), 12u * 4096);  // slots 8..11 still used

    EXPECT_EQ(vm->MaintenanceVMFile(), 0);
    EXPECT_EQ(vm->GetFileIO()->GetFileSize(), 4u * 4096);
    EXPECT_EQ(vm->GetDirtyNum(), 4);
    EXPECT_EQ(vm->MaintenanceVMFile(), 1);
    EXPECT_EQ(vm->FlushDirtyBlock(-1), 4);
    for (int i = 8; i < 12; ++i) {
        EXPECT_LT(vm->GetHandle(blocks[static_cast<size_t>(i)])->m_nFileSlot, 4);
        EXPECT_TRUE(Store::BlockHolds(*vm, blocks[static_cast<size_t>(i)], 100u + i));
    }
}

TEST(KroZMemVirtual, FilesAreNamedPrivateAndNeverReplaced)
{
    Store store(4096, 4);
    store.m_Tree.WriteFile("taken.vm0", "keep");
    EXPECT_EQ(store.Create("taken", 4, 64), nullptr);
    EXPECT_EQ(store.m_Tree.ReadFile("taken.vm0"), "keep");
    KroZMemVirtual direct(&store.m_Manager);
    const KroZFileSpecify taken = store.PathOf("taken.tcs");
    EXPECT_EQ(direct.Create(0, &taken, nullptr, 4, 64), KROZ_ERR_VMFILE_EXISTS);

    KroZMemVirtual* vm = store.Create("Section.tcs", 4, 64);
    ASSERT_NE(vm, nullptr);
    EXPECT_STREQ(vm->GetSwpPath().m_FullPathName, store.m_Tree.Path("Section.vm0").c_str());
    EXPECT_STREQ(vm->GetVmsPath().m_FullPathName, store.m_Tree.Path("Section.vm1").c_str());
    struct stat info;
    ASSERT_EQ(stat(store.m_Tree.Path("Section.vm0").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
    EXPECT_EQ(vm->CopyToFile(&taken), KROZ_ERR_NOT_OFFERED);

    EXPECT_EQ(store.Create("nofolder/x", 4, 64), nullptr);
    EXPECT_EQ(store.m_Manager.GetVirtualMemoryNum(), 1);
    EXPECT_EQ(store.m_Manager.Dispose(vm), 0);
    EXPECT_FALSE(store.m_Tree.Exists("Section.vm0"));
}

TEST(KroZMemVirtual, VMSFileOfThreeBlocksAndClose)
{
    Store store(4096, 4);
    KroZMemVirtual* vm = store.Create("v", 0, 3, 3);
    ASSERT_NE(vm, nullptr);
    const int a = Store::NewBlock(*vm, 1);
    const int b = Store::NewBlock(*vm, 2);
    ASSERT_EQ(vm->Dup(b), b);
    ASSERT_EQ(vm->Alloc(), 2);
    EXPECT_EQ(vm->Alloc(), KROZ_ERR_VM_NO_ENTRY);

    EXPECT_EQ(store.m_Manager.Close(vm), 0);  // flushes, writes the VMS file, keeps both files
    const std::string vms = store.m_Tree.ReadFile("v.vm1");
    ASSERT_EQ(vms.size(), 32u);
    int32_t header[2];
    std::memcpy(header, vms.data(), 8);
    EXPECT_EQ(header[0], 1);
    EXPECT_EQ(header[1], 3);
    const int expectedState[3] = {1, 1, 0};
    const int expectedShare[3] = {1, 2, 1};
    for (int k = 0; k < 3; ++k) {
        int32_t share;
        std::memcpy(&share, vms.data() + 12 + 8 * k, 4);
        EXPECT_EQ(vms[static_cast<size_t>(8 + 8 * k)], expectedState[k]);
        EXPECT_EQ(share, expectedShare[k]);
    }
    EXPECT_EQ(store.m_Tree.ReadFile("v.vm0").size(), 128u * 4096);  // one default unit of 128 slots
    (void)a;

    // Reopening reads the table and still fails; the files stay.
    const KroZFileSpecify path = store.PathOf("v");
    EXPECT_EQ(store.m_Manager.Open(&path, nullptr, 0, 3), nullptr);
    KroZMemVirtual reopened(&store.m_Manager);
    EXPECT_EQ(reopened.Open(&path, nullptr, 0, 3), KROZ_ERR_FAILED);
    EXPECT_TRUE(store.m_Tree.Exists("v.vm0"));
}

TEST(KroZMemVirtual, VMSFileCountIsCheckedAgainstItsLength)
{
    Store store(4096, 4);
    const KroZFileSpecify path = store.PathOf("bad");
    const int32_t huge[2] = {1, 1000000000};
    store.m_Tree.WriteFile("bad.vm1", std::string(reinterpret_cast<const char*>(huge), 8));
    KroZMemVirtual vm(&store.m_Manager);
    EXPECT_EQ(vm.Open(&path, nullptr, 0, 0), KROZ_ERR_FILE_END);
    const int32_t version2[2] = {2, 0};
    store.m_Tree.WriteFile("bad.vm1", std::string(reinterpret_cast<const char*>(version2), 8));
    EXPECT_EQ(vm.Open(&path, nullptr, 0, 0), KROZ_ERR_VMS_VERSION);
}

TEST(KroZMemVirtual, AllocGrowsByTheStepUpToTheMaximum)
{
    Store store(64, 4);
    KroZMemVirtual* vm = store.Create("g", 3, 5, 1);
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(vm->Alloc(), 0);
    EXPECT_EQ(vm->Alloc(), 1);
    EXPECT_EQ(vm->GetBlockNum(), 4);
    EXPECT_EQ(vm->Alloc(), 2);
    EXPECT_EQ(vm->Alloc(), 3);
    EXPECT_EQ(vm->Alloc(), 4);
    EXPECT_EQ(vm->GetBlockNum(), 5);
    EXPECT_EQ(vm->Alloc(), KROZ_ERR_VM_NO_ENTRY);
    EXPECT_EQ(vm->Free(2), 0);
    EXPECT_EQ(vm->Alloc(), 2);
    EXPECT_EQ(vm->GetAllocNum(), 5);
}

TEST(KroZMemVirtual, SharingCopiesOnWrite)
{
    Store store(256, 8);
    KroZMemVirtual* vm = store.Create("s", 8, 64);
    const int k = Store::NewBlock(*vm, 7);
    EXPECT_EQ(vm->Dup(k), k);
    EXPECT_EQ(vm->Dup(k), k);
    EXPECT_EQ(vm->GetHandle(k)->m_nShareCount, 3);
    EXPECT_EQ(vm->Dup(40), KROZ_ERR_VM_BAD_BLOCK);

    const void* own = vm->LockForReference(k);
    void* copy = vm->LockForModify(k, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, own);
    EXPECT_TRUE(Holds(copy, 256, 7));
    int number = k;
    EXPECT_EQ(vm->UnlockForModify(&number, copy, 0), 0);  // unchanged: the copy is dropped
    EXPECT_EQ(number, k);

    copy = vm->LockForModify(k, 1);
    Fill(copy, 256, 8);
    EXPECT_EQ(vm->UnlockForModify(&number, copy, 1), 0);
    EXPECT_NE(number, k);
    EXPECT_EQ(vm->GetHandle(k)->m_nShareCount, 2);
    EXPECT_TRUE(Holds(own, 256, 7));  // the shared block never changes
    EXPECT_EQ(vm->UnlockForReference(k), 0);
    EXPECT_EQ(vm->UnlockForReference(k), KROZ_ERR_VM_BAD_BLOCK);
    EXPECT_TRUE(Store::BlockHolds(*vm, number, 8));
    EXPECT_EQ(vm->GetHandle(number)->m_nState, 2);
}

TEST(KroZMemVirtual, DirtyOnceAndCheckCodes)
{
    Store store(256, 8);
    KroZMemVirtual* vm = store.Create("d", 8, 64);
    int k = vm->Alloc();
    void* p = vm->LockForModify(k, 0);
    std::memset(p, 0, 256);
    vm->SetContentStatus(k, 3);
    ASSERT_EQ(vm->UnlockForModify(&k, p, 1), 0);
    EXPECT_EQ(vm->GetContentStatus(k), 0);
    p = vm->LockForModify(k, 0);
    ASSERT_EQ(vm->UnlockForModify(&k, p, 1), 0);
    EXPECT_EQ(vm->GetDirtyNum(), 1);

    EXPECT_EQ(vm->GetCheckCode(k, 0, 0), 0u);
    EXPECT_EQ(vm->GetCheckCode(k, 1, 0), 1u);  // all zeros computes 0, kept as 1
    p = vm->LockForModify(k, 0);
    static_cast<unsigned char*>(p)[0] = 5;
    ASSERT_EQ(vm->UnlockForModify(&k, p, 1), 0);
    EXPECT_EQ(vm->GetCheckCode(k, 0, 0), 0u);  // forgotten on change
    EXPECT_EQ(vm->GetCheckCode(k, 1, 0), 5u);

    EXPECT_EQ(vm->WriteBlock(k), 0);
    EXPECT_EQ(vm->WriteBlock(k), KROZ_ERR_VM_NOT_DIRTY);
    EXPECT_EQ(vm->FlushDirtyBlock(0), 0);
    vm->ResetDirtyFlg(k);  // clean: nothing happens
    EXPECT_EQ(vm->GetHandle(k)->m_nState, 1);
    EXPECT_EQ(vm->ReadBlock(k), 0);
    vm->LockForReference(k);
    EXPECT_EQ(vm->ReadBlock(k), KROZ_ERR_VM_BLOCK_LOCKED);
    EXPECT_EQ(vm->WriteBlock(99), KROZ_ERR_VM_BAD_BLOCK);
}

TEST(KroZMemVirtual, FlushAndSwapIn)
{
    Store store(256, 4);
    KroZMemVirtual* vm = store.Create("f", 16, 64);
    std::vector<int> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(Store::NewBlock(*vm, 50u + i));
    EXPECT_EQ(vm->GetDirtyNum(), 4);  // six were written while paged out
    EXPECT_EQ(vm->FlushDirtyBlock(-1), 4);
    EXPECT_EQ(vm->GetDirtyNum(), 0);
    EXPECT_EQ(vm->SwapInBlock(-1), 0);  // the pool is full
    void* spare = store.m_Manager.AllocRealMem(0);
    EXPECT_EQ(spare, nullptr);
    ASSERT_GE(store.m_Manager.ModifyRealMem(6), 0);  // 1 when the heap moved the pool
    EXPECT_EQ(vm->SwapInBlock(-1), 2);
    EXPECT_EQ(store.m_Manager.GetResidentNum(), 6);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(Store::BlockHolds(*vm, blocks[i], 50u + static_cast<uint32_t>(i)));
}

TEST(KroZMemVirtual, FreedWhileLockedTakesWritesUntilTheLastUnlock)
{
    Store store(4096, 4);
    KroZMemVirtual* vm = store.Create("l", 8, 64);
    int k = Store::NewBlock(*vm, 1);
    ASSERT_EQ(vm->WriteBlock(k), 0);
    void* p = vm->LockForModify(k, 0);
    void* q = vm->LockForReference(k);
    ASSERT_EQ(p, q);
    EXPECT_EQ(vm->Free(k), 0);
    EXPECT_EQ(vm->GetAllocNum(), 0);
    EXPECT_EQ(vm->Dup(k), KROZ_ERR_VM_BAD_BLOCK);
    EXPECT_NE(vm->Alloc(), k);  // the entry is not handed out while locked
    std::memset(p, 0xEE, 4096);  // harmless: the memory is still the block's
    EXPECT_EQ(vm->UnlockForReference(k), 0);
    EXPECT_EQ(store.m_Manager.GetFreeRealMemBlockNum(), 3);
    EXPECT_EQ(vm->UnlockForModify(&k, p, 1), 0);
    EXPECT_EQ(store.m_Manager.GetFreeRealMemBlockNum(), 4);
    EXPECT_EQ(vm->GetHandle(k)->m_pMemory, nullptr);
    EXPECT_EQ(vm->UnlockForModify(&k, p, 1), KROZ_ERR_VM_BAD_BLOCK);
    EXPECT_EQ(vm->GetHandle(k)->m_nFileSlot, -1);
}

TEST(KroZMemVirtual, LockThatCannotBeServedLeavesTheBlockAlone)
{
    Store store(4096, 2);
    KroZMemVirtual* vm = store.Create("n", 8, 64);
    const int a = Store::NewBlock(*vm, 1);
    const int b = Store::NewBlock(*vm, 2);
    const int c = Store::NewBlock(*vm, 3);  // a was paged out for it
    ASSERT_EQ(vm->GetHandle(a)->m_pMemory, nullptr);
    ASSERT_NE(vm->LockForReference(b), nullptr);
    ASSERT_NE(vm->LockForReference(c), nullptr);
    EXPECT_EQ(vm->LockForReference(a), nullptr);  // every resident block is locked
    EXPECT_EQ(vm->LockForModify(a, 0), nullptr);
    EXPECT_EQ(vm->GetHandle(a)->m_nLockCount, 0);
    EXPECT_EQ(vm->GetHandle(a)->m_nLockKind, 0);
    EXPECT_EQ(vm->GetCheckCode(a, 1, 1), 0u);
    EXPECT_EQ(vm->Dup(b), b);
    EXPECT_EQ(vm->LockForModify(b, 0), nullptr);  // no memory for the private copy
    EXPECT_EQ(vm->GetHandle(b)->m_nLockCount, 1);
    EXPECT_EQ(vm->GetHandle(b)->m_nLockKind, 1);
    vm->UnlockForReference(b);
    vm->UnlockForReference(c);
    EXPECT_TRUE(Store::BlockHolds(*vm, a, 1));
}

TEST(KroZMemVirtual, TruncatedPagingFileMakesALockAnswerNone)
{
    Store store(4096, 1);
    KroZMemVirtual* vm = store.Create("t", 8, 64);
    const int a = Store::NewBlock(*vm, 1);
    const int b = Store::NewBlock(*vm, 2);  // a is written out and paged out
    ASSERT_EQ(vm->WriteBlock(b), 0);
    ASSERT_EQ(vm->GetHandle(a)->m_nState, 1);
    ASSERT_EQ(vm->GetHandle(a)->m_pMemory, nullptr);
    ASSERT_EQ(truncate(store.m_Tree.Path("t.vm0").c_str(), 0), 0);
    EXPECT_EQ(vm->LockForReference(a), nullptr);
    EXPECT_EQ(vm->GetHandle(a)->m_nLockCount, 0);
    EXPECT_EQ(vm->GetHandle(a)->m_nLockKind, 0);
    EXPECT_EQ(vm->GetHandle(a)->m_pMemory, nullptr);
    EXPECT_EQ(vm->GetHandle(a)->m_nState, 1);
    EXPECT_EQ(store.m_Manager.GetFreeRealMemBlockNum(), 1);
}

TEST(KroZMemVirtual, BlockMarkedCleanWithoutASlotCannotBeLockedAgain)
{
    Store store(4096, 1);
    KroZMemVirtual* vm = store.Create("r", 8, 64);
    const int a = Store::NewBlock(*vm, 1);
    vm->ResetDirtyFlg(a);
    EXPECT_EQ(vm->GetDirtyNum(), 0);
    const int b = Store::NewBlock(*vm, 2);  // takes a's memory without writing it
    ASSERT_GE(b, 0);
    EXPECT_EQ(vm->GetHandle(a)->m_pMemory, nullptr);
    EXPECT_EQ(vm->LockForReference(a), nullptr);
    EXPECT_EQ(vm->GetHandle(a)->m_nLockCount, 0);
}

TEST(KroZMemVirtual, UnlockForModifyWithoutAFreeEntryReleasesLockAndCopy)
{
    Store store(256, 4);
    KroZMemVirtual* vm = store.Create("u", 0, 2, 2);
    int k = Store::NewBlock(*vm, 1);
    ASSERT_EQ(vm->Dup(k), k);
    ASSERT_GE(vm->Alloc(), 0);
    void* copy = vm->LockForModify(k, 0);
    ASSERT_NE(copy, nullptr);
    const int freeBefore = store.m_Manager.GetFreeRealMemBlockNum();
    const int number = k;
    EXPECT_EQ(vm->UnlockForModify(&k, copy, 1), KROZ_ERR_VM_NO_ENTRY);
    EXPECT_EQ(k, number);
    EXPECT_EQ(vm->GetHandle(k)->m_nLockCount, 0);
    EXPECT_EQ(store.m_Manager.GetFreeRealMemBlockNum(), freeBefore + 1);
    EXPECT_TRUE(Store::BlockHolds(*vm, k, 1));
}
