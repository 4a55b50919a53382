#pragma once
// A section binds a list of tiled images to one virtual memory: all blocks of its images are
// blocks of that virtual memory, so they can be shared between them and are paged to one file.
// It answers for the image-level services that need the virtual memory.
//
// Locking: m_SectionLock (recursive) is taken by every operation except GetTccbNum and
// MaintenanceVMFile; the image list has its own lock, held for single list operations. Lock
// order: image lock, section lock, virtual memory's lock. Where the section must reach into an
// image while holding its own lock, it takes the image's lock without waiting.

#include <cstddef>
#include <cstdint>

#include "KroZFileSpecify.h"
#include "KroZList.h"
#include "KroZRect.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"

class KroZImageFileIOLayerInfo;
class KroZMemVirtual;
class KroZMemVirtualFileIO;
class KroZTccb;
class KroZTccbSaveTbl;

// Working record of the block-sharing pass.
struct _KROZTCCBSECTION_OPTIMIZE_TMP_BUFF {
    int32_t nColumn;
    int32_t nRow;
    int32_t nBlock;
};

class KroZTccbSection : public KroZListElement {
public:
    using DecoderFunc = KROZSTATUS (*)(KroZTccb* pTccb, const void* pData, size_t nBytes, int x, int y,
                                       unsigned char bFlag);
    using EncoderFunc = KROZSTATUS (*)(KroZTccb* pTccb, void** ppData, size_t* pnBytes,
                                       KroZImageFileIOLayerInfo* pLayerInfo);

    static constexpr size_t kNameBytes = 512;

    explicit KroZTccbSection(KroZMemVirtual* pMemVirtual);
    ~KroZTccbSection() override;
    KroZTccbSection(const KroZTccbSection&) = delete;
    KroZTccbSection& operator=(const KroZTccbSection&) = delete;

    // Factory: an image bound to this section, not yet in the list.
    virtual KroZTccb* NewTccb(int nTag, const char* pName);

    // A new initialised image inserted at nPos (negative: at the end); null when nPos is beyond
    // the count or the image cannot be made.
    KroZTccb* CreateTccb(int nPixelBytes, const void* pDefaultColor, int nDefaultColorBytes, int nPos, int nTag,
                         const char* pName, int nShareBlock = -1);
    int GetTccbNum() const;
    KroZTccb* GetTccb(int nIndex) const;
    // Unlinks and deletes the image; KROZ_ERR_TCCB_NOT_IN_SECTION when it is not here.
    KROZSTATUS DisposeTccb(KroZTccb* pTccb);
    int CountTemporaryTccb() const;
    // Asks temporary images to go, oldest first: 0 when an owner released one, 1 when none did.
    KROZSTATUS RequestDisposeTccb();

    // A duplicate of the source (null: the last image) sharing all its blocks; tag 0 or less, or
    // a null name, takes both from the source. Null on failure.
    KroZTccb* DupTccb(KroZTccb* pSrc, int nPos, int nTag, const char* pName);
    KroZTccb* DupTccb(const _KROZRECT& rect, KroZTccb* pSrc, unsigned char bClear, int nPos, int nTag,
                      const char* pName);

    // Lets equal blocks share one block: the image's against the reference's at the same place,
    // the two default-colour blocks, and (bIntra) the image's among themselves.
    KROZSTATUS Optimize(KroZTccb* pTccb, KroZTccb* pRefTccb, const _KROZRECT* pRect, unsigned char bIntra,
                        unsigned char bSwapIn, const _KROZRECT* pRefRect, KroZTccbSaveTbl* pSaveTbl);

    KROZSTATUS SetCompressor(DecoderFunc pDecoder, EncoderFunc pEncoder);
    DecoderFunc GetDecoder() const;
    EncoderFunc GetEncoder() const;

    // Hint before a burst of nBlockCount block writes: the pager reclaims clean blocks first
    // when the dirty ones would not fit.
    KROZSTATUS PrepareVirtualMemory(int nBlockCount);
    KROZSTATUS PrepareVirtualMemory(const _KROZRECT& rect, int nPixelBytes);

    // Block services for the images, each under the section lock.
    int DupMemVirtual(int nBlock);
    KROZSTATUS FreeMemVirtual(int nBlock);
    KROZSTATUS UnlockForModify(int* pnBlock, void* pBytes, unsigned char bChanged);
    int AllocMemVirtual();
    void* LockForReference(int nBlock);
    KROZSTATUS UnlockForReference(int nBlock);
    // *pbInPlace tells whether the bytes are the block's own (it had one holder).
    void* LockForModify(int nBlock, unsigned char bNoCopy, bool* pbInPlace);
    unsigned char GetContentStatus(int nBlock) const;
    // Stores a status computed while the caller held a reference lock, unless a writer had the
    // block meanwhile.
    void CacheContentStatus(int nBlock, unsigned char status);
    void ResetDirtyFlg(int nBlock);
    int GetBlockSize() const;
    bool HasMemVirtual() const;
    KroZMemVirtual* GetMemVirtual() const { return m_pMemVirtual; }

    int SwapInBlock(int nBlockCount);
    int FlushDirtyBlock(int nBlockCount);
    KROZSTATUS FlushFileBuffers();
    KROZSTATUS RefreshFile();
    KROZSTATUS MaintenanceVMFile();

    // Copies the name (refused above 511 bytes), derives the tile-store path, opens.
    KROZSTATUS Create(const char* pName, const KroZFileSpecify& spec);
    KROZSTATUS SetTcsPathNameInternal(const KroZFileSpecify& spec);
    void GetTCSPathName(KroZFileSpecify* pSpec) const;
    // Deletes every image and the tile-store file; closed afterwards.
    KROZSTATUS Dispose();

    // The tile-store file: every image's geometry, default-colour block, valid rectangle and block
    // table, no pixels. Null writes to the section's own tile-store path.
    KROZSTATUS WriteTCSFile(const KroZFileSpecify* pSpec);
    // Flushes the virtual memory, then writes the tile-store file.
    KROZSTATUS FlushAll();
    // Re-creates the images of the tile-store file; block numbers must lie inside the virtual
    // memory. Images made before a failure stay in the list.
    KROZSTATUS Open(const char* pName, const KroZFileSpecify& spec);
    // FlushAll, then every image deleted; the status of FlushAll.
    KROZSTATUS Close();
    // Not supported.
    KROZSTATUS CopyToFile(const KroZFileSpecify* pSpec);

    const char* GetName() const { return m_Name; }
    bool IsOpened() const { return m_bOpened != 0; }
    // Forgotten by the manager once it disposed of the virtual memory.
    void ForgetMemVirtual();
    KroZBlockSemaphoreX* GetSectionLock() const { return &m_SectionLock; }

private:
    // Index at which nPos inserts into a list of n images, or -1.
    static int InsertIndex(int nPos, int n);
    bool Insert(KroZTccb* pTccb, int nPos);
    int IndexOf(const KroZTccb* pTccb) const;
    KroZTccb* FinishDup(KroZTccb* pNew, KROZSTATUS status, int nPos);
    // The source's lock taken before the section's (retried when a null source is asked for and
    // the last image is busy); null when the section is empty.
    KroZTccb* LockDupSource(KroZTccb* pSrc);
    KroZTccb* MakeDupTarget(KroZTccb* pSrc, int nTag, const char* pName);
    // A new image filled by fill(new, source) under the source's lock, then the section's.
    template <class Fill>
    KroZTccb* DupInto(KroZTccb* pSrc, int nPos, int nTag, const char* pName, Fill fill);

    // Block-sharing steps.
    KROZSTATUS SetNameAndPath(const char* pName, const KroZFileSpecify& spec);
    KROZSTATUS ReadTCSImage(KroZMemVirtualFileIO& file, uint64_t* pnLeft, int nBlockNum);

    int MergeBlocks(int a, int b, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl);
    bool IsCandidate(int nBlock, unsigned char bSwapIn) const;
    KROZSTATUS ShareAmong(KroZTccb* pTccb, _KROZTCCBSECTION_OPTIMIZE_TMP_BUFF* pCand, int n, unsigned char bSwapIn,
                          KroZTccbSaveTbl* pSaveTbl);
    void MergeCandidates(KroZTccb* pTccb, _KROZTCCBSECTION_OPTIMIZE_TMP_BUFF& a, _KROZTCCBSECTION_OPTIMIZE_TMP_BUFF& b,
                         int nSurvivor);

    KroZMemVirtual* m_pMemVirtual;
    KroZListMT m_TccbList;  // of KroZTccb, in insertion order
    uint8_t m_bOpened = 0;
    char m_Name[kNameBytes] = {};
    mutable KroZBlockSemaphoreX m_SectionLock;
    DecoderFunc m_pDecoder = nullptr;
    EncoderFunc m_pEncoder = nullptr;
    KroZFileSpecify m_TcsPath;
};
