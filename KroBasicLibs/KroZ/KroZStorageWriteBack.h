#pragma once
// A file storage that collects writes in one large buffer and hands them to a wrapped file
// storage in big pieces. Its own file part is never opened: every file operation goes to the
// wrapped storage.
//
// The buffer keeps a write position (count) and, apart from it, the end of the buffered data
// (high-water mark), so a caller may move back into the buffer to patch bytes without losing
// what it wrote after them. Nothing here locks: one thread uses it at a time.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZStorageFile.h"

class KroZStorageWriteBack : public KroZStorageFile {
public:
    // The buffer (bufferBytes) starts at the wrapped storage's position. With bAutoDelete the
    // wrapped storage is closed and destroyed when it is detached or this storage destroyed.
    KroZStorageWriteBack(KroZStorageFile* pStorage, bool bAutoDelete, int32_t bufferBytes);
    ~KroZStorageWriteBack() override;

    int32_t GetType() const override;
    // Inside the buffered data only the buffer position moves; anywhere else (and from the end,
    // which is the wrapped file's end + offset) the buffer is flushed first and the wrapped
    // storage positioned with the caller's offset and origin.
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;  // -1 without a wrapped storage
    // The wrapped storage's; bytes still in the buffer are not counted (-1 without one).
    int16_t SetLength(int32_t length) override;
    int32_t GetLength() const override;
    int16_t Write(void const* pSrc, int32_t& count) override;
    int16_t Read(void* pDst, int32_t& count) override;  // flushes first
    // Writes the buffered data; -1 without a wrapped storage or after a short write. A failed
    // flush keeps the bytes in the buffer and the wrapped storage where they belong.
    int16_t Flush() override;
    int16_t GetItsFileLocation(KroZFileSpecify4html* pSpec) const override;
    int16_t GetCacheManKey(KroZCacheManKey* pKey) const override;

    // The wrapped storage's file operations; -1 without a wrapped storage.
    int16_t Open(EOpenPerm perm) override;
    int16_t CreateOpen(EOpenPerm perm) override;
    // Flushes first; a failed flush is returned and nothing is closed.
    int16_t Close() override;
    // Detaches the current storage, takes the new one and resizes the buffer when needed.
    virtual void AttachStorage(KroZStorageFile* pStorage, bool bAutoDelete, int32_t bufferBytes);
    // Flushes (the status is not reported) and lets go of the wrapped storage.
    virtual void DetachStorage();

private:
    int32_t Capacity() const { return m_Buffer.GetBuffer() != nullptr ? m_Buffer.GetCount() : 0; }
    void AllocateBuffer(int32_t bufferBytes);
    void Rebase();

    KroZStorageFile* m_pStorage;
    KroZBuffer<uint8_t> m_Buffer;
    int32_t m_nCount;  // write position inside the buffer
    int32_t m_nHigh;   // end of the buffered data; never below m_nCount
    int32_t m_nBase;   // wrapped-storage position of the buffer's first byte
    bool m_bAutoDelete;
};
