#include "KroYPathSpecR.h"

#include <gtest/gtest.h>

#include "CFStringOperations.h"
#include "PathSpecTestSupport.h"

namespace {

class RelativePath : public PathSpecEngineStarted {};

std::string Written(KroYPathSpecR const& path)
{
    KroZString text;
    path.Write(&text);
    return Text(text);
}

TEST_F(RelativePath, TextSplitsAtTheLastSeparator)
{
    KroYPathSpecR path;
    EXPECT_FALSE(path.IsValid());
    EXPECT_EQ(0, path.Set("sub/dir/name.jpg"));
    EXPECT_EQ("sub/dir/", Text(static_cast<KroYPathSpecDirR>(path).GetString()));
    EXPECT_EQ("name.jpg", Text(static_cast<KroYPathSpecFile>(path).GetFileName()));
    EXPECT_EQ("sub/dir/name.jpg", Written(path));

    path.Set("sub/other.jpg");
    path.Read("name.jpg");
    EXPECT_EQ("sub/name.jpg", Written(path));

    path.Set("a\\b\\c.tif");
    EXPECT_EQ("a/b/c.tif", Written(path));

    KroYPathSpecR onlyName;
    onlyName.Set("n.jpg");
    EXPECT_TRUE(onlyName.IsValid());
    EXPECT_EQ("n.jpg", Written(onlyName));
}

TEST_F(RelativePath, StringOfTheSystemSplitsByPathComponents)
{
    CFStringRef text = CFStringCreateWithCString(nullptr, "sub/.profile", kCFStringEncodingUTF8);
    KroYPathSpecR path;
    EXPECT_EQ(0, path.Set(text));
    CFRelease(text);
    EXPECT_EQ("sub/", Text(static_cast<KroYPathSpecDirR>(path).GetString()));
    const KroYPathSpecFile file = path;
    EXPECT_EQ(".profile", Text(file.GetBaseName()));
    EXPECT_TRUE(file.GetKind().GetKindString().IsEmpty());
}

TEST_F(RelativePath, DisplayAndComparison)
{
    KroYPathSpecR path;
    path.Set("sub/a.jpg");
    EXPECT_EQ("sub/\\a.jpg", Text(path.GetDisplayString(-1)));
    EXPECT_EQ(".jpg", Text(path.GetDisplayString(3)));
    EXPECT_EQ("a.jpg", Text(path.GetDisplayString(6)));
    EXPECT_EQ("sub/\\a.jpg", Text(path.GetDisplayString(7)));

    KroYPathSpecR other;
    other.Set("SUB/a.jpg");
    EXPECT_TRUE(path == other);
    other.Set("sub2/a.jpg");
    EXPECT_TRUE(path != other);
    KroYPathSpecR copy(path);
    EXPECT_TRUE(copy == path);
    KroYPathSpecR assigned;
    assigned = path;
    EXPECT_EQ("sub/a.jpg", Written(assigned));
}

} // namespace
