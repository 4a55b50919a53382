#pragma once
// The counted holder of one tiled image that bitmap elements of a layer share for their image,
// mask and appendix image. The first holder that modifies a shared image moves onto a private
// element whose image shares blocks with the old one until written. The element also keeps an
// optional display conversion with a converted copy brought up to date rectangle by rectangle,
// and writes and reads its image as one record of a layered file.
//
// The element has no lock: its users serialise all uses of one element. Only the count is atomic,
// so holders on different threads may Dup and Delete the same element.

#include <atomic>
#include <cstdint>

#include "KroZDateTime.h"
#include "KroZRect.h"
#include "KroZRectList.h"
#include "KroZStatus.h"
#include "KroZString.h"

class KroZFileFormat;
class KroZImageFileIOLayerInfo;
class KroZProgress;
class KroZTccb;
class KroZTccbConvertBase;
class KroZTccbConvertElement;
class KroZTccbSaveTbl;
class KroZTccbSection;

// The section's coder of one image record in the container form. The element calls it for the
// image data of its own record; without one installed, writing gives -1 and reading finds nothing.
struct KroZTccbRecordCoder {
    KROZSTATUS (*pWrite)(KroZTccbSection* pSection, KroZTccb* pTccb, KroZFileFormat* pFile, unsigned int nMethod,
                         KroZProgress* pProgress, KroZImageFileIOLayerInfo* pLayerInfo, KroZTccbSaveTbl* pSaveTbl);
    KroZTccb* (*pRead)(KroZTccbSection* pSection, KroZFileFormat* pFile, unsigned char bOptimize, int nPos, int nTag,
                       char* pName, KroZProgress* pProgress, KroZTccbSaveTbl* pSaveTbl);
    // Leaves the file position where it was.
    KROZSTATUS (*pReadEncodeMethod)(KroZTccbSection* pSection, KroZFileFormat* pFile, unsigned int* pnMethod,
                                    _KROZRECT* pRect);
};

class KroZTccbElement {
public:
    static constexpr int32_t kRecordVersion = 1;
    static constexpr int32_t kHeaderBytes = 16;
    static constexpr KROZSTATUS kNotSupported = -10006;
    static constexpr KROZSTATUS kBadVersion = -10708;

    explicit KroZTccbElement(KroZTccb* pTccb);
    KroZTccbElement(KroZTccb* pTccb, const char* pFileName);
    ~KroZTccbElement();
    KroZTccbElement(const KroZTccbElement&) = delete;
    KroZTccbElement& operator=(const KroZTccbElement&) = delete;

    static void SetRecordCoder(const KroZTccbRecordCoder* pCoder);

    KroZTccbElement* Dup() const;
    static KROZSTATUS Delete(KroZTccbElement* pElement);
    int32_t GetCount() const { return m_nCount.load(); }

    KroZTccb* GetTccbForReference() const { return m_pTccb; }
    // Null without an image, with a count below 1 or when the duplicate fails; a failed duplicate
    // leaves *ppHolder and every count as they were.
    static KroZTccb* GetTccbForModify(KroZTccbElement** ppHolder);

    unsigned char GetDirtyFlg() const { return m_bDirty; }
    KROZSTATUS SetDirtyFlg(unsigned char bDirty);
    unsigned char IsExistOnMemory() const;
    KROZSTATUS ReadImageOnMemory();
    KROZSTATUS ReadImageOnMemory(const char* pPath, int nOffset, int nLength, const KroZDateTime& time);
    KROZSTATUS ReadTccbIfNot();
    void DisposeImageOnMemory();
    KROZSTATUS ResetMultiWriteShrink();

    KROZSTATUS SetTccbConvert(const KroZTccbConvertBase* pConvert);
    const KroZTccbConvertBase* GetTccbConvertForReference() const;
    static KroZTccbConvertBase* GetTccbConvertForModify(KroZTccbElement** ppHolder);
    KroZTccb* GetConvertedTccbForReferece(const KroZRect* pRect);
    int InvalidateConvertedTccb(const _KROZRECT* pRect);
    int InvalidateCache();
    const KroZRectList& GetConvertedRects() const { return m_ConvertedRects; }

    KROZSTATUS WriteTo(KroZFileFormat* pFile, unsigned int nWriteKind, KroZProgress* pProgress,
                       KroZImageFileIOLayerInfo* pLayerInfo, unsigned char, KroZTccbSaveTbl* pSaveTbl, unsigned char,
                       unsigned char);
    KROZSTATUS ReadFrom(KroZFileFormat* pFile, unsigned char bOptimize, int nPos, int nTag, char* pName,
                        KroZProgress* pProgress, KroZTccbSaveTbl* pSaveTbl, KroZTccbElement** ppShared,
                        unsigned char bDeferred);

    static int OptimizeAndJudgeEqual(KroZTccbElement* a, KroZTccbElement* b, unsigned char bFlag,
                                     KroZTccbSaveTbl* pSaveTbl);
    int32_t GetProgressTotalCountForWriteTo() const;
    static KroZString MakeTempFileToSaveFile(const char* pName);
    static KROZSTATUS CopyImageFile(const char* pPath, int nOffset, int nLength, KroZFileFormat* pDst,
                                    const KroZDateTime& expected);
    void Init(KroZTccb* pTccb);

    const KroZString& GetFileName() const { return m_FileName; }
    const KroZDateTime& GetFileTime() const { return m_FileTime; }
    uint32_t GetDataLocation() const { return m_nDataLocation; }
    int32_t GetStoredSize() const { return m_nStoredSize; }
    unsigned int GetEncodeMethod() const { return m_nEncodeMethod; }
    unsigned char IsLoaded() const { return m_bLoaded; }
    unsigned char IsDeferred() const { return m_bDeferred; }
    KroZTccb* GetConvertedTccb() const { return m_pConvertedTccb; }

    // A minus b as up to four pieces (above, left, right, below) appended to pOut; a whole when
    // either is empty or they do not overlap.
    static void SubtractRect(const _KROZRECT& a, const _KROZRECT& b, KroZRectList* pOut);

private:
    static void DisposeLocked(KroZTccb* pTccb);
    static KroZTccb* DupLocked(KroZTccb* pTccb);
    KROZSTATUS ReadImage(KroZFileFormat* pFile, uint64_t nEnd, int32_t nDataLength, unsigned char bOptimize,
                         int nPos, int nTag, char* pName, KroZProgress* pProgress, KroZTccbSaveTbl* pSaveTbl,
                         unsigned char bDeferred);
    void SetDefaults(KroZTccb* pTccb);

    std::atomic<int32_t> m_nCount{1};
    KroZTccb* m_pTccb = nullptr;  // owned
    KroZString m_FileName;
    KroZDateTime m_FileTime;
    uint32_t m_nDataLocation = 0;
    int32_t m_nStoredSize = 0;
    unsigned int m_nEncodeMethod = 1;
    void* m_pOnMemory = nullptr;  // never filled here
    uint8_t m_bMultiWriteShrink = 0;
    uint8_t m_bDirty = 1;
    uint8_t m_bDeferred = 0;
    uint8_t m_bLoaded = 0;
    KroZRect m_StoredValidRect;
    KroZTccbConvertElement* m_pConvert = nullptr;  // one counted reference
    KroZTccb* m_pConvertedTccb = nullptr;          // owned
    KroZRectList m_ConvertedRects;
};
