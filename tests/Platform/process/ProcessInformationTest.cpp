#include "ProcessInformation.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessInformation, OnlyThisProcessIsKnown)
{
    FSRef application;
    ProcessInfoRec info;
    info.processAppRef = &application;
    const ProcessSerialNumber self{0, kCurrentProcess};
    ASSERT_EQ(noErr, GetProcessInformation(&self, &info));
    FSCatalogInfo catalog;
    ASSERT_EQ(noErr, FSGetCatalogInfo(&application, kFSCatInfoNodeFlags, &catalog, nullptr, nullptr));
    EXPECT_EQ(0, catalog.nodeFlags & kFSNodeIsDirectoryMask);

    const ProcessSerialNumber other{0, 77};
    EXPECT_EQ(procNotFound, GetProcessInformation(&other, &info));
    EXPECT_EQ(paramErr, GetProcessInformation(nullptr, &info));
}

} // namespace
