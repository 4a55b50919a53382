#include "KroYStorageFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "FileManager.h"
#include "KroZStatus.h"
#include "tOSXFileSpec.h"

namespace {

constexpr char const* kSourcePath = "KroBasicLibs/KroY.mac/KroYStorageFile";
constexpr int32_t kOwnAnalizerBlockSize = 65536;
// Once the hit rule has ended pre-reading, this request count keeps it ended.
constexpr int32_t kPreReadEnded = 0xFFFF;

struct DefaultSpans {
    int32_t back;
    int32_t forward;
    int32_t preRead;
};

// Indexed by large-span flag, then access pattern bits 1 and 0.
constexpr DefaultSpans kDefaultSpans[2][4] = {
    {{0, 128 << 10, 128 << 10}, {32 << 10, 32 << 10, 64 << 10}, {0, 64 << 10, 64 << 10}, {32 << 10, 32 << 10, 32 << 10}},
    {{0, 1 << 20, 1 << 20}, {512 << 10, 512 << 10, 512 << 10}, {0, 1 << 20, 1 << 20}, {64 << 10, 64 << 10, 1 << 20}},
};

}  // namespace

KroZInterlockedCounter<long long> KroYStorageFile::m_sFileOpenCount;

void KroYStorageFile::Slot::Take(Slot& other)
{
    read.ReleaseAndSet(other.read);
    offset = other.offset;
    size = other.size;
    other.Clear();
}

KroYStorageFile::KroYStorageFile(KroYPathSpecA const& path)
    : KroZStorageFile(KroZFileSpecify4html(*path.GetOSXFSObject())), m_Path(path)
{
    InitInternal();
}

KroYStorageFile::KroYStorageFile(KroZFileSpecify4html const* pSpec) : KroZStorageFile(pSpec)
{
    InitInternal();
}

KroYStorageFile::~KroYStorageFile()
{
    Close();
    m_Current.Clear();
    m_PreRead.Clear();
    m_Previous.Clear();
    m_Head.Clear();
}

void KroYStorageFile::InitInternal()
{
    m_pPreRead = &m_bPreReadOwn;
    m_AccessPattern = kAccessPatternSequential;
    m_bReadOpen = false;
    m_nLength = 0;
    m_nOpenPerm = EOpenPerm_None;
    m_nPosition = 0;
    m_nLargeSpan = 0;
    m_nBackSpan = m_nForwardSpan = m_nPreReadSpan = 0;
    m_nHitCount = m_nRequestCount = 0;
    std::fill(std::begin(m_ReadLocation), std::end(m_ReadLocation), -1);
    m_bSpansSet = false;
    m_pOwnAnalizer = std::make_unique<KroZFileReadAnalizer>(kOwnAnalizerBlockSize);
    m_bAnalize = false;
}

int32_t KroYStorageFile::GetType() const
{
    return kTypeYFile;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

KroZFile::EOpenPerm KroYStorageFile::GetOpenPermission() const
{
    return m_nOpenPerm;
}

int16_t KroYStorageFile::Open(EOpenPerm perm)
{
    if (perm == EOpenPerm_Read)
        return OpenInternal();
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    // One mode at a time: a second opening would leave the first one's file open behind it.
    if (m_Fork.IsOpen())
        return KROZ_ERR_FILE_ALREADY_OPEN;
    const int16_t status = KroZStorageFile::Open(perm);
    if (status == KROZ_OK)
        m_nOpenPerm = perm;
    return status;
}

int16_t KroYStorageFile::OpenInternal()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_Fork.IsOpen() || KroZStorageFile::IsOpen())
        return KROZ_ERR_FAILED;
    tOSXFileSpec* pSpec = m_Path.IsValid() ? m_Path.GetOSXFSObject() : &m_FileSpecify.m_MacFileSpec;
    uint64_t length = 0;
    if (!pSpec || m_Fork.Open(*pSpec, fsRdPerm) != KROZ_OK)
        return KROZ_ERR_FAILED;
    if (m_Fork.GetLength(&length) != KROZ_OK || length > uint64_t(INT64_MAX)) {
        m_Fork.Close();
        return KROZ_ERR_FAILED;
    }
    m_nLength = int64_t(length);
    m_nOpenPerm = EOpenPerm_Read;
    m_nPosition = 0;
    m_bReadOpen = true;
    MakeReadKey(*pSpec);
    CalcDefaultReaderSpanBytes();
    m_sFileOpenCount.Add(1);
    return KROZ_OK;
}

int16_t KroYStorageFile::Create(EOpenPerm perm)
{
    if (perm == EOpenPerm_Read)
        return OpenInternal();
    return Open(perm);
}

int16_t KroYStorageFile::CreateOpen(EOpenPerm perm)
{
    if (perm == EOpenPerm_Read)
        return OpenInternal();
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    // The base's Create makes the missing file and opens it through this class's Open.
    if (!KroZStorageFile::IsExist())
        return KroZStorageFile::Create(perm);
    return Create(perm);
}

int16_t KroYStorageFile::Close()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (IsReadMode()) {
        if (!m_Fork.IsOpen())
            return KROZ_ERR_FAILED;
        // Reads still in flight are waited for as their slots let them go.
        m_Current.Clear();
        m_PreRead.Clear();
        m_Previous.Clear();
        m_Head.Clear();
        m_Fork.Close();
        m_sFileOpenCount.Sub(1);
        m_bReadOpen = false;
        m_nOpenPerm = EOpenPerm_None;
        m_ReadKey = KroZCacheManKey();
    } else {
        const int16_t status = KroZStorageFile::Close();
        m_nOpenPerm = EOpenPerm_None;
        if (status != KROZ_OK)
            return status;
    }
    if (m_bAnalize) {
        m_pOwnAnalizer->End(1);
        if (m_Attached.GetContentsPointer())
            SetFileReadAnalizer(m_Attached);
    }
    return KROZ_OK;
}

int16_t KroYStorageFile::Delete()
{
    return KROZ_ERR_FAILED;
}

int16_t KroYStorageFile::Rename(KroZFile*)
{
    return KROZ_ERR_FAILED;
}

int16_t KroYStorageFile::Refresh()
{
    return KROZ_ERR_FAILED;
}

bool KroYStorageFile::IsExist() const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_Fork.IsOpen() || KroZStorageFile::IsExist();
}

bool KroYStorageFile::IsOpen() const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return IsReadMode() ? m_bReadOpen : KroZStorageFile::IsOpen();
}

// ---------------------------------------------------------------------------------------------
// Positions and length

int16_t KroYStorageFile::MoveMarker(int64_t offset, EStorageFrom from)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_Fork.IsOpen())
        return KROZ_ERR_STORAGE_POSITION;
    int64_t base = 0;
    if (from == EStorageFrom_End)
        base = m_nLength;
    else if (from == EStorageFrom_Current)
        base = m_nPosition;
    int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > m_nLength)
        return KROZ_ERR_STORAGE_POSITION;
    m_nPosition = target;
    return KROZ_OK;
}

int16_t KroYStorageFile::SetMarker(int32_t offset, EStorageFrom from)
{
    if (IsReadMode())
        return MoveMarker(offset, from);
    return KroZStorageFile::SetMarker(offset, from);
}

int16_t KroYStorageFile::SetMarker64(int64_t offset, EStorageFrom from)
{
    if (IsReadMode())
        return MoveMarker(offset, from);
    return KroZStorageFile::SetMarker64(offset, from);
}

int32_t KroYStorageFile::GetMarker() const
{
    if (!IsReadMode())
        return KroZStorageFile::GetMarker();
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_Fork.IsOpen() ? int32_t(uint32_t(uint64_t(m_nPosition))) : -1;
}

int64_t KroYStorageFile::GetMarker64() const
{
    if (!IsReadMode())
        return KroZStorageFile::GetMarker64();
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    return m_Fork.IsOpen() ? m_nPosition : -1;
}

int16_t KroYStorageFile::SetPosition(int32_t offset, ESeekFrom from)
{
    static constexpr EStorageFrom kOrigins[] = {EStorageFrom_Begin, EStorageFrom_End, EStorageFrom_Current};
    if (from < ESeekFrom_Begin || from > ESeekFrom_Current)
        return KROZ_ERR_FAILED;
    return SetMarker(offset, kOrigins[from]);
}

int16_t KroYStorageFile::GetPosition(uint32_t* pPosition) const
{
    const int32_t position = GetMarker();
    if (position < 0)
        return KROZ_ERR_FAILED;
    if (pPosition)
        *pPosition = uint32_t(position);
    return KROZ_OK;
}

int16_t KroYStorageFile::SetLength(int32_t length)
{
    const EOpenPerm perm = GetOpenPermission();
    if (perm == EOpenPerm_ReadWrite || perm == EOpenPerm_WriteNew)
        return KroZStorageFile::SetLength(length);
    return KROZ_ERR_STORAGE_LENGTH;
}

int32_t KroYStorageFile::GetLength() const
{
    if (!IsReadMode())
        return KroZStorageFile::GetLength();
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!m_Fork.IsOpen())
        return -1;
    return m_nLength > INT32_MAX ? -2 : int32_t(m_nLength);
}

int16_t KroYStorageFile::GetLengthINT64U(uint64_t* pLength) const
{
    if (!IsReadMode())
        return KroZStorageFile::GetLengthINT64U(pLength);
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (pLength)
        *pLength = uint64_t(m_nLength);
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// Reading

int16_t KroYStorageFile::Read(void* pDst, int32_t& count)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!IsReadMode() && KroZStorageFile::IsOpen())
        return KroZStorageFile::Read(pDst, count);
    return ReadInternal(static_cast<uint8_t*>(pDst), count);
}

int16_t KroYStorageFile::ReadInternal(uint8_t* pDst, int32_t& count)
{
    int32_t total = 0;
    int16_t result = KROZ_OK;
    bool bMore = true;
    while (bMore) {
        int32_t piece = count - total;
        bMore = false;
        const int16_t status = ReadPiece(pDst + total, piece, &bMore);
        total += piece;
        if (status != KROZ_OK)
            result = status;
    }
    count = total;
    return result;
}

int16_t KroYStorageFile::ReadPiece(uint8_t* pDst, int32_t& count, bool* pMore)
{
    if (count == 0)
        return KROZ_OK;
    if (count < 0) {
        count = 0;
        return KROZ_ERR_FAILED;
    }
    if (!m_Fork.IsOpen()) {
        count = 0;
        return KROZ_ERR_STORAGE_END;
    }
    int16_t status = KROZ_OK;
    if (count > m_nLength - m_nPosition) {
        count = int32_t(std::min<int64_t>(m_nLength - m_nPosition, INT32_MAX));
        status = KROZ_ERR_STORAGE_END;
    }
    if (count == 0)
        return KROZ_ERR_STORAGE_END;
    RecordRead(m_nPosition, count);

    for (Slot* pSlot : {&m_Current, &m_Previous, &m_Head}) {
        if (pSlot->Holds(m_nPosition))
            return Serve(*pSlot, pDst, count, status, pMore);
    }
    if (m_PreRead.Holds(m_nPosition)) {
        Slot aside;
        if (!ParkPreviousInHead())
            aside.Take(m_Previous);
        m_Previous.Take(m_Current);
        m_Current.Take(m_PreRead);
        m_PreRead.Take(aside);
        ++m_nHitCount;
        ++m_nRequestCount;
        CreatePreReadAsyncReader(m_nPosition + count);
        return Serve(m_Current, pDst, count, status, pMore);
    }
    const int16_t started = ReadFromNewSlot(m_nPosition, count, status);
    if (started != KROZ_OK) {
        count = 0;
        return started;
    }
    return Serve(m_Current, pDst, count, status, pMore);
}

bool KroYStorageFile::ParkPreviousInHead()
{
    if (m_Previous.IsEmpty() || m_Previous.offset > kHeadLimit)
        return false;
    m_Head.Take(m_Previous);
    return true;
}

// Starts the read that serves a request no slot holds, into the current slot.
int16_t KroYStorageFile::ReadFromNewSlot(int64_t position, int32_t count, int16_t status)
{
    const int64_t back = std::max(m_nBackSpan, 0);
    const int64_t forward = std::max(m_nForwardSpan, 0);
    int64_t start = std::max<int64_t>(0, position - back);
    int64_t end = std::min(m_nLength, position + count + forward);
    if (m_Attached.GetContentsPointer()) {
        auto analizer = m_Attached.LockForModify(0);
        long long s = 0;
        long long l = 0;
        const int32_t maxBytes = int32_t(std::min<int64_t>(back + count + forward, INT32_MAX));
        if (analizer.Get() &&
            analizer->CalcReadOptimize(position, count, &s, &l, nullptr, nullptr, kAnalizerGranule, maxBytes) == KROZ_OK) {
            start = s;
            end = std::min<int64_t>(s + l, m_nLength);
        }
    }
    // One fork read holds at most 2^31 - 1 bytes; the request itself always fits.
    if (end - start > INT32_MAX) {
        start = std::max(start, position + count - int64_t(INT32_MAX));
        end = std::min(end, start + int64_t(INT32_MAX));
    }

    if (!ParkPreviousInHead())
        m_PreRead.Take(m_Previous);
    m_Previous.Take(m_Current);

    int64_t offset = start;
    int32_t size = int32_t(end - start);
    ExcludeRange(offset, size);
    if (StartAsyncRead(m_Current, size, offset) != KROZ_OK)
        return status == KROZ_ERR_STORAGE_END ? KROZ_ERR_STORAGE_END : KROZ_ERR_STORAGE_READ_BEYOND;
    // The new read is waited for when it serves; the read-ahead starts meanwhile.
    if (!m_PreRead.IsEmpty())
        ++m_nRequestCount;
    CreatePreReadAsyncReader(position + count);
    return KROZ_OK;
}

int16_t KroYStorageFile::Serve(Slot& slot, uint8_t* pDst, int32_t& count, int16_t status, bool* pMore)
{
    const int64_t position = m_nPosition;
    int32_t len = 0;
    KroYStorageFileAsyncRead* pRead = slot.read.Get();
    const uint8_t* pBytes = pRead->GetResult(position, count, &len, nullptr);
    if (!pBytes || len <= 0 || pRead->GetState() == KroYStorageFileAsyncRead::kStateFailed) {
        // The bytes of a failed read are never used, and the read is dropped so that the next
        // request for them reads them again.
        if (pRead->GetState() == KroYStorageFileAsyncRead::kStateFailed)
            slot.Clear();
        count = 0;
        return status == KROZ_ERR_STORAGE_END ? KROZ_ERR_STORAGE_END : KROZ_ERR_STORAGE_READ_BEYOND;
    }
    std::memcpy(pDst, pBytes, size_t(len));
    m_nPosition = position + len;
    // A request that runs past this slot continues in another slot or a new read.
    *pMore = len < count;
    count = len;
    return status;
}

int16_t KroYStorageFile::StartAsyncRead(Slot& slot, int32_t size, int64_t offset)
{
    if (offset < 0)
        offset = m_nPosition;
    if (size <= 0 || offset > m_nLength - size || !m_Fork.IsOpen())
        return KROZ_ERR_FAILED;
    uint8_t* pBuffer = nullptr;
    KroZObjContainer<KroYStorageFileAsyncRead> holder;
    holder.Set(new (std::nothrow) KroYStorageFileAsyncRead(offset, size, &pBuffer, *m_Fork.GetParamBlock(), m_pReadBuffers));
    KroYStorageFileAsyncRead* pRead = holder.Get();
    if (!pRead || !pBuffer || pRead->GetState() == KroYStorageFileAsyncRead::kStateFailed)
        return KROZ_ERR_FAILED;
    ++m_nForkReads;
    slot.read.ReleaseAndSet(holder);
    slot.offset = offset;
    slot.size = size;
    return KROZ_OK;
}

void KroYStorageFile::CreatePreReadAsyncReader(int64_t requestEnd)
{
    if (!m_pPreRead->load(std::memory_order_relaxed))
        return;
    if (m_nHitCount + 3 <= (int64_t(m_nRequestCount) * 3) / 4) {
        m_nHitCount = 0;
        m_nRequestCount = kPreReadEnded;
        m_nPreReadSpan = 0;
        return;
    }
    int64_t start = m_Current.IsEmpty() ? m_nPosition : m_Current.End();
    // A request that runs on past the current read is read ahead whole, not span by span.
    int64_t size = m_nPreReadSpan > 0 ? std::min(std::max<int64_t>(m_nPreReadSpan, requestEnd - start), m_nLength - start) : 0;
    if (m_Attached.GetContentsPointer() && m_nPreReadSpan > 0) {
        auto analizer = m_Attached.LockForModify(0);
        long long s = 0;
        long long l = 0;
        const int64_t o = m_Current.IsEmpty() ? 0 : m_Current.offset;
        const int32_t n = m_Current.IsEmpty() ? 1 : m_Current.size;
        if (analizer.Get() &&
            analizer->CalcReadOptimize(o, n, nullptr, nullptr, &s, &l, kAnalizerGranule, m_nPreReadSpan) == KROZ_OK) {
            start = s;
            size = std::min<int64_t>(l, m_nLength - s);
        }
    }
    if (size <= 0)
        return;
    Slot aside;
    aside.Take(m_PreRead);
    int64_t offset = start;
    int32_t bytes = int32_t(std::min<int64_t>(size, INT32_MAX));
    ExcludeRange(offset, bytes);
    if (bytes == 0)
        m_PreRead.Take(aside);
    else
        StartAsyncRead(m_PreRead, bytes, offset);
}

// Narrows [offset, offset + size) to one range covering what no slot holds. Holes between the
// remaining pieces are read again rather than split into several reads.
void KroYStorageFile::ExcludeRange(int64_t& offset, int32_t& size) const
{
    // Each slot splits a piece in two at most, so four slots leave at most five pieces.
    struct Piece {
        int64_t start;
        int64_t end;
    };
    Piece pieces[5];
    int count = 0;
    if (size > 0)
        pieces[count++] = Piece{offset, offset + size};
    for (Slot const* pSlot : {&m_Current, &m_PreRead, &m_Previous, &m_Head}) {
        if (pSlot->IsEmpty())
            continue;
        const int64_t s = pSlot->offset;
        const int64_t e = pSlot->End();
        Piece next[5];
        int nextCount = 0;
        for (int i = 0; i < count; ++i) {
            Piece const& piece = pieces[i];
            if (piece.start < e && s < piece.end) {
                if (piece.start < s)
                    next[nextCount++] = Piece{piece.start, s};
                if (e < piece.end)
                    next[nextCount++] = Piece{e, piece.end};
            } else {
                next[nextCount++] = piece;
            }
        }
        std::copy(next, next + nextCount, pieces);
        count = nextCount;
    }
    if (count == 0) {
        offset = 0;
        size = 0;
        return;
    }
    int64_t first = pieces[0].start;
    int64_t last = pieces[0].end;
    for (int i = 1; i < count; ++i) {
        first = std::min(first, pieces[i].start);
        last = std::max(last, pieces[i].end);
    }
    offset = first;
    size = int32_t(last - first);
}

void KroYStorageFile::RecordRead(int64_t position, int32_t count)
{
    if (m_ReadLocation[0] < 0 || m_ReadLocation[0] > position)
        m_ReadLocation[0] = position;
    m_ReadLocation[1] = std::max<int64_t>(m_ReadLocation[1], position + count - 1);
    // A table that cannot grow only stops recording for this request.
    if (m_bAnalize && m_pOwnAnalizer->IsStarted())
        m_pOwnAnalizer->Log(position, count);
}

// ---------------------------------------------------------------------------------------------
// Tuning and analysis

int16_t KroYStorageFile::SetFileReadPattern(int32_t backBytes, int32_t forwardBytes, int32_t preReadBytes)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_nBackSpan = backBytes;
    m_nForwardSpan = forwardBytes;
    m_nPreReadSpan = preReadBytes;
    m_bSpansSet = true;
    return KROZ_OK;
}

void KroYStorageFile::GetFileReadPattern(int32_t* pBackBytes, int32_t* pForwardBytes, int32_t* pPreReadBytes) const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (pBackBytes)
        *pBackBytes = m_nBackSpan;
    if (pForwardBytes)
        *pForwardBytes = m_nForwardSpan;
    if (pPreReadBytes)
        *pPreReadBytes = m_nPreReadSpan;
}

int16_t KroYStorageFile::SetFileAccessPattern(_ACCESS_PATTERN pattern)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_AccessPattern = pattern;
    return KROZ_OK;
}

void KroYStorageFile::SetLargeSpan(int64_t largeSpan)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_nLargeSpan = largeSpan;
}

void KroYStorageFile::CalcDefaultReaderSpanBytes()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_bSpansSet)
        return;
    DefaultSpans const& spans = kDefaultSpans[m_nLargeSpan != 0 ? 1 : 0][m_AccessPattern & 0x03];
    m_nBackSpan = spans.back;
    m_nForwardSpan = spans.forward;
    m_nPreReadSpan = spans.preRead;
}

void KroYStorageFile::SetPreRead(bool bOn)
{
    m_bPreReadOwn.store(bOn, std::memory_order_relaxed);
}

void KroYStorageFile::SetPreReadSwitch(std::atomic<bool> const* pSwitch)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_pPreRead = pSwitch ? pSwitch : &m_bPreReadOwn;
}

void KroYStorageFile::GetReadCounts(int32_t* pHits, int32_t* pRequests, int64_t* pForkReads) const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (pHits)
        *pHits = m_nHitCount;
    if (pRequests)
        *pRequests = m_nRequestCount;
    if (pForkReads)
        *pForkReads = m_nForkReads;
}

int16_t KroYStorageFile::ResetAnalizeReadLocation()
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    std::fill(std::begin(m_ReadLocation), std::end(m_ReadLocation), -1);
    return KROZ_OK;
}

int16_t KroYStorageFile::GetAnalizeReadLocation(int64_t* pStart, int64_t* pEnd, int64_t* pNextStart,
                                                int64_t* pNextEnd) const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    int64_t* const targets[] = {pStart, pEnd, pNextStart, pNextEnd};
    for (int i = 0; i < 4; ++i) {
        if (targets[i])
            *targets[i] = m_ReadLocation[i];
    }
    return KROZ_OK;
}

int16_t KroYStorageFile::SetFileReadAnalize(uint8_t bAnalize)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    m_bAnalize = bAnalize != 0;
    if (!m_Fork.IsOpen())
        return KROZ_OK;
    const int16_t status = m_bAnalize ? m_pOwnAnalizer->Start(m_nLength) : m_pOwnAnalizer->End(0);
    return status < 0 ? status : int16_t(KROZ_OK);
}

int16_t KroYStorageFile::SetFileReadAnalizer(KroZObjContainer<KroZFileReadAnalizer> analizer)
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (m_Attached.GetContentsPointer()) {
        const bool bWasOn = m_bAnalize;
        int16_t status = SetFileReadAnalize(0);
        if (status != KROZ_OK)
            return status;
        {
            auto attached = m_Attached.LockForModify(0);
            if (attached.Get())
                attached->Append(m_pOwnAnalizer.get());
        }
        KroZFileReadAnalizer const* pNew = analizer.Get();
        RearmOwnAnalizer(pNew ? pNew->GetBlockSize() : kOwnAnalizerBlockSize);
        if (bWasOn) {
            status = SetFileReadAnalize(1);
            if (status != KROZ_OK)
                return status;
        }
    }
    m_Attached.ReleaseAndSet(analizer);
    return KROZ_OK;
}

// A fresh analyser in the block size of the attached one, so that the next merge is accepted;
// starting it again sizes its table over the file.
void KroYStorageFile::RearmOwnAnalizer(int32_t blockSize)
{
    m_pOwnAnalizer = std::make_unique<KroZFileReadAnalizer>(blockSize);
}

// ---------------------------------------------------------------------------------------------
// Cache key

void KroYStorageFile::MakeReadKey(tOSXFileSpec const& spec)
{
    m_ReadKey = KroZCacheManKey();
    if (!m_Path.IsValid())
        return;
    KroZString text = m_Path.GetFullpathString();
    text.MakeUpper();
    for (char const* p = text; p && *p; ++p)
        m_ReadKey.Append16(static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(*p))));
    // The identity of the file as opened, so a replaced or rewritten file never shares a key.
    FSRef ref;
    FSCatalogInfo info;
    if (spec.GetFSRef(ref) &&
        FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoNodeID | kFSCatInfoDataSizes | kFSCatInfoContentMod, &info,
                         nullptr, nullptr) == kFMNoErr) {
        m_ReadKey.SetINT64(uint64_t(info.volume));
        m_ReadKey.SetINT64(uint64_t(info.nodeID));
        m_ReadKey.SetINT64(info.dataLogicalSize);
        m_ReadKey.SetINT64(uint64_t(info.contentModDate.seconds));
        m_ReadKey.Append(info.contentModDate.nanoseconds);
    }
}

int16_t KroYStorageFile::GetCacheManKey(KroZCacheManKey* pKey) const
{
    KroZStBlock<KroZBlockSemaphoreX> lock(&m_Lock, __LINE__, kSourcePath);
    if (!IsReadMode() || m_ReadKey.IsEmpty())
        return KroZStorageFile::GetCacheManKey(pKey);
    if (!pKey)
        return KROZ_ERR_FAILED;
    *pKey = m_ReadKey;
    return KROZ_OK;
}
