#include "KroZTccbStretchSampler.h"

#include <gtest/gtest.h>

#include "KroZMapping2.h"
#include "KroZTccbToolsTestSupport.h"

using toolstest::Pixels;
using toolstest::Word;

namespace {

// Rows of pixels naming their position; counts the rows visited and the pixels read.
class CountingRows : public KroZTccbStretchSampler::RowSource {
public:
    CountingRows(const KroZRect& rect, int available) : m_Rect(rect), m_nAvailable(available) {}
    bool Prepare(const std::vector<int32_t>& columns, const std::vector<int32_t>&) override
    {
        m_Columns = columns;
        return true;
    }
    bool NextRow() override
    {
        if (m_nRows == m_nAvailable)
            return false;
        ++m_nRows;
        return true;
    }
    const _KROZPIXEL32* Row() const override
    {
        const int y = m_Rect.top + m_nRows - 1;
        m_Line.clear();
        for (const int32_t column : m_Columns)
            m_Line.push_back({static_cast<uint8_t>(m_Rect.left + column), static_cast<uint8_t>(y), 0, 255});
        return m_Line.data();
    }
    int m_nRows = 0;

private:
    KroZRect m_Rect;
    int m_nAvailable;
    std::vector<int32_t> m_Columns;
    mutable std::vector<_KROZPIXEL32> m_Line;
};

} // namespace

TEST(KroZTccbStretchSampler, VisitsEachSourceRowOnceAndRepeatsEdges)
{
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(2.0, KroZPoint(0, 0)), 0);
    const KroZRect dst(0, 0, 8, 10);
    // A source rectangle narrower and lower than the destination needs: its edges repeat.
    const KroZRect src(1, 1, 3, 4);
    KroZTccbStretchSampler sampler;
    ASSERT_EQ(sampler.Init(m, dst, src), 0);
    CountingRows rows(src, 3);
    std::vector<Pixels> out;
    ASSERT_EQ(sampler.Run(rows,
                          [&](const void* line) {
                              const auto* p = static_cast<const uint32_t*>(line);
                              out.emplace_back(p, p + 8);
                              return static_cast<KROZSTATUS>(0);
                          },
                          nullptr),
              0);
    EXPECT_EQ(rows.m_nRows, 3) << "source rows 1..3 each visited once";
    ASSERT_EQ(out.size(), 10u);
    const auto word = [](int x, int y) { return Word(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255); };
    EXPECT_EQ(out[0], Pixels({word(1, 1), word(1, 1), word(1, 1), word(1, 1), word(2, 1), word(2, 1), word(2, 1), word(2, 1)}));
    EXPECT_EQ(out[4][0], word(1, 2));
    EXPECT_EQ(out[9][7], word(2, 3));

    // Rows too few for the destination: the source's failure ends the run.
    CountingRows short_(src, 2);
    EXPECT_EQ(sampler.Run(short_, [](const void*) { return static_cast<KROZSTATUS>(0); }, nullptr),
              KROZ_ERR_TCCB_NO_ACCESS);
}
