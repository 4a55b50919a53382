#pragma once
// CFURL stand-in: a file URL is the POSIX path it names.
#include <string>
#include "CFBase.h"
#include "FileManager.h"

using CFURLRef = const struct __CFURL*;
struct __CFURL : __CFType {
    std::string m_Path;
};

// Null for a null or empty path.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* path, CFIndex length,
                                                 Boolean isDirectory);
// False when the URL is null or names nothing that exists.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref);
