#pragma once
// One asynchronous read of a byte range of an open data fork into a buffer of its own. The
// request is issued at construction and runs on the I/O threads, in pieces. GetResult with a
// length wanted answers as soon as the piece holding its position has arrived; without one, and
// in the destructor, the whole read is waited for. Either way the waiting thread first runs what
// of it no I/O thread has started yet, and the buffer is never freed or handed back while a read
// is writing into it.
//
// A read made with a storage's buffer keeper takes its buffer from there and hands it back when
// it is destroyed, after its request has ended.
//
// Only the bytes that really arrived are handed out: a read that ends early or fails yields its
// actual count and its error, never the rest of the buffer.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "KroYStorageFileReadBuffers.h"
#include "KroZObjContainer.h"
#include "MacAsyncFileIO.h"

class KroYStorageFileAsyncRead : public KroZObjContents, public MacAsyncFileCampletionCallback {
public:
    enum EState : int32_t {
        kStatePending = 1,
        kStateDone = 0,
        kStateFailed = -1,  // no buffer, refused at issue, or ended with an error
    };

    // Writes the buffer's address (null when it could not be had) through ppBuffer.
    KroYStorageFileAsyncRead(int64_t offset, int32_t size, uint8_t** ppBuffer, MacDeviceParamBlock const& fork,
                             std::shared_ptr<KroYStorageFileReadBuffers> pBuffers = nullptr);
    ~KroYStorageFileAsyncRead() override;

    void Complete() override;
    // A pointer to the byte at position; null outside the bytes read. A negative position means
    // the read's offset, a negative size the read's size. With pLength the range may run past the
    // bytes that have arrived, which may be fewer than the read's while it is pending, and
    // pLength gets what is there (0 at the end of the bytes read); without it the read is waited
    // for and the range must lie wholly inside its bytes. *pFlag, when given, is set to false.
    // Not for use by several threads at once.
    virtual uint8_t* GetResult(int64_t position, int32_t size, int32_t* pLength, bool* pFlag);
    virtual int32_t GetState() const;  // does not wait

    // Once the read has ended: the bytes that arrived and the fork layer's result.
    int32_t GetActualCount() const;
    OSErr GetError() const;

    static void SimpleCallback(void* pRead);

private:
    void WaitWhilePending() const;
    // The end of the bytes from position on that have arrived (of all it brought, once the read
    // has ended); position or less when none have.
    int64_t ArrivedEnd(int64_t position);

    MacDeviceParamBlock m_ParamBlock;
    std::shared_ptr<KroYStorageFileReadBuffers> m_pBuffers;  // null: the buffer is the read's own
    KroYStorageFileReadBuffers::Buffer m_pBuffer;
    const int64_t m_nOffset;
    const int32_t m_nSize;

    mutable std::mutex m_mutex;            // guards the fields below
    mutable std::condition_variable m_ended;
    int32_t m_nState = kStatePending;
    int32_t m_nActualCount = 0;
    OSErr m_nError = kFMNoErr;
    // Bytes known to have arrived while the read is pending, [from, to) in fork positions.
    int64_t m_nArrivedFrom = 0;
    int64_t m_nArrivedTo = 0;
};
