#include "MemoryHandles.h"

#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// The master pointer lives at the start of one allocation with the block size beside it, so
// a handle is one allocation and the size is always at hand.
struct HandleRecord {
    char* master;
    Size size;
};

}  // namespace

Handle NewHandle(Size byteCount)
{
    if (byteCount < 0 || static_cast<unsigned long>(byteCount) > static_cast<unsigned long>(PTRDIFF_MAX) - sizeof(HandleRecord))
        return nullptr;
    void* raw = std::calloc(1, sizeof(HandleRecord) + static_cast<size_t>(byteCount));
    if (raw == nullptr)
        return nullptr;
    HandleRecord* record = new (raw) HandleRecord{static_cast<char*>(raw) + sizeof(HandleRecord), byteCount};
    return &record->master;
}

void DisposeHandle(Handle h)
{
    if (h == nullptr)
        return;
    HandleRecord* record = reinterpret_cast<HandleRecord*>(h);
    record->~HandleRecord();
    std::free(record);
}

Size GetHandleSize(Handle h)
{
    if (h == nullptr)
        return 0;
    return reinterpret_cast<const HandleRecord*>(h)->size;
}

void BlockMoveData(const void* source, void* destination, Size count)
{
    if (count <= 0)
        return;
    std::memmove(destination, source, static_cast<size_t>(count));
}
