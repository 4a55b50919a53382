// Random writes, reads, snapshots, clearing duplicates and sharing passes over tiled images,
// checked after every step against plain in-memory images.

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "KroZTccbPixelsIO.h"
#include "KroZTccbTestSupport.h"

using tccbtest::ExpectCountsExact;
using tccbtest::Store;
using IO = KroZTccbPixelsIO;

namespace {

constexpr int kLeft = -300, kTop = -200, kWidth = 900, kHeight = 640, kBytes = 4;
const uint8_t kDefault[kBytes] = {1, 2, 3, 4};

// A plain image of the test region, every pixel starting as the default colour.
struct Plain {
    Plain() : bytes(static_cast<size_t>(kWidth) * kHeight * kBytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = kDefault[i % kBytes];
    }
    uint8_t* At(int x, int y) { return &bytes[(static_cast<size_t>(y - kTop) * kWidth + (x - kLeft)) * kBytes]; }
    std::vector<uint8_t> bytes;
};

// Where pixel j of run i of an oriented rectangle lies, by the EXIF table.
void Place(const _KROZRECT& r, int o, int i, int j, int* x, int* y)
{
    const bool vertical = o >= 5;
    const bool right = o == 2 || o == 3 || o == 6 || o == 7;
    const bool bottom = o == 3 || o == 4 || o == 7 || o == 8;
    const int sx = right ? r.right - 1 : r.left, sy = bottom ? r.bottom - 1 : r.top;
    const int along = (o == 2 || o == 3 || o == 7 || o == 8) ? -1 : 1;
    const int across = (o == 3 || o == 4 || o == 6 || o == 7) ? -1 : 1;
    *x = vertical ? sx + i * across : sx + j * along;
    *y = vertical ? sy + j * along : sy + i * across;
}

_KROZRECT RandomRect(std::mt19937& rng)
{
    std::uniform_int_distribution<int> dx(kLeft, kLeft + kWidth - 1), dy(kTop, kTop + kHeight - 1);
    int l = dx(rng), r = dx(rng), t = dy(rng), b = dy(rng);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return {l, t, r + 1, b + 1};
}

int Runs(const _KROZRECT& r, int o) { return o >= 5 ? r.right - r.left : r.bottom - r.top; }
int RunLength(const _KROZRECT& r, int o) { return o >= 5 ? r.bottom - r.top : r.right - r.left; }

void WriteRandom(KroZTccb& t, Plain& plain, std::mt19937& rng)
{
    const _KROZRECT r = RandomRect(rng);
    const int o = std::uniform_int_distribution<int>(1, 8)(rng);
    IO io;
    ASSERT_EQ(io.BeginAccess(&t, static_cast<IO::_ORIENTATION>(o), 1, &r, static_cast<unsigned char>(rng() & 1)), 0);
    const uint8_t seed = static_cast<uint8_t>(rng());
    std::vector<uint8_t> run(static_cast<size_t>(RunLength(r, o)) * kBytes);
    for (int i = 0; i < Runs(r, o); ++i) {
        for (int j = 0; j < RunLength(r, o); ++j) {
            int x, y;
            Place(r, o, i, j, &x, &y);
            for (int c = 0; c < kBytes; ++c)
                plain.At(x, y)[c] = run[j * kBytes + c] = static_cast<uint8_t>(seed + i * 3 + j * 5 + c);
        }
        ASSERT_EQ(io.SetPixels(run.data()), 0);
    }
    io.EndAccess(nullptr);
}

void ExpectEqualRandom(KroZTccb& t, Plain& plain, std::mt19937& rng)
{
    const _KROZRECT r = RandomRect(rng);
    const int o = std::uniform_int_distribution<int>(1, 8)(rng);
    IO io;
    ASSERT_EQ(io.BeginAccess(&t, static_cast<IO::_ORIENTATION>(o), 0, &r, 1), 0);
    std::vector<uint8_t> run(static_cast<size_t>(RunLength(r, o)) * kBytes);
    for (int i = 0; i < Runs(r, o); ++i) {
        ASSERT_EQ(io.GetPixels(run.data()), 0);
        for (int j = 0; j < RunLength(r, o); ++j) {
            int x, y;
            Place(r, o, i, j, &x, &y);
            ASSERT_TRUE(std::equal(run.begin() + j * kBytes, run.begin() + (j + 1) * kBytes, plain.At(x, y)))
                << "orientation " << o << " at " << x << "," << y;
        }
    }
    io.EndAccess(nullptr);
}

void ExpectEqualWhole(KroZTccb& t, Plain& plain)
{
    const _KROZRECT r{kLeft, kTop, kLeft + kWidth, kTop + kHeight};
    IO io;
    ASSERT_EQ(io.BeginAccess(&t, static_cast<IO::_ORIENTATION>(1), 0, &r, 1), 0);
    std::vector<uint8_t> all(plain.bytes.size());
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(io.GetPixels(all.data() + static_cast<size_t>(y) * kWidth * kBytes), 0);
    io.EndAccess(nullptr);
    ASSERT_TRUE(all == plain.bytes);
}

void RunSteps(int poolBytes, unsigned seed)
{
    Store store(poolBytes);
    std::mt19937 rng(seed);
    KroZTccb* image = store.New(kBytes, kDefault, kBytes);
    Plain plain;
    struct Snapshot {
        KroZTccb* image;
        Plain plain;
    };
    std::vector<Snapshot> snapshots;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        const int action = std::uniform_int_distribution<int>(0, 9)(rng);
        if (action <= 3) {
            WriteRandom(*image, plain, rng);
        } else if (action == 4) {
            snapshots.push_back({image->DupTccb(-1, 0, nullptr), plain});
            ASSERT_NE(snapshots.back().image, nullptr);
        } else if (action == 5 && image->GetValidRect().right > image->GetValidRect().left) {
            // A clearing duplicate holds the source inside its rectangle and the default outside.
            const _KROZRECT r = RandomRect(rng);
            const _KROZRECT v = image->GetValidRect();
            const bool bMisses = std::max(r.left, v.left) >= std::min(r.right, v.right) ||
                                 std::max(r.top, v.top) >= std::min(r.bottom, v.bottom);
            Snapshot s{store.m_pSection->DupTccb(r, image, 1, -1, 0, nullptr), Plain()};
            ASSERT_NE(s.image, nullptr);
            for (int y = r.top; y < r.bottom && !bMisses; ++y)
                for (int x = r.left; x < r.right; ++x)
                    std::copy(plain.At(x, y), plain.At(x, y) + kBytes, s.plain.At(x, y));
            ExpectEqualWhole(*s.image, s.plain);
            snapshots.push_back(std::move(s));
        } else if (action == 6) {
            EXPECT_EQ(image->Optimize(nullptr, static_cast<unsigned char>(rng() & 1), nullptr), 0);
            if (!snapshots.empty()) {
                EXPECT_EQ(store.m_pSection->Optimize(image, snapshots.back().image, nullptr, 1, 1, nullptr, nullptr), 0);
            }
        } else if (action == 7 && !snapshots.empty()) {
            const size_t i = rng() % snapshots.size();
            ExpectEqualWhole(*snapshots[i].image, snapshots[i].plain);
            EXPECT_EQ(snapshots[i].image->DisposeMySelf(), 0);
            snapshots.erase(snapshots.begin() + static_cast<long>(i));
        } else {
            ExpectEqualRandom(*image, plain, rng);
        }
        ExpectEqualWhole(*image, plain);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    for (Snapshot& s : snapshots)
        ExpectEqualWhole(*s.image, s.plain);
    ExpectCountsExact(store);
    int pagedOut = 0;
    for (int k = 0; k < store.VM().GetBlockNum(); ++k)
        pagedOut += store.ShareCount(k) > 0 && store.VM().GetHandle(k)->m_pMemory == nullptr ? 1 : 0;
    EXPECT_EQ(pagedOut > 0, poolBytes < (4 << 20)) << pagedOut << " blocks paged out, " << snapshots.size() << " snapshots";
}

} // namespace

// A pool of 24 blocks against images of about 40 blocks each and their snapshots.
TEST(KroZTccbProperty, RandomAccessWithPaging) { RunSteps(24 * 65536, 1234); }

TEST(KroZTccbProperty, RandomAccessWithRoom) { RunSteps(64 << 20, 98765); }
