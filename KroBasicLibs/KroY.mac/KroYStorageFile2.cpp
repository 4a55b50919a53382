#include "KroYStorageFile2.h"

#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {

constexpr char const* kSourcePath = "KroBasicLibs/KroY.mac/KroYStorageFile2";

}  // namespace

KroYStorageFile2::KroYStorageFile2(KroYPathSpecA const& path, KroZObjContainer<KroZFileAccessLock>* pLock,
                                   KroZString const* pName)
    : KroZStorageFile(KroZFileSpecify4html(*path.GetOSXFSObject()))
{
    InitInternal(pLock, pName);
    m_pStorage.Set(new KroYStorageFile(path));
}

KroYStorageFile2::KroYStorageFile2(KroZFileSpecify4html const* pSpec, KroZObjContainer<KroZFileAccessLock>* pLock,
                                   KroZString const* pName)
    : KroZStorageFile(pSpec)
{
    InitInternal(pLock, pName);
    m_pStorage.Set(new KroYStorageFile(pSpec));
}

KroYStorageFile2::~KroYStorageFile2()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    ReleaseAccessElm();
}

void KroYStorageFile2::InitInternal(KroZObjContainer<KroZFileAccessLock>* pLock, KroZString const* pName)
{
    m_Pending.reset();
    m_bOpen = false;
    m_nOpenPerm = EOpenPerm_None;
    m_bAutoClosed = false;
    m_nRememberedPosition = -1;
    m_nStickyStatus = 0;
    if (pLock)
        m_AccessLock.ReleaseAndSet(*pLock);
    if (pName)
        m_Name.emplace(*pName);
}

int32_t KroYStorageFile2::GetType() const
{
    return kTypeYFile2;
}

// ---------------------------------------------------------------------------------------------
// Access lock

bool KroYStorageFile2::Lock4SccessFile()
{
    KroZObjContainer<KroZFileAccessLock> accessLock(m_AccessLock);
    KroZFileAccessLock const* pLock = accessLock.Get();
    if (!pLock || !pLock->IsCloseRequested())
        return true;
    if (!m_bAutoClosed)
        AutoClose();
    return false;
}

bool KroYStorageFile2::Register(Step step, KroZObjContainer<KroZFileAccessElm>& element)
{
    KroZFileAccessLock* pLock = m_AccessLock.Get();
    if (!pLock)
        return true;
    static constexpr char const* kNames[] = {"KroYStorageFile2::Open()", "KroYStorageFile2::Create()",
                                             "KroYStorageFile2::CreateOpen()", "KroYStorageFile2::ReopenInternal()"};
    KroZString name(kNames[int(step)]);
    if (step == Step::kOpen) {
        KroYPathSpecA const path = m_pStorage->GetPathSpec();
        if (path.IsValid()) {
            name += " - ";
            name += path.GetFileName();
        }
    }
    if (m_Name) {
        name += " <= ";
        name += *m_Name;
    }
    KroZFileAccessElm* pElement = KroZNewNoThrow<KroZFileAccessElm>(name, nullptr, this);
    if (pElement == nullptr)
        return false;
    element.Set(pElement);
    if (pLock->AddRefIfUnlocked(element))
        return true;
    element.ReleaseAndSet(nullptr, 0);
    return false;
}

void KroYStorageFile2::ReleaseElement(KroZObjContainer<KroZFileAccessElm>& element)
{
    if (KroZFileAccessLock* pLock = m_AccessLock.Get(); pLock && element.GetContentsPointer())
        pLock->Release(element);
    element.ReleaseAndSet(nullptr, 0);
}

void KroYStorageFile2::ReleaseAccessElm()
{
    ReleaseElement(m_AccessElm);
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, auto-close

int16_t KroYStorageFile2::RegisterAndOpen(Step step, EOpenPerm perm)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_bOpen)
        return KROZ_ERR_FAILED;
    KroZObjContainer<KroZFileAccessElm> element;
    if (!Register(step, element))
        return kRefused;
    int16_t status = KROZ_OK;
    switch (step) {
    case Step::kCreate:
        status = m_pStorage->Create(perm);
        break;
    case Step::kCreateOpen:
        status = m_pStorage->CreateOpen(perm);
        break;
    default:
        status = m_pStorage->Open(perm);
        break;
    }
    if (status != KROZ_OK) {
        ReleaseElement(element);
        return status;
    }
    m_bOpen = true;
    m_nOpenPerm = perm;
    m_AccessElm.ReleaseAndSet(element);
    return KROZ_OK;
}

int16_t KroYStorageFile2::Open(EOpenPerm perm)
{
    return RegisterAndOpen(Step::kOpen, perm);
}

int16_t KroYStorageFile2::Create(EOpenPerm perm)
{
    return RegisterAndOpen(Step::kCreate, perm);
}

int16_t KroYStorageFile2::CreateOpen(EOpenPerm perm)
{
    return RegisterAndOpen(Step::kCreateOpen, perm);
}

int16_t KroYStorageFile2::Close()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    const int16_t status = m_bAutoClosed ? int16_t(KROZ_OK) : m_pStorage->Close();
    m_bOpen = false;
    m_nOpenPerm = EOpenPerm_None;
    ReleaseAccessElm();
    m_nStickyStatus = 0;
    m_bAutoClosed = false;
    m_nRememberedPosition = -1;
    m_Pending.reset();
    return status;
}

int16_t KroYStorageFile2::AutoClose()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen || m_bAutoClosed)
        return KROZ_ERR_FAILED;
    m_bAutoClosed = true;
    m_nRememberedPosition = m_pStorage->GetMarker64();
    const int16_t status = m_pStorage->Close();
    ReleaseAccessElm();
    return status;
}

int KroYStorageFile2::AutoCloseFile()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_bOpen && !m_bAutoClosed)
        AutoClose();
    return 1;
}

bool KroYStorageFile2::IsAutoClosed() const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_bAutoClosed;
}

int16_t KroYStorageFile2::ReopenInternal(int64_t position)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bAutoClosed)
        return KROZ_ERR_FAILED;
    KroZObjContainer<KroZFileAccessElm> element;
    int16_t result = kRefused;
    if (Register(Step::kReopen, element)) {
        // A file written new is not emptied a second time: it reopens for writing as it stands.
        result = m_pStorage->Open(m_nOpenPerm == EOpenPerm_WriteNew ? EOpenPerm_ReadWrite : m_nOpenPerm);
        if (result == KROZ_OK) {
            if (position != -1)
                result = m_pStorage->SetMarker64(position, EStorageFrom_Begin);
            else if (m_Pending)
                result = m_pStorage->SetMarker64(m_Pending->offset, m_Pending->from);
            else
                result = m_pStorage->SetMarker64(m_nRememberedPosition, EStorageFrom_Begin);
            m_Pending.reset();
            m_bAutoClosed = false;
            m_nRememberedPosition = -1;
            m_AccessElm.ReleaseAndSet(element);
        } else {
            ReleaseElement(element);
        }
    }
    m_nStickyStatus = result;
    return result;
}

int16_t KroYStorageFile2::Prepare(int16_t refused, bool bStickyFirst)
{
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    if (bStickyFirst && m_nStickyStatus != 0)
        return m_nStickyStatus;
    if (!Lock4SccessFile())
        return refused;
    if (m_bAutoClosed)
        return ReopenInternal(-1) == KROZ_OK ? kGoOn : m_nStickyStatus;
    if (m_nStickyStatus != 0)
        return m_nStickyStatus;
    return kGoOn;
}

// ---------------------------------------------------------------------------------------------
// Reading and writing

int16_t KroYStorageFile2::Read(void* pDst, int32_t& count)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    const int16_t status = Prepare(kRefused, false);
    if (status != kGoOn) {
        count = 0;
        return status;
    }
    return m_pStorage->Read(pDst, count);
}

int16_t KroYStorageFile2::Write(void const* pSrc, int32_t& count)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    const int16_t status = Prepare(kRefused, false);
    if (status != kGoOn) {
        count = 0;
        return status;
    }
    return m_pStorage->Write(pSrc, count);
}

int16_t KroYStorageFile2::SetLength(int32_t length)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    const int16_t status = Prepare(kRefused, true);
    return status != kGoOn ? status : m_pStorage->SetLength(length);
}

int16_t KroYStorageFile2::SetLengthINT64U(uint64_t length)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    const int16_t status = Prepare(kRefused, true);
    return status != kGoOn ? status : m_pStorage->SetLengthINT64U(length);
}

int16_t KroYStorageFile2::GetLengthINT64U(uint64_t* pLength) const
{
    auto* self = const_cast<KroYStorageFile2*>(this);  // a reopen changes state, not the file
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    const int16_t status = self->Prepare(kRefused, true);
    return status != kGoOn ? status : m_pStorage->GetLengthINT64U(pLength);
}

int32_t KroYStorageFile2::GetLength() const
{
    auto* self = const_cast<KroYStorageFile2*>(this);
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_bOpen && m_nStickyStatus != 0)
        return kStickyQuery;
    const int16_t status = self->Prepare(kRefusedQuery, true);
    if (status == kGoOn)
        return m_pStorage->GetLength();
    return status == kRefusedQuery ? int32_t(kRefusedQuery) : int32_t(KROZ_ERR_FAILED);
}

int16_t KroYStorageFile2::Flush()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    if (m_nStickyStatus != 0)
        return m_nStickyStatus;
    if (!Lock4SccessFile())
        return kRefused;
    return m_bAutoClosed ? int16_t(KROZ_OK) : m_pStorage->Flush();
}

int16_t KroYStorageFile2::GetItsFileLocation(KroZFileSpecify4html* pSpec) const
{
    auto* self = const_cast<KroYStorageFile2*>(this);
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    if (m_bAutoClosed) {
        const int16_t status = self->ReopenInternal(-1);
        if (status != KROZ_OK)
            return status;
    } else if (m_nStickyStatus != 0) {
        return m_nStickyStatus;
    }
    return m_pStorage->GetItsFileLocation(pSpec);
}

// ---------------------------------------------------------------------------------------------
// Positions

int16_t KroYStorageFile2::MoveMarker(int64_t offset, EStorageFrom from)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    if (m_nStickyStatus != 0)
        return m_nStickyStatus;
    if (!Lock4SccessFile())
        return kRefused;
    if (!m_bAutoClosed)
        return m_pStorage->SetMarker64(offset, from);
    // Kept for the reopen. A move from the current position adds to the pending one, so a
    // series of relative moves ends exactly where it would have with the file open.
    if (from == EStorageFrom_End) {
        m_Pending = KroYStorageSetMarkerElm{offset, EStorageFrom_End};
    } else if (from == EStorageFrom_Current) {
        KroYStorageSetMarkerElm const base =
            m_Pending ? *m_Pending : KroYStorageSetMarkerElm{m_nRememberedPosition, EStorageFrom_Begin};
        int64_t target = 0;
        if (__builtin_add_overflow(base.offset, offset, &target))
            return KROZ_ERR_STORAGE_POSITION;
        m_Pending = KroYStorageSetMarkerElm{target, base.from};
    } else {
        m_Pending = KroYStorageSetMarkerElm{offset, EStorageFrom_Begin};
    }
    return KROZ_OK;
}

int16_t KroYStorageFile2::SetMarker(int32_t offset, EStorageFrom from)
{
    return MoveMarker(offset, from);
}

int16_t KroYStorageFile2::SetMarker64(int64_t offset, EStorageFrom from)
{
    return MoveMarker(offset, from);
}

// -1 not open, -2 sticky or a failed reopen, -3 refused; otherwise the position.
int64_t KroYStorageFile2::GetMarkerInternal() const
{
    auto* self = const_cast<KroYStorageFile2*>(this);
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_bOpen)
        return KROZ_ERR_FAILED;
    if (m_nStickyStatus != 0)
        return kStickyQuery;
    if (!self->Lock4SccessFile())
        return kRefusedQuery;
    if (m_bAutoClosed) {
        if (!m_Pending)
            return m_nRememberedPosition;
        if (m_Pending->from == EStorageFrom_Begin)
            return m_Pending->offset;
        if (self->ReopenInternal(-1) != KROZ_OK)
            return kStickyQuery;
    }
    return m_pStorage->GetMarker64();
}

int32_t KroYStorageFile2::GetMarker() const
{
    const int64_t position = GetMarkerInternal();
    return position < 0 ? int32_t(position) : int32_t(uint32_t(uint64_t(position)));
}

int64_t KroYStorageFile2::GetMarker64() const
{
    return GetMarkerInternal();
}

// ---------------------------------------------------------------------------------------------
// Questions answered by the inner storage

int16_t KroYStorageFile2::GetCacheManKey(KroZCacheManKey* pKey) const
{
    return m_pStorage->GetCacheManKey(pKey);
}

KroZFileSpecify KroYStorageFile2::GetFileSpecify() const
{
    return m_pStorage->GetFileSpecify();
}

KroYPathSpecA KroYStorageFile2::GetTargetFileSpecA() const
{
    return m_pStorage.Get() ? m_pStorage->GetPathSpec() : KroYPathSpecA();
}

KroZFile::EOpenPerm KroYStorageFile2::GetOpenPermission() const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_nOpenPerm;
}

bool KroYStorageFile2::IsOpen() const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_bOpen;
}
