#include "KroYStorageFileAsyncRead.h"

#include <algorithm>

KroYStorageFileAsyncRead::KroYStorageFileAsyncRead(int64_t offset, int32_t size, uint8_t** ppBuffer,
                                                   MacDeviceParamBlock const& fork,
                                                   std::shared_ptr<KroYStorageFileReadBuffers> pBuffers)
    : m_pBuffers(std::move(pBuffers)), m_nOffset(offset), m_nSize(size)
{
    m_pBuffer = m_pBuffers ? m_pBuffers->Take(size) : KroYStorageFileReadBuffers::New(size);
    uint8_t* pBuffer = m_pBuffer ? m_pBuffer->GetBuffer() : nullptr;
    if (ppBuffer)
        *ppBuffer = pBuffer;
    if (!pBuffer) {
        m_nState = kStateFailed;
        return;
    }
    m_ParamBlock.SetCallback(&KroYStorageFileAsyncRead::SimpleCallback, this);
    FSForkIOParam& param = m_ParamBlock.m_Param;
    param.ioCompletion = s_callbackUpp;
    param.forkRefNum = fork.m_nForkRefNum;
    param.positionMode = fsFromStart;
    param.positionOffset = offset;
    param.requestCount = size_t(size);
    param.buffer = pBuffer;
    const OSErr err = PBReadForkAsync(&param);
    if (err != kFMNoErr) {
        m_nState = kStateFailed;
        m_nError = err;
    }
}

KroYStorageFileAsyncRead::~KroYStorageFileAsyncRead()
{
    WaitWhilePending();
    if (m_pBuffers)
        m_pBuffers->Give(std::move(m_pBuffer));
}

void KroYStorageFileAsyncRead::SimpleCallback(void* pRead)
{
    static_cast<KroYStorageFileAsyncRead*>(pRead)->Complete();
}

// On the I/O thread. The notification is given under the lock, so a waiter that sees the end
// and destroys this object cannot do so before the notification is over.
void KroYStorageFileAsyncRead::Complete()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nError = m_ParamBlock.m_Param.ioResult;
    m_nActualCount = int32_t(m_ParamBlock.m_Param.actualCount);
    m_nState = m_nError == kFMNoErr ? kStateDone : kStateFailed;
    m_ended.notify_all();
}

// The read's pieces that no I/O thread has started yet are run here, which spares the wait for a
// thread to wake; what is already running is waited for.
void KroYStorageFileAsyncRead::WaitWhilePending() const
{
    if (GetState() == kStatePending)
        RunQueuedForkRead(&m_ParamBlock.m_Param);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ended.wait(lock, [this] { return m_nState != kStatePending; });
}

int32_t KroYStorageFileAsyncRead::GetState() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nState;
}

int32_t KroYStorageFileAsyncRead::GetActualCount() const
{
    WaitWhilePending();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nActualCount;
}

OSErr KroYStorageFileAsyncRead::GetError() const
{
    WaitWhilePending();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nError;
}

int64_t KroYStorageFileAsyncRead::ArrivedEnd(int64_t position)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nState != kStatePending)
            return m_nOffset + m_nActualCount;
        if (position >= m_nArrivedFrom && position < m_nArrivedTo)
            return m_nArrivedTo;
    }
    const int64_t end = int64_t(WaitForkReadBytes(&m_ParamBlock.m_Param, uint64_t(position)));
    if (end > position) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nArrivedFrom = position;
        m_nArrivedTo = end;
    }
    return end;
}

uint8_t* KroYStorageFileAsyncRead::GetResult(int64_t position, int32_t size, int32_t* pLength, bool* pFlag)
{
    if (pFlag)
        *pFlag = false;
    if (position < 0)
        position = m_nOffset;
    if (size < 0)
        size = m_nSize;
    uint8_t* const pBuffer = m_pBuffer ? m_pBuffer->GetBuffer() : nullptr;
    if (!pBuffer || position < m_nOffset)
        return nullptr;
    // A pending read serves what has arrived, so the reader need not wait for the whole read.
    if (pLength && size > 0 && position < m_nOffset + m_nSize) {
        const int64_t arrived = ArrivedEnd(position);
        if (arrived > position) {
            *pLength = int32_t(std::min<int64_t>(size, arrived - position));
            return pBuffer + (position - m_nOffset);
        }
    }
    const int64_t end = m_nOffset + GetActualCount();
    if (pLength) {
        if (position >= end) {
            *pLength = 0;
            return nullptr;
        }
        *pLength = int32_t(std::min<int64_t>(size, end - position));
    } else if (position + size > end) {
        return nullptr;
    }
    return pBuffer + (position - m_nOffset);
}
