#pragma once
// A virtual-memory manager over a private folder, with helpers that fill and check blocks by
// a seed, so that a block's expected content is one number.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZMemVirtual.h"
#include "KroZMemVirtualManager.h"
#include "PlatformFileTempTree.h"

namespace memvirtualtest {

inline void Fill(void* p, int bytes, uint32_t seed)
{
    auto* b = static_cast<unsigned char*>(p);
    uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i < bytes; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<unsigned char>(x >> 16);
    }
}

inline bool Holds(const void* p, int bytes, uint32_t seed)
{
    std::vector<unsigned char> expected(static_cast<size_t>(bytes));
    Fill(expected.data(), bytes, seed);
    return std::equal(expected.begin(), expected.end(), static_cast<const unsigned char*>(p));
}

class Store {
public:
    Store(unsigned blockSize, unsigned poolBlocks, KroZMemAlloc* pAlloc = nullptr)
    {
        EXPECT_EQ(m_Manager.Init(blockSize, poolBlocks, pAlloc), 0);
    }

    KroZFileSpecify PathOf(const std::string& name) const { return KroZFileSpecify(m_Tree.Path(name).c_str()); }

    KroZMemVirtual* Create(const std::string& name, int growStep, int maxBlocks, unsigned initial = 0,
                           KroZMemVirtualFileIO* pFileIO = nullptr)
    {
        const KroZFileSpecify path = PathOf(name);
        return m_Manager.Create(initial, &path, pFileIO, growStep, maxBlocks);
    }

    // A new block holding the seed's bytes, dirty and resident; -1 when it could not be made.
    static int NewBlock(KroZMemVirtual& vm, uint32_t seed)
    {
        int k = vm.Alloc();
        if (k < 0)
            return -1;
        void* p = vm.LockForModify(k, 1);
        if (p == nullptr)
            return -1;
        Fill(p, vm.GetBlockSize(), seed);
        return vm.UnlockForModify(&k, p, 1) == 0 ? k : -1;
    }

    static bool BlockHolds(KroZMemVirtual& vm, int k, uint32_t seed)
    {
        const void* p = vm.LockForReference(k);
        if (p == nullptr)
            return false;
        const bool bHolds = Holds(p, vm.GetBlockSize(), seed);
        vm.UnlockForReference(k);
        return bHolds;
    }

    PlatformFileTempTree m_Tree;
    KroZMemVirtualManager m_Manager;
};

} // namespace memvirtualtest
