#include "KroZTccbSection.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "KroZMemVirtual.h"
#include "KroZMemVirtualManager.h"
#include "KroZNoThrowAlloc.h"
#include "KroZString.h"
#include "KroZTccb.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZTccbSection";

using Lock = KroZStBlock<KroZBlockSemaphoreX>;

} // namespace

KroZTccbSection::KroZTccbSection(KroZMemVirtual* pMemVirtual) : m_pMemVirtual(pMemVirtual) {}

KroZTccbSection::~KroZTccbSection()
{
    if (m_bOpened)
        Dispose();
    // Images made before Create go with the section too.
    while (KroZListElement* p = m_TccbList.DelTop())
        delete static_cast<KroZTccb*>(p);
    m_pMemVirtual = nullptr;
}

KroZTccb* KroZTccbSection::NewTccb(int nTag, const char* pName) { return KroZNewNoThrow<KroZTccb>(this, nTag, pName); }

// ---- the image list ----

int KroZTccbSection::InsertIndex(int nPos, int n)
{
    if (nPos < 0)
        return n;
    return nPos <= n ? nPos : -1;
}

bool KroZTccbSection::Insert(KroZTccb* pTccb, int nPos)
{
    const int index = InsertIndex(nPos, m_TccbList.GetNum());
    return index >= 0 && m_TccbList.Ins(index, pTccb);
}

int KroZTccbSection::IndexOf(const KroZTccb* pTccb) const
{
    for (int i = m_TccbList.GetNum() - 1; i >= 0; --i) {
        if (static_cast<const KroZTccb*>(m_TccbList.Get(i)) == pTccb)
            return i;
    }
    return -1;
}

KroZTccb* KroZTccbSection::CreateTccb(int nPixelBytes, const void* pDefaultColor, int nDefaultColorBytes, int nPos,
                                      int nTag, const char* pName, int nShareBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (InsertIndex(nPos, m_TccbList.GetNum()) < 0)
        return nullptr;
    KroZTccb* pTccb = NewTccb(nTag, pName);
    if (pTccb == nullptr)
        return nullptr;
    if (pTccb->Init(nPixelBytes, pDefaultColor, nDefaultColorBytes, nShareBlock) != KROZ_OK ||
        !Insert(pTccb, nPos)) {
        delete pTccb;
        return nullptr;
    }
    return pTccb;
}

int KroZTccbSection::GetTccbNum() const { return m_TccbList.GetNum(); }

KroZTccb* KroZTccbSection::GetTccb(int nIndex) const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    const int n = m_TccbList.GetNum();
    if (nIndex < 0)
        nIndex = n - 1;
    return nIndex >= 0 && nIndex < n ? static_cast<KroZTccb*>(m_TccbList.Get(nIndex)) : nullptr;
}

KROZSTATUS KroZTccbSection::DisposeTccb(KroZTccb* pTccb)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (pTccb == nullptr || IndexOf(pTccb) < 0)
        return KROZ_ERR_TCCB_NOT_IN_SECTION;
    m_TccbList.Del(pTccb);
    delete pTccb;
    return KROZ_OK;
}

int KroZTccbSection::CountTemporaryTccb() const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    int count = 0;
    for (int i = 0; i < m_TccbList.GetNum(); ++i) {
        if (static_cast<KroZTccb*>(m_TccbList.Get(i))->HasDisposeRequestFunc())
            ++count;
    }
    return count;
}

KROZSTATUS KroZTccbSection::RequestDisposeTccb()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    uint32_t bound = 0;
    for (;;) {
        KroZTccb* pBest = nullptr;
        for (int i = 0; i < m_TccbList.GetNum(); ++i) {
            auto* p = static_cast<KroZTccb*>(m_TccbList.Get(i));
            if (p->HasDisposeRequestFunc() && p->GetDisposePriority() >= bound &&
                (pBest == nullptr || p->GetDisposePriority() < pBest->GetDisposePriority()))
                pBest = p;
        }
        if (pBest == nullptr)
            return 1;
        const uint32_t priority = pBest->GetDisposePriority();
        // The owner works on the image under its lock, which ranks before ours: an image busy on
        // another thread is passed over rather than waited for.
        if (pBest->GetTccbLock()->LockNoWaitExclusive(__LINE__, kSourcePath)) {
            const KroZTccb::DisposeRequestFunc pFunc = pBest->m_pDisposeRequestFunc.load();
            const KROZSTATUS result = pFunc != nullptr ? pFunc(pBest->m_pDisposeRequestData.load(), pBest) : 1;
            if (IndexOf(pBest) >= 0)
                pBest->GetTccbLock()->UnlockExclusive();
            if (result == 0)
                return 0;
        }
        if (priority == UINT32_MAX)
            return 1;
        bound = priority + 1;
    }
}

// ---- duplication ----

KroZTccb* KroZTccbSection::LockDupSource(KroZTccb* pSrc)
{
    if (pSrc != nullptr) {
        pSrc->GetTccbLock()->LockExclusive(__LINE__, kSourcePath);
        return pSrc;
    }
    for (;;) {
        {
            Lock guard(&m_SectionLock, __LINE__, kSourcePath);
            KroZTccb* pLast = GetTccb(-1);
            if (pLast == nullptr)
                return nullptr;
            if (pLast->GetTccbLock()->LockNoWaitExclusive(__LINE__, kSourcePath))
                return pLast;
        }
        KroZSemaphoreX::Wait(0);
    }
}

KroZTccb* KroZTccbSection::MakeDupTarget(KroZTccb* pSrc, int nTag, const char* pName)
{
    if (nTag <= 0 || pName == nullptr) {
        nTag = pSrc->GetTag();
        pName = pSrc->GetName();
    }
    return NewTccb(nTag, pName);
}

KroZTccb* KroZTccbSection::FinishDup(KroZTccb* pNew, KROZSTATUS status, int nPos)
{
    if (pNew == nullptr)
        return nullptr;
    if (status != KROZ_OK || !Insert(pNew, nPos)) {
        delete pNew;
        return nullptr;
    }
    return pNew;
}

template <class Fill>
KroZTccb* KroZTccbSection::DupInto(KroZTccb* pSrc, int nPos, int nTag, const char* pName, Fill fill)
{
    KroZTccb* pSource = LockDupSource(pSrc);
    if (pSource == nullptr)
        return nullptr;
    KroZTccb* pNew = nullptr;
    {
        Lock guard(&m_SectionLock, __LINE__, kSourcePath);
        if (InsertIndex(nPos, m_TccbList.GetNum()) >= 0) {
            pNew = MakeDupTarget(pSource, nTag, pName);
            pNew = FinishDup(pNew, pNew != nullptr ? fill(pNew, pSource) : static_cast<KROZSTATUS>(KROZ_ERR_NO_MEMORY),
                             nPos);
        }
    }
    pSource->GetTccbLock()->UnlockExclusive();
    return pNew;
}

KroZTccb* KroZTccbSection::DupTccb(KroZTccb* pSrc, int nPos, int nTag, const char* pName)
{
    return DupInto(pSrc, nPos, nTag, pName, [](KroZTccb* pNew, KroZTccb* pSource) { return pNew->Dup(pSource); });
}

KroZTccb* KroZTccbSection::DupTccb(const _KROZRECT& rect, KroZTccb* pSrc, unsigned char bClear, int nPos, int nTag,
                                   const char* pName)
{
    return DupInto(pSrc, nPos, nTag, pName,
                   [&](KroZTccb* pNew, KroZTccb* pSource) { return pNew->Dup(pSource, rect, bClear); });
}

// ---- hooks and hints ----

KROZSTATUS KroZTccbSection::SetCompressor(DecoderFunc pDecoder, EncoderFunc pEncoder)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    m_pDecoder = pDecoder;
    m_pEncoder = pEncoder;
    return KROZ_OK;
}

KroZTccbSection::DecoderFunc KroZTccbSection::GetDecoder() const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pDecoder;
}

KroZTccbSection::EncoderFunc KroZTccbSection::GetEncoder() const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pEncoder;
}

KROZSTATUS KroZTccbSection::PrepareVirtualMemory(int nBlockCount)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (m_pMemVirtual == nullptr || m_pMemVirtual->GetManager() == nullptr)
        return KROZ_OK;
    KroZMemVirtualManager* pManager = m_pMemVirtual->GetManager();
    // The pool is the real-memory ceiling here: it does not grow on its own.
    const int64_t room = static_cast<int64_t>(pManager->GetRealMemBlockNum()) - m_pMemVirtual->GetDirtyNum();
    if (room < nBlockCount)
        pManager->SetCleanFirst(1);
    return KROZ_OK;
}

KROZSTATUS KroZTccbSection::PrepareVirtualMemory(const _KROZRECT& rect, int nPixelBytes)
{
    const int64_t width = std::max<int64_t>(0, static_cast<int64_t>(rect.right) - rect.left);
    const int64_t height = std::max<int64_t>(0, static_cast<int64_t>(rect.bottom) - rect.top);
    const int nBlockBytes = GetBlockSize();
    if (nBlockBytes <= 0)
        return KROZ_OK;
    // Width and height below 2^32 each, pixel bytes at most 8: the product stays below 2^67 only
    // in theory, so it is divided in two steps.
    const int64_t rows = height * std::max(nPixelBytes, 0);
    const long double blocks = static_cast<long double>(rows) * width / nBlockBytes;
    return PrepareVirtualMemory(blocks >= INT_MAX ? INT_MAX : static_cast<int>(blocks));
}

// ---- block services ----

int KroZTccbSection::DupMemVirtual(int nBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->Dup(nBlock) : static_cast<KROZSTATUS>(KROZ_ERR_VM_BAD_BLOCK);
}

KROZSTATUS KroZTccbSection::FreeMemVirtual(int nBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->Free(nBlock) : static_cast<KROZSTATUS>(KROZ_ERR_VM_BAD_BLOCK);
}

KROZSTATUS KroZTccbSection::UnlockForModify(int* pnBlock, void* pBytes, unsigned char bChanged)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->UnlockForModify(pnBlock, pBytes, bChanged) : static_cast<KROZSTATUS>(KROZ_ERR_VM_BAD_BLOCK);
}

int KroZTccbSection::AllocMemVirtual()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->Alloc() : static_cast<KROZSTATUS>(KROZ_ERR_VM_NO_ENTRY);
}

void* KroZTccbSection::LockForReference(int nBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->LockForReference(nBlock) : nullptr;
}

KROZSTATUS KroZTccbSection::UnlockForReference(int nBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->UnlockForReference(nBlock) : static_cast<KROZSTATUS>(KROZ_ERR_VM_BAD_BLOCK);
}

void* KroZTccbSection::LockForModify(int nBlock, unsigned char bNoCopy, bool* pbInPlace)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    *pbInPlace = false;
    if (m_pMemVirtual == nullptr)
        return nullptr;
    Lock vmGuard(m_pMemVirtual->GetLock(), __LINE__, kSourcePath);
    void* p = m_pMemVirtual->LockForModify(nBlock, bNoCopy);
    const KroZMemVirtualHandle* pHandle = m_pMemVirtual->GetHandle(nBlock);
    *pbInPlace = p != nullptr && pHandle != nullptr && pHandle->m_pMemory == p;
    return p;
}

unsigned char KroZTccbSection::GetContentStatus(int nBlock) const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->GetContentStatus(nBlock) : 0;
}

void KroZTccbSection::CacheContentStatus(int nBlock, unsigned char status)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (m_pMemVirtual == nullptr)
        return;
    Lock vmGuard(m_pMemVirtual->GetLock(), __LINE__, kSourcePath);
    // The caller's reference lock keeps the lock kind at "modify" once any writer had the block
    // while the status was computed.
    const KroZMemVirtualHandle* pHandle = m_pMemVirtual->GetHandle(nBlock);
    if (pHandle != nullptr && pHandle->m_nLockKind != KroZMemVirtualHandle::LOCK_MODIFY)
        m_pMemVirtual->SetContentStatus(nBlock, status);
}

void KroZTccbSection::ResetDirtyFlg(int nBlock)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (m_pMemVirtual != nullptr)
        m_pMemVirtual->ResetDirtyFlg(nBlock);
}

int KroZTccbSection::GetBlockSize() const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->GetBlockSize() : 0;
}

bool KroZTccbSection::HasMemVirtual() const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr;
}

void KroZTccbSection::ForgetMemVirtual()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    m_pMemVirtual = nullptr;
}

int KroZTccbSection::SwapInBlock(int nBlockCount)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->SwapInBlock(nBlockCount) : 0;
}

int KroZTccbSection::FlushDirtyBlock(int nBlockCount)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->FlushDirtyBlock(nBlockCount) : 0;
}

KROZSTATUS KroZTccbSection::FlushFileBuffers()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->FlushFileBuffers() : static_cast<KROZSTATUS>(KROZ_ERR_FAILED);
}

KROZSTATUS KroZTccbSection::RefreshFile()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    return m_pMemVirtual != nullptr ? m_pMemVirtual->RefreshFile() : static_cast<KROZSTATUS>(KROZ_ERR_FAILED);
}

KROZSTATUS KroZTccbSection::MaintenanceVMFile()
{
    KroZMemVirtual* pVM = m_pMemVirtual;
    return pVM != nullptr ? pVM->MaintenanceVMFile() : static_cast<KROZSTATUS>(KROZ_ERR_FAILED);
}

// ---- opening and disposal ----

KROZSTATUS KroZTccbSection::Create(const char* pName, const KroZFileSpecify& spec)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    const KROZSTATUS status = SetNameAndPath(pName, spec);
    if (status == KROZ_OK)
        m_bOpened = 1;
    return status;
}

KROZSTATUS KroZTccbSection::SetNameAndPath(const char* pName, const KroZFileSpecify& spec)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    const size_t length = pName != nullptr ? std::strlen(pName) : 0;
    if (length >= kNameBytes)
        return KROZ_ERR_INVALID_ARG;
    std::memcpy(m_Name, pName != nullptr ? pName : "", length);
    m_Name[length] = '\0';
    return SetTcsPathNameInternal(spec);
}

KROZSTATUS KroZTccbSection::SetTcsPathNameInternal(const KroZFileSpecify& spec)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    m_TcsPath = KroZMemVirtual::WithExtension(spec, ".tcs");
    return KROZ_OK;
}

void KroZTccbSection::GetTCSPathName(KroZFileSpecify* pSpec) const
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (pSpec != nullptr)
        *pSpec = m_TcsPath;
}

KROZSTATUS KroZTccbSection::Dispose()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    while (KroZListElement* p = m_TccbList.DelTop())
        delete static_cast<KroZTccb*>(p);
    if (m_TcsPath.m_FullPathName[0] != '\0') {
        KroZMemVirtualFileIO files;
        files.Delete(&m_TcsPath);
    }
    m_bOpened = 0;
    return KROZ_OK;
}
