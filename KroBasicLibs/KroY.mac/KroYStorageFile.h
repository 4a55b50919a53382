#pragma once
// The platform's file storage with read-ahead. Opened for reading it leaves the inner file of its
// base closed and serves every Read from up to four asynchronous fork reads (the slots):
//   current   the read that served the latest request
//   previous  the read that was current before it
//   head      a retired read that starts within the first 64 KiB (file headers are re-read often)
//   pre-read  the read-ahead beyond the current read, or a retired read parked there
// A request that no slot holds starts a new read widened by the back and forward spans and
// narrowed to the bytes no slot already holds; after it is served, one read-ahead of the
// pre-read span (or of the rest of a request that runs on past the current read) may start. A
// failed fork read delivers nothing and leaves its slot, so its bytes are read again. Pre-reading switches itself off for good when fewer than about three
// in four requests hit it. An attached shared read-pattern analyser shapes both kinds of reads,
// and this file's own pattern is merged into it at close.
//
// Opened with any other permission it is the plain file storage of its base.
//
// Positions and the length are 64-bit; a single read is at most 2^31 - 1 bytes.
//
// Locking: m_Lock (recursive) guards every member below it and is held for the whole of each
// operation that touches read-mode state, waits for fork reads included. The attached analyser is
// shared with other storages and is used only through its container's modify lock, taken inside
// m_Lock. At most two fork reads of one storage are in flight at a time (the one a request waits
// for and one read-ahead); retired reads still in flight are waited for when they are let go.

#include <atomic>
#include <cstdint>
#include <memory>

#include "KroYPathSpecA.h"
#include "KroYStorageFileAsyncRead.h"
#include "KroYStorageFileReadBuffers.h"
#include "KroZFileReadAnalizer.h"
#include "KroZInterlockedCounter.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZStorageFile.h"
#include "MacAsyncFileIO.h"

class KroYStorageFile : public KroZStorageFile {
public:
    // Hints for the default spans, used while no span has been set explicitly.
    enum _ACCESS_PATTERN : int32_t {
        kAccessPatternSequential = 0,
        kAccessPatternBackward = 0x01,  // reads also go back before the position
        kAccessPatternSparse = 0x02,    // reads are short and scattered
    };

    explicit KroYStorageFile(KroYPathSpecA const& path);
    // Nothing is named for a null pointer.
    explicit KroYStorageFile(KroZFileSpecify4html const* pSpec);
    ~KroYStorageFile() override;

    // Storage interface. In read mode positions outside 0..length are refused (-10604) and the
    // 32-bit GetMarker answers the low 32 bits of the position.
    int32_t GetType() const override;  // 20
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;
    int16_t SetMarker64(int64_t offset, EStorageFrom from) override;
    int64_t GetMarker64() const override;
    int16_t SetLength(int32_t length) override;  // -10603 unless opened for writing
    int32_t GetLength() const override;          // read mode: -2 for a length beyond 31 bits
    // Read mode: -10605 when the end of the file cut the request short (count says how much was
    // delivered), -10602 when bytes were left but none could be read. Closed: -10605, nothing.
    int16_t Read(void* pDst, int32_t& count) override;
    // Read mode: the file's upper-cased path and its identity as opened (device, inode, size,
    // modification time in nanoseconds). Otherwise the base's key. -1 when there is none.
    int16_t GetCacheManKey(KroZCacheManKey* pKey) const override;
    // Spans in bytes: before the request, after it, and of each read-ahead (0: none). Explicit
    // spans replace the defaults for good.
    int16_t SetFileReadPattern(int32_t backBytes, int32_t forwardBytes, int32_t preReadBytes) override;
    int16_t ResetAnalizeReadLocation() override;
    // Merges what the own analyser recorded into the analyser attached so far, then attaches the
    // given one.
    int16_t SetFileReadAnalizer(KroZObjContainer<KroZFileReadAnalizer> analizer) override;
    int16_t SetFileReadAnalize(uint8_t bAnalize) override;
    using KroZStorage::GetAnalizeReadLocation;
    // Lowest position read and highest byte read (-1 before any read); the other two stay -1.
    int16_t GetAnalizeReadLocation(int64_t* pStart, int64_t* pEnd, int64_t* pNextStart, int64_t* pNextEnd) const;

    // File interface.
    EOpenPerm GetOpenPermission() const override;
    // Permission 1 enters read mode: 0, or -1 when open already or the file cannot be opened.
    int16_t Open(EOpenPerm perm) override;
    // Opens the inner file with the permission (3 creates it anew); permission 1 as Open.
    int16_t Create(EOpenPerm perm) override;
    // As Create, creating a missing file for permissions other than 1.
    int16_t CreateOpen(EOpenPerm perm) override;
    // Empties every slot, so a storage opened again never meets bytes of the earlier opening.
    int16_t Close() override;
    int16_t Delete() override;   // -1
    int16_t Rename(KroZFile* pNameSource) override;  // -1
    int16_t Refresh() override;  // -1
    int16_t SetPosition(int32_t offset, ESeekFrom from) override;
    int16_t GetPosition(uint32_t* pPosition) const override;
    bool IsExist() const override;
    bool IsOpen() const override;
    int16_t GetLengthINT64U(uint64_t* pLength) const override;

    int16_t SetFileAccessPattern(_ACCESS_PATTERN pattern);
    void SetLargeSpan(int64_t largeSpan);
    // Sets the spans from the access pattern and the large-span flag, unless spans were set
    // explicitly. Read mode does this when it opens.
    void CalcDefaultReaderSpanBytes();
    void GetFileReadPattern(int32_t* pBackBytes, int32_t* pForwardBytes, int32_t* pPreReadBytes) const;

    // Read-ahead runs only while the switch is on: the storage's own (off at construction), or a
    // shared one that a caller keeps (null goes back to the own switch).
    void SetPreRead(bool bOn);
    void SetPreReadSwitch(std::atomic<bool> const* pSwitch);

    // Counters for tuning: requests served by the read-ahead, requests made while one existed,
    // and fork reads started by this storage.
    void GetReadCounts(int32_t* pHits, int32_t* pRequests, int64_t* pForkReads) const;

    // The path the storage was built from; invalid when it was built from a file specification.
    KroYPathSpecA GetPathSpec() const { return m_Path; }

    // Storages open in read mode across the process.
    static KroZInterlockedCounter<long long> m_sFileOpenCount;

private:
    // One read slot: a shared reference to a fork read and the range it was asked for.
    struct Slot {
        KroZObjContainer<KroYStorageFileAsyncRead> read;
        int64_t offset = 0;
        int32_t size = 0;

        bool IsEmpty() const { return read.GetContentsPointer() == nullptr; }
        bool Holds(int64_t position) const
        {
            return !IsEmpty() && position >= offset && position - offset < size;
        }
        int64_t End() const { return offset + size; }
        void Clear() { read.ReleaseAndSet(nullptr, 0); }
        // Takes the other slot's read; the other slot is left empty.
        void Take(Slot& other);
    };

    static constexpr int64_t kHeadLimit = 65536;  // retired reads starting here or below are kept
    static constexpr int32_t kAnalizerGranule = 4096;

    void InitInternal();
    int16_t OpenInternal();
    int16_t MoveMarker(int64_t offset, EStorageFrom from);
    // Serves a request piece by piece: each piece comes from one slot, and the rest of a request
    // that runs past a slot's end is looked up again. The last piece's failure, if any, wins.
    int16_t ReadInternal(uint8_t* pDst, int32_t& count);
    // One piece; *pMore when the slot held only the first count bytes of the request.
    int16_t ReadPiece(uint8_t* pDst, int32_t& count, bool* pMore);
    int16_t ReadFromNewSlot(int64_t position, int32_t count, int16_t status);
    int16_t Serve(Slot& slot, uint8_t* pDst, int32_t& count, int16_t status, bool* pMore);
    // Retires the previous read to the head slot when it holds the file's first bytes.
    bool ParkPreviousInHead();
    int16_t StartAsyncRead(Slot& slot, int32_t size, int64_t offset);
    // requestEnd: the end of the request being served, which the read-ahead covers at least.
    void CreatePreReadAsyncReader(int64_t requestEnd);
    void ExcludeRange(int64_t& offset, int32_t& size) const;
    void RecordRead(int64_t position, int32_t count);
    void RearmOwnAnalizer(int32_t blockSize);
    void MakeReadKey(tOSXFileSpec const& spec);
    bool IsReadMode() const { return m_nOpenPerm == EOpenPerm_Read; }

    mutable KroZBlockSemaphoreX m_Lock;

    std::atomic<bool> m_bPreReadOwn{false};
    std::atomic<bool> const* m_pPreRead = &m_bPreReadOwn;
    KroYPathSpecA m_Path;  // preferred to the base's specification when valid
    _ACCESS_PATTERN m_AccessPattern = kAccessPatternSequential;
    bool m_bReadOpen = false;
    int64_t m_nLength = 0;
    std::atomic<EOpenPerm> m_nOpenPerm{EOpenPerm_None};  // also read without the lock to pick the mode
    int64_t m_nPosition = 0;
    int64_t m_nLargeSpan = 0;
    Slot m_Current;
    int32_t m_nBackSpan = 0;
    int32_t m_nForwardSpan = 0;
    Slot m_PreRead;
    int32_t m_nPreReadSpan = 0;
    Slot m_Previous;
    Slot m_Head;
    int32_t m_nHitCount = 0;
    int32_t m_nRequestCount = 0;
    int64_t m_nForkReads = 0;
    int64_t m_ReadLocation[4] = {-1, -1, -1, -1};
    bool m_bSpansSet = false;
    KroZObjContainer<KroZFileReadAnalizer> m_Attached;
    std::unique_ptr<KroZFileReadAnalizer> m_pOwnAnalizer;
    bool m_bAnalize = false;
    MacAsyncFileIO m_Fork;
    // Buffers of ended reads, reused by the next reads of any storage.
    std::shared_ptr<KroYStorageFileReadBuffers> m_pReadBuffers = KroYStorageFileReadBuffers::Shared();
    KroZCacheManKey m_ReadKey;  // made when read mode opens
};
