#pragma once
// The save table: while tiled images are written into one file it remembers where each block's
// coded copy went, so that a block is stored once and then referred to; while they are read back
// it remembers which block each coded copy became. It also numbers layer elements so that a
// shared element is written and read once. Lookups take the first matching entry.
//
// Used by one thread at a time; no lock.

#include <cstdint>

class KroZMemAlloc;
class KroZTccbElement;

class KroZTccbSaveTbl {
public:
    static constexpr int kBlockGrowth = 1024;
    static constexpr int kElementGrowth = 128;

    KroZTccbSaveTbl();
    ~KroZTccbSaveTbl();
    KroZTccbSaveTbl(const KroZTccbSaveTbl&) = delete;
    KroZTccbSaveTbl& operator=(const KroZTccbSaveTbl&) = delete;

    // 0, or -1 when the table cannot grow (it stays as it was).
    int SetElement(int nBlock, int nLocation);
    // 0 with the answer, -1 when nothing matches.
    int ScanLocation(int nBlock, int* pnLocation) const;
    int ScanHandle(int nLocation, int* pnBlock) const;
    int ModifyHandle(int nOldBlock, int nNewBlock);

    int SetElement(KroZTccbElement* pElement, int nNumber);
    int ScanTccbElement(int nNumber, KroZTccbElement** ppElement) const;
    int ModifyTccbElement(KroZTccbElement* pOld, KroZTccbElement* pNew);

    int GetBlockEntryNum() const { return m_nBlockNum; }
    int GetElementEntryNum() const { return m_nElementNum; }

private:
    struct BlockEntry {
        int nBlock;
        int nLocation;
    };
    struct ElementEntry {
        KroZTccbElement* pElement;
        int nNumber;
    };

    // Grows *ppArray by nGrowth entries of nEntryBytes when it is full; false when it cannot.
    bool Reserve(void** ppArray, int nNum, int* pnCapacity, int nGrowth, unsigned long long nEntryBytes);

    int m_nBlockNum = 0;
    int m_nBlockCapacity = 0;
    BlockEntry* m_pBlock = nullptr;
    int m_nElementNum = 0;
    int m_nElementCapacity = 0;
    ElementEntry* m_pElement = nullptr;
    KroZMemAlloc* m_pAlloc;
};
