#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZMemVirtual.h"
#include "KroZTccb.h"
#include "KroZTccbManager.h"
#include "KroZTccbSection.h"
#include "KroZTccbTestSupport.h"

namespace {

using tccbtest::Store;

std::string Words(const std::vector<int32_t>& words)
{
    std::string out;
    for (int32_t w : words) {
        const auto u = static_cast<uint32_t>(w);
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(u >> (8 * i));
    }
    return out;
}

// The 40-byte entry of a 4-byte image in 64 KiB blocks (128 x 128).
std::vector<int32_t> Entry(int32_t defaultBlock, int32_t firstRow, int32_t rows)
{
    return {4, 128, 128, defaultBlock, 0, 0, 10, 10, firstRow, rows};
}

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class KroZTccbTileStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Blocks 0 .. 11 exist, so that the numbers the tests use lie inside the virtual memory.
        for (int i = 0; i < 12; ++i)
            m_Blocks.push_back(m_Store.m_pSection->AllocMemVirtual());
        ASSERT_GE(m_Store.VM().GetBlockNum(), 12);
    }
    void TearDown() override
    {
        for (int b : m_Blocks)
            m_Store.m_pSection->FreeMemVirtual(b);
    }

    // A section on the same virtual memory that forgets it before its images go, so that the
    // block numbers it read are never given back.
    struct Reopened : KroZTccbSection {
        using KroZTccbSection::KroZTccbSection;
        ~Reopened() override { ForgetMemVirtual(); }
    };

    KROZSTATUS OpenFrom(Reopened& section, const std::string& bytes)
    {
        m_Store.m_Tree.WriteFile("again.tcs", bytes);
        return section.Open("again", KroZFileSpecify(m_Store.m_Tree.Path("again").c_str()));
    }

    Store m_Store;
    std::vector<int> m_Blocks;
};

}  // namespace

TEST_F(KroZTccbTileStore, EmptySectionWritesEightBytes)
{
    const KroZFileSpecify spec(m_Store.m_Tree.Path("empty.tcs").c_str());
    ASSERT_EQ(m_Store.m_pSection->WriteTCSFile(&spec), 0);
    EXPECT_EQ(m_Store.m_Tree.ReadFile("empty.tcs"), Words({1, 0}));
    Reopened again(&m_Store.VM());
    ASSERT_EQ(OpenFrom(again, Words({1, 0})), 0);
    EXPECT_TRUE(again.IsOpened());
    EXPECT_EQ(again.GetTccbNum(), 0);
}

TEST_F(KroZTccbTileStore, BlockTablesRoundTrip)
{
    KroZTccb* t = m_Store.New(4);
    ASSERT_EQ(t->SetPixel(3, 4, "\x01\x02\x03\x04"), 0);
    const int32_t defaultBlock = t->GetDefaultBlock();
    const _KROZRECT valid = t->GetValidRect();
    // Only table entries are set here: the blocks belong to the test, not to the image.
    const int32_t keep00 = t->GetBlockNumber(0, 0);
    ASSERT_EQ(t->SetBlock(0, 0, -1), 0);
    ASSERT_EQ(t->SetBlock(-2, 0, 7), 0);
    ASSERT_EQ(t->SetBlock(0, 0, 9), 0);
    ASSERT_EQ(t->SetBlock(5, 2, 11), 0);  // leaves row 1 without blocks
    const KroZFileSpecify spec(m_Store.m_Tree.Path("tables.tcs").c_str());
    ASSERT_EQ(m_Store.m_pSection->WriteTCSFile(&spec), 0);

    const std::string bytes = m_Store.m_Tree.ReadFile("tables.tcs");
    const std::string expected =
        Words(Join({{1, 1},
                    {4, 128, 128, defaultBlock, valid.left, valid.top, valid.right, valid.bottom, 0, 3},
                    {-2, 3, 7, -1, 9},
                    {0, 0},
                    {5, 1, 11}}));
    EXPECT_EQ(bytes, expected);

    Reopened again(&m_Store.VM());
    ASSERT_EQ(OpenFrom(again, bytes), 0);
    ASSERT_EQ(again.GetTccbNum(), 1);
    KroZTccb* back = again.GetTccb(0);
    EXPECT_EQ(back->GetPixelBytes(), 4);
    EXPECT_EQ(back->GetBlockWidth(), 128);
    EXPECT_EQ(back->GetDefaultBlock(), defaultBlock);
    EXPECT_EQ(back->GetValidRect().right, valid.right);
    EXPECT_EQ(back->GetBlockNumber(-2, 0), 7);
    EXPECT_EQ(back->GetBlockNumber(-1, 0), -1);
    EXPECT_EQ(back->GetBlockNumber(0, 0), 9);
    EXPECT_EQ(back->GetBlockNumber(0, 1), -1);
    EXPECT_EQ(back->GetBlockNumber(5, 2), 11);

    for (auto [c, r] : {std::pair{-2, 0}, std::pair{0, 0}, std::pair{5, 2}})
        ASSERT_EQ(t->SetBlock(c, r, -1), 0);
    ASSERT_EQ(t->SetBlock(0, 0, keep00), 0);
}

TEST_F(KroZTccbTileStore, RefusesImpossibleFiles)
{
    struct Case {
        const char* name;
        std::vector<int32_t> words;
        KROZSTATUS status;
        int images;
    };
    const Case cases[] = {
        {"version 2", {2, 0}, -10404, 0},
        {"truncated header", {1}, -10404, 0},
        {"more images than the file holds", {1, 0x7FFFFFFF}, -10404, 0},
        {"negative image count", {1, -1}, -10404, 0},
        {"rows beyond the file", Join({{1, 1}, Entry(-1, 0, 0x7FFFFFFF)}), -10404, 0},
        {"columns beyond the file", Join({{1, 1}, Entry(-1, 0, 1), {0, 0x7FFFFFFF, 1}}), -10404, 1},
        {"rows past the last index", Join({{1, 1}, Entry(-1, 0x7FFFFFFF, 2), {0, 0}, {0, 0}}), -10404, 0},
        {"columns past the last index", Join({{1, 1}, Entry(-1, 0, 1), {0x7FFFFFFF, 2, 1, 1}}), -10404, 1},
        {"block outside the virtual memory", Join({{1, 1}, Entry(-1, 0, 1), {0, 1, 1 << 20}}), -10404, 1},
        {"default block outside", Join({{1, 1}, Entry(1 << 20, 0, 0)}), -10404, 0},
        {"geometry larger than a block", Join({{1, 1}, {4, 256, 128, -1, 0, 0, 0, 0, 0, 0}}), -10404, 0},
        {"pixel bytes 0", Join({{1, 1}, {0, 128, 128, -1, 0, 0, 0, 0, 0, 0}}), -10404, 0},
        {"second image truncated", Join({{1, 2}, Entry(-1, 0, 0), {4, 128}}), -10404, 1},
        {"negative counts mean no blocks", Join({{1, 1}, Entry(-1, 0, 1), {3, -5}}), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopened again(&m_Store.VM());
        EXPECT_EQ(OpenFrom(again, Words(c.words)), c.status);
        EXPECT_EQ(again.IsOpened(), c.status == 0);
        EXPECT_EQ(again.GetTccbNum(), c.images) << "images made before a failure stay";
    }
    Reopened none(&m_Store.VM());
    EXPECT_LT(none.Open("missing", KroZFileSpecify(m_Store.m_Tree.Path("missing").c_str())), 0);
    EXPECT_EQ(none.CopyToFile(nullptr), -10006);
}

TEST_F(KroZTccbTileStore, ManagerClosesKeepingFilesAndNeverReopens)
{
    const KroZFileSpecify folder(m_Store.m_Tree.Root().c_str());
    KroZTccbSection* s = m_Store.m_Manager.Create(0, "Closing", &folder, nullptr, 64ull << 20);
    ASSERT_NE(s, nullptr);
    KroZTccb* t = s->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
    ASSERT_EQ(t->SetPixel(1, 1, "\x05\x06\x07\x08"), 0);
    const int before = m_Store.m_Manager.GetSectionNum();
    EXPECT_EQ(m_Store.m_Manager.Close(s), 0);
    EXPECT_EQ(m_Store.m_Manager.GetSectionNum(), before - 1);
    const std::string tcs = m_Store.m_Tree.ReadFile("Closing.tcs");
    ASSERT_GE(tcs.size(), 48u);
    EXPECT_EQ(tcs.substr(0, 8), Words({1, 1}));
    EXPECT_EQ(m_Store.m_Manager.Close(s), -10401);
    EXPECT_EQ(m_Store.m_Manager.Open("Closing", &folder, nullptr, 64ull << 20), nullptr);
    EXPECT_EQ(m_Store.m_Manager.GetSectionNum(), before - 1);
}
