#include "KroZTccbElement.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "KroZFileFormat.h"
#include "KroZProgress.h"
#include "KroZTccb.h"
#include "KroZTccbConvertBase.h"
#include "KroZTccbConvertElement.h"
#include "KroZTccbSaveTbl.h"
#include "KroZTccbSection.h"

namespace {

constexpr const char* kSourcePath = "KroZTccbElement.cpp";

std::atomic<const KroZTccbRecordCoder*> g_pCoder{nullptr};

uint32_t Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

_KROZRECT ValidOrZero(const KroZTccb* pTccb)
{
    const _KROZRECT r = pTccb->GetValidRect();
    if (r.right < r.left || r.bottom < r.top)
        return {0, 0, 0, 0};
    return r;
}

class ImageLock {
public:
    explicit ImageLock(const KroZTccb* pTccb) : m_pLock(pTccb->GetTccbLock())
    {
        m_pLock->LockExclusive(__LINE__, kSourcePath);
    }
    ~ImageLock() { m_pLock->UnlockExclusive(); }
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

private:
    KroZBlockSemaphoreX* m_pLock;
};

int32_t BlockOrDefault(const KroZTccb* pTccb, int32_t column, int32_t row)
{
    ImageLock guard(pTccb);
    const int32_t n = pTccb->GetBlockNumber(column, row);
    return n < 0 ? pTccb->GetDefaultBlock() : n;
}

}  // namespace

KroZTccbElement::KroZTccbElement(KroZTccb* pTccb) { SetDefaults(pTccb); }

KroZTccbElement::KroZTccbElement(KroZTccb* pTccb, const char* pFileName)
{
    SetDefaults(pTccb);
    m_bDirty = 0;
    if (pFileName != nullptr) {
        m_FileName = pFileName;
        m_FileTime.SetFileLastModifiedDateTime(pFileName);
    }
}

KroZTccbElement::~KroZTccbElement()
{
    DisposeLocked(m_pTccb);
    DisposeLocked(m_pConvertedTccb);
    if (m_pConvert != nullptr)
        KroZTccbConvertElement::Delete(m_pConvert);
    DisposeImageOnMemory();
    m_ConvertedRects.DelAll();
}

void KroZTccbElement::SetDefaults(KroZTccb* pTccb)
{
    m_nCount.store(1);
    m_pTccb = pTccb;
    m_FileTime = KroZDateTime();
    m_nDataLocation = 0;
    m_nStoredSize = 0;
    m_nEncodeMethod = 1;
    m_pOnMemory = nullptr;
    m_bMultiWriteShrink = 0;
    m_bDirty = 1;
    m_bDeferred = 0;
    m_bLoaded = 0;
    m_StoredValidRect = KroZRect();
    m_pConvert = nullptr;
    m_pConvertedTccb = nullptr;
}

void KroZTccbElement::SetRecordCoder(const KroZTccbRecordCoder* pCoder) { g_pCoder.store(pCoder); }

void KroZTccbElement::DisposeLocked(KroZTccb* pTccb)
{
    if (pTccb == nullptr)
        return;
    // The lock dies with the image; holding it keeps out anyone still inside a call on it.
    pTccb->GetTccbLock()->LockExclusive(__LINE__, kSourcePath);
    KroZTccbSection* pSection = pTccb->GetSection();
    if (pSection == nullptr || pSection->DisposeTccb(pTccb) != KROZ_OK)
        pTccb->GetTccbLock()->UnlockExclusive();
}

KroZTccb* KroZTccbElement::DupLocked(KroZTccb* pTccb)
{
    ImageLock guard(pTccb);
    KroZTccbSection* pSection = pTccb->GetSection();
    return pSection != nullptr ? pSection->DupTccb(pTccb, -1, 0, nullptr) : nullptr;
}

KroZTccbElement* KroZTccbElement::Dup() const
{
    auto* self = const_cast<KroZTccbElement*>(this);
    self->m_nCount.fetch_add(1);
    return self;
}

KROZSTATUS KroZTccbElement::Delete(KroZTccbElement* pElement)
{
    if (pElement == nullptr)
        return KROZ_ERR_FAILED;
    int32_t count = pElement->m_nCount.load();
    for (;;) {
        if (count < 1)
            return KROZ_ERR_FAILED;
        if (pElement->m_nCount.compare_exchange_weak(count, count - 1))
            break;
    }
    if (count == 1)
        delete pElement;
    return KROZ_OK;
}

KroZTccb* KroZTccbElement::GetTccbForModify(KroZTccbElement** ppHolder)
{
    if (ppHolder == nullptr || *ppHolder == nullptr)
        return nullptr;
    KroZTccbElement* e = *ppHolder;
    if (e->m_pTccb == nullptr)
        return nullptr;
    const int32_t count = e->m_nCount.load();
    if (count < 1)
        return nullptr;
    if (count == 1) {
        e->m_bDirty = 1;
        e->DisposeImageOnMemory();
        return e->m_pTccb;
    }
    // Everything that can fail comes before the shared count is lowered.
    KroZTccb* pDup = DupLocked(e->m_pTccb);
    if (pDup == nullptr)
        return nullptr;
    KroZTccb* pConvertedDup = nullptr;
    if (e->m_pConvertedTccb != nullptr) {
        pConvertedDup = DupLocked(e->m_pConvertedTccb);
        if (pConvertedDup == nullptr) {
            DisposeLocked(pDup);
            return nullptr;
        }
    }
    auto* pNew = new (std::nothrow) KroZTccbElement(pDup);
    if (pNew == nullptr) {
        DisposeLocked(pDup);
        DisposeLocked(pConvertedDup);
        return nullptr;
    }
    if (e->m_pConvert != nullptr)
        pNew->m_pConvert = e->m_pConvert->Dup();
    pNew->m_pConvertedTccb = pConvertedDup;
    if (pConvertedDup != nullptr) {
        for (int i = 0; i < e->m_ConvertedRects.GetNum(); ++i)
            pNew->m_ConvertedRects.InsBottom(e->m_ConvertedRects.Get(i));
    }
    Delete(e);
    *ppHolder = pNew;
    return pDup;
}

KROZSTATUS KroZTccbElement::SetDirtyFlg(unsigned char bDirty)
{
    m_bDirty = bDirty;
    return KROZ_OK;
}

unsigned char KroZTccbElement::IsExistOnMemory() const { return m_bDeferred != 0 ? m_bLoaded : 1; }

KROZSTATUS KroZTccbElement::ReadImageOnMemory() { return kNotSupported; }

KROZSTATUS KroZTccbElement::ReadImageOnMemory(const char*, int, int, const KroZDateTime&) { return kNotSupported; }

KROZSTATUS KroZTccbElement::ReadTccbIfNot() { return kNotSupported; }

void KroZTccbElement::DisposeImageOnMemory()
{
    std::free(m_pOnMemory);
    m_pOnMemory = nullptr;
}

KROZSTATUS KroZTccbElement::ResetMultiWriteShrink()
{
    m_bMultiWriteShrink = 0;
    return KROZ_OK;
}

KROZSTATUS KroZTccbElement::SetTccbConvert(const KroZTccbConvertBase* pConvert)
{
    if (m_pConvert != nullptr)
        KroZTccbConvertElement::Delete(m_pConvert);
    m_pConvert = nullptr;
    if (pConvert != nullptr)
        m_pConvert = new (std::nothrow) KroZTccbConvertElement(pConvert);
    return KROZ_OK;
}

const KroZTccbConvertBase* KroZTccbElement::GetTccbConvertForReference() const
{
    return m_pConvert != nullptr ? m_pConvert->GetConvertForReference() : nullptr;
}

KroZTccbConvertBase* KroZTccbElement::GetTccbConvertForModify(KroZTccbElement** ppHolder)
{
    if (GetTccbForModify(ppHolder) == nullptr || (*ppHolder)->m_pConvert == nullptr)
        return nullptr;
    return KroZTccbConvertElement::GetConvertForModify(&(*ppHolder)->m_pConvert);
}

void KroZTccbElement::SubtractRect(const _KROZRECT& n, const _KROZRECT& r, KroZRectList* pOut)
{
    if (KroZRectIsEmpty(n) || KroZRectIsEmpty(r) || !KroZRectOverlaps(n, r)) {
        pOut->InsBottom(n);
        return;
    }
    const int32_t top = std::max(n.top, r.top);
    const int32_t bottom = std::min(n.bottom, r.bottom);
    if (n.top < r.top)
        pOut->InsBottom({n.left, n.top, n.right, r.top});
    if (n.left < r.left)
        pOut->InsBottom({n.left, top, r.left, bottom});
    if (r.right < n.right)
        pOut->InsBottom({r.right, top, n.right, bottom});
    if (r.bottom < n.bottom)
        pOut->InsBottom({n.left, r.bottom, n.right, n.bottom});
}

KroZTccb* KroZTccbElement::GetConvertedTccbForReferece(const KroZRect* pRect)
{
    if (m_pConvert == nullptr)
        return m_pTccb;
    KroZTccbConvertBase* pConvert = const_cast<KroZTccbConvertBase*>(m_pConvert->GetConvertForReference());
    if (pConvert == nullptr || m_pTccb == nullptr)
        return nullptr;
    const _KROZRECT wanted = pRect != nullptr ? static_cast<_KROZRECT>(*pRect) : ValidOrZero(m_pTccb);

    if (m_pConvertedTccb == nullptr) {
        m_pConvertedTccb = pConvert->CreateTccbTarget(m_pTccb);
        if (m_pConvertedTccb == nullptr)
            return nullptr;
        KroZRect done;
        if (pConvert->ConvertTccb(m_pConvertedTccb, m_pTccb, KroZRect(wanted), &done) != KROZ_OK)
            return nullptr;
        m_ConvertedRects.AddRect(done);
        return m_pConvertedTccb;
    }

    KroZRectList pieces;
    if (!KroZRectIsEmpty(wanted))
        pieces.InsBottom(wanted);
    for (int i = 0; i < m_ConvertedRects.GetNum() && pieces.GetNum() > 0; ++i) {
        const _KROZRECT covered = m_ConvertedRects.Get(i);
        KroZRectList rest;
        for (int k = pieces.GetNum(); k > 0; --k)
            SubtractRect(pieces.DelTop(), covered, &rest);
        pieces.JoinFrom(&rest);
    }
    for (int i = 0; i < pieces.GetNum(); ++i) {
        KroZRect done;
        if (pConvert->ConvertTccb(m_pConvertedTccb, m_pTccb, KroZRect(pieces.Get(i)), &done) != KROZ_OK)
            return nullptr;
        m_ConvertedRects.AddRect(done);
    }
    return m_pConvertedTccb;
}

int KroZTccbElement::InvalidateConvertedTccb(const _KROZRECT* pRect)
{
    if (m_pConvertedTccb == nullptr)
        return 1;
    if (pRect != nullptr) {
        if (KroZRectIsEmpty(*pRect))
            return 1;
        KroZRectList rest;
        for (int k = m_ConvertedRects.GetNum(); k > 0; --k)
            SubtractRect(m_ConvertedRects.DelTop(), *pRect, &rest);
        for (int i = 0; i < rest.GetNum(); ++i)
            m_ConvertedRects.InsBottom(rest.Get(i));
        if (m_ConvertedRects.GetNum() > 0)
            return 1;
    } else {
        m_ConvertedRects.DelAll();
    }
    DisposeLocked(m_pConvertedTccb);
    m_pConvertedTccb = nullptr;
    return 0;
}

int KroZTccbElement::InvalidateCache()
{
    if (m_bDirty != 0 || m_bDeferred == 0 || m_bLoaded == 0 || m_pTccb == nullptr)
        return 1;
    KroZTccb* pEmpty = nullptr;
    {
        ImageLock guard(m_pTccb);
        KroZTccbSection* pSection = m_pTccb->GetSection();
        if (pSection != nullptr)
            pEmpty = pSection->DupTccb(_KROZRECT{0, 0, 0, 0}, m_pTccb, 0, -1, 0, nullptr);
    }
    if (pEmpty == nullptr)
        return 1;
    DisposeLocked(m_pTccb);
    m_pTccb = pEmpty;
    m_bLoaded = 0;
    return 0;
}

KROZSTATUS KroZTccbElement::WriteTo(KroZFileFormat* pFile, unsigned int nWriteKind, KroZProgress* pProgress,
                                    KroZImageFileIOLayerInfo* pLayerInfo, unsigned char, KroZTccbSaveTbl* pSaveTbl,
                                    unsigned char, unsigned char)
{
    if (pFile == nullptr)
        return KROZ_ERR_INVALID_ARG;
    uint32_t p0 = 0;
    KROZSTATUS status = pFile->GetFilePointer(&p0);
    int32_t header[4] = {kRecordVersion, 0, 0, 0};
    if (status == KROZ_OK)
        status = pFile->Write(header, sizeof header);
    uint32_t p1 = 0;
    if (status == KROZ_OK)
        status = pFile->GetFilePointer(&p1);
    if (status == KROZ_OK)
        status = pFile->SetFilePointer(p1);
    if (status != KROZ_OK)
        return status;
    if (m_pTccb == nullptr)
        return KROZ_ERR_FAILED;
    const KroZTccbRecordCoder* pCoder = g_pCoder.load();
    if (pCoder == nullptr || pCoder->pWrite == nullptr)
        return KROZ_ERR_FAILED;
    {
        ImageLock guard(m_pTccb);
        status = pCoder->pWrite(m_pTccb->GetSection(), m_pTccb, pFile, nWriteKind, pProgress, pLayerInfo, pSaveTbl);
    }
    if (status != KROZ_OK)
        return status;
    uint32_t p2 = 0;
    status = pFile->GetFilePointer(&p2);
    if (status != KROZ_OK)
        return status;
    if (p2 < p1 || p2 - p0 > 0x7FFFFFFFu)
        return KROZ_ERR_OUT_OF_RANGE;
    header[1] = static_cast<int32_t>(p1 - p0);
    header[2] = static_cast<int32_t>(p2 - p0);
    header[3] = static_cast<int32_t>(p2 - p1);
    status = pFile->SetFilePointer(p0);
    if (status == KROZ_OK)
        status = pFile->Write(header, sizeof header);
    if (status == KROZ_OK)
        status = pFile->SetFilePointer(p2);
    return status;
}

KROZSTATUS KroZTccbElement::ReadFrom(KroZFileFormat* pFile, unsigned char bOptimize, int nPos, int nTag, char* pName,
                                     KroZProgress* pProgress, KroZTccbSaveTbl* pSaveTbl, KroZTccbElement** ppShared,
                                     unsigned char bDeferred)
{
    if (ppShared != nullptr)
        *ppShared = nullptr;
    if (pFile == nullptr)
        return KROZ_ERR_INVALID_ARG;
    uint32_t p0 = 0;
    KROZSTATUS status = pFile->GetFilePointer(&p0);
    uint32_t raw[4] = {};
    if (status == KROZ_OK)
        status = pFile->Read(raw, sizeof raw);
    if (status != KROZ_OK)
        return status;
    if (pFile->IsNeedLBConv()) {
        for (uint32_t& v : raw)
            v = Swap32(v);
    }
    int32_t header[4];
    std::memcpy(header, raw, sizeof header);
    if (header[0] != kRecordVersion)
        return kBadVersion;
    if (header[1] == 0)
        return KROZ_OK;
    // A record shorter than its own header would put its end before the data it names.
    if (header[2] < kHeaderBytes || header[3] < 0)
        return kBadVersion;

    const int64_t location = static_cast<int64_t>(p0) + header[1];
    const int64_t end = static_cast<int64_t>(p0) + header[2];
    if (location < 0 || location > 0xFFFFFFFFll || end > 0xFFFFFFFFll)
        return kBadVersion;
    m_FileTime = KroZDateTime();
    if (m_FileName.GetLength() > 0)
        m_FileTime.SetFileLastModifiedDateTime(m_FileName);
    m_nDataLocation = static_cast<uint32_t>(location);

    bool shared = false;
    KroZTccbElement* pFound = nullptr;
    if ((location < p0 || location >= end) && pSaveTbl != nullptr && location <= 0x7FFFFFFF &&
        pSaveTbl->ScanTccbElement(static_cast<int>(location), &pFound) >= 0 && pFound != nullptr &&
        pFound->m_pTccb != nullptr && pFile->SetFilePointer(static_cast<uint32_t>(end)) == KROZ_OK) {
        if (ppShared != nullptr) {
            *ppShared = pFound;
            shared = true;
        } else {
            DisposeLocked(m_pTccb);
            m_pTccb = DupLocked(pFound->m_pTccb);
            if (m_pTccb != nullptr) {
                m_nStoredSize = header[3];
                m_bDirty = 0;
                shared = true;
            }
        }
    }
    if (!shared) {
        status = ReadImage(pFile, static_cast<uint64_t>(end), header[3], bOptimize, nPos, nTag, pName, pProgress,
                           pSaveTbl, bDeferred);
        if (pSaveTbl != nullptr && location <= 0x7FFFFFFF)
            pSaveTbl->SetElement(this, static_cast<int>(location));
        if (status != KROZ_OK)
            return status;
    }
    if (pProgress == nullptr)
        return KROZ_OK;
    uint32_t now = 0;
    if (pFile->GetFilePointer(&now) == KROZ_OK)
        pProgress->Progress(static_cast<int32_t>(std::min<uint32_t>(now, 0x7FFFFFFFu)), 0);
    return pProgress->IsCancel() ? 1 : KROZ_OK;
}

KROZSTATUS KroZTccbElement::ReadImage(KroZFileFormat* pFile, uint64_t nEnd, int32_t nDataLength,
                                      unsigned char bOptimize, int nPos, int nTag, char* pName,
                                      KroZProgress* pProgress, KroZTccbSaveTbl* pSaveTbl, unsigned char bDeferred)
{
    KROZSTATUS status = pFile->SetFilePointer(m_nDataLocation);
    if (status != KROZ_OK)
        return status;
    if (m_pTccb == nullptr)
        return KROZ_ERR_FAILED;
    const KroZTccbRecordCoder* pCoder = g_pCoder.load();
    if (pCoder == nullptr || pCoder->pRead == nullptr || pCoder->pReadEncodeMethod == nullptr)
        return KROZ_ERR_FAILED;
    KroZTccbSection* pSection = m_pTccb->GetSection();
    unsigned int method = m_nEncodeMethod;
    _KROZRECT stored = m_StoredValidRect;
    if (pCoder->pReadEncodeMethod(pSection, pFile, &method, &stored) == KROZ_OK) {
        m_nEncodeMethod = method;
        m_StoredValidRect = stored;
    }
    if (bDeferred != 0 && m_nEncodeMethod != 3) {
        m_bDeferred = 1;
        m_bLoaded = 0;
        m_nStoredSize = nDataLength;
        m_bDirty = 0;
        return KROZ_OK;
    }
    m_bDeferred = 0;
    m_bLoaded = 1;
    KroZTccb* pNew = nullptr;
    {
        ImageLock guard(m_pTccb);
        pNew = pCoder->pRead(pSection, pFile, bOptimize, nPos, nTag, pName, pProgress, pSaveTbl);
    }
    if (pNew == nullptr)
        return KROZ_ERR_FAILED;
    status = pFile->SetFilePointer(static_cast<uint32_t>(nEnd));
    if (status != KROZ_OK) {
        DisposeLocked(pNew);
        return status;
    }
    DisposeLocked(m_pTccb);
    m_pTccb = pNew;
    m_nStoredSize = nDataLength;
    m_bDirty = 0;
    return KROZ_OK;
}

int KroZTccbElement::OptimizeAndJudgeEqual(KroZTccbElement* a, KroZTccbElement* b, unsigned char bFlag,
                                           KroZTccbSaveTbl* pSaveTbl)
{
    if (a == b)
        return 1;
    if (a == nullptr || b == nullptr)
        return 0;
    const bool aFromFile = a->m_bDeferred != 0 || a->m_bLoaded != 0;
    const bool bFromFile = b->m_bDeferred != 0 || b->m_bLoaded != 0;
    if (aFromFile && bFromFile && a->m_bDirty == 0 && b->m_bDirty == 0) {
        if (strcasecmp(a->m_FileName, b->m_FileName) == 0 && a->m_nDataLocation == b->m_nDataLocation)
            return 1;
        if ((a->m_bDeferred != 0 && a->m_bLoaded == 0) || (b->m_bDeferred != 0 && b->m_bLoaded == 0))
            return 0;
    }
    KroZTccb* ta = a->m_pTccb;
    KroZTccb* tb = b->m_pTccb;
    if (ta != nullptr && tb != nullptr && ta != tb && ta->GetSection() != nullptr) {
        ImageLock guard(ta);
        ta->GetSection()->Optimize(ta, tb, nullptr, bFlag, 1, nullptr, pSaveTbl);
    }
    if (ta == tb)
        return 1;
    if (ta == nullptr || tb == nullptr)
        return 0;
    const _KROZRECT ra = ValidOrZero(ta);
    const _KROZRECT rb = ValidOrZero(tb);
    if (ra.left != rb.left || ra.top != rb.top || ra.right != rb.right || ra.bottom != rb.bottom ||
        ta->GetPixelBytes() != tb->GetPixelBytes())
        return 0;
    const int64_t bw = ta->GetBlockWidth();
    const int64_t bh = ta->GetBlockHeight();
    const auto c0 = static_cast<int32_t>(KroZTccb::FloorDiv(ra.left, bw));
    const auto c1 = static_cast<int32_t>(KroZTccb::FloorDiv(static_cast<int64_t>(ra.right) - 1, bw));
    const auto r0 = static_cast<int32_t>(KroZTccb::FloorDiv(ra.top, bh));
    const auto r1 = static_cast<int32_t>(KroZTccb::FloorDiv(static_cast<int64_t>(ra.bottom) - 1, bh));
    int32_t row = r0;
    int32_t column = c0;
    for (; row <= r1; ++row) {
        for (column = c0; column <= c1; ++column) {
            if (BlockOrDefault(ta, column, row) != BlockOrDefault(tb, column, row))
                return 0;
        }
    }
    // One pair past the scanned range: outside both tables it compares the default-colour blocks.
    return BlockOrDefault(ta, column, row) == BlockOrDefault(tb, column, row) ? 1 : 0;
}

int32_t KroZTccbElement::GetProgressTotalCountForWriteTo() const
{
    if (m_bDirty == 0 && m_nStoredSize > 0)
        return m_nStoredSize >> 12;
    if (m_pTccb == nullptr)
        return 0;
    const _KROZRECT r = m_pTccb->GetValidRect();
    if (r.right < r.left || r.bottom < r.top)
        return 0;
    return r.bottom - r.top;
}

KroZString KroZTccbElement::MakeTempFileToSaveFile(const char* pName)
{
    if (pName == nullptr)
        return KroZString();
    const size_t n = std::strlen(pName);
    if (n > 3 && strcasecmp(pName + n - 4, ".tmp") == 0)
        return KroZString(pName, static_cast<int>(n - 4));
    return KroZString(pName);
}

KROZSTATUS KroZTccbElement::CopyImageFile(const char* pPath, int nOffset, int nLength, KroZFileFormat* pDst,
                                          const KroZDateTime& expected)
{
    if (pPath == nullptr || pDst == nullptr || nOffset < 0 || nLength < 0)
        return KROZ_ERR_FAILED;
    KroZDateTime actual;
    if (actual.SetFileLastModifiedDateTime(pPath) != KROZ_OK)
        return KROZ_ERR_FAILED;
    if (expected.GetSeconds() != -1 && expected.GetSeconds() != actual.GetSeconds())
        return KROZ_ERR_FAILED;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(pPath, "rb"), &std::fclose);
    if (file == nullptr || std::fseek(file.get(), nOffset, SEEK_SET) != 0)
        return KROZ_ERR_FAILED;
    constexpr size_t kChunk = 65536;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kChunk]);
    if (buffer == nullptr)
        return KROZ_ERR_FAILED;
    size_t remaining = static_cast<size_t>(nLength);
    while (remaining > 0) {
        const size_t n = std::min(remaining, kChunk);
        if (std::fread(buffer.get(), n, 1, file.get()) != 1)
            return KROZ_ERR_FAILED;
        if (pDst->Write(buffer.get(), static_cast<uint32_t>(n)) != KROZ_OK)
            return KROZ_ERR_FAILED;
        remaining -= n;
    }
    return KROZ_OK;
}

void KroZTccbElement::Init(KroZTccb* pTccb)
{
    SetDefaults(pTccb);
    m_ConvertedRects.DelAll();
}
