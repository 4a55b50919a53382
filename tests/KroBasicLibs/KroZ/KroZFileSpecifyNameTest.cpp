#include "KroZFileSpecify.h"

#include <gtest/gtest.h>

#include <string>

#include "KroZFile.h"
#include "KroZStatus.h"
#include "PlatformFileTempTree.h"
#include "StringsTextFixtures.h"

namespace {

std::string Text(const KroZString& s)
{
    return static_cast<const char*>(s);
}

class KroZFileSpecifyNameTest : public ::testing::Test {
protected:
    strings_test::PinnedDefaultCodePage m_CodePage{KroZStringTypeDefine::CODEPAGE_UTF8};
    PlatformFileTempTree m_Dir;
};

TEST_F(KroZFileSpecifyNameTest, NameExtensionAndStemTable)
{
    struct Case {
        const char* name;
        const char* extension;
        const char* stem;
    };
    const Case cases[] = {
        {"P0001.TOB", ".TOB", "P0001"},
        {"archive.tar.gz", ".gz", "archive.tar"},
        {"README", "", "README"},
        {".hidden", "", ".hidden"},
        {"trailing.", ".", "trailing"},
        {"a.b.c", ".c", "a.b"},
        {"x.", ".", "x"},
        {"写真.jpg", ".jpg", "写真"},
    };
    m_Dir.MakeFolder("empty");
    for (const Case& c : cases) {
        for (bool exists : {true, false}) {
            if (exists)
                m_Dir.WriteFile(c.name, "x");
            // A name that does not exist yet is held as folder and name.
            const std::string path = m_Dir.Path(std::string(exists ? "" : "empty/") + c.name);
            const KroZFileSpecify spec(path.c_str());
            EXPECT_EQ(Text(spec.m_FullPathName), path);
            EXPECT_EQ(Text(spec.GetName()), c.name) << c.name;
            EXPECT_EQ(Text(spec.GetExtension()), c.extension) << c.name;
            EXPECT_EQ(Text(spec.GetNameWithoutExtension()), c.stem) << c.name;
            EXPECT_EQ(spec.GetExtension().GetCodePage(), KroZStringTypeDefine::CODEPAGE_UTF8);
            if (*c.extension != '\0') {
                EXPECT_EQ(Text(spec.GetNameWithoutExtension()) + c.extension, c.name);
            }
        }
    }
}

TEST_F(KroZFileSpecifyNameTest, AnUnresolvedPathKeepsItsTextButHasNoName)
{
    const std::string path = m_Dir.Path("missing/folder/P0001.TOB");
    const KroZFileSpecify spec(path.c_str());
    EXPECT_EQ(Text(spec.m_FullPathName), path);
    EXPECT_EQ(Text(spec.GetName()), "");
    EXPECT_EQ(Text(spec.GetExtension()), "");
    EXPECT_EQ(Text(spec.GetNameWithoutExtension()), "");
}

TEST_F(KroZFileSpecifyNameTest, ReplacingTheExtensionThroughSetName)
{
    m_Dir.WriteFile("swapfile.tmp", "x");
    KroZFileSpecify spec(m_Dir.Path("./swapfile.tmp").c_str());
    const std::string stem = Text(spec.GetNameWithoutExtension());
    spec.SetName((stem + ".vm0").c_str());
    EXPECT_EQ(Text(spec.GetName()), "swapfile.vm0");
    EXPECT_EQ(Text(spec.m_FullPathName), m_Dir.Path("swapfile.vm0"));  // rebuilt, no "./" left

    const std::string longName(256, 'n');
    spec.SetName(longName.c_str());
    EXPECT_EQ(Text(spec.GetName()), "swapfile.vm0");
    spec.SetName(nullptr);
    EXPECT_EQ(Text(spec.GetName()), "swapfile.vm0");
}

TEST_F(KroZFileSpecifyNameTest, FileInsideAFolder)
{
    m_Dir.MakeFolder("out");
    const KroZFileSpecify folder(m_Dir.Path("out").c_str());
    const KroZFileSpecify inside(folder, reinterpret_cast<const unsigned char*>("x.tif"));
    EXPECT_EQ(Text(inside.m_FullPathName), m_Dir.Path("out/x.tif"));
    EXPECT_EQ(inside.m_MacFileSpec.GetFullPathUTF8String(), m_Dir.Path("out/x.tif"));
    EXPECT_EQ(Text(inside.GetName()), "x.tif");

    const KroZFileSpecify slashed((m_Dir.Path("out") + "/").c_str());
    const KroZFileSpecify doubled(slashed, reinterpret_cast<const unsigned char*>("x.tif"));
    EXPECT_EQ(Text(doubled.m_FullPathName), m_Dir.Path("out") + "//x.tif");

    const KroZFileSpecify missing(m_Dir.Path("nowhere").c_str());
    const KroZFileSpecify orphan(missing, reinterpret_cast<const unsigned char*>("x.tif"));
    EXPECT_EQ(Text(orphan.m_FullPathName), m_Dir.Path("nowhere/x.tif"));
    EXPECT_TRUE(orphan.m_MacFileSpec.IsEmpty());

    m_Dir.WriteFile("plain", "x");
    const KroZFileSpecify file(m_Dir.Path("plain").c_str());
    const KroZFileSpecify underFile(file, reinterpret_cast<const unsigned char*>("x.tif"));
    EXPECT_TRUE(underFile.m_MacFileSpec.IsEmpty());
}

TEST_F(KroZFileSpecifyNameTest, DeleteStatuses)
{
    m_Dir.MakeFolder("folder");
    m_Dir.WriteFile("file", "x");
    const KroZFileSpecify folderSpec(m_Dir.Path("folder").c_str());
    KroZFile folder(&folderSpec);
    EXPECT_EQ(folder.Delete(), KROZ_ERR_INVALID_ARG);
    EXPECT_TRUE(m_Dir.Exists("folder"));

    const KroZFileSpecify fileSpec(m_Dir.Path("file").c_str());
    KroZFile file(&fileSpec);
    ASSERT_EQ(file.Open(KroZFile::EOpenPerm_Read), 0);
    EXPECT_EQ(file.Delete(), KROZ_ERR_FILE_ALREADY_OPEN);
    EXPECT_TRUE(m_Dir.Exists("file"));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Delete(), 0);
    EXPECT_FALSE(m_Dir.Exists("file"));
    EXPECT_EQ(file.Delete(), KROZ_ERR_FILE_NOT_FOUND);

    KroZFile none(nullptr);
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.GetOpenPermission(), 0);
}

} // namespace
