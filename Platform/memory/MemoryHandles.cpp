#include "MemoryHandles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// The master pointer comes first, so a handle is the address of the whole record.
struct HandleRecord {
    char* block;
    size_t size;
    int8_t state;
};

thread_local OSErr t_MemError = 0;

std::mutex g_HandlesLock;
std::unordered_set<const HandleRecord*> g_Handles;  // guarded by g_HandlesLock

HandleRecord* RecordOf(Handle h)
{
    HandleRecord* record = reinterpret_cast<HandleRecord*>(h);
    std::lock_guard<std::mutex> guard(g_HandlesLock);
    if (!h || !g_Handles.count(record)) {
        t_MemError = nilHandleErr;
        return nullptr;
    }
    t_MemError = 0;
    return record;
}

char* AllocateBlock(size_t size)
{
    // A block of size 0 still gets an address, so that the master pointer is never null.
    return static_cast<char*>(std::calloc(size == 0 ? 1 : size, 1));
}

} // namespace

OSErr MemError()
{
    return t_MemError;
}

void SetMemError(OSErr err)
{
    t_MemError = err;
}

Handle NewHandle(Size byteCount)
{
    // No block can come near the address space; such a size is a corrupt count, not a request.
    if (byteCount < 0 || byteCount > PTRDIFF_MAX / 2) {
        t_MemError = memFullErr;
        return nullptr;
    }
    HandleRecord* record = new (std::nothrow) HandleRecord{AllocateBlock(size_t(byteCount)), size_t(byteCount), 0};
    if (!record || !record->block) {
        delete record;
        t_MemError = memFullErr;
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(g_HandlesLock);
        g_Handles.insert(record);
    }
    t_MemError = 0;
    return &record->block;
}

Handle NewHandleClear(Size byteCount)
{
    return NewHandle(byteCount);
}

Handle TempNewHandle(Size byteCount, OSErr* resultCode)
{
    Handle h = NewHandle(byteCount);
    if (resultCode)
        *resultCode = t_MemError;
    return h;
}

void DisposeHandle(Handle h)
{
    HandleRecord* record = reinterpret_cast<HandleRecord*>(h);
    {
        std::lock_guard<std::mutex> guard(g_HandlesLock);
        if (!h || g_Handles.erase(record) == 0) {
            t_MemError = nilHandleErr;
            return;
        }
    }
    std::free(record->block);
    delete record;
    t_MemError = 0;
}

Size GetHandleSize(Handle h)
{
    const HandleRecord* record = RecordOf(h);
    return record ? Size(record->size) : 0;
}

void SetHandleSize(Handle h, Size newSize)
{
    HandleRecord* record = RecordOf(h);
    if (!record)
        return;
    if (newSize < 0 || newSize > PTRDIFF_MAX / 2) {
        t_MemError = memFullErr;
        return;
    }
    if (size_t(newSize) == record->size)
        return;
    if (record->state & kHandleLockedMask) {
        t_MemError = memWZErr;
        return;
    }
    char* block = AllocateBlock(size_t(newSize));
    if (!block) {
        t_MemError = memFullErr;
        return;
    }
    std::memcpy(block, record->block, std::min(record->size, size_t(newSize)));
    std::free(record->block);
    record->block = block;
    record->size = size_t(newSize);
}

void HLock(Handle h)
{
    if (HandleRecord* record = RecordOf(h))
        record->state = int8_t(record->state | kHandleLockedMask);
}

void HUnlock(Handle h)
{
    if (HandleRecord* record = RecordOf(h))
        record->state = int8_t(record->state & ~kHandleLockedMask);
}

int8_t HGetState(Handle h)
{
    const HandleRecord* record = RecordOf(h);
    return record ? record->state : 0;
}

void HSetState(Handle h, int8_t state)
{
    if (HandleRecord* record = RecordOf(h))
        record->state = state;
}

OSErr PtrToHand(const void* source, Handle* destination, Size size)
{
    if (!destination || size < 0 || (!source && size > 0))
        return t_MemError = paramErr;
    Handle copy = NewHandle(size);
    if (!copy)
        return t_MemError;
    if (size > 0)
        std::memcpy(*copy, source, size_t(size));
    *destination = copy;
    return t_MemError = 0;
}

OSErr HandToHand(Handle* theHandle)
{
    if (!theHandle)
        return t_MemError = nilHandleErr;
    const HandleRecord* record = RecordOf(*theHandle);
    if (!record)
        return t_MemError;
    return PtrToHand(record->block, theHandle, Size(record->size));
}

void BlockMoveData(const void* source, void* destination, Size count)
{
    if (count <= 0)
        return;
    std::memmove(destination, source, size_t(count));
}
