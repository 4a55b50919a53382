#pragma once
// The section manager: owns the virtual-memory manager (the real-memory budget of all sections)
// and the list of sections, in creation order.
//
// Locking: the section list has its own lock, held for single list operations only; the manager
// never holds it while it calls into a section. Manager-wide walks read the count once and then
// fetch by index.

#include <cstdint>

#include "KroZFileSpecify.h"
#include "KroZList.h"
#include "KroZMemVirtualManager.h"
#include "KroZStatus.h"

class KroZMemAlloc;
class KroZMemVirtual;
class KroZMemVirtualFileIO;
class KroZTccbSection;

class KroZTccbManager {
public:
    KroZTccbManager() = default;
    virtual ~KroZTccbManager();
    KroZTccbManager(const KroZTccbManager&) = delete;
    KroZTccbManager& operator=(const KroZTccbManager&) = delete;

    // Factory: a section over the virtual memory.
    virtual KroZTccbSection* NewTccbSection(KroZMemVirtual* pMemVirtual);

    // The budget in bytes becomes a block count (rounded up; a negative budget truncates toward
    // zero). nIgnored is kept for the callers' signature.
    KROZSTATUS Init(int nRealMemBytes, KroZMemAlloc* pAlloc, int nIgnored, int nBlockBytes);
    // A new opened section over a new virtual memory in pSpec's folder (or beside pSpec's file),
    // or null.
    KroZTccbSection* Create(uint64_t nInitialBytes, const char* pName, const KroZFileSpecify* pSpec,
                            KroZMemVirtualFileIO* pFileIO, uint64_t nMaxBytes);
    void InsTccbSection(KroZTccbSection* pSection);
    int GetSectionNum() const;
    KroZTccbSection* GetSection(int nIndex) const;
    KroZTccbSection* GetSection(const char* pName) const;
    // Disposes of the section, its images and its virtual memory; KROZ_ERR_TCCB_NOT_IN_SECTION
    // when it is not in this manager.
    KROZSTATUS Dispose(KroZTccbSection* pSection);
    // Reopens a section from its paging and tile-store files. Paging files cannot be reopened, so
    // this always gives null.
    KroZTccbSection* Open(const char* pName, const KroZFileSpecify* pSpec, KroZMemVirtualFileIO* pFileIO,
                          uint64_t nMaxBytes);
    // Closes the section keeping its paging files and writing its tile-store file, then deletes it;
    // KROZ_ERR_TCCB_NOT_IN_SECTION when it is not here.
    KROZSTATUS Close(KroZTccbSection* pSection);
    KROZSTATUS End();

    int SwapInBlock(int nBlockCount);
    int FlushDirtyBlock(int nBlockCount);
    KROZSTATUS FlushFileBuffers();

    void DeleteTccbSection(KroZTccbSection* pSection);
    void DeleteMemVirtual(KroZMemVirtual* pMemVirtual);

    KroZMemVirtualManager& GetMemVirtualManager() { return m_MemVirtualManager; }

    // Slot counts of a section's virtual memory for the byte sizes and block size.
    static int CalcSlots(uint64_t nBytes, int nBlockBytes);
    static int CalcGrowStep(int nMaxSlots);

private:
    // Searched from the end, as removals look sections up.
    bool Contains(const KroZTccbSection* pSection) const;
    // Asks each section from the last to the first; nBlockCount < 0 asks everyone for everything.
    template <class Ask>
    int AskSections(int nBlockCount, Ask ask);

    KroZMemVirtualManager m_MemVirtualManager;
    KroZListMT m_SectionList;  // of KroZTccbSection
};
