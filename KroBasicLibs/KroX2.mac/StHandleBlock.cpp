#include "StHandleBlock.h"

#include "Resources.h"

namespace {

// A copy of the handle's bytes, or null (for null, or when the copy cannot be made).
Handle CopyOf(Handle handle)
{
    Handle copy = handle;
    return handle && HandToHand(&copy) == noErr ? copy : nullptr;
}

} // namespace

StHandleBlock::StHandleBlock(Handle handle) : StHandleBlock(handle, true) {}

StHandleBlock::StHandleBlock(Handle handle, bool owns) : m_Handle(handle), m_IsOwner(owns && handle != nullptr) {}

StHandleBlock::StHandleBlock(long size, bool, bool useTemporary)
{
    Handle handle = NewHandle(size);
    if (!handle && useTemporary)
        handle = TempNewHandle(size, nullptr);
    m_Handle = handle;
    m_IsOwner = true;
}

StHandleBlock::StHandleBlock(const StHandleBlock& other)
{
    Hold(CopyOf(other.m_Handle));
}

StHandleBlock& StHandleBlock::operator=(const StHandleBlock& other)
{
    if (this != &other)
        CopyAndAdopt(other.m_Handle);
    return *this;
}

StHandleBlock::~StHandleBlock()
{
    Dispose();
}

void StHandleBlock::CopyAndAdopt(Handle handle)
{
    // Copied before the held handle goes, as it may be the one to copy.
    Handle copy = CopyOf(handle);
    Dispose();
    Hold(copy);
}

void StHandleBlock::Adopt(Handle handle)
{
    if (handle != m_Handle) {
        Dispose();
        m_Handle = handle;
    }
    m_IsOwner = m_Handle != nullptr;
}

Handle StHandleBlock::Release() const
{
    m_IsOwner = false;
    return m_Handle;
}

void StHandleBlock::Dispose()
{
    if (m_IsOwner && m_Handle)
        DisposeHandleOrResource(m_Handle);
    m_Handle = nullptr;
    m_IsOwner = false;
}

bool StHandleBlock::IsAResource() const
{
    GetResAttrs(m_Handle);
    return ResError() != resNotFound;
}

void StHandleBlock::DisposeHandleOrResource(Handle handle)
{
    GetResAttrs(handle);
    if (ResError() == noErr)
        ReleaseResource(handle);
    else
        DisposeHandle(handle);
}

StTempHandle::StTempHandle(long size, unsigned char)
{
    Hold(TempNewHandle(size, nullptr));
}

StClearHandleBlock::StClearHandleBlock(long size, unsigned char)
{
    Hold(NewHandleClear(size));
}
