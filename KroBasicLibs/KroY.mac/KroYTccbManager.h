#pragma once
// The platform's section manager: real memory from the platform allocator unless told otherwise,
// a paging file object made per section and owned by it, and the timed block writes and reads of
// the platform section over all sections, with rates of its own.

#include <cstdint>

#include "KroYMemAlloc_Mac.h"
#include "KroYTccbTimedBlocks.h"
#include "KroZTccbManager.h"

class KroYTccbSection;

class KroYTccbManager : public KroZTccbManager {
public:
    KroYTccbManager();
    // Ends the base manager before the allocator goes.
    ~KroYTccbManager() override;

    KroZTccbSection* NewTccbSection(KroZMemVirtual* pMemVirtual) override;

    KROZSTATUS Init(int nRealMemBytes, KroZMemAlloc* pAlloc, int nIgnored, int nBlockBytes);
    // Without a file object the section gets a new platform one that it owns.
    KroYTccbSection* Create(uint64_t nInitialBytes, const char* pName, const KroZFileSpecify* pSpec,
                            KroZMemVirtualFileIO* pFileIO, uint64_t nMaxBytes);
    KroYTccbSection* Open(const char* pName, const KroZFileSpecify* pSpec, KroZMemVirtualFileIO* pFileIO,
                          uint64_t nMaxBytes);

    using KroZTccbManager::FlushDirtyBlock;
    using KroZTccbManager::SwapInBlock;
    int FlushDirtyBlock(int nBlockCount, int nMilliseconds);
    // Reads back a tenth of the budget's worth of blocks at a time until the budget is spent.
    int SwapInBlock(int nBlockCount, int nMilliseconds);

    KroYTccbTimedBlocks& Timing() { return m_Timing; }
    const KroYTccbTimedBlocks& Timing() const { return m_Timing; }

private:
    template <class Make>
    KroYTccbSection* WithOwnFileIO(KroZMemVirtualFileIO* pFileIO, Make make);

    KroYMemAlloc_Mac m_Alloc;
    KroYTccbTimedBlocks m_Timing;
};
