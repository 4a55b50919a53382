#include "CFURL.h"

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* path, CFIndex length, Boolean)
{
    if (path == nullptr || length <= 0)
        return nullptr;
    auto* url = new __CFURL;
    url->m_Path.assign(reinterpret_cast<const char*>(path), static_cast<size_t>(length));
    return url;
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref)
{
    if (url == nullptr || ref == nullptr)
        return false;
    return FSPathMakeRef(url->m_Path.c_str(), ref, nullptr) == noErr;
}
