#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "KroZDecolor.h"
#include "KroZTccbTestSupport.h"
#include "PngTestSupport.h"
#include "TestData.h"

using tccbtest::Store;

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::array<int, 3>> rgb;
    int Weight = 7;

    const std::array<int, 3>& At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
    KroZDecolor::ReadFunc Reader() const
    {
        return [this](int x, int y, int* c0, int* c1, int* c2) {
            const auto& p = At(x, y);
            *c0 = p[0];
            *c1 = p[1];
            *c2 = p[2];
            return Weight;
        };
    }
};

Image Filled(int width, int height, std::array<int, 3> colour)
{
    return {width, height, std::vector<std::array<int, 3>>(static_cast<size_t>(width * height), colour)};
}

Image Photo()
{
    const Png png = ReadPng(TestDataPath("video-001.png"));
    Image image{png.width, png.height, {}};
    for (size_t i = 0; i + 2 < png.bytes.size(); i += 3)
        image.rgb.push_back({png.bytes[i], png.bytes[i + 1], png.bytes[i + 2]});
    return image;
}

struct Indices {
    int width = 0;
    std::vector<int> index;
    std::vector<int> writes;
    KroZDecolor::WriteFunc Writer()
    {
        return [this](int x, int y, int i) {
            index[static_cast<size_t>(y * width + x)] = i;
            ++writes[static_cast<size_t>(y * width + x)];
            return 0;
        };
    }
};

Indices For(const Image& image)
{
    const size_t n = static_cast<size_t>(image.width * image.height);
    return {image.width, std::vector<int>(n, -1), std::vector<int>(n, 0)};
}

// Histogram and palette of an image on a reducer set up by the caller.
void ChoosePalette(KroZDecolor& decolor, const Image& image)
{
    decolor.PreScan();
    ASSERT_EQ(decolor.ScanHistWith(image.Reader(), image.width, image.height), 0);
    ASSERT_EQ(decolor.ScanWith(image.Reader(), image.width, image.height), 0);
}

// How far the 3 x 3 local means of the mapped image stray from the original's.
double BoxFilteredError(const Image& image, const Indices& mapped, const _KROZPIXEL32* palette)
{
    double total = 0;
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int difference = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const _KROZPIXEL32& shown = palette[mapped.index[static_cast<size_t>((y + dy) * image.width + x + dx)]];
                        const int channel[3] = {shown.r, shown.g, shown.b};
                        difference += image.At(x + dx, y + dy)[static_cast<size_t>(c)] - channel[c];
                    }
                total += std::abs(difference) / 9.0;
            }
    return total;
}

_KROZPIXEL32 Bgr(int r, int g, int b) { return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0}; }

} // namespace

TEST(KroZDecolor, SettingsAreClamped)
{
    KroZDecolor decolor;
    struct Case {
        std::array<int, 4> given;
        std::array<int, 4> stored;
    };
    for (const Case& c : {Case{{50, 10, 1, 0}, {50, 10, 1, 0}}, Case{{150, 80, -1, 5}, {100, 50, 0, 2}},
                          Case{{-3, -1, 4, -1}, {0, 0, 0, 2}}}) {
        EXPECT_EQ(decolor.SetParam(c.given[0], c.given[1], c.given[2], c.given[3]), 0);
        std::array<int, 4> stored{};
        decolor.GetParam(&stored[0], &stored[1], &stored[2], &stored[3]);
        EXPECT_EQ(stored, c.stored);
    }

    // Ranges are clamped to 256..4096; the top 8-bit value lands on the range's last step.
    ASSERT_EQ(decolor.SetGamma(1.0, 2.2, 0.5, 100, 5000, 300), 0);
    const int white[3] = {255, 255, 255};
    int mapped[3];
    decolor.ToGamma(white, mapped);
    EXPECT_EQ(std::vector<int>(mapped, mapped + 3), (std::vector<int>{255, 4095, 299}));
    // A gamma that is not a finite positive number would map beyond the grid: refused, tables kept.
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(decolor.SetGamma(1.0, bad, 1.0, 256, 256, 256), -1) << bad;
    decolor.ToGamma(white, mapped);
    EXPECT_EQ(mapped[1], 4095);

    int32_t forward[256];
    int32_t reverse[257];
    KroZDecolor::make_gamma_tbl(forward, 2.0, 256);
    KroZDecolor::make_Rgamma_tbl(reverse, 2.0, 256);
    EXPECT_EQ(forward[255], 256);
    EXPECT_EQ(forward[16], 16) << "never below the 8-bit value";
    EXPECT_EQ(reverse[256], 255);
    EXPECT_EQ(reverse[64], 64) << "never above the gamma value";
}

TEST(KroZDecolor, PaletteEntries)
{
    KroZDecolor decolor;
    EXPECT_EQ(decolor.SetPalette(256, Bgr(1, 2, 3), 1), KROZ_ERR_DECOLOR_INDEX);
    EXPECT_EQ(decolor.SetPalette(-1, Bgr(1, 2, 3), 1), KROZ_ERR_DECOLOR_INDEX);
    for (int kind : {3, 4, 6, -1})
        EXPECT_EQ(decolor.SetPalette(0, Bgr(1, 2, 3), kind), KROZ_ERR_DECOLOR_KIND) << kind;

    ASSERT_EQ(decolor.SetGamma(1.0, 1.0, 1.0, 256, 256, 256), 0);
    ASSERT_EQ(decolor.SetPalette(0, Bgr(10, 20, 30), 1), 0);
    ASSERT_EQ(decolor.SetPalette(7, Bgr(200, 0, 99), 2), 0);
    ASSERT_EQ(decolor.SetPalette(255, Bgr(1, 1, 1), 5), 0);
    _KROZPIXEL32 palette[256];
    ASSERT_EQ(decolor.GetPalette(palette), 256);
    auto rgb = [](const _KROZPIXEL32& p) { return std::vector<int>{p.r, p.g, p.b, p.a}; };
    EXPECT_EQ(rgb(palette[0]), (std::vector<int>{10, 20, 30, 0}));
    EXPECT_EQ(rgb(palette[7]), (std::vector<int>{200, 0, 99, 0}));
    EXPECT_EQ(rgb(palette[255]), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(rgb(palette[1]), (std::vector<int>{0, 0, 0, 0}));
}

TEST(KroZDecolor, OneColourImageHasOneEntry)
{
    const Image image = Filled(9, 5, {200, 100, 50});
    KroZDecolor decolor;
    ChoosePalette(decolor, image);
    int scanned = -1;
    for (int e = 0; e < 256; ++e)
        if (decolor.GetEntry(e).kind != KroZDecolor::KIND_FREE) {
            EXPECT_EQ(scanned, -1) << "second entry " << e;
            scanned = e;
        }
    ASSERT_GE(scanned, 0);
    EXPECT_EQ(decolor.GetEntry(scanned).kind, KroZDecolor::KIND_SCANNED);
    EXPECT_EQ(decolor.GetEntry(scanned).weight, 7u * 45);
    for (int strength : {0, 90}) {
        decolor.SetParam(strength, 0, 0, 2);
        Indices out = For(image);
        ASSERT_EQ(decolor.DecolorWith(image.Reader(), out.Writer(), image.width, image.height), 0);
        EXPECT_EQ(out.index, std::vector<int>(45, scanned));
    }
}

TEST(KroZDecolor, FixedPaletteWithoutFreeEntriesIsKept)
{
    KroZDecolor decolor;
    ASSERT_EQ(decolor.SetGamma(1.0, 1.0, 1.0, 256, 256, 256), 0);
    for (int e = 0; e < 256; ++e)
        ASSERT_EQ(decolor.SetPalette(e, Bgr(e, 255 - e, e / 2), e % 2 ? 1 : 2), 0);
    Image image = Filled(4, 4, {0, 0, 0});
    for (int i = 0; i < 16; ++i)
        image.rgb[static_cast<size_t>(i)] = {i * 16, 255 - i * 16, i * 8};
    ChoosePalette(decolor, image);
    for (int e = 0; e < 256; ++e)
        EXPECT_EQ(decolor.GetEntry(e).kind, e % 2 ? KroZDecolor::KIND_FIXED : KroZDecolor::KIND_RESERVED);
    decolor.SetParam(0, 0, 0, 2);
    Indices out = For(image);
    ASSERT_EQ(decolor.DecolorWith(image.Reader(), out.Writer(), 4, 4), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out.index[static_cast<size_t>(i)], i * 16 + 1) << "nearest odd entry above " << i * 16;
}

// Cells are 32 levels wide here. Each query has a far entry in a searched neighbour cell and a
// nearer one just outside the neighbourhood: the searched one wins.
TEST(KroZDecolor, NearestSearchesTheNeighbouringCells)
{
    struct Case {
        std::array<int, 3> colour;
        std::array<int, 3> searched;
        std::array<int, 3> outside;
    };
    const Case cases[] = {
        {{5, 5, 5}, {90, 60, 60}, {5, 97, 5}},            // coordinate 0 looks at 1 and 2, not 3
        {{250, 250, 250}, {200, 200, 255}, {170, 250, 250}},  // coordinate 7 looks at 6, not 5
    };
    for (const Case& c : cases) {
        KroZDecolor decolor;
        ASSERT_EQ(decolor.SetGamma(1.0, 1.0, 1.0, 256, 256, 256), 0);
        ASSERT_EQ(decolor.SetPalette(3, Bgr(c.searched[0], c.searched[1], c.searched[2]), 1), 0);
        ASSERT_EQ(decolor.SetPalette(9, Bgr(c.outside[0], c.outside[1], c.outside[2]), 1), 0);
        for (int e = 0; e < 256; ++e)
            if (e != 3 && e != 9)
                decolor.SetPalette(e, Bgr(0, 0, 0), 2);
        ChoosePalette(decolor, Filled(0, 0, {0, 0, 0}));
        EXPECT_EQ(decolor.GetNearest(c.colour[0], c.colour[1], c.colour[2]), 3);
        EXPECT_EQ(decolor.GetNearest(c.outside[0], c.outside[1], c.outside[2]), 9);
    }
}

TEST(KroZDecolor, CallbackFailuresAndCancelling)
{
    const Image image = Filled(6, 4, {1, 2, 3});
    Indices out = For(image);
    KroZDecolor decolor;
    decolor.PreScan();
    EXPECT_EQ(decolor.ScanHist(6, 4), KROZ_ERR_DECOLOR_NO_FUNC);
    EXPECT_EQ(decolor.Scan(6, 4), KROZ_ERR_DECOLOR_NO_FUNC);
    decolor.SetFunc(image.Reader(), nullptr, nullptr);
    EXPECT_EQ(decolor.Decolor(6, 4), KROZ_ERR_DECOLOR_NO_FUNC);

    auto failing = [](int, int y, int* c0, int* c1, int* c2) {
        *c0 = *c1 = *c2 = 9;
        return y == 2 ? -1 : 7;
    };
    decolor.SetFunc(failing, out.Writer(), nullptr);
    EXPECT_EQ(decolor.ScanHist(6, 4), KROZ_ERR_DECOLOR_READ);
    EXPECT_EQ(decolor.Scan(6, 4), KROZ_ERR_DECOLOR_READ);
    for (int strength : {0, 50})
        EXPECT_EQ((decolor.SetParam(strength, 0, 0, 2), decolor.Decolor(6, 4)), KROZ_ERR_DECOLOR_READ);

    auto refusing = [](int x, int y, int) { return x == 3 && y == 1 ? 5 : 0; };
    decolor.SetFunc(image.Reader(), refusing, nullptr);
    for (int strength : {0, 50})
        EXPECT_EQ((decolor.SetParam(strength, 0, 0, 2), decolor.Decolor(6, 4)), KROZ_ERR_DECOLOR_WRITE);

    std::vector<std::array<int, 2>> reports;
    decolor.SetFunc2(image.Reader(), out.Writer(), [&reports](int phase, int percent) {
        reports.push_back({phase, percent});
        return phase == 1 && percent > 0 ? -77 : 0;
    });
    EXPECT_EQ(decolor.ScanHist(6, 4), 0);
    EXPECT_EQ(reports.front(), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(reports.back(), (std::array<int, 2>{0, 100}));
    reports.clear();
    EXPECT_EQ(decolor.Scan(6, 4), -77);
    EXPECT_EQ(reports, (std::vector<std::array<int, 2>>{{1, 0}, {1, 0}, {1, 25}})) << "cancelled after the second row";

    // With both kinds set the one without a result is called, and cannot cancel.
    int plainReports = 0;
    decolor.SetFunc(image.Reader(), out.Writer(), [&plainReports](int, int) { ++plainReports; });
    EXPECT_EQ(decolor.Scan(6, 4), 0);
    EXPECT_EQ(plainReports, 6);
}

TEST(KroZDecolor, PhotoReducedTo256Colours)
{
    if (!TestDataPresent({"video-001.png"}))
        GTEST_SKIP() << "sample files are missing";
    const Image photo = Photo();
    ASSERT_EQ(photo.width, 150);
    ASSERT_EQ(photo.height, 103);

    KroZDecolor decolor;
    ChoosePalette(decolor, photo);
    int used = 0;
    for (int e = 0; e < 256; ++e)
        used += decolor.GetEntry(e).kind != KroZDecolor::KIND_FREE;
    EXPECT_GT(used, 128);
    _KROZPIXEL32 palette[256];
    decolor.GetPalette(palette);

    decolor.SetParam(0, 0, 0, 2);
    Indices nearest = For(photo);
    ASSERT_EQ(decolor.DecolorWith(photo.Reader(), nearest.Writer(), photo.width, photo.height), 0);
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) {
            const size_t i = static_cast<size_t>(y * photo.width + x);
            ASSERT_EQ(nearest.writes[i], 1);
            const int kind = decolor.GetEntry(nearest.index[i]).kind;
            ASSERT_TRUE(kind == 1 || kind == 3 || kind == 4) << kind;
            int v[3];
            decolor.ToGamma(photo.At(x, y).data(), v);
            ASSERT_EQ(nearest.index[i], decolor.GetNearest(v[0], v[1], v[2]));
        }

    for (int kernel : {0, 1, 2}) {
        decolor.SetParam(90, 0, 0, kernel);
        Indices diffused = For(photo);
        ASSERT_EQ(decolor.DecolorWith(photo.Reader(), diffused.Writer(), photo.width, photo.height), 0);
        EXPECT_EQ(diffused.writes, std::vector<int>(diffused.writes.size(), 1));
        EXPECT_LT(BoxFilteredError(photo, diffused, palette), BoxFilteredError(photo, nearest, palette)) << kernel;
    }
    // A coarser output format shows other colours, so the errors spread differently.
    decolor.SetParam(90, 2, 3, 2);
    Indices coarse = For(photo);
    ASSERT_EQ(decolor.DecolorWith(photo.Reader(), coarse.Writer(), photo.width, photo.height), 0);
    EXPECT_EQ(coarse.writes, std::vector<int>(coarse.writes.size(), 1));
}

namespace {

KroZTccb* ToTiled(Store& store, const Image& image)
{
    KroZTccb* t = store.New(3);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto& p = image.At(x, y);
            const uint8_t bgr[3] = {static_cast<uint8_t>(p[2]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[0])};
            EXPECT_EQ(t->SetPixel(x, y, bgr), 0);
        }
    t->UpdateValidRect(0, 0, image.width, image.height);
    return t;
}

std::vector<int> ReduceTiled(Store& store, KroZTccb* source, int width, int height, int strength)
{
    KroZDecolor decolor;
    decolor.SetParam(strength, 0, 0, 2);
    decolor.PreScan();
    EXPECT_EQ(source->DecolorScanHist(&decolor, 0, 0, width, height), 0);
    EXPECT_EQ(source->DecolorScan(&decolor, 0, 0, width, height), 0);
    KroZTccb* indices = store.New(1);
    EXPECT_EQ(source->Decolor(&decolor, indices, 0, 0, width, height), 0);
    std::vector<int> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t index = 0;
            EXPECT_EQ(indices->GetPixel(x, y, &index), 0);
            out.push_back(index);
        }
    return out;
}

std::vector<int> ReduceDirect(const Image& image, int strength)
{
    KroZDecolor decolor;
    decolor.SetParam(strength, 0, 0, 2);
    ChoosePalette(decolor, image);
    Indices out = For(image);
    EXPECT_EQ(decolor.DecolorWith(image.Reader(), out.Writer(), image.width, image.height), 0);
    return out.index;
}

} // namespace

TEST(KroZDecolor, TiledImageGivesTheSameIndices)
{
    if (!TestDataPresent({"video-001.png"}))
        GTEST_SKIP() << "sample files are missing";
    const Image photo = Photo();
    Store store;
    KroZTccb* source = ToTiled(store, photo);
    for (int strength : {0, 90})
        EXPECT_EQ(ReduceTiled(store, source, photo.width, photo.height, strength), ReduceDirect(photo, strength));
}

TEST(KroZDecolorTiledThreads, TwoReductionsAtOnce)
{
    if (!TestDataPresent({"video-001.png"}))
        GTEST_SKIP() << "sample files are missing";
    const Image photo = Photo();
    const std::vector<int> nearest = ReduceDirect(photo, 0);
    const std::vector<int> diffused = ReduceDirect(photo, 90);
    Store store;
    KroZTccb* source = ToTiled(store, photo);
    std::vector<int> results[2];
    std::thread first([&] { results[0] = ReduceTiled(store, source, photo.width, photo.height, 0); });
    std::thread second([&] { results[1] = ReduceTiled(store, source, photo.width, photo.height, 90); });
    first.join();
    second.join();
    EXPECT_EQ(results[0], nearest);
    EXPECT_EQ(results[1], diffused);
}

// 400 x 400 pixels of weight 0x7FFE add up beyond 32 bits.
TEST(KroZDecolor, WeightsSaturate)
{
    Image image = Filled(400, 400, {9, 99, 199});
    image.Weight = 0x7FFE;
    KroZDecolor decolor;
    ChoosePalette(decolor, image);
    int scanned = 0;
    for (int e = 0; e < 256; ++e)
        if (decolor.GetEntry(e).kind == KroZDecolor::KIND_SCANNED) {
            ++scanned;
            EXPECT_EQ(decolor.GetEntry(e).weight, UINT32_MAX);
        }
    EXPECT_EQ(scanned, 1);
}

// Transparent pixels take the transparent entry, stay out of the histogram and carry no error.
TEST(KroZDecolor, TransparentPixelsTakeTheTransparentEntry)
{
    Image image = Filled(8, 3, {250, 10, 10});
    for (int x = 0; x < 8; ++x)
        image.rgb[static_cast<size_t>(8 + x)] = {0, 0, x % 2 ? 255 : 0};
    auto reader = [&image](int x, int y, int* c0, int* c1, int* c2) {
        image.Reader()(x, y, c0, c1, c2);
        return y == 1 && x % 2 ? KroZDecolor::kTransparent : 7;
    };
    for (int strength : {0, 100}) {
        KroZDecolor decolor;
        ASSERT_EQ(decolor.SetPalette(200, Bgr(0, 0, 255), KroZDecolor::KIND_TRANSPARENT), 0);
        decolor.SetParam(strength, 0, 0, 2);
        decolor.PreScan();
        ASSERT_EQ(decolor.ScanHistWith(reader, 8, 3), 0);
        ASSERT_EQ(decolor.ScanWith(reader, 8, 3), 0);
        int scanned = 0;
        for (int e = 0; e < 256; ++e)
            scanned += decolor.GetEntry(e).kind == KroZDecolor::KIND_SCANNED;
        EXPECT_EQ(scanned, 2) << "red and black; the blue of transparent pixels is not a colour";
        Indices out = For(image);
        ASSERT_EQ(decolor.DecolorWith(reader, out.Writer(), 8, 3), 0);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(out.index[static_cast<size_t>(8 + x)] == 200, x % 2 == 1) << x;
            EXPECT_EQ(out.index[static_cast<size_t>(x)], out.index[static_cast<size_t>(16 + x)]) << "red rows alike";
        }
    }
}
