#include "KroMFinderFunctions.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(KroMFinderFunctions, GenericIconTables)
{
    const struct {
        const char* type;
        int16_t id;
        uint8_t inFinder;
    } cases[] = {
        {"trsh", -3993, 0}, {"tfil", 14501, 1}, {"ifil", 12500, 1}, {"DFIL", 15750, 1},
        {"fash", -3978, 0}, {"adrp", -3996, 0}, {"JPEG", -4000, 0},
    };
    for (const auto& c : cases) {
        uint8_t inFinder = 9;
        EXPECT_EQ(FindGenericIconID(FourCharCodeOf(c.type), &inFinder), c.id) << c.type;
        EXPECT_EQ(inFinder, c.inFinder) << c.type;
    }
}

TEST(KroMFinderFunctions, HandleHelpers)
{
    Handle icon = nullptr;
    EXPECT_EQ(CopyOneIcon(0, &icon, nullptr), noErr);
    EXPECT_EQ(icon, nullptr);
    Handle original = NewHandle(3);
    std::memcpy(*original, "ico", 3);
    icon = original;
    EXPECT_EQ(CopyOneIcon(0, &icon, nullptr), noErr);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, original);
    EXPECT_EQ(std::string(*icon, 3), "ico");
    uint8_t empty = 1;
    EXPECT_EQ(TestHandle(0, &icon, &empty), noErr);
    EXPECT_EQ(empty, 0);
    DisposeHandle(icon);
    DisposeHandle(original);
    const int16_t id = 128;
    EXPECT_EQ(Get1Icon(FourCharCodeOf("ICN#"), &icon, &id), noErr);
    EXPECT_EQ(icon, nullptr);  // no resources here
}

TEST(KroMFinderFunctions, UnavailableServicesReportFailure)
{
    ProcessSerialNumber process{7, 7};
    EXPECT_EQ(FindAProcess(FourCharCodeOf("FNDR"), FourCharCodeOf("MACS"), &process), procNotFound);
    EXPECT_EQ(process.lowLongOfPSN, 7u);
    FSSpec spec;
    EXPECT_EQ(ShowByFinder(&spec, true), procNotFound);
    EXPECT_EQ(SendFinderOpenAE(&spec), procNotFound);
    EXPECT_EQ(CopyFile(&spec, &spec, 0, nullptr, 0), -1);
    EXPECT_EQ(UnixPathToFSSpec("/tmp", &spec), -1);
    EXPECT_EQ(FSSpecToFullPath(&spec), nullptr);
    EXPECT_EQ(CreateUniqueFileName(&spec), 1);
    EXPECT_FALSE(IsExistFile(&spec));
    EXPECT_TRUE(IsSuiteEmpty(nullptr));
    EXPECT_EQ(GetVolumeFreeBytes(0), 0);
    Handle suite = nullptr;
    EXPECT_EQ(GetResourceIcons(&suite, 128), resNotFound);
    EXPECT_EQ(GetCustomFileIcon(&spec, &suite), resNotFound);
}
