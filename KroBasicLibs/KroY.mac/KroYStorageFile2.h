#pragma once
// A file storage that can let go of its file for a while and that takes part in the file's
// access locking. It owns a read-ahead storage (KroYStorageFile) that does all file work and
// passes every operation on to it, adding:
//   auto-close   AutoClose closes the inner storage and remembers its position; the next
//                operation that needs the file reopens it there (a position set meanwhile is
//                applied at the reopen), so many storages can stay open while few files are.
//   access lock  with a shared KroZFileAccessLock the storage registers as a user while its file
//                is open; a locked lock refuses it (1), and a lock that asks users to close makes
//                it auto-close and refuse the current call (1; -3 for GetLength and GetMarker).
// A reopen that fails leaves a sticky status that later calls answer (-2 for GetLength and
// GetMarker) until a reopen succeeds or Close clears it.
//
// Locking: m_Lock (recursive) is held for the whole of every operation and guards every member;
// the inner storage's own lock and then the access lock's are taken inside it. AutoCloseFile may
// come from any thread: it waits until the running operation has finished.

#include <cstdint>
#include <optional>

#include "KroYPathSpecA.h"
#include "KroYStorageFile.h"
#include "KroZFileAccessLock.h"
#include "KroZObjContainer.h"
#include "KroZSemaphoreX.h"
#include "KroZStDeleter.h"
#include "KroZStorageFile.h"
#include "KroZString.h"

class KroYStorageFile2 : public KroZStorageFile, public KroZFileAccessObj {
public:
    enum : int16_t {
        kRefused = 1,        // the access lock refused, or asked users to close
        kRefusedQuery = -3,  // the same for GetLength and GetMarker
        kStickyQuery = -2,   // GetLength and GetMarker while a reopen has failed
    };

    // A position set while auto-closed, applied when the file is reopened.
    struct KroYStorageSetMarkerElm {
        int64_t offset;
        EStorageFrom from;
    };

    explicit KroYStorageFile2(KroYPathSpecA const& path, KroZObjContainer<KroZFileAccessLock>* pLock = nullptr,
                              KroZString const* pName = nullptr);
    explicit KroYStorageFile2(KroZFileSpecify4html const* pSpec, KroZObjContainer<KroZFileAccessLock>* pLock = nullptr,
                              KroZString const* pName = nullptr);
    ~KroYStorageFile2() override;

    int32_t GetType() const override;  // 21
    // While auto-closed a move is kept without reopening; moves relative to the current position
    // add up exactly.
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;
    int16_t SetMarker64(int64_t offset, EStorageFrom from) override;
    int64_t GetMarker64() const override;
    int16_t SetLength(int32_t length) override;
    int32_t GetLength() const override;
    int16_t Write(void const* pSrc, int32_t& count) override;
    int16_t Read(void* pDst, int32_t& count) override;
    int16_t Flush() override;
    int16_t AutoClose() override;
    int16_t GetItsFileLocation(KroZFileSpecify4html* pSpec) const override;
    // The inner storage's key, without reopening.
    int16_t GetCacheManKey(KroZCacheManKey* pKey) const override;

    KroZFileSpecify GetFileSpecify() const override;
    EOpenPerm GetOpenPermission() const override;
    int16_t Create(EOpenPerm perm) override;
    int16_t Open(EOpenPerm perm) override;
    int16_t CreateOpen(EOpenPerm perm) override;
    int16_t Close() override;
    int16_t SetLengthINT64U(uint64_t length) override;
    int16_t GetLengthINT64U(uint64_t* pLength) const override;
    bool IsOpen() const override;

    // Auto-closes when open; always 1 (the file is closed now).
    int AutoCloseFile() override;

    bool IsAutoClosed() const;
    KroYPathSpecA GetTargetFileSpecA() const;

private:
    enum class Step { kOpen, kCreate, kCreateOpen, kReopen };

    void InitInternal(KroZObjContainer<KroZFileAccessLock>* pLock, KroZString const* pName);
    // True when the access lock lets the call go on; otherwise the storage is auto-closed.
    bool Lock4SccessFile();
    int16_t RegisterAndOpen(Step step, EOpenPerm perm);
    // Registers with the access lock under a name for the step; false when refused.
    bool Register(Step step, KroZObjContainer<KroZFileAccessElm>& element);
    void ReleaseElement(KroZObjContainer<KroZFileAccessElm>& element);
    int16_t ReopenInternal(int64_t position);
    void ReleaseAccessElm();
    // The shared preamble of the operations that need the file: open, access, then a reopen when
    // auto-closed. kGoOn when the inner storage may be used.
    static constexpr int16_t kGoOn = INT16_MIN;
    int16_t Prepare(int16_t refused, bool bStickyFirst);
    int16_t MoveMarker(int64_t offset, EStorageFrom from);
    int64_t GetMarkerInternal() const;

    KroZStDeleter<KroYStorageFile> m_pStorage;
    std::optional<KroYStorageSetMarkerElm> m_Pending;
    bool m_bOpen = false;
    EOpenPerm m_nOpenPerm = EOpenPerm_None;
    bool m_bAutoClosed = false;
    int64_t m_nRememberedPosition = -1;
    int16_t m_nStickyStatus = 0;
    mutable KroZBlockSemaphoreX m_Lock;
    std::optional<KroZString> m_Name;
    KroZObjContainer<KroZFileAccessLock> m_AccessLock;
    KroZObjContainer<KroZFileAccessElm> m_AccessElm;
};
