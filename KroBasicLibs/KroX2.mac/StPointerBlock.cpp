#include "StPointerBlock.h"

#include <cstring>

StPointerBlock::StPointerBlock(long size, bool, bool clear) : StOwnedBlock(nullptr, false)
{
    Hold(clear ? NewPtrClear(size) : NewPtr(size));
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
