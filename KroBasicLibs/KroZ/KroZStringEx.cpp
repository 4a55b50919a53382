#include "KroZStringEx.h"

#include <cstring>
#include <limits>
#include <utility>

#include "KroZString.h"

std::atomic<int32_t> KroZStringEx::m_DefaultBufferExpandStepBytes{256};

namespace {

int32_t TextLength(char const* text)
{
    const size_t length = std::strlen(text);
    return length > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)
               ? -1
               : static_cast<int32_t>(length);
}

} // namespace

KroZStringEx::KroZStringEx()
    : m_nLength(0), m_nBufferExpandStepBytes(m_DefaultBufferExpandStepBytes.load(std::memory_order_relaxed))
{
}

KroZStringEx::KroZStringEx(char const* text) : KroZStringEx()
{
    *this = text;
}

KroZStringEx::KroZStringEx(KroZString const& text) : KroZStringEx(static_cast<char const*>(text)) {}

KroZStringEx::KroZStringEx(KroZStringEx const& other)
    : m_Buffer(other.m_Buffer), m_nLength(other.m_nLength), m_nBufferExpandStepBytes(other.m_nBufferExpandStepBytes)
{
    m_Buffer.m_FailAllocRetryCnt = other.m_Buffer.m_FailAllocRetryCnt;
    if (m_Buffer.GetBuffer() == nullptr)
        m_nLength = 0;
}

int32_t KroZStringEx::RoundUp(int64_t needed) const
{
    const int64_t step = m_nBufferExpandStepBytes;
    const int64_t size = needed % step == 0 ? needed : step * (needed / step + 1);
    return size > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(size);
}

bool KroZStringEx::Rebuild(int32_t size, char const* first, int32_t firstBytes, char const* second,
                           int32_t secondBytes)
{
    KroZBuffer<char> fresh;
    fresh.m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (size < 1 || fresh.NewFunc(size, 1) == nullptr)
        return false;
    std::memcpy(fresh.GetBuffer(), first, static_cast<size_t>(firstBytes));
    std::memcpy(fresh.GetBuffer() + firstBytes, second, static_cast<size_t>(secondBytes));
    fresh.GetBuffer()[firstBytes + secondBytes] = '\0';
    // The old buffer goes with `fresh`, after the text has been read from wherever it lay.
    std::swap(m_Buffer.m_pBuffer, fresh.m_pBuffer);
    std::swap(m_Buffer.m_BufferSize, fresh.m_BufferSize);
    std::swap(m_Buffer.m_bFreeOnDestract, fresh.m_bFreeOnDestract);
    std::swap(m_Buffer.m_ValidSize, fresh.m_ValidSize);
    m_Buffer.m_FailAllocRetryCnt = fresh.m_FailAllocRetryCnt;
    return true;
}

KroZStringEx& KroZStringEx::operator=(char const* text)
{
    const int32_t length = TextLength(text);
    if (length >= 0 && Rebuild(RoundUp(int64_t{length} + 1), text, length, "", 0))
        m_nLength = length;
    return *this;
}

KroZStringEx& KroZStringEx::operator=(KroZStringEx const& other)
{
    if (this != &other) {
        const int32_t size = other.GetBufferSize();
        if (size == 0)
            m_Buffer.DeleteFunc();
        else if (!Rebuild(size, other.m_Buffer.GetBuffer(), other.m_nLength, "", 0))
            return *this;
    }
    m_nLength = m_Buffer.GetBuffer() == nullptr ? 0 : other.m_nLength;
    m_nBufferExpandStepBytes = other.m_nBufferExpandStepBytes;
    return *this;
}

void KroZStringEx::Append(char const* text, int32_t bytes)
{
    const int64_t needed = int64_t{m_nLength} + bytes + 1;
    if (m_Buffer.GetBuffer() != nullptr && GetBufferSize() >= needed) {
        std::memmove(m_Buffer.GetBuffer() + m_nLength, text, static_cast<size_t>(bytes));
        m_nLength += bytes;
        m_Buffer.GetBuffer()[m_nLength] = '\0';
        return;
    }
    const int32_t size = RoundUp(needed);
    char const* old = m_Buffer.GetBuffer() == nullptr ? "" : m_Buffer.GetBuffer();
    if (size > 0 && Rebuild(size, old, m_nLength, text, bytes))
        m_nLength += bytes;
}

KroZStringEx& KroZStringEx::operator+=(char const* text)
{
    const int32_t length = TextLength(text);
    if (length >= 0)
        Append(text, length);
    return *this;
}

KroZStringEx& KroZStringEx::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

KroZStringEx::operator char const*() const
{
    return (m_nLength > 0 && m_Buffer.GetBuffer() != nullptr) ? m_Buffer.GetBuffer() : "";
}

int32_t KroZStringEx::GetBufferSize() const
{
    return m_Buffer.GetBuffer() == nullptr ? 0 : m_Buffer.GetCount();
}

int32_t KroZStringEx::SetBufferExpandStepBytes(int32_t step)
{
    if (step <= 0)
        return -1;
    m_nBufferExpandStepBytes = step;
    return 0;
}

int32_t KroZStringEx::GetDefaultBufferExpandStepBytes()
{
    return m_DefaultBufferExpandStepBytes.load(std::memory_order_relaxed);
}

int32_t KroZStringEx::SetDefaultBufferExpandStepBytes(int32_t step)
{
    if (step <= 0)
        return -1;
    m_DefaultBufferExpandStepBytes.store(step, std::memory_order_relaxed);
    return 0;
}
