#include "MemoryPointers.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

std::mutex g_PointersLock;
std::unordered_map<const char*, size_t> g_Pointers;  // block address to size; guarded by g_PointersLock

Ptr AllocatePointer(Size byteCount, bool clear)
{
    if (byteCount < 0 || byteCount > PTRDIFF_MAX / 2) {
        SetMemError(memFullErr);
        return nullptr;
    }
    // A block of size 0 still gets its own address, so it can be told apart from null.
    const size_t bytes = byteCount == 0 ? 1 : size_t(byteCount);
    char* block = static_cast<char*>(clear ? std::calloc(bytes, 1) : std::malloc(bytes));
    if (!block) {
        SetMemError(memFullErr);
        return nullptr;
    }
    try {
        std::lock_guard<std::mutex> guard(g_PointersLock);
        g_Pointers.emplace(block, size_t(byteCount));
    } catch (const std::bad_alloc&) {
        std::free(block);
        SetMemError(memFullErr);
        return nullptr;
    }
    SetMemError(noErr);
    return block;
}

} // namespace

Ptr NewPtr(Size byteCount)
{
    return AllocatePointer(byteCount, false);
}

Ptr NewPtrClear(Size byteCount)
{
    return AllocatePointer(byteCount, true);
}

Size GetPtrSize(Ptr p)
{
    std::lock_guard<std::mutex> guard(g_PointersLock);
    const auto found = g_Pointers.find(p);
    if (found == g_Pointers.end()) {
        SetMemError(paramErr);
        return 0;
    }
    SetMemError(noErr);
    return Size(found->second);
}

void DisposePtr(Ptr p)
{
    if (!p)
        return;
    {
        std::lock_guard<std::mutex> guard(g_PointersLock);
        if (g_Pointers.erase(p) == 0) {
            SetMemError(paramErr);
            return;
        }
    }
    std::free(p);
    SetMemError(noErr);
}
