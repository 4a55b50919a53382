#include "ForkPosition.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "PlatformFileTempTree.h"

namespace {

class ForkPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.WriteFile("f", "0123456789");
        fd = open(tree.Path("f").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override { close(fd); }

    int64_t Mark() const
    {
        int64_t mark = -1;
        EXPECT_EQ(kFMNoErr, FSGetForkPosition(fd, &mark));
        return mark;
    }

    PlatformFileTempTree tree;
    int fd = -1;
};

TEST_F(ForkPositionTest, PositionsByModeAndRefusesOutsideTheFork)
{
    struct Case {
        uint16_t mode;
        int64_t offset;
        OSErr err;
        int64_t mark;  // after the call, from a mark of 4
    } const cases[] = {
        {fsFromStart, 7, kFMNoErr, 7},       {fsFromLEOF, -2, kFMNoErr, 8},
        {fsFromMark, 3, kFMNoErr, 7},        {fsAtMark, 99, kFMNoErr, 4},
        {fsFromStart, 10, kFMNoErr, 10},     {fsFromStart, 11, kFMEndOfFileErr, 4},
        {fsFromLEOF, 1, kFMEndOfFileErr, 4}, {fsFromMark, -5, kFMPositionErr, 4},
        {9, 0, kFMParamErr, 4},
    };
    for (Case const& c : cases) {
        ASSERT_EQ(kFMNoErr, FSSetForkPosition(fd, fsFromStart, 4));
        EXPECT_EQ(c.err, FSSetForkPosition(fd, c.mode, c.offset)) << c.mode << " " << c.offset;
        EXPECT_EQ(c.mark, Mark()) << c.mode << " " << c.offset;
    }
}

TEST_F(ForkPositionTest, ReadsAndWritesAtTheMark)
{
    ASSERT_EQ(kFMNoErr, FSSetForkPosition(fd, fsFromStart, 6));
    char buffer[8] = {};
    size_t actual = 0;
    EXPECT_EQ(kFMEndOfFileErr, FSReadForkAtMark(fd, sizeof buffer, buffer, &actual));
    EXPECT_EQ(4u, actual);
    EXPECT_EQ(std::string("6789"), std::string(buffer, 4));
    EXPECT_EQ(10, Mark());
    EXPECT_EQ(kFMNoErr, FSWriteForkAtMark(fd, 2, "ab", &actual));
    EXPECT_EQ(2u, actual);
    EXPECT_EQ("0123456789ab", tree.ReadFile("f"));
}

TEST_F(ForkPositionTest, ShrinkingPullsTheMarkBack)
{
    ASSERT_EQ(kFMNoErr, FSSetForkPosition(fd, fsFromStart, 9));
    EXPECT_EQ(kFMNoErr, FSSetForkSize(fd, fsFromStart, 5));
    EXPECT_EQ(5, Mark());
    EXPECT_EQ("01234", tree.ReadFile("f"));
    EXPECT_EQ(kFMNoErr, FSSetForkSize(fd, fsFromLEOF, 3));
    EXPECT_EQ(8u, tree.ReadFile("f").size());
    EXPECT_EQ(kFMNoErr, FSFlushFork(fd));
}

} // namespace
