#include "KroZTccb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "KroZMath.h"
#include "KroZMemVirtual.h"
#include "KroZNoThrowAlloc.h"
#include "KroZTccbSection.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZTccb";

using TccbLock = KroZStBlock<KroZBlockSemaphoreX>;

int32_t Floor32(int64_t a, int64_t b) { return static_cast<int32_t>(KroZTccb::FloorDiv(a, b)); }

int32_t CeilDiv(int64_t a, int64_t b) { return static_cast<int32_t>(-KroZTccb::FloorDiv(-a, b)); }

bool CheckBlockAlpha(int nWidth, int nHeight, const void* pBlock, unsigned char alpha)
{
    const int64_t n = static_cast<int64_t>(nWidth) * nHeight;
    if (nWidth <= 0 || nHeight <= 0 || n <= 0)
        return true;
    const auto* p = static_cast<const unsigned char*>(pBlock);
    for (int64_t i = 0; i < n; ++i) {
        if (p[i * 4 + 3] != alpha)
            return false;
    }
    return true;
}

// Copies pDefault over pBytes in [offset, offset + length) from the first differing byte on;
// true when anything differed.
bool ClearSpan(unsigned char* pBytes, const unsigned char* pDefault, size_t offset, size_t length)
{
    for (size_t i = offset; i < offset + length; ++i) {
        if (pBytes[i] != pDefault[i]) {
            std::memcpy(pBytes + i, pDefault + i, offset + length - i);
            return true;
        }
    }
    return false;
}

void ClearHandle(KroZTccbPixelBlock* pBlock)
{
    pBlock->m_nBlockNumber = -1;
    pBlock->m_pBytes = nullptr;
}

} // namespace

std::atomic<uint32_t> KroZTccb::m_DisposePriorityCnt{0};

// ---- life ----

KroZTccb::KroZTccb(KroZTccbSection* pSection, int nTag, const char* pName)
    : m_pSection(pSection), m_nDisposePriority(m_DisposePriorityCnt.fetch_add(1, std::memory_order_relaxed)),
      m_nTag(nTag)
{
    const size_t length = pName != nullptr ? std::strlen(pName) : 0;
    if (length > 0) {
        m_pName = KroZNewArrayNoThrow<char>(length + 1);
        if (m_pName != nullptr)
            std::memcpy(m_pName, pName, length + 1);
    }
}

KroZTccb::~KroZTccb()
{
    if (m_pSection != nullptr && m_pSection->HasMemVirtual()) {
        for (int32_t i = 0; i < m_nRowNum; ++i) {
            const KroZTccbBlockLine& line = m_pLine[i];
            for (int32_t j = 0; j < line.m_nColumnNum; ++j) {
                if (line.m_pBlock[j] >= 0)
                    m_pSection->FreeMemVirtual(line.m_pBlock[j]);
            }
        }
        // Positions still open from the default-colour block hold a reference of their own.
        for (int32_t i = 0; i < m_nOpenModifyNum; ++i) {
            if (m_pOpenModify[i].bFromDefault)
                m_pSection->FreeMemVirtual(m_pOpenModify[i].nBlock);
        }
        if (m_nDefaultBlock >= 0)
            m_pSection->FreeMemVirtual(m_nDefaultBlock);
    }
    m_pSection = nullptr;
    m_nDefaultBlock = -1;
    delete[] m_pName;
    m_pName = nullptr;
    delete[] m_pOpenModify;
    m_pOpenModify = nullptr;
    // Disposal holds the lock while it destroys the image.
    if (m_TccbLock.GetLockCnt() > 0)
        m_TccbLock.UnlockExclusive();
    FreeTable();
}

int64_t KroZTccb::FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int KroZTccb::CalcBlockWidth(int nBlockBytes, int nPixelBytes)
{
    const double pixels = std::floor(static_cast<double>(nBlockBytes) / nPixelBytes);
    const double exponent = std::ceil(std::log(std::sqrt(pixels)) / std::log(2.0) - KroZMath::m_allowance);
    return static_cast<int>(std::ldexp(1.0, static_cast<int>(exponent)));
}

int KroZTccb::CalcBlockHeight(int nBlockBytes, int nPixelBytes, int nBlockWidth)
{
    return nBlockBytes / nBlockWidth / nPixelBytes;
}

void KroZTccb::SetEmptyValidRect() { m_ValidRect = {kEmptyLeftTop, kEmptyLeftTop, kEmptyRightBottom, kEmptyRightBottom}; }

KROZSTATUS KroZTccb::Init(int nPixelBytes, const void* pPattern, int nPatternBytes, int nShareBlock)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    SetEmptyValidRect();
    if (m_pSection == nullptr || nPixelBytes < 1 || nPixelBytes > 8)
        return KROZ_ERR_INVALID_ARG;
    const int nBlockBytes = m_pSection->GetBlockSize();
    if (nBlockBytes <= nPixelBytes)
        return KROZ_ERR_INVALID_ARG;
    m_nPixelBytes = nPixelBytes;
    m_nBlockWidth = CalcBlockWidth(nBlockBytes, nPixelBytes);
    m_nBlockHeight = CalcBlockHeight(nBlockBytes, nPixelBytes, m_nBlockWidth);

    if (nShareBlock >= 0) {
        const int shared = m_pSection->DupMemVirtual(nShareBlock);
        if (shared < 0)
            return static_cast<KROZSTATUS>(shared);
        m_nDefaultBlock = nShareBlock;
        return KROZ_OK;
    }
    int k = m_pSection->AllocMemVirtual();
    if (k < 0)
        return static_cast<KROZSTATUS>(k);
    bool bInPlace = false;
    auto* p = static_cast<unsigned char*>(m_pSection->LockForModify(k, 1, &bInPlace));
    if (p == nullptr) {
        m_pSection->FreeMemVirtual(k);
        return KROZ_ERR_TCCB_LOCK_NO_MEMORY;
    }
    if (pPattern != nullptr && nPatternBytes >= 1) {
        const auto* pattern = static_cast<const unsigned char*>(pPattern);
        const size_t n = static_cast<size_t>(nPatternBytes);
        const size_t total = static_cast<size_t>(nBlockBytes);
        // Doubling copies: the block holds the pattern repeated byte by byte.
        size_t filled = std::min(n, total);
        std::memcpy(p, pattern, filled);
        while (filled < total) {
            const size_t chunk = std::min(filled - filled % n, total - filled);
            std::memcpy(p + filled, p, chunk);
            filled += chunk;
        }
    } else {
        std::memset(p, 0, static_cast<size_t>(nBlockBytes));
    }
    const KROZSTATUS status = m_pSection->UnlockForModify(&k, p, 1);
    m_nDefaultBlock = k;
    return status;
}

KROZSTATUS KroZTccb::DisposeMySelf()
{
    m_TccbLock.LockExclusive(__LINE__, kSourcePath);
    KroZTccbSection* pSection = m_pSection;
    return pSection != nullptr ? pSection->DisposeTccb(this) : static_cast<KROZSTATUS>(KROZ_ERR_TCCB_NOT_IN_SECTION);
}

bool KroZTccb::KroZObjContentsAutomaticFinalize()
{
    DisposeMySelf();
    return false;
}

// ---- duplication entries ----

KroZTccb* KroZTccb::CreateCompatibleTccb(int nPos, int nTag, const char* pName)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_pSection->DupTccb(_KROZRECT{0, 0, 0, 0}, this, 0, nPos, nTag, pName);
}

KroZTccb* KroZTccb::DupTccb(int nPos, int nTag, const char* pName)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_pSection->DupTccb(this, nPos, nTag, pName);
}

KroZTccb* KroZTccb::DupTccb(const _KROZRECT& rect, int nPos, int nTag, const char* pName)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_pSection->DupTccb(rect, this, 0, nPos, nTag, pName);
}

KROZSTATUS KroZTccb::PrepareVirtualMemory(int nBlockCount)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_pSection->PrepareVirtualMemory(nBlockCount);
}

// ---- valid rectangle and geometry ----

void KroZTccb::UpdateValidRect(const _KROZRECT& rect) { UpdateValidRect(rect.left, rect.top, rect.right, rect.bottom); }

void KroZTccb::UpdateValidRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    m_ValidRect.left = std::min(m_ValidRect.left, left);
    m_ValidRect.top = std::min(m_ValidRect.top, top);
    m_ValidRect.right = std::max(m_ValidRect.right, right);
    m_ValidRect.bottom = std::max(m_ValidRect.bottom, bottom);
}

void KroZTccb::UpdateValidRect(int32_t x, int32_t y)
{
    const int32_t right = x < INT32_MAX ? x + 1 : x;
    const int32_t bottom = y < INT32_MAX ? y + 1 : y;
    UpdateValidRect(x, y, right, bottom);
}

_KROZRECT KroZTccb::GetValidRect() const
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_ValidRect;
}

int32_t KroZTccb::GetDefaultBlock() const
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_nDefaultBlock;
}

void KroZTccb::SetDisposeRequestFunc(DisposeRequestFunc pFunc, void* pData)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    m_pDisposeRequestFunc = pFunc;
    m_pDisposeRequestData = pData;
}

int32_t KroZTccb::GetBlockNumber(int32_t nColumn, int32_t nRow) const
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return GetBlock(nColumn, nRow);
}

_KROZRECT KroZTccb::CalcBlockAddressInsideRect(const _KROZRECT& rect) const
{
    return {CeilDiv(rect.left, m_nBlockWidth), CeilDiv(rect.top, m_nBlockHeight), Floor32(rect.right, m_nBlockWidth),
            Floor32(rect.bottom, m_nBlockHeight)};
}

_KROZRECT KroZTccb::BlocksTouching(const _KROZRECT& rect) const
{
    return {Floor32(rect.left, m_nBlockWidth), Floor32(rect.top, m_nBlockHeight),
            Floor32(static_cast<int64_t>(rect.right) - 1, m_nBlockWidth) + 1,
            Floor32(static_cast<int64_t>(rect.bottom) - 1, m_nBlockHeight) + 1};
}

// ---- alpha status ----

bool KroZTccb::CheckBlockAlphaMax(int nWidth, int nHeight, const void* pBlock)
{
    return CheckBlockAlpha(nWidth, nHeight, pBlock, 255);
}

bool KroZTccb::CheckBlockAlphaMin(int nWidth, int nHeight, const void* pBlock)
{
    return CheckBlockAlpha(nWidth, nHeight, pBlock, 0);
}

int32_t KroZTccb::BlockForReading(int32_t nColumn, int32_t nRow) const
{
    const int32_t k = GetBlock(nColumn, nRow);
    return k >= 0 ? k : m_nDefaultBlock;
}

unsigned char KroZTccb::BlockStatusLocked(int32_t nColumn, int32_t nRow)
{
    const int32_t k = BlockForReading(nColumn, nRow);
    const unsigned char cached = m_pSection->GetContentStatus(k);
    if (cached >= 1 && cached <= 3)
        return cached;
    const void* p = m_pSection->LockForReference(k);
    if (p == nullptr)
        return 0;
    unsigned char status = 1;
    if (CheckBlockAlphaMin(m_nBlockWidth, m_nBlockHeight, p))
        status = 2;
    else if (CheckBlockAlphaMax(m_nBlockWidth, m_nBlockHeight, p))
        status = 3;
    m_pSection->CacheContentStatus(k, status);
    m_pSection->UnlockForReference(k);
    return status;
}

unsigned char KroZTccb::GetPixelBlockStatus(int32_t nColumn, int32_t nRow)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_nPixelBytes == 4 ? BlockStatusLocked(nColumn, nRow) : 0;
}

unsigned char KroZTccb::GetPixelBlockStatus(const _KROZRECT& blockRect)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    if (m_nPixelBytes != 4 || blockRect.right <= blockRect.left || blockRect.bottom <= blockRect.top)
        return 0;
    unsigned char first = 0;
    bool bFirst = true;
    for (int64_t row = blockRect.top; row < blockRect.bottom; ++row) {
        for (int64_t column = blockRect.left; column < blockRect.right; ++column) {
            const unsigned char status = BlockStatusLocked(static_cast<int32_t>(column), static_cast<int32_t>(row));
            if (bFirst) {
                if (status <= 1)
                    return status;
                first = status;
                bFirst = false;
            } else if (status != first) {
                return 1;
            }
        }
    }
    return first;
}

// ---- the block protocol ----

KroZTccb::OpenModify* KroZTccb::FindOpenModify(int32_t nColumn, int32_t nRow) const
{
    for (int32_t i = 0; i < m_nOpenModifyNum; ++i) {
        if (m_pOpenModify[i].nColumn == nColumn && m_pOpenModify[i].nRow == nRow)
            return &m_pOpenModify[i];
    }
    return nullptr;
}

KROZSTATUS KroZTccb::AddOpenModify(const OpenModify& entry)
{
    if (m_nOpenModifyNum == m_nOpenModifyCap) {
        const int32_t cap = m_nOpenModifyCap < 8 ? 8 : (m_nOpenModifyCap < INT32_MAX / 2 ? m_nOpenModifyCap * 2 : -1);
        if (cap < 0)
            return KROZ_ERR_NO_MEMORY;
        OpenModify* p = KroZNewArrayNoThrow<OpenModify>(static_cast<size_t>(cap));
        if (p == nullptr)
            return KROZ_ERR_NO_MEMORY;
        std::copy(m_pOpenModify, m_pOpenModify + m_nOpenModifyNum, p);
        delete[] m_pOpenModify;
        m_pOpenModify = p;
        m_nOpenModifyCap = cap;
    }
    m_pOpenModify[m_nOpenModifyNum++] = entry;
    return KROZ_OK;
}

void KroZTccb::RemoveOpenModify(OpenModify* pEntry)
{
    *pEntry = m_pOpenModify[--m_nOpenModifyNum];
}

KROZSTATUS KroZTccb::LockPixelBlockForReference(KroZTccbPixelBlock* pBlock, int32_t nColumn, int32_t nRow)
{
    if (pBlock == nullptr)
        return KROZ_ERR_INVALID_ARG;
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    pBlock->m_nBlockColumn = nColumn;
    pBlock->m_nBlockRow = nRow;
    pBlock->m_bModify = 0;
    const int32_t k = nColumn == kDefaultBlockPosition && nRow == kDefaultBlockPosition
                          ? m_nDefaultBlock
                          : BlockForReading(nColumn, nRow);
    void* p = m_pSection->LockForReference(k);
    if (p == nullptr) {
        ClearHandle(pBlock);
        return KROZ_ERR_TCCB_LOCK_NO_MEMORY;
    }
    pBlock->m_nBlockNumber = k;
    pBlock->m_pBytes = p;
    return KROZ_OK;
}

KROZSTATUS KroZTccb::LockPixelBlockForModify(KroZTccbPixelBlock* pBlock, int32_t nColumn, int32_t nRow,
                                             unsigned char bWholeBlock)
{
    if (pBlock == nullptr)
        return KROZ_ERR_INVALID_ARG;
    if (nColumn == kDefaultBlockPosition && nRow == kDefaultBlockPosition)
        return KROZ_ERR_FAILED;
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    pBlock->m_nBlockColumn = nColumn;
    pBlock->m_nBlockRow = nRow;
    pBlock->m_bModify = 1;
    if (OpenModify* pOpen = FindOpenModify(nColumn, nRow); pOpen != nullptr && pOpen->nLockers < INT32_MAX) {
        ++pOpen->nLockers;
        pBlock->m_nBlockNumber = pOpen->nBlock;
        pBlock->m_pBytes = pOpen->pBytes;
        return KROZ_OK;
    }
    int32_t k = GetBlock(nColumn, nRow);
    const bool bFromDefault = k < 0;
    if (bFromDefault) {
        const int shared = m_pSection->DupMemVirtual(m_nDefaultBlock);
        if (shared < 0) {
            ClearHandle(pBlock);
            return static_cast<KROZSTATUS>(shared);
        }
        k = m_nDefaultBlock;
    }
    bool bInPlace = false;
    void* p = m_pSection->LockForModify(k, bWholeBlock, &bInPlace);
    KROZSTATUS status = p != nullptr ? static_cast<KROZSTATUS>(KROZ_OK) : static_cast<KROZSTATUS>(KROZ_ERR_TCCB_LOCK_NO_MEMORY);
    if (status == KROZ_OK && bWholeBlock && !bInPlace) {
        // A fresh copy taken without the old content: the bytes past the last row (3- and 6-byte
        // pixels) would otherwise stay undefined and make equal images compare unequal.
        const size_t used = static_cast<size_t>(m_nBlockWidth) * m_nBlockHeight * m_nPixelBytes;
        const size_t total = static_cast<size_t>(m_pSection->GetBlockSize());
        if (used < total)
            std::memset(static_cast<unsigned char*>(p) + used, 0, total - used);
    }
    if (status == KROZ_OK) {
        status = AddOpenModify({nColumn, nRow, k, p, 1, 0, static_cast<uint8_t>(bFromDefault ? 1 : 0),
                                static_cast<uint8_t>(bInPlace ? 1 : 0)});
        if (status != KROZ_OK)
            m_pSection->UnlockForModify(&k, p, 0);
    }
    if (status != KROZ_OK) {
        if (bFromDefault)
            m_pSection->FreeMemVirtual(m_nDefaultBlock);
        ClearHandle(pBlock);
        return status;
    }
    pBlock->m_nBlockNumber = k;
    pBlock->m_pBytes = p;
    return KROZ_OK;
}

KROZSTATUS KroZTccb::UnlockPixelBlock(KroZTccbPixelBlock* pBlock, unsigned char bChanged)
{
    if (pBlock == nullptr || pBlock->m_pBytes == nullptr || pBlock->m_nBlockNumber < 0)
        return KROZ_ERR_TCCB_NOT_LOCKED;
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    if (!pBlock->m_bModify) {
        const KROZSTATUS status = m_pSection->UnlockForReference(pBlock->m_nBlockNumber);
        ClearHandle(pBlock);
        return status;
    }
    OpenModify* pOpen = FindOpenModify(pBlock->m_nBlockColumn, pBlock->m_nBlockRow);
    if (pOpen == nullptr || pOpen->pBytes != pBlock->m_pBytes)
        return KROZ_ERR_TCCB_NOT_LOCKED;
    if (bChanged)
        pOpen->bChanged = 1;
    if (--pOpen->nLockers > 0) {
        ClearHandle(pBlock);
        return KROZ_OK;
    }
    const OpenModify done = *pOpen;
    RemoveOpenModify(pOpen);
    ClearHandle(pBlock);

    // The virtual memory releases its lock whatever it answers, so there is nothing to retry.
    int32_t k = done.nBlock;
    KROZSTATUS status = m_pSection->UnlockForModify(&k, done.pBytes, done.bChanged);
    if (k != done.nBlock) {
        const KROZSTATUS entered = SetBlock(done.nColumn, done.nRow, k);
        if (entered != KROZ_OK) {
            // Only a position that had no block can need room; it keeps none.
            m_pSection->FreeMemVirtual(k);
            status = entered;
        }
    } else if (done.bFromDefault) {
        m_pSection->FreeMemVirtual(done.nBlock);
    }
    return status;
}

// ---- duplication ----

KROZSTATUS KroZTccb::CopyInPlaceBlocks(const KroZTccb& src)
{
    const size_t nBlockBytes = static_cast<size_t>(m_pSection->GetBlockSize());
    for (int32_t i = 0; i < src.m_nOpenModifyNum; ++i) {
        const OpenModify& open = src.m_pOpenModify[i];
        if (!open.bInPlace || GetBlock(open.nColumn, open.nRow) != open.nBlock)
            continue;
        int k = m_pSection->AllocMemVirtual();
        if (k < 0)
            return static_cast<KROZSTATUS>(k);
        bool bInPlace = false;
        void* p = m_pSection->LockForModify(k, 1, &bInPlace);
        if (p == nullptr) {
            m_pSection->FreeMemVirtual(k);
            return KROZ_ERR_TCCB_LOCK_NO_MEMORY;
        }
        std::memcpy(p, open.pBytes, nBlockBytes);
        const KROZSTATUS status = m_pSection->UnlockForModify(&k, p, 1);
        if (status != KROZ_OK) {
            m_pSection->FreeMemVirtual(k);
            return status;
        }
        m_pSection->FreeMemVirtual(open.nBlock);
        SetBlock(open.nColumn, open.nRow, k);
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccb::TakeGeometry(const KroZTccb& src)
{
    m_nPixelBytes = src.m_nPixelBytes;
    m_nBlockWidth = src.m_nBlockWidth;
    m_nBlockHeight = src.m_nBlockHeight;
    const int shared = m_pSection->DupMemVirtual(src.m_nDefaultBlock);
    if (shared < 0)
        return static_cast<KROZSTATUS>(shared);
    m_nDefaultBlock = src.m_nDefaultBlock;
    return KROZ_OK;
}

KROZSTATUS KroZTccb::Dup(KroZTccb* pSrc)
{
    if (pSrc == nullptr || pSrc->m_pSection != m_pSection)
        return KROZ_ERR_INVALID_ARG;
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    m_ValidRect = pSrc->m_ValidRect;
    if (const KROZSTATUS status = TakeGeometry(*pSrc); status != KROZ_OK)
        return status;
    KroZStBlock<KroZBlockSemaphoreX> sectionGuard(m_pSection->GetSectionLock(), __LINE__, kSourcePath);
    KROZSTATUS status = KroZTccbBlock::Dup(m_pSection->GetMemVirtual(), *pSrc);
    if (status == KROZ_OK)
        status = CopyInPlaceBlocks(*pSrc);
    return status;
}

KROZSTATUS KroZTccb::Dup(KroZTccb* pSrc, const _KROZRECT& rect, unsigned char bClear)
{
    if (pSrc == nullptr || pSrc->m_pSection != m_pSection)
        return KROZ_ERR_INVALID_ARG;
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    const _KROZRECT& v = pSrc->m_ValidRect;
    m_ValidRect = {std::max(rect.left, v.left), std::max(rect.top, v.top), std::min(rect.right, v.right),
                   std::min(rect.bottom, v.bottom)};
    if (const KROZSTATUS status = TakeGeometry(*pSrc); status != KROZ_OK)
        return status;
    if (static_cast<int64_t>(m_ValidRect.right) - m_ValidRect.left < 1 ||
        static_cast<int64_t>(m_ValidRect.bottom) - m_ValidRect.top < 1) {
        SetEmptyValidRect();
        return KROZ_OK;
    }
    const _KROZRECT blockRect = BlocksTouching(rect);
    KroZStBlock<KroZBlockSemaphoreX> sectionGuard(m_pSection->GetSectionLock(), __LINE__, kSourcePath);
    KROZSTATUS status = KroZTccbBlock::Dup(m_pSection->GetMemVirtual(), *pSrc, blockRect);
    if (status == KROZ_OK)
        status = CopyInPlaceBlocks(*pSrc);
    if (status == KROZ_OK && bClear)
        status = ClearOutside(rect, blockRect);
    return status;
}

KROZSTATUS KroZTccb::ClearOutside(const _KROZRECT& rect, const _KROZRECT& blockRect)
{
    const int64_t w = m_nBlockWidth;
    const int64_t h = m_nBlockHeight;
    const int64_t nTop = rect.top - blockRect.top * h;
    const int64_t nBottom = blockRect.bottom * h - rect.bottom;
    const int64_t nLeft = rect.left - blockRect.left * w;
    const int64_t nRight = blockRect.right * w - rect.right;
    const size_t p = static_cast<size_t>(m_nPixelBytes);
    const size_t rowBytes = static_cast<size_t>(w) * p;

    KroZTccbPixelBlock def;
    if (LockPixelBlockForReference(&def, kDefaultBlockPosition, kDefaultBlockPosition) != KROZ_OK)
        return KROZ_ERR_FAILED;
    const auto* pDefault = static_cast<const unsigned char*>(def.m_pBytes);
    KROZSTATUS status = KROZ_OK;
    // Positions without a block already read the default colour; only the entries need clearing.
    for (int32_t i = 0; i < m_nRowNum && status == KROZ_OK; ++i) {
        const int32_t row = m_nFirstRow + i;
        const KroZTccbBlockLine& line = m_pLine[i];
        for (int32_t j = 0; j < line.m_nColumnNum && status == KROZ_OK; ++j) {
            const int32_t column = line.m_nFirstColumn + j;
            const bool bTop = row == blockRect.top && nTop >= 1;
            const bool bBottom = row == blockRect.bottom - 1 && nBottom > 0;
            const bool bLeft = column == blockRect.left && nLeft > 0;
            const bool bRight = column == blockRect.right - 1 && nRight > 0;
            if (line.m_pBlock[j] < 0 || !(bTop || bBottom || bLeft || bRight))
                continue;
            KroZTccbPixelBlock block;
            status = LockPixelBlockForModify(&block, column, row, 0);
            if (status != KROZ_OK)
                break;
            auto* pBytes = static_cast<unsigned char*>(block.m_pBytes);
            bool bChanged = false;
            if (bTop)
                bChanged |= ClearSpan(pBytes, pDefault, 0, static_cast<size_t>(nTop) * rowBytes);
            if (bBottom)
                bChanged |= ClearSpan(pBytes, pDefault, static_cast<size_t>(h - nBottom) * rowBytes,
                                      static_cast<size_t>(nBottom) * rowBytes);
            for (int64_t y = 0; y < h; ++y) {
                const size_t rowStart = static_cast<size_t>(y) * rowBytes;
                if (bLeft)
                    bChanged |= ClearSpan(pBytes, pDefault, rowStart, static_cast<size_t>(nLeft) * p);
                if (bRight)
                    bChanged |= ClearSpan(pBytes, pDefault, rowStart + static_cast<size_t>(w - nRight) * p,
                                          static_cast<size_t>(nRight) * p);
            }
            status = UnlockPixelBlock(&block, bChanged ? 1 : 0);
        }
    }
    UnlockPixelBlock(&def, 0);
    return status;
}

// ---- dirty marks and sharing ----

KROZSTATUS KroZTccb::ResetDirtyFlg(const _KROZRECT* pRect, unsigned char bTouched)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    if (m_pSection == nullptr || !m_pSection->HasMemVirtual())
        return KROZ_OK;
    const _KROZRECT r = pRect != nullptr ? *pRect : m_ValidRect;
    if (r.right <= r.left || r.bottom <= r.top)
        return KROZ_OK;
    const _KROZRECT b = bTouched ? BlocksTouching(r) : CalcBlockAddressInsideRect(r);
    for (int32_t i = 0; i < m_nRowNum; ++i) {
        const int32_t row = m_nFirstRow + i;
        if (row < b.top || row >= b.bottom)
            continue;
        const KroZTccbBlockLine& line = m_pLine[i];
        for (int32_t j = 0; j < line.m_nColumnNum; ++j) {
            const int32_t column = line.m_nFirstColumn + j;
            if (column >= b.left && column < b.right && line.m_pBlock[j] >= 0)
                m_pSection->ResetDirtyFlg(line.m_pBlock[j]);
        }
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccb::Optimize(const _KROZRECT* pRect, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl)
{
    TccbLock guard(&m_TccbLock, __LINE__, kSourcePath);
    return m_pSection->Optimize(this, nullptr, pRect, 1, bSwapIn, nullptr, pSaveTbl);
}
