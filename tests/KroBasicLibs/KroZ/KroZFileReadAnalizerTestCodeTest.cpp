#include "KroZFileReadAnalizer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

struct Printed {
    int16_t status;
    std::string out;
};

Printed Capture(int16_t (*testCode)())
{
    testing::internal::CaptureStdout();
    int16_t status = testCode();
    return Printed{status, testing::internal::GetCapturedStdout()};
}

size_t CountOf(std::string const& text, std::string const& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

TEST(KroZFileReadAnalizerTestCode, PatternsPrintTheirReadsAndTable)
{
    struct Case {
        char const* name;
        int16_t (*testCode)();
        size_t logLines;
        bool endRecorded;
    } const cases[] = {
        {"strided", &KroZFileReadAnalizer::TestCode02, 10, true},
        {"gaps", &KroZFileReadAnalizer::TestCode03, 22, true},
        {"forward jumps", &KroZFileReadAnalizer::TestCode04, 20, true},
        {"backward", &KroZFileReadAnalizer::TestCode05, 40, true},
        {"two regions", &KroZFileReadAnalizer::TestCode06, 16, true},
        {"merge", &KroZFileReadAnalizer::TestCode07, 26, true},
        {"halves", &KroZFileReadAnalizer::TestCode08, 40, true},
        {"empty", &KroZFileReadAnalizer::TestCode09, 0, false},
    };
    std::regex const logLine("LOG: {0,8}[0-9]+- {0,8}[0-9]+ \\( {0,8}[0-9]+ bytes\\)\n");
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Printed run = Capture(c.testCode);
        EXPECT_EQ(0, run.status);
        EXPECT_EQ(c.logLines, CountOf(run.out, "LOG:"));
        auto lines = std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), logLine),
                                   std::sregex_iterator());
        EXPECT_EQ(c.logLines, static_cast<size_t>(lines));
        EXPECT_NE(std::string::npos, run.out.find("BlockSize=65536\n"));
        EXPECT_EQ(c.endRecorded, run.out.find("CLS[") != std::string::npos);
    }
}

TEST(KroZFileReadAnalizerTestCode, SequentialRunCoversTheFileInOrder)
{
    Printed run = Capture(&KroZFileReadAnalizer::TestCode01);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(0u, run.out.find("LOG:        0-"));
    EXPECT_NE(std::string::npos, run.out.find("-  1310719 ("));
    // Every block is followed by the next one; the last by the end of reading.
    EXPECT_NE(std::string::npos, run.out.find(" 19:0x0130000-013ffff|"));
    EXPECT_EQ(1u, CountOf(run.out, "CLS[  1]"));
    EXPECT_EQ(std::string::npos, run.out.find("...\n"));
}

TEST(KroZFileReadAnalizerTestCode, EmptyTableRecommendation)
{
    Printed run = Capture(&KroZFileReadAnalizer::TestCode10);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("FileReadStartRec=1024 FileReadBytesRec=65536 FileReadStartPre=66560 FileReadBytesPre=65536\n", run.out);
}
