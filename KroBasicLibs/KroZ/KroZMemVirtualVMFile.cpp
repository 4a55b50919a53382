// The paging file side of the virtual memory: slot placement, growth, cutting off the tail,
// compaction and the VMS file.

#include <chrono>
#include <climits>
#include <cstring>
#include <memory>

#include "KroZDebug.h"
#include "KroZFile.h"
#include "KroZMemVirtual.h"
#include "KroZMemVirtualManager.h"
#include "KroZNoThrowAlloc.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZMemVirtualVMFile";

using VMLock = KroZStBlock<KroZBlockSemaphoreX>;

constexpr int32_t kVMSVersion = 1;
constexpr int64_t kVMSHeaderBytes = 8;
constexpr int64_t kVMSRecordBytes = 8;
// Records written per transfer.
constexpr int kVMSRecordsPerWrite = 8192;
constexpr auto kMaintenanceBudget = std::chrono::milliseconds(100);


void PutInt32(unsigned char* p, int32_t value) { std::memcpy(p, &value, sizeof(value)); }

int32_t GetInt32(const unsigned char* p)
{
    int32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

} // namespace

KroZFileSpecify KroZMemVirtual::WithExtension(const KroZFileSpecify& path, const char* ext)
{
    const char* text = path.m_FullPathName;
    const size_t length = std::strlen(text);
    size_t nameStart = length;
    while (nameStart > 0 && text[nameStart - 1] != '/')
        --nameStart;
    size_t end = length;
    for (size_t i = length; i > nameStart + 1; --i) {
        if (text[i - 1] == '.') {
            end = i - 1;
            break;
        }
    }
    KroZString name(text, static_cast<int>(end));
    name += ext;
    KroZFileSpecify result;
    result.SetFullPathName(name);
    return result;
}

KROZSTATUS KroZMemVirtual::SetSwpPathNameInternal(const KroZFileSpecify* pPath)
{
    if (pPath != nullptr)
        m_SwpPath = WithExtension(*pPath, ".vm0");
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::SetVmsPathNameInternal(const KroZFileSpecify* pPath)
{
    if (pPath != nullptr)
        m_VmsPath = WithExtension(*pPath, ".vm1");
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::FlushFileBuffers()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_pFileIO != nullptr ? m_pFileIO->Flush() : KROZSTATUS(KROZ_ERR_VMFILE_NOT_OPEN);
}

KROZSTATUS KroZMemVirtual::RefreshFile()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    return m_pFileIO != nullptr ? m_pFileIO->Refresh() : KROZSTATUS(KROZ_ERR_VMFILE_NOT_OPEN);
}

KROZSTATUS KroZMemVirtual::ReadMemory(void* pBuffer, uint64_t position)
{
    return m_pFileIO != nullptr ? m_pFileIO->Read(pBuffer, m_nBlockSize, position) : KROZSTATUS(KROZ_ERR_VMFILE_NOT_OPEN);
}

KROZSTATUS KroZMemVirtual::WriteMemory(const void* pBuffer, uint64_t position)
{
    return m_pFileIO != nullptr ? m_pFileIO->Write(pBuffer, m_nBlockSize, position) : KROZSTATUS(KROZ_ERR_VMFILE_NOT_OPEN);
}

int KroZMemVirtual::TakeLowestSlot(int nBelow)
{
    const int slot = m_SlotMap.ScanForward(0, 0, -1);
    if (slot < 0 || slot >= nBelow)
        return -1;
    m_SlotMap.Set(slot, 1);
    return slot;
}

void KroZMemVirtual::GiveSlotBack(int nSlot, const char* pLabel)
{
    m_SlotMap.Set(nSlot, 0);
    CutOffVMFile(nSlot, pLabel);
}

KROZSTATUS KroZMemVirtual::MakeFileLongEnough(int nSlot)
{
    if (m_pFileIO == nullptr)
        return KROZ_ERR_VMFILE_NOT_OPEN;
    const uint64_t needed = SlotPosition(nSlot + 1);
    const uint64_t length = m_pFileIO->GetFileSize();
    if (length >= needed)
        return KROZ_OK;
    const uint64_t grown = length + SlotPosition(SpareUnit());
    const uint64_t target = grown > needed ? grown : needed;
    while (m_pFileIO->Expand(target) != KROZ_OK) {
        if (m_pErrFuncCannotExpand == nullptr)
            return KROZ_ERR_FAILED;
        const KROZSTATUS status = m_pErrFuncCannotExpand();
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::ShortenFile(uint64_t length)
{
    const KROZSTATUS status = m_pFileIO->SetLength(length);
    const int firstBeyond = static_cast<int>(length / static_cast<uint64_t>(m_nBlockSize));
    KroZDebug::Assert(m_SlotMap.ScanForward(firstBeyond, 1, -1) < 0, kSourcePath, __LINE__,
                      "used slot beyond the cut");
    return status;
}

KROZSTATUS KroZMemVirtual::CutOffVMFile(int nSlot, const char*)
{
    if (m_pFileIO == nullptr || m_nBlockSize <= 0)
        return 1;
    const auto blockBytes = static_cast<uint64_t>(m_nBlockSize);
    const uint64_t unit = SlotPosition(SpareUnit());
    uint64_t end = m_pFileIO->GetFileSize();
    if (end < unit)
        return 1;
    uint64_t start = end - unit;
    if (nSlot >= 0 && SlotPosition(nSlot) < start)
        return 1;
    bool bPassed = false;
    for (;;) {
        const uint64_t first = start / blockBytes;
        const uint64_t last = end / blockBytes - 1;
        const bool bUsed = first <= static_cast<uint64_t>(INT_MAX) &&
                           m_SlotMap.ScanForward(static_cast<int>(first), 1,
                                                 last > static_cast<uint64_t>(INT_MAX) ? -1 : static_cast<int>(last)) >= 0;
        if (bUsed)
            return bPassed ? ShortenFile(end) : 1;
        if (start < unit)
            return ShortenFile(start);
        end = start;
        start -= unit;
        bPassed = true;
    }
}

KROZSTATUS KroZMemVirtual::MaintenanceVMFile()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    const auto began = std::chrono::steady_clock::now();
    if (m_pFileIO == nullptr || m_pHandle == nullptr)
        return 1;
    const int unitSlots = SpareUnit();
    int live = 0;
    for (int k = 0; k < m_nBlockNum; ++k) {
        const KroZMemVirtualHandle& h = m_pHandle[k];
        if (h.m_nShareCount > 0 && h.m_nState != KroZMemVirtualHandle::STATE_EMPTY &&
            (h.m_pMemory == nullptr || h.m_nFileSlot >= 0))
            ++live;
    }
    const int boundary = (live + unitSlots - 1) / unitSlots * unitSlots;
    const uint64_t length = m_pFileIO->GetFileSize();
    if (SlotPosition(boundary) >= length || length <= SlotPosition(boundary + unitSlots))
        return 1;

    bool bOutOfTime = false;
    int candidate = 0;
    for (int k = 0; k < m_nBlockNum && !bOutOfTime; ++k) {
        KroZMemVirtualHandle& h = m_pHandle[k];
        if (h.m_nShareCount <= 0 || h.m_nState == KroZMemVirtualHandle::STATE_EMPTY || h.m_nFileSlot < boundary)
            continue;
        const int slot = m_SlotMap.ScanForward(candidate, 0, -1);
        if (slot < 0 || slot >= boundary) {
            KroZDebug::Assert(0, kSourcePath, __LINE__, "no free slot below the boundary");
            continue;
        }
        candidate = slot;
        if (h.m_nState == KroZMemVirtualHandle::STATE_CLEAN && h.m_pMemory == nullptr) {
            void* p = m_pManager->AllocRealMem(0);
            if (p == nullptr)
                continue;
            const KROZSTATUS status = ReadMemory(p, SlotPosition(h.m_nFileSlot));
            bOutOfTime = std::chrono::steady_clock::now() - began > kMaintenanceBudget;
            if (status != KROZ_OK) {
                KroZDebug::Assert(0, kSourcePath, __LINE__, "read of a block to move failed");
                m_pManager->FreeRealMem(p);
                continue;
            }
            h.m_pMemory = p;
            m_pManager->LinkBottom(&h);
        }
        // A moved block is dirty: the next flush or paging out writes it to its new slot.
        MarkDirty(h);
        KroZDebug::Assert(h.m_nFileSlot < m_SlotMap.GetBitNum(), kSourcePath, __LINE__, "slot outside the map");
        m_SlotMap.Set(candidate, 1);
        m_SlotMap.Set(h.m_nFileSlot, 0);
        h.m_nFileSlot = candidate;
        ++candidate;
    }
    const KROZSTATUS status = CutOffVMFile(-1, "MaintenanceVMFile");
    if (status != KROZ_OK) {
        KroZDebug::Assert(bOutOfTime, kSourcePath, __LINE__, "nothing cut after compaction");
        return status;
    }
    return KROZ_OK;
}

KROZSTATUS KroZMemVirtual::WriteVMSFile(const KroZFileSpecify* pPath)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    const KroZFileSpecify path(pPath != nullptr ? *pPath : m_VmsPath);
    KroZMemVirtualFileIO file;
    file.Delete(&path);
    KROZSTATUS status = file.Create(&path, 0);
    if (status != KROZ_OK)
        return status;
    std::unique_ptr<unsigned char[]> buffer(
        KroZNewArrayNoThrow<unsigned char>(static_cast<size_t>(kVMSRecordsPerWrite * kVMSRecordBytes)));
    if (!buffer) {
        file.Close();
        return KROZ_ERR_NO_MEMORY;
    }
    unsigned char header[kVMSHeaderBytes];
    PutInt32(header, kVMSVersion);
    PutInt32(header + 4, m_nBlockNum);
    status = file.Write(header, kVMSHeaderBytes, 0);
    for (int k = 0; status == KROZ_OK && k < m_nBlockNum;) {
        const int count = m_nBlockNum - k < kVMSRecordsPerWrite ? m_nBlockNum - k : kVMSRecordsPerWrite;
        std::memset(buffer.get(), 0, static_cast<size_t>(count * kVMSRecordBytes));
        for (int r = 0; r < count; ++r) {
            unsigned char* record = buffer.get() + r * kVMSRecordBytes;
            record[0] = m_pHandle[k + r].m_nState;
            PutInt32(record + 4, m_pHandle[k + r].m_nShareCount);
        }
        status = file.Write(buffer.get(), count * kVMSRecordBytes, KroZMemVirtualFileIO::kCurrentPosition);
        k += count;
    }
    const KROZSTATUS closed = file.Close();
    return status != KROZ_OK ? status : closed;
}

KROZSTATUS KroZMemVirtual::FlushAll()
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    FlushDirtyBlock(-1);
    const KROZSTATUS status = WriteVMSFile(nullptr);
    if (status == KROZ_OK)
        FlushFileBuffers();
    return status;
}

KROZSTATUS KroZMemVirtual::Open(const KroZFileSpecify* pPath, KroZMemVirtualFileIO*, int nGrowStep, int nMaxBlockNum)
{
    VMLock guard(&m_Lock, __LINE__, kSourcePath);
    if (pPath == nullptr || m_pHandle != nullptr || m_pFileIO != nullptr)
        return KROZ_ERR_INVALID_ARG;
    SetSwpPathNameInternal(pPath);
    SetVmsPathNameInternal(pPath);
    m_nGrowStep = nGrowStep;
    const KROZSTATUS status = ReadVMSFile(&m_VmsPath, nMaxBlockNum);
    // The VMS file holds no slots, so the blocks cannot be found in the paging file again.
    ReleaseTable();
    return status != KROZ_OK ? status : KROZSTATUS(KROZ_ERR_FAILED);
}

KROZSTATUS KroZMemVirtual::ReadVMSFile(const KroZFileSpecify* pPath, int nMaxBlockNum)
{
    KroZMemVirtualFileIO file;
    KROZSTATUS status = file.Open(pPath, KroZMemVirtualFileIO::kAnyLength);
    if (status != KROZ_OK)
        return status;
    unsigned char header[kVMSHeaderBytes];
    status = file.Read(header, kVMSHeaderBytes, 0);
    if (status != KROZ_OK)
        return status;
    if (GetInt32(header) != kVMSVersion)
        return KROZ_ERR_VMS_VERSION;
    const int32_t n = GetInt32(header + 4);
    // The count is believed only as far as the file holds its records.
    if (n < 0 || static_cast<uint64_t>(kVMSHeaderBytes) + static_cast<uint64_t>(n) * kVMSRecordBytes > file.GetFileSize())
        return KROZ_ERR_FILE_END;
    const int nMax = nMaxBlockNum > n ? nMaxBlockNum : n;
    if (nMax <= 0)
        return KROZ_OK;
    m_pHandle = KroZNewArrayNoThrow<KroZMemVirtualHandle>(static_cast<size_t>(nMax));
    if (m_pHandle == nullptr)
        return KROZ_ERR_NO_MEMORY;
    m_nMaxBlockNum = nMax;
    m_nBlockNum = n;
    m_nAllocNum = 0;
    unsigned char record[kVMSRecordBytes];
    for (int k = 0; k < nMax; ++k) {
        m_pHandle[k].Init(this);
        if (k >= n)
            continue;
        status = file.Read(record, kVMSRecordBytes, KroZMemVirtualFileIO::kCurrentPosition);
        if (status != KROZ_OK)
            return status;
        m_pHandle[k].m_nState = record[0];
        m_pHandle[k].m_nShareCount = GetInt32(record + 4);
        if (m_pHandle[k].m_nShareCount > 0)
            ++m_nAllocNum;
    }
    return KROZ_OK;
}
