#include "KroZFileSpecify.h"

#include <gtest/gtest.h>
#include <string>

#include "PlatformFileTempTree.h"

namespace {

std::string Text(KroZFileSpecify const& spec)
{
    return static_cast<char const*>(spec.m_FullPathName);
}

TEST(KroZFileSpecifyTest, KeepsThePathTextBesideThePlatformSpecification)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a.taf", "x");
    const std::string odd = tree.Root() + "/./a.taf";
    KroZFileSpecify spec(odd.c_str());
    EXPECT_EQ(odd, Text(spec));
    EXPECT_EQ(tree.Path("a.taf"), spec.m_MacFileSpec.GetFullPathUTF8String());

    KroZFileSpecify copy(&spec);
    EXPECT_EQ(odd, Text(copy));
    EXPECT_TRUE(copy.m_MacFileSpec == spec.m_MacFileSpec);
    KroZFileSpecify fromPlatform(spec.m_MacFileSpec);
    EXPECT_EQ(tree.Path("a.taf"), Text(fromPlatform));

    KroZFileSpecify empty(static_cast<KroZFileSpecify const*>(nullptr));
    EXPECT_EQ("", Text(empty));
    EXPECT_TRUE(empty.m_MacFileSpec.IsEmpty());

    // An empty or null path empties the text and leaves the platform part as it was.
    spec.SetFullPathName(nullptr);
    EXPECT_EQ("", Text(spec));
    EXPECT_EQ(tree.Path("a.taf"), spec.m_MacFileSpec.GetFullPathUTF8String());
}

} // namespace
