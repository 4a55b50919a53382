#include "CFURL.h"

#include <gtest/gtest.h>
#include <string>

#include "PlatformFileTempTree.h"

namespace {

TEST(CFURL, FileURLsNameTheirPath)
{
    PlatformFileTempTree tree;
    const std::string path = tree.Root();
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                           static_cast<CFIndex>(path.size()), true);
    FSRef ref;
    EXPECT_TRUE(CFURLGetFSRef(url, &ref));
    EXPECT_EQ(path, ref.path);
    CFRelease(url);

    const std::string missing = tree.Path("none");
    CFURLRef nowhere = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(missing.c_str()), static_cast<CFIndex>(missing.size()), false);
    EXPECT_FALSE(CFURLGetFSRef(nowhere, &ref));
    CFRelease(nowhere);
    EXPECT_EQ(nullptr, CFURLCreateFromFileSystemRepresentation(nullptr, nullptr, 0, false));
    EXPECT_FALSE(CFURLGetFSRef(nullptr, &ref));
}

} // namespace
