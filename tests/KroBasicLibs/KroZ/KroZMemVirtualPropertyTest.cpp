// Random operation sequences against a model of contents and share counts, and many threads
// writing blocks of two virtual memories while the pool is resized under them.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "KroYMemAlloc_Mac.h"
#include "KroZMemVirtual.h"
#include "KroZMemVirtualManager.h"
#include "KroZMemVirtualTestSupport.h"

using memvirtualtest::Fill;
using memvirtualtest::Holds;
using memvirtualtest::Store;

namespace {

constexpr int kBlockBytes = 256;

struct HeldLock {
    int block;
    const void* p;
};

class Model {
public:
    Model(Store& store, KroZMemVirtual& vm) : m_Store(store), m_VM(vm) {}

    void Step(std::mt19937& rng)
    {
        const int op = static_cast<int>(rng() % 13);
        switch (op) {
        case 0:
        case 1:
            NewBlock(rng);
            break;
        case 2:
            if (!m_Holders.empty() && m_Holders.size() < kMaxHolders) {
                const int k = m_Holders[rng() % m_Holders.size()];
                ASSERT_EQ(m_VM.Dup(k), k);
                m_Holders.push_back(k);
                ++m_Blocks[k].share;
            }
            break;
        case 3:
            FreeHolder(rng);
            break;
        case 4:
        case 5:
            Write(rng, true);
            break;
        case 6:
            Write(rng, false);
            break;
        case 7:
            if (!m_Holders.empty()) {
                const int k = m_Holders[rng() % m_Holders.size()];
                ASSERT_TRUE(Store::BlockHolds(m_VM, k, m_Blocks[k].seed));
            }
            break;
        case 8:
            if (!m_Holders.empty() && m_Held.size() < 3) {
                const int k = m_Holders[rng() % m_Holders.size()];
                const void* p = m_VM.LockForReference(k);
                ASSERT_NE(p, nullptr);
                m_Held.push_back({k, p});
            }
            break;
        case 9:
            ReleaseHeld(rng);
            break;
        case 10:
            m_VM.FlushDirtyBlock(static_cast<int>(rng() % 6) - 1);
            m_VM.SwapInBlock(static_cast<int>(rng() % 4) - 1);
            break;
        case 11:
            m_VM.MaintenanceVMFile();
            break;
        case 12: {
            const unsigned blocks = 6 + rng() % 7;
            const KROZSTATUS status = m_Store.m_Manager.ModifyRealMem(blocks);
            ASSERT_TRUE(status >= 0 || (!m_Held.empty() && status == KROZ_ERR_BLOCK_MODIFY)) << status;
            break;
        }
        }
    }

    void CheckInvariants() const
    {
        const int n = m_VM.GetBlockNum();
        int allocated = 0, dirty = 0, resident = 0, maxSlot = -1;
        std::set<int> slots;
        for (int k = 0; k < n; ++k) {
            const KroZMemVirtualHandle& h = *m_VM.GetHandle(k);
            allocated += h.m_nShareCount > 0;
            dirty += h.m_nState == 2;
            resident += h.m_pMemory != nullptr;
            EXPECT_EQ(h.m_pMemory != nullptr, h.GetList() != nullptr) << k;
            if (h.m_nLockCount > 0 || h.m_nState == 2) {
                EXPECT_NE(h.m_pMemory, nullptr) << k;
            }
            if (h.m_nShareCount == 0 && h.m_nLockCount == 0) {
                EXPECT_EQ(h.m_pMemory, nullptr) << k;
                EXPECT_EQ(h.m_nFileSlot, -1) << k;
            }
            if (h.m_nFileSlot >= 0) {
                EXPECT_EQ(m_VM.GetSlotMap().ScanForward(h.m_nFileSlot, 1, h.m_nFileSlot), h.m_nFileSlot) << k;
                EXPECT_TRUE(slots.insert(h.m_nFileSlot).second) << "slot " << h.m_nFileSlot << " twice";
                maxSlot = std::max(maxSlot, h.m_nFileSlot);
            }
            const auto it = m_Blocks.find(k);
            EXPECT_EQ(h.m_nShareCount, it == m_Blocks.end() ? 0 : it->second.share) << k;
        }
        EXPECT_EQ(allocated, m_VM.GetAllocNum());
        EXPECT_EQ(dirty, m_VM.GetDirtyNum());
        EXPECT_EQ(resident, m_Store.m_Manager.GetResidentNum());
        EXPECT_EQ(m_Store.m_Manager.GetFreeRealMemBlockNum(), m_Store.m_Manager.GetRealMemBlockNum() - resident);
        int bits = 0;
        for (int bit = m_VM.GetSlotMap().ScanForward(0, 1, -1); bit >= 0; bit = m_VM.GetSlotMap().ScanForward(bit + 1, 1, -1))
            ++bits;
        EXPECT_EQ(bits, static_cast<int>(slots.size()));
        EXPECT_GE(m_VM.GetFileIO()->GetFileSize(), static_cast<uint64_t>(maxSlot + 1) * kBlockBytes);
    }

    void CheckContents() const
    {
        for (const auto& [k, block] : m_Blocks)
            ASSERT_TRUE(Store::BlockHolds(m_VM, k, block.seed)) << k;
    }

    void ReleaseAll()
    {
        while (!m_Held.empty()) {
            std::mt19937 rng(0);
            ReleaseHeld(rng);
        }
    }

private:
    struct Block {
        int share = 0;
        uint32_t seed = 0;
    };
    static constexpr size_t kMaxHolders = 300;

    void NewBlock(std::mt19937& rng)
    {
        if (m_Holders.size() >= kMaxHolders)
            return;
        const uint32_t seed = rng();
        const int k = Store::NewBlock(m_VM, seed);
        ASSERT_GE(k, 0);
        ASSERT_EQ(m_Blocks.count(k), 0u);
        m_Blocks[k] = {1, seed};
        m_Holders.push_back(k);
    }

    void DropHolder(size_t i)
    {
        const int k = m_Holders[i];
        m_Holders.erase(m_Holders.begin() + static_cast<std::ptrdiff_t>(i));
        if (--m_Blocks[k].share == 0)
            m_Blocks.erase(k);
    }

    void FreeHolder(std::mt19937& rng)
    {
        if (m_Holders.empty())
            return;
        const size_t i = rng() % m_Holders.size();
        ASSERT_EQ(m_VM.Free(m_Holders[i]), 0);
        DropHolder(i);
    }

    void Write(std::mt19937& rng, bool bChanged)
    {
        if (m_Holders.empty())
            return;
        const size_t i = rng() % m_Holders.size();
        const int k = m_Holders[i];
        const bool bNoCopy = bChanged && (rng() & 1) != 0;
        const bool bShared = m_Blocks[k].share > 1;
        void* p = m_VM.LockForModify(k, bNoCopy ? 1 : 0);
        ASSERT_NE(p, nullptr);
        if (!bNoCopy || !bShared) {
            ASSERT_TRUE(Holds(p, kBlockBytes, m_Blocks[k].seed));
        }
        const uint32_t seed = bChanged ? static_cast<uint32_t>(rng()) : m_Blocks[k].seed;
        if (bChanged)
            Fill(p, kBlockBytes, seed);
        int number = k;
        ASSERT_EQ(m_VM.UnlockForModify(&number, p, bChanged ? 1 : 0), 0);
        if (!bChanged || !bShared) {
            ASSERT_EQ(number, k);
            m_Blocks[k].seed = seed;
            return;
        }
        ASSERT_NE(number, k);
        ASSERT_EQ(m_Blocks.count(number), 0u);
        DropHolder(i);
        m_Blocks[number] = {1, seed};
        m_Holders.push_back(number);
    }

    void ReleaseHeld(std::mt19937& rng)
    {
        if (m_Held.empty())
            return;
        const size_t i = rng() % m_Held.size();
        const HeldLock held = m_Held[i];
        m_Held.erase(m_Held.begin() + static_cast<std::ptrdiff_t>(i));
        // A block freed meanwhile keeps its bytes for the holder of the lock, unchecked here.
        const auto it = m_Blocks.find(held.block);
        if (it != m_Blocks.end()) {
            ASSERT_TRUE(Holds(held.p, kBlockBytes, it->second.seed));
        }
        ASSERT_EQ(m_VM.UnlockForReference(held.block), 0);
    }

    Store& m_Store;
    KroZMemVirtual& m_VM;
    std::map<int, Block> m_Blocks;
    std::vector<int> m_Holders;
    std::vector<HeldLock> m_Held;
};

class KroZMemVirtualProperty : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(KroZMemVirtualProperty, RandomOperationsMatchTheModel)
{
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE(seed);
        KroYMemAlloc_Mac fixedAllocator;
        Store store(kBlockBytes, 8, GetParam() ? &fixedAllocator : nullptr);
        KroZMemVirtual* vm = store.Create("p", 16, 320);
        ASSERT_NE(vm, nullptr);
        Model model(store, *vm);
        std::mt19937 rng(seed);
        for (int step = 0; step < 3000; ++step) {
            model.Step(rng);
            if (::testing::Test::HasFatalFailure())
                return;
            model.CheckInvariants();
            if (step % 50 == 0)
                model.CheckContents();
            if (::testing::Test::HasFailure())
                return;
        }
        model.ReleaseAll();
        model.CheckContents();
        model.CheckInvariants();
    }
}

INSTANTIATE_TEST_SUITE_P(KroZMemVirtual, KroZMemVirtualProperty, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("FixedPool") : std::string("MovingPool");
                         });

TEST(KroZMemVirtualManager, ThreadsWriteTwoMemoriesWhileThePoolIsResized)
{
    constexpr int kThreads = 8;
    constexpr int kBlocksPerMemory = 6;
    constexpr int kIterations = 400;
    KroYMemAlloc_Mac allocator;
    Store store(512, 16, &allocator);
    KroZMemVirtual* vms[2] = {store.Create("a", 16, 256), store.Create("b", 16, 256)};
    ASSERT_NE(vms[0], nullptr);
    ASSERT_NE(vms[1], nullptr);

    struct Owned {
        int vm;
        int block;
        uint32_t seed;
    };
    std::vector<std::vector<Owned>> owned(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int v = 0; v < 2; ++v) {
            for (int i = 0; i < kBlocksPerMemory; ++i) {
                const uint32_t seed = static_cast<uint32_t>(t * 1000 + v * 100 + i);
                const int k = Store::NewBlock(*vms[v], seed);
                ASSERT_GE(k, 0);
                owned[static_cast<size_t>(t)].push_back({v, k, seed});
            }
        }
    }

    std::atomic<int> failures{0};
    std::atomic<bool> stop{false};
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int finished = 0;
    auto finish = [&] {
        std::lock_guard<std::mutex> guard(doneLock);
        ++finished;
        doneSignal.notify_all();
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(static_cast<uint32_t>(t + 1));
            for (int iter = 0; iter < kIterations; ++iter) {
                Owned& o = owned[static_cast<size_t>(t)][rng() % owned[static_cast<size_t>(t)].size()];
                KroZMemVirtual& vm = *vms[o.vm];
                void* p = nullptr;
                // No victim may be free for a moment (all locked, or their owners busy).
                for (int attempt = 0; p == nullptr && attempt < 5000; ++attempt) {
                    p = vm.LockForModify(o.block, 0);
                    if (p == nullptr)
                        std::this_thread::yield();
                }
                if (p == nullptr || !Holds(p, 512, o.seed)) {
                    ++failures;
                    if (p == nullptr)
                        continue;
                }
                o.seed = static_cast<uint32_t>(rng());
                Fill(p, 512, o.seed);
                int number = o.block;
                if (vm.UnlockForModify(&number, p, 1) != 0 || number != o.block)
                    ++failures;
                if (iter % 50 == 0)
                    vm.FlushDirtyBlock(2);
            }
            finish();
        });
    }
    std::thread resizer([&] {
        std::mt19937 rng(99);
        while (!stop.load()) {
            const KROZSTATUS status = store.m_Manager.ModifyRealMem(12 + rng() % 12);
            if (status < 0 && status != KROZ_ERR_BLOCK_MODIFY)
                ++failures;
            vms[rng() % 2]->MaintenanceVMFile();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    {
        std::unique_lock<std::mutex> guard(doneLock);
        if (!doneSignal.wait_for(guard, std::chrono::seconds(120), [&] { return finished == kThreads; })) {
            ADD_FAILURE() << "writers did not finish: deadlock";
            std::abort();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    stop = true;
    resizer.join();

    EXPECT_EQ(failures.load(), 0);
    for (const auto& list : owned) {
        for (const Owned& o : list)
            EXPECT_TRUE(Store::BlockHolds(*vms[o.vm], o.block, o.seed));
    }
    EXPECT_EQ(vms[0]->GetAllocNum() + vms[1]->GetAllocNum(), kThreads * kBlocksPerMemory * 2);
}
