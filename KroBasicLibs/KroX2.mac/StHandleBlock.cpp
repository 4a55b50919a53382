#include "StHandleBlock.h"

#include "Resources.h"

StHandleBlock::StHandleBlock(long size, bool, bool useTemporary) : StOwnedBlock(nullptr, false)
{
    Handle handle = NewHandle(size);
    if (!handle && useTemporary)
        handle = TempNewHandle(size, nullptr);
    Hold(handle);
}

bool StHandleBlock::IsAResource() const
{
    GetResAttrs(GetCopy());
    return ResError() != resNotFound;
}

Handle StHandleBlock::CopyBlock(Handle handle)
{
    Handle copy = handle;
    return handle && HandToHand(&copy) == noErr ? copy : nullptr;
}

void StHandleBlock::DisposeBlock(Handle handle)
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
