#include "StPointerBlock.h"

#include <cstring>

StPointerBlock::StPointerBlock(Ptr pointer) : StPointerBlock(pointer, true) {}

StPointerBlock::StPointerBlock(Ptr pointer, bool owns) : m_Pointer(pointer), m_IsOwner(owns && pointer != nullptr) {}

StPointerBlock::StPointerBlock(long size, bool, bool clear)
    : m_Pointer(clear ? NewPtrClear(size) : NewPtr(size)), m_IsOwner(true)
{
}

StPointerBlock::StPointerBlock(const StPointerBlock& other)
{
    Hold(CopyPointerBlock(other.m_Pointer));
}

StPointerBlock& StPointerBlock::operator=(const StPointerBlock& other)
{
    if (this != &other)
        CopyAndAdopt(other.m_Pointer);
    return *this;
}

StPointerBlock::~StPointerBlock()
{
    Dispose();
}

void StPointerBlock::CopyAndAdopt(Ptr pointer)
{
    // Copied before the held block goes, as it may be the one to copy.
    Ptr copy = CopyPointerBlock(pointer);
    Dispose();
    Hold(copy);
}

void StPointerBlock::Adopt(Ptr pointer)
{
    if (pointer != m_Pointer) {
        Dispose();
        m_Pointer = pointer;
    }
    m_IsOwner = m_Pointer != nullptr;
}

Ptr StPointerBlock::Release() const
{
    m_IsOwner = false;
    return m_Pointer;
}

void StPointerBlock::Dispose()
{
    if (m_IsOwner && m_Pointer)
        DisposePtr(m_Pointer);
    m_Pointer = nullptr;
    m_IsOwner = false;
}

Ptr StPointerBlock::CopyPointerBlock(Ptr pointer)
{
    if (!pointer)
        return nullptr;
    const Size size = GetPtrSize(pointer);
    if (MemError() != noErr)
        return nullptr;
    Ptr copy = NewPtr(size);
    if (copy && size > 0)
        std::memcpy(copy, pointer, size_t(size));
    return copy;
}

StClearPointerBlock::StClearPointerBlock(long size, unsigned char)
{
    Hold(NewPtrClear(size));
}
