#include "KroYTccbFileIO.h"

#include <gtest/gtest.h>
#include <memory>

#include "PlatformFileTempTree.h"

TEST(KroYTccbFileIO, BehavesAsItsBaseThroughTheBase)
{
    PlatformFileTempTree tree;
    std::unique_ptr<KroZMemVirtualFileIO> file(new KroYTccbFileIO);
    const KroZFileSpecify path(tree.Path("s.vm0").c_str());
    ASSERT_EQ(file->Create(&path, 64), 0);
    EXPECT_EQ(file->Write("ab", 2, 62), 0);
    char back[2] = {};
    EXPECT_EQ(file->Read(back, 2, 62), 0);
    EXPECT_EQ(back[1], 'b');
    file.reset();  // closes through the derived destructor
    EXPECT_TRUE(tree.Exists("s.vm0"));
}
