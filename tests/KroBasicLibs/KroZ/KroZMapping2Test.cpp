#include "KroZMapping2.h"

#include "AreaFormatSession.h"
#include "KroZBuffer.h"
#include "KroZFileFormat.h"
#include "KroZMath.h"
#include "KroZStatus.h"
#include "KroZStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

bool Same(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const _KROZRECT& r, int l, int t, int rr, int b)
{
    if (Same(r, KroZRect(l, t, rr, b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(KroZMapping2, NewMappingIsTheIdentity)
{
    const KroZMapping2 m;
    EXPECT_TRUE(RectIs(m.Convert(KroZRect(0, 0, 100, 50)), 0, 0, 100, 50));
    EXPECT_TRUE(RectIs(m.Rconvert(KroZRect(0, 0, 100, 50)), 0, 0, 100, 50));
    EXPECT_EQ(m.m_nZoom0x10000, 65536);
    EXPECT_EQ(m.m_nRZoom0x10000, 65536);
}

TEST(KroZMapping2, ConvertAndRconvert)
{
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(0.5, KroZPoint(0, 0)), 0);
    EXPECT_TRUE(RectIs(m.Convert(KroZRect(0, 0, 101, 101)), 0, 0, 51, 51));
    ASSERT_EQ(m.SetMapping(2.0, KroZPoint(0, 0)), 0);
    EXPECT_TRUE(RectIs(m.Convert(KroZRect(0, 0, 10, 10)), 0, 0, 20, 20));
    EXPECT_TRUE(RectIs(m.Rconvert(KroZRect(0, 0, 20, 20)), 0, 0, 10, 10));
    ASSERT_EQ(m.SetMapping(1.5, _KROZVECTOR2{10.4, -3.6}), 0);
    EXPECT_EQ(m.m_nOffsetX, 10);
    EXPECT_EQ(m.m_nOffsetY, -4);
    EXPECT_EQ(m.m_nZoom0x10000, 98304);
    EXPECT_EQ(m.m_nRZoom0x10000, 43691);
    // Values within 0.01 below an integer count as that integer: 3 * (1/3) is 0.99999...
    ASSERT_EQ(m.SetMapping(1.0 / 3, KroZPoint(0, 0)), 0);
    EXPECT_EQ(m.Convert(KroZRect(3, 3, 4, 4)).left, 1);
}

TEST(KroZMapping2, RoundTrips)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> zooms(0.05, 8.0);
    std::uniform_int_distribution<int> coords(-2000, 2000), sizes(1, 3000), whole(1, 9);
    for (int i = 0; i < 20000; ++i) {
        KroZMapping2 m;
        // Whole-number enlargements lead back exactly; other zooms to within one source pixel
        // step of the start, since every conversion rounds to whole pixels.
        const bool exact = i % 4 == 0;
        ASSERT_EQ(m.SetMapping(exact ? whole(rng) : zooms(rng), KroZPoint(coords(rng), coords(rng))), 0);
        const int l = coords(rng), t = coords(rng);
        const KroZRect src(l, t, l + sizes(rng), t + sizes(rng));
        const KroZRect back = m.Rconvert(m.Convert(src));
        const int slack = exact ? 0 : 1 + static_cast<int>(std::ceil(1 / m.m_ZoomX));
        EXPECT_LE(std::abs(back.left - src.left), slack) << i;
        EXPECT_LE(std::abs(back.top - src.top), slack) << i;
        EXPECT_LE(std::abs(back.right - src.right), slack) << i;
        EXPECT_LE(std::abs(back.bottom - src.bottom), slack) << i;
    }
}

TEST(KroZMapping2, ZoomsMustBePositiveNumbers)
{
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(2.0, KroZPoint(3, 4)), 0);
    for (double z : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(m.SetMapping(z, KroZPoint(9, 9)), KROZ_ERR_OUT_OF_RANGE) << z;
        EXPECT_EQ(m.m_ZoomX, 2.0);
        EXPECT_EQ(m.m_nOffsetX, 3);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(m.Fitting(KroZRect(0, 0, 10, 10), KroZRect(0, 0, 20, 20), nan, nan), 0);
    EXPECT_EQ(m.FittingInSide(KroZRect(0, 0, 10, 10), KroZRect(0, 0, 20, 20), -5, -1), KROZ_ERR_OUT_OF_RANGE);
}

TEST(KroZMapping2, Fitting)
{
    KroZMapping2 m;
    ASSERT_EQ(m.Fitting(KroZRect(0, 0, 400, 300), KroZRect(0, 0, 800, 800), 0.1, 10), 0);
    EXPECT_EQ(m.m_ZoomX, 2.0);
    EXPECT_EQ(m.m_OffsetX, 0.0);
    EXPECT_EQ(m.m_OffsetY, 100.0);
    ASSERT_EQ(m.FittingOutSide(KroZRect(0, 0, 400, 300), KroZRect(0, 0, 800, 800), 0.1, 10), 0);
    EXPECT_NEAR(m.m_ZoomX, 8.0 / 3, 1e-15);
    ASSERT_EQ(m.Fitting(KroZRect(0, 0, 400, 300), KroZRect(0, 0, 800, 800), 0.1, 1.5), 0);
    EXPECT_EQ(m.m_ZoomX, 1.5);
    EXPECT_EQ(m.Fitting(KroZRect(0, 0, 0, 300), KroZRect(0, 0, 800, 800), 0.1, 10), KROZ_ERR_SINGULAR);
    EXPECT_EQ(m.FittingInSide(KroZRect(0, 0, 400, 300), KroZRect(5, 5, 5, 800), 0.1, 10), KROZ_ERR_SINGULAR);
}

TEST(KroZMapping2, InsideFitWorkedExample)
{
    // 300 x 200 into 100 x 100: o = 1/3; offsets floor(50 - 50 + 0.5) = 0 and floor(50 - 33.3 + 0.5)
    // = 17; the integer rectangle is (0, 17, 100, 84); K = max(67/200, 100/300) = 0.335, and the
    // offsets centre the source on it: (50 - 150 * 0.335, 50.5 - 100 * 0.335).
    KroZMapping2 fit;
    ASSERT_EQ(fit.FittingInSide(KroZRect(0, 0, 300, 200), KroZRect(0, 0, 100, 100), 0.01, 10), 0);
    EXPECT_DOUBLE_EQ(fit.m_ZoomX, 0.335);
    EXPECT_DOUBLE_EQ(fit.m_OffsetX, 50 - 150 * 0.335);
    EXPECT_DOUBLE_EQ(fit.m_OffsetY, 50.5 - 100 * 0.335);
    EXPECT_EQ(fit.m_nOffsetX, 0);
    EXPECT_EQ(fit.m_nOffsetY, 17);
    EXPECT_EQ(fit.m_nZoom0x10000, 21955);

    // Enlarging from an offset source: 10 x 5 at (4, 2) into (0, 0, 35, 35): o = 3.5, offsets
    // floor(17.5 - 18 * 3.5 / 2 + 0.5) = -14 and floor(17.5 - 9 * 3.5 / 2 + 0.5) = 2; the integer
    // rectangle is (0, 9, 35, 26), so K = max(17/5, 35/10) = 3.5 and the centre moves to 17.5.
    ASSERT_EQ(fit.FittingInSide(KroZRect(4, 2, 14, 7), KroZRect(0, 0, 35, 35), 0.01, 10), 0);
    EXPECT_DOUBLE_EQ(fit.m_ZoomX, 3.5);
    EXPECT_DOUBLE_EQ(fit.m_OffsetX, -14);
    EXPECT_DOUBLE_EQ(fit.m_OffsetY, 1.75);
    EXPECT_EQ(fit.m_nOffsetY, 2);
    EXPECT_TRUE(RectIs(fit.Convert(KroZRect(4, 2, 14, 7)), 0, 9, 35, 26));
}

TEST(KroZMapping2, LookUpTablesMatchTheRectangleConversions)
{
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(0.75, KroZPoint(-7, 12)), 0);
    KroZBuffer<int> x, y, rx;
    ASSERT_EQ(m.MakeLUTConvertX(&x, -20, 300), 0);
    ASSERT_EQ(m.MakeLUTConvertY(&y, 3, 3), 0);
    ASSERT_EQ(m.MakeLUTRconvertX(&rx, 0, 99), 0);
    ASSERT_EQ(x.GetCount(), 321);
    EXPECT_EQ(y.GetCount(), 1);
    for (int k = 0; k <= 320; ++k)
        EXPECT_EQ(x.GetBuffer()[k], m.Convert(KroZRect(k - 20, 0, k - 19, 1)).left) << k;
    EXPECT_EQ(y.GetBuffer()[0], m.Convert(KroZRect(0, 3, 1, 4)).top);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(rx.GetBuffer()[k], m.Rconvert(KroZRect(k, 0, k + 1, 1)).left) << k;
    EXPECT_EQ(m.MakeLUTConvertX(&x, 5, 4), -1);
    EXPECT_EQ(m.MakeLUTRconvertY(&x, 0, 0x7FFFFFFF), -1);
    EXPECT_EQ(m.MakeLUTRconvertY(&x, INT32_MAX, INT32_MIN), -1);
}

TEST(KroZMapping2, BlockRecord)
{
    KroZMapping2 m;
    ASSERT_EQ(m.SetMapping(0.25, _KROZVECTOR2{7.5, -2}), 0);
    AreaFormatSession s;
    s.Put<uint32_t>(0xDEADBEEF);
    ASSERT_EQ(m.WriteTo(s.File()), 0);
    const std::vector<uint8_t> bytes = s.Bytes();
    ASSERT_EQ(bytes.size(), 4u + 32);
    uint32_t length;
    std::memcpy(&length, bytes.data() + 8, 4);
    EXPECT_EQ(length, 32u);
    EXPECT_EQ(s.Pos(), 36u);
    s.Seek(4);
    KroZMapping2 back;
    ASSERT_EQ(back.ReadFrom(s.File()), 0);
    EXPECT_EQ(back.m_ZoomX, 0.25);
    EXPECT_EQ(back.m_OffsetX, 7.5);
    EXPECT_EQ(back.m_nOffsetY, -2);
    EXPECT_EQ(s.Pos(), 36u);
}

TEST(KroZMapping2, BlockReaderSkipsLaterVersionsAndRefusesImpossibleLengths)
{
    AreaFormatSession later;
    later.Put<uint32_t>(1);
    later.Put<uint32_t>(40);
    later.Put<double>(3.0);
    later.Put<double>(0);
    later.Put<double>(0);
    later.Put<double>(0);
    later.Seek(0);
    KroZMapping2 m;
    ASSERT_EQ(m.ReadFrom(later.File()), 0);
    EXPECT_EQ(m.m_ZoomX, 1.0);
    EXPECT_EQ(later.Pos(), 40u);

    // Lengths that cannot hold the block, or that run past the 32-bit position range.
    struct Case { uint32_t version, length, start; };
    const Case bad[] = {{0, 8, 0}, {0, 31, 0}, {1, 4, 0}, {0, 0xFFFFFFF0u, 32}};
    for (const Case& c : bad) {
        AreaFormatSession s;
        for (uint32_t k = 0; k < c.start; ++k)
            s.Put<uint8_t>(0);
        s.Put<uint32_t>(c.version);
        s.Put<uint32_t>(c.length);
        s.Put<double>(2.0);
        s.Put<double>(1);
        s.Put<double>(1);
        s.Seek(c.start);
        EXPECT_EQ(m.ReadFrom(s.File()), KROZ_ERR_FORMAT_VERSION) << c.version << "/" << c.length;
        EXPECT_EQ(m.m_ZoomX, 1.0);
    }

    AreaFormatSession zero;
    zero.Put<uint32_t>(0);
    zero.Put<uint32_t>(32);
    zero.Put<double>(-1.0);
    zero.Put<double>(5);
    zero.Put<double>(5);
    zero.Seek(0);
    ASSERT_EQ(m.ReadFrom(zero.File()), 0);
    EXPECT_EQ(m.m_ZoomX, 1.0);
    EXPECT_EQ(m.m_OffsetX, 0.0);
}

// A container whose reads of a given size fail, as a failing device would.
class FailingReads : public KroZFileFormat_Storage {
public:
    FailingReads(KroZStorage& storage, uint32_t failingLength)
        : KroZFileFormat_Storage(storage), m_nFailingLength(failingLength)
    {
    }
    int16_t ReadFile(void* pData, uint32_t length) override
    {
        if (length == m_nFailingLength)
            return KROZ_ERR_STORAGE_END;
        return KroZFileFormat_Storage::ReadFile(pData, length);
    }

private:
    uint32_t m_nFailingLength;
};

// A body that cannot be read: its status comes back, the mapping stays, and the reader still goes
// on at the block's stated end. A block cut short is a short read.
TEST(KroZMapping2, BlockBodyThatCannotBeRead)
{
    KroZMapping2 written;
    ASSERT_EQ(written.SetMapping(2.0, _KROZVECTOR2{1, 1}), 0);
    AreaFormatSession s;
    ASSERT_EQ(written.WriteTo(s.File()), 0);
    s.Put<uint32_t>(0);
    const uint32_t dataStart = sizeof(_KROZFILEFORMAT_HEADER) + sizeof(_KROZFILEFORMAT_SESSIONHEADER);

    ASSERT_EQ(s.Memory().SetMarker(0, KroZStorage::EStorageFrom_Begin), 0);
    FailingReads failing(s.Memory(), 24);
    ASSERT_EQ(failing.SetFilePointer(dataStart), 0);
    KroZMapping2 m;
    EXPECT_EQ(m.ReadFrom(&failing), KROZ_ERR_STORAGE_END);
    EXPECT_EQ(m.m_ZoomX, 1.0);
    uint32_t position = 0;
    ASSERT_EQ(failing.GetFilePointer(&position), 0);
    EXPECT_EQ(position, dataStart + 32);

    AreaFormatSession truncated;
    truncated.Put<uint32_t>(0);
    truncated.Put<uint32_t>(32);
    truncated.Put<double>(2.0);
    truncated.Seek(0);
    EXPECT_EQ(m.ReadFrom(truncated.File()), KROZ_ERR_FAILED);
    EXPECT_EQ(m.m_ZoomX, 1.0);
}

} // namespace
