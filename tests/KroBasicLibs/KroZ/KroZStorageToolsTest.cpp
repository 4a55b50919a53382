#include "KroZStorageTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KroZStorageFile.h"
#include "KroZStorageMemory.h"
#include "KroZStringEx2.h"
#include "PlatformFileTempTree.h"
#include "StorageTestSupport.h"
#include "StringsTextFixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Text(KroZStorage& s)
{
    Bytes bytes = StorageBytes(s);
    return std::string(bytes.begin(), bytes.end());
}

void Fill(KroZStorage& s, std::string const& text)
{
    int32_t n = static_cast<int32_t>(text.size());
    s.Write(text.data(), n);
    s.SetMarker(0, KroZStorage::EStorageFrom_Begin);
}

// Every test leaves the process-wide end of line as it found it.
class KroZStorageToolsTest : public ::testing::Test {
protected:
    ~KroZStorageToolsTest() override { KroZStorageTools::SetEOL("\n"); }
};

TEST_F(KroZStorageToolsTest, ExactCountTransfersTurnShortOnesIntoFailures)
{
    const uint8_t block[10] = {};
    KroZStorageMemBrowse view(block, 10);
    view.SetMarker(4, KroZStorage::EStorageFrom_Begin);
    uint8_t out[10] = {};
    EXPECT_EQ(KroZStorageTools::ReadStorage(&view, out, 10), -1);
    EXPECT_EQ(view.GetMarker(), 10);
    EXPECT_EQ(KroZStorageTools::ReadStorage(&view, out, 1), -10605);

    uint8_t two[2] = {};
    KroZStorageMemory small(two, 2);
    EXPECT_EQ(KroZStorageTools::WriteStorage(&small, "abc", 3), -1);
    EXPECT_EQ(KroZStorageTools::WriteString(&small, "x"), -10605);
    EXPECT_EQ(KroZStorageTools::WriteStorage(nullptr, "abc", 3), -1);

    EXPECT_EQ(KroZStorageTools::SeekStorage(&view, 3, KroZStorage::EStorageFrom_Begin), 0);
    EXPECT_EQ(KroZStorageTools::TellStorage(&view), 3);
    EXPECT_EQ(KroZStorageTools::SeekStorage64(&view, 3, KroZStorage::EStorageFrom_Begin), -1);
    EXPECT_EQ(KroZStorageTools::TellStorage64(&view), -1);
}

TEST_F(KroZStorageToolsTest, TextLinesEndWithTheProcessWideEndOfLine)
{
    struct Case {
        char const* eol;
        int16_t setStatus;
        char const* text;
        std::string expected;
    };
    const Case cases[] = {
        {"\r\n", 0, "a", "a\r\n"},
        {"abc", -1, "a", "a\n"},  // refused: the previous LF stays
        {nullptr, 0, "a", "a"},
        {"\r", 0, "", "\r"},
        {"\r", 0, nullptr, "\r"},
    };
    for (Case const& c : cases) {
        KroZStorageTools::SetEOL("\n");
        EXPECT_EQ(KroZStorageTools::SetEOL(c.eol), c.setStatus);
        KroZStorageMemoryWrite s;
        EXPECT_EQ(KroZStorageTools::WriteStringWithEOL(&s, c.text), 0);
        EXPECT_EQ(Text(s), c.expected);
    }
    KroZStorageMemoryWrite s;
    EXPECT_EQ(KroZStorageTools::WriteString(&s, ""), 0);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST_F(KroZStorageToolsTest, CopyStorageMovesChunksFromMarkerToMarker)
{
    StorageProbe target;
    KroZStorageMemoryWrite source;
    Fill(source, "0123456789ab");
    source.SetMarker(2, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(KroZStorageTools::CopyStorage(&source, &target, 0, 4), 0);
    EXPECT_EQ(target.m_WriteSizes, (std::vector<int32_t>{4, 4, 2}));
    EXPECT_EQ(Text(target), "23456789ab");
    EXPECT_EQ(KroZStorageTools::CopyStorage(&source, &target, 0, 4), -1);  // nothing left
    EXPECT_EQ(KroZStorageTools::CopyStorage(nullptr, &target, 4, 4), -1);

    source.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(KroZStorageTools::CopyStorage(&source, &target, 6, 0), -1);  // only 4 there
}

TEST_F(KroZStorageToolsTest, CreateStorageFileMakesAClosedFileStorage)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "abc");
    KroZFileSpecify spec(tree.Path("f").c_str());
    KroZStorageFile* pFile = KroZStorageTools::CreateStorageFile(&spec.m_MacFileSpec);
    ASSERT_NE(pFile, nullptr);
    EXPECT_FALSE(pFile->IsOpen());
    ASSERT_EQ(pFile->Open(KroZFile::EOpenPerm_Read), 0);
    char out[3] = {};
    EXPECT_EQ(KroZStorageTools::ReadStorage(pFile, out, 3), 0);
    EXPECT_EQ(std::string(out, 3), "abc");
    delete pFile;
    EXPECT_EQ(KroZStorageTools::CreateStorageFile(nullptr), nullptr);
}

struct StripCase {
    char const* name;
    std::string input;
    unsigned char keepLines;
    KroZStorageTools::_EOL_TYPE eol;
    unsigned char trim;
    std::string expected;
};

void RunStripCases(std::vector<StripCase> const& cases)
{
    for (StripCase const& c : cases) {
        KroZStorageMemoryWrite source;
        Fill(source, "##" + c.input);
        source.SetMarker(2, KroZStorage::EStorageFrom_Begin);
        KroZStorageMemoryWrite target;
        EXPECT_EQ(KroZStorageTools::StripCComment(&source, &target, c.keepLines, c.eol, c.trim), 0) << c.name;
        EXPECT_EQ(Text(target), c.expected) << c.name;
        EXPECT_EQ(source.GetMarker(), 2) << c.name;
    }
}

TEST_F(KroZStorageToolsTest, StripCCommentRemovesCommentsOutsideLiterals)
{
    using T = KroZStorageTools;
    RunStripCases({
        {"lines, dropped", "a /* x */ b\n\n// c\nd", 0, T::EOL_TYPE_LF, 0, "a  b\nd\n"},
        {"lines, kept", "a /* x */ b\n\n// c\nd", 1, T::EOL_TYPE_LF, 0, "a  b\n\n\nd\n"},
        {"CR ends", "a\nb", 0, T::EOL_TYPE_CR, 0, "a\rb\r"},
        {"CR LF ends", "a\r\nb\r", 0, T::EOL_TYPE_CRLF, 0, "a\r\nb\r\n"},
        {"opener inside a literal", "s = \"/* no */\"; // x", 0, T::EOL_TYPE_LF, 0, "s = \"/* no */\"; \n"},
        {"escaped quote", "'\\'/*' /*c*/z", 0, T::EOL_TYPE_LF, 0, "'\\'/*' z\n"},
        {"unclosed literal ends at the line", "\"abc\n/*x*/d", 0, T::EOL_TYPE_LF, 0, "\"abc\nd\n"},
        {"multi-line comment, lines kept", "a/*1\n2\n3*/b", 1, T::EOL_TYPE_LF, 0, "a\n\nb\n"},
        {"multi-line comment, lines dropped", "a/*1\n2\n3*/b", 0, T::EOL_TYPE_LF, 0, "ab\n"},
        {"unclosed comment", "a /* b\nc", 0, T::EOL_TYPE_LF, 0, "a \n"},
        {"continued line comment", "a // x \\\nstill\nb", 0, T::EOL_TYPE_LF, 0, "a \nb\n"},
        {"continued line comment, lines kept", "a // x \\\nstill\nb", 1, T::EOL_TYPE_LF, 0, "a \n\nb\n"},
        {"markers", "/*$CommentStripOff$*/a /* k */ // \"q\nb/*$CommentStripOn$*/ c /* d */", 0,
         T::EOL_TYPE_LF, 0, "a /* k */ // \"q\nb c \n"},
        {"comment while off hides quotes", "/*$CommentStripOff$*//* \" */x/*$CommentStripOn$*//*y*/", 0,
         T::EOL_TYPE_LF, 0, "/* \" */x\n"},
        {"trim", "ab \t \n  \ncd", 0, T::EOL_TYPE_LF, 1, "ab\ncd\n"},
        {"trim keeps blank lines as empty", "ab \n  \ncd", 1, T::EOL_TYPE_LF, 1, "ab\n\ncd\n"},
        {"UTF-8 ideographic space", "ab \xE3\x80\x80\t", 0, T::EOL_TYPE_LF, 1, "ab\n"},
        {"nothing left", "// only\n/* all */", 0, T::EOL_TYPE_LF, 0, ""},
    });
}

TEST_F(KroZStorageToolsTest, StripCCommentHonoursShiftJISPairs)
{
    strings_test::PinnedEncodings sjis(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS, kTextEncodingDOSJapanese);
    using T = KroZStorageTools;
    // 0x83 0x5C is one character whose second byte is a backslash.
    RunStripCases({
        {"pair ends a line comment", "a //\x83\x5C\nb", 0, T::EOL_TYPE_LF, 0, "a \nb\n"},
        {"pair before a closing quote", "\"\x83\x5C\" /*c*/x", 0, T::EOL_TYPE_LF, 0, "\"\x83\x5C\" x\n"},
        {"ideographic space", "ab \x81\x40\t", 0, T::EOL_TYPE_LF, 1, "ab\n"},
    });
}

TEST_F(KroZStorageToolsTest, StripCCommentNeedsBothStorages)
{
    KroZStorageMemoryWrite s;
    EXPECT_EQ(KroZStorageTools::StripCComment(&s, nullptr, 0, KroZStorageTools::EOL_TYPE_LF, 0), -10307);
    EXPECT_EQ(KroZStorageTools::StripCComment(nullptr, &s, 0, KroZStorageTools::EOL_TYPE_LF, 0), -10307);
}

TEST(KroZStorageReaderTest, LinesEndAtCRLFAndTheirPairs)
{
    // Buffers of 1 to 5 bytes put every line end across a refill.
    for (uint32_t buffering : {1u, 2u, 3u, 5u, 4096u}) {
        KroZStorageMemoryWrite s;
        Fill(s, "##a\rb\nc\r\nd\n\re\n\nf\r\rg");
        s.SetMarker(2, KroZStorage::EStorageFrom_Begin);
        std::vector<std::string> lines;
        {
            KroZStorageReader reader(&s, buffering);
            KroZStringEx2 line;
            while (reader.ReadString(&line) == 0) {
                lines.emplace_back(static_cast<char const*>(line));
            }
            EXPECT_EQ(reader.GetPosition(), s.GetLength());
        }
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "e", "", "f", "", "g"})) << buffering;
        EXPECT_EQ(s.GetMarker(), s.GetLength());
    }
}

TEST(KroZStorageReaderTest, TheStorageIsLeftBehindTheLastLineTaken)
{
    KroZStorageMemoryWrite s;
    Fill(s, "one\r\ntwo\r\nthree");
    {
        KroZStorageReader reader(&s);
        KroZStringEx2 line;
        ASSERT_EQ(reader.ReadString(&line), 0);
    }
    EXPECT_EQ(s.GetMarker(), 5);

    KroZStorageReader none(nullptr);
    KroZStringEx2 kept("kept");
    EXPECT_EQ(none.ReadString(&kept), -1);
    EXPECT_STREQ(static_cast<char const*>(kept), "kept");
    EXPECT_EQ(none.ReadToBuffer(), -1);
}

}  // namespace
