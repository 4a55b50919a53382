#include "KroZIniFileIOSection.h"
#include "KroZTiffExif.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

bool operator==(_KROZPOINT a, _KROZPOINT b) { return a.x == b.x && a.y == b.y; }
bool operator==(_KROZRECT a, _KROZRECT b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

constexpr _KROZRECT kFrame = {0, 0, 4, 3};
constexpr _KROZPOINT kOrigin = {0, 0};

// The shown frame of an orientation: turned ones swap width and height.
_KROZRECT ShownFrame(_KROZRECT const& frame, int orientation)
{
    int const w = frame.right - frame.left;
    int const h = frame.bottom - frame.top;
    return orientation >= 5 ? _KROZRECT{0, 0, h, w} : _KROZRECT{0, 0, w, h};
}

}  // namespace

TEST(KroZTiffExifOrientation, CompositionTable)
{
    int const table[8][8] = {
        {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 8, 7, 6, 5}, {3, 4, 1, 2, 7, 8, 5, 6}, {4, 3, 2, 1, 6, 5, 8, 7},
        {5, 6, 7, 8, 1, 2, 3, 4}, {6, 5, 8, 7, 4, 3, 2, 1}, {7, 8, 5, 6, 3, 4, 1, 2}, {8, 7, 6, 5, 2, 1, 4, 3},
    };
    for (int a = 1; a <= 8; ++a) {
        for (int b = 1; b <= 8; ++b) {
            EXPECT_EQ(KroZTiffExif::AddOrientation(a, b), table[a - 1][b - 1]) << a << "," << b;
            int const d = KroZTiffExif::DiffOrientation(a, b);
            EXPECT_EQ(KroZTiffExif::AddOrientation(a, d), b) << a << "->" << b;
        }
        EXPECT_EQ(KroZTiffExif::DiffOrientation(a, a), 1);
        EXPECT_EQ(KroZTiffExif::AddOrientation(a, KroZTiffExif::ReverseOrientation(a)), 1);
    }
    EXPECT_EQ(KroZTiffExif::ReverseOrientation(6), 8);
    EXPECT_EQ(KroZTiffExif::ReverseOrientation(5), 5);
    EXPECT_EQ(KroZTiffExif::DiffOrientation(6, 3), 6);
    for (int bad : {0, 9, -1}) {
        EXPECT_EQ(KroZTiffExif::AddOrientation(bad, 1), -1);
        EXPECT_EQ(KroZTiffExif::AddOrientation(1, bad), -1);
        EXPECT_EQ(KroZTiffExif::DiffOrientation(bad, 1), -1);
        EXPECT_EQ(KroZTiffExif::ReverseOrientation(bad), -1);
        EXPECT_FALSE(KroZTiffExif::IsValidOrientation(bad));
    }
    EXPECT_EQ(KroZTiffExif::ConvOrientation(0, 1), 1);
    EXPECT_EQ(KroZTiffExif::ConvOrientation(9, 0), -1);
    EXPECT_EQ(KroZTiffExif::ConvOrientation(7, 0), 7);
}

// Applying a, then b to every pixel moves it where AddOrientation(a, b) moves it at once.
TEST(KroZTiffExifOrientation, AddAgreesWithTwoPointMoves)
{
    for (int a = 1; a <= 8; ++a) {
        for (int b = 1; b <= 8; ++b) {
            int const ab = KroZTiffExif::AddOrientation(a, b);
            for (int y = kFrame.top; y < kFrame.bottom; ++y) {
                for (int x = kFrame.left; x < kFrame.right; ++x) {
                    _KROZPOINT const first = KroZTiffExif::ConvPoint(kFrame, {x, y}, a, kOrigin);
                    _KROZPOINT const both = KroZTiffExif::ConvPoint(ShownFrame(kFrame, a), first, b, kOrigin);
                    EXPECT_TRUE(both == KroZTiffExif::ConvPoint(kFrame, {x, y}, ab, kOrigin))
                        << a << " then " << b << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(KroZTiffExifOrientation, AnglesAndMirrors)
{
    struct Row {
        int orientation;
        int angle;
        uint8_t mirror;
    };
    Row const rows[] = {{1, 0, 0},   {2, 0, 1},  {3, 180, 0}, {4, 180, 1},
                        {5, -90, 1}, {6, 90, 0}, {7, 90, 1},  {8, -90, 0}};
    for (Row const& row : rows) {
        int angle = 77;
        uint8_t mirror = 77;
        EXPECT_EQ(KroZTiffExif::CalcOrientation(row.orientation, &angle, &mirror), 0);
        EXPECT_EQ(angle, row.angle);
        EXPECT_EQ(mirror, row.mirror);
        EXPECT_EQ(KroZTiffExif::CalcOrientation(row.angle, row.mirror), row.orientation);
    }
    int angle = 77;
    EXPECT_EQ(KroZTiffExif::CalcOrientation(9, &angle, nullptr), -1);
    EXPECT_EQ(angle, 77);

    struct AngleRow {
        int angle;
        int plain;
        int mirrored;
    };
    AngleRow const angles[] = {{0, 1, 2},    {360, 1, 2},  {-360, 1, 2}, {90, 6, 7},    {450, 6, 7},
                               {-270, 6, 7}, {-630, 6, 7}, {180, 3, 4},  {540, 3, 4},   {-180, 3, 4},
                               {-540, 3, 4}, {270, 8, 5},  {630, 8, 5},  {-90, 8, 5},   {-450, 8, 5},
                               {720, -1, -1}, {45, -1, -1}, {-720, -1, -1}};
    for (AngleRow const& row : angles) {
        EXPECT_EQ(KroZTiffExif::CalcOrientation(row.angle, uint8_t(0)), row.plain) << row.angle;
        EXPECT_EQ(KroZTiffExif::CalcOrientation(row.angle, uint8_t(1)), row.mirrored) << row.angle;
    }
}

TEST(KroZTiffExifOrientation, PointsAndRectangles)
{
    EXPECT_TRUE(KroZTiffExif::ConvPoint(kFrame, {0, 0}, 6, kOrigin) == (_KROZPOINT{2, 0}));
    // Offsets: the point counts from the rectangle, the result from the origin.
    EXPECT_TRUE(KroZTiffExif::ConvPoint({10, 20, 14, 23}, {10, 20}, 6, {100, 200}) == (_KROZPOINT{102, 200}));
    EXPECT_TRUE(KroZTiffExif::ConvPoint(kFrame, {1, 2}, 42, kOrigin) == (_KROZPOINT{1, 2}));
    EXPECT_TRUE(KroZTiffExif::CalcRectOnOrientationConvert({1, 0, 2, 1}, kFrame, 6) == (_KROZRECT{2, 1, 3, 2}));
    EXPECT_TRUE(KroZTiffExif::CalcRectOnOrientationConvert({1, 0, 2, 1}, kFrame, 0) == (_KROZRECT{1, 0, 2, 1}));

    // On a frame at the origin a one-pixel rectangle goes where its pixel goes.
    for (int o = 1; o <= 8; ++o) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                _KROZPOINT const p = KroZTiffExif::ConvPoint(kFrame, {x, y}, o, kOrigin);
                EXPECT_TRUE(KroZTiffExif::CalcRectOnOrientationConvert({x, y, x + 1, y + 1}, kFrame, o) ==
                            (_KROZRECT{p.x, p.y, p.x + 1, p.y + 1}))
                    << o << " at " << x << "," << y;
            }
        }
    }
    // A frame away from the origin keeps the formulas as they are.
    EXPECT_TRUE(KroZTiffExif::CalcRectOnOrientationConvert({11, 20, 13, 21}, {10, 20, 14, 23}, 5) ==
                (_KROZRECT{10, 21, 11, 23}));
}

namespace {

// Runs a command, appending its standard output; false when it failed.
bool RunCommand(std::string const& command, std::string* pOut)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        pOut->append(buffer, n);
    }
    return pclose(pipe) == 0;
}

}  // namespace

// ImageMagick tags a 4 x 3 image with each orientation and turns it upright: every pixel lands
// where ConvPoint puts it.
TEST(KroZTiffExifOrientation, ImageMagickAutoOrientMatchesConvPoint)
{
    std::string out;
    if (!RunCommand("convert -version 2>/dev/null", &out)) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    char dir[] = "/tmp/kroz_orientXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string const source = std::string(dir) + "/source.ppm";
    {
        // Pixel (x, y) has red 10 x, green 10 y: its colour names its stored place.
        std::ofstream ppm(source);
        ppm << "P3\n4 3\n255\n";
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                ppm << 10 * x << ' ' << 10 * y << " 0\n";
            }
        }
    }
    char const* const names[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft",
                                 "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (int o = 1; o <= 8; ++o) {
        std::string const tiff = std::string(dir) + "/o" + std::to_string(o) + ".tiff";
        std::string text;
        ASSERT_TRUE(RunCommand("convert " + source + " -orient " + names[o - 1] + " " + tiff + " && convert " + tiff +
                            " -auto-orient -depth 8 txt:-",
                        &text));
        std::map<std::pair<int, int>, std::pair<int, int>> shownAt;  // stored place -> shown place
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            int sx = 0, sy = 0, r = 0, g = 0, b = 0;
            if (std::sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &sx, &sy, &r, &g, &b) == 5) {
                shownAt[{r / 10, g / 10}] = {sx, sy};
            }
        }
        ASSERT_EQ(shownAt.size(), 12u) << names[o - 1];
        for (auto const& [stored, shown] : shownAt) {
            _KROZPOINT const p = KroZTiffExif::ConvPoint(kFrame, {stored.first, stored.second}, o, kOrigin);
            EXPECT_EQ(p.x, shown.first) << names[o - 1] << " pixel " << stored.first << "," << stored.second;
            EXPECT_EQ(p.y, shown.second) << names[o - 1] << " pixel " << stored.first << "," << stored.second;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(KroZTiffExifOrientation, DocumentMembersReplaceVersusInsert)
{
    KroZTiffExif doc;
    EXPECT_EQ(doc.GetOrientation(0), -1);
    EXPECT_EQ(doc.InsertOrReplaceOrientation(KroZTiffExif::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT, 0), -1);
    EXPECT_EQ(doc.ReplaceOrientation(KroZTiffExif::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT, 0), 1);
    doc.InsertIFD(KroZTiffExifIFD(), -1);

    EXPECT_EQ(doc.ReplaceOrientation(KroZTiffExif::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT, 0), 1);
    EXPECT_EQ(doc.GetTagCount(0), 0) << "nothing added";
    EXPECT_EQ(doc.InsertOrReplaceOrientation(KroZTiffExif::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT, 0), 0);
    EXPECT_EQ(doc.GetOrientation(0), 6);
    int angle = 0;
    uint8_t mirror = 1;
    EXPECT_EQ(doc.GetOrientation(&angle, &mirror, 0), 0);
    EXPECT_EQ(angle, 90);
    EXPECT_EQ(mirror, 0);

    // A LONG tag is rewritten as one SHORT at its own position.
    KroZTiffExifTag tag;
    unsigned int const values[2] = {3, 3};
    tag.SetLONG(274, values, 2);
    doc.InsertOrReplaceTag(tag, 0);
    EXPECT_EQ(doc.ReplaceOrientation(KroZTiffExif::ORIENTATION_BOTTOMLEFT_TO_TOPLEFT, 0), 0);
    ASSERT_EQ(doc.SearchTag(&tag, 0, 274), 0);
    EXPECT_EQ(tag.m_nType, KroZTiffExifTypeDefine::FIELD_SHORT);
    EXPECT_EQ(tag.m_nCount, 1u);
    EXPECT_EQ(doc.GetOrientation(0), 8);

    // Stored as given: the angle form refuses a value outside 1 to 8.
    doc.InsertOrReplaceOrientation(static_cast<KroZTiffExif::_ORIENTATION>(9), 0);
    EXPECT_EQ(doc.GetOrientation(0), 9);
    EXPECT_EQ(doc.GetOrientation(&angle, &mirror, 0), -1);
}

TEST(KroZTiffExifOrientation, IniNamesInAnyCase)
{
    KroZIniFileIOSection section;
    EXPECT_EQ(KroZTiffExif::ReadOrientation(nullptr, "Orientation", 4), 4);
    EXPECT_EQ(KroZTiffExif::ReadOrientation(&section, "Orientation", 4), 4);
    struct Row {
        char const* value;
        int expected;
    };
    Row const rows[] = {
        {"topright_to_bottomright", 6},
        {"BottomLeft_To_TopLeft", 8},
        {"TOPRIGHTTOBOTTOMRIGHT", 4},
        {"6", 4},
        {"TOPLEFT_TO_BOTTOMLEFT, junk", 5},
    };
    for (Row const& row : rows) {
        section.SetItem("Orientation", row.value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        EXPECT_EQ(KroZTiffExif::ReadOrientation(&section, "Orientation", 4), row.expected) << row.value;
    }
    for (int o = 1; o <= 8; ++o) {
        EXPECT_EQ(KroZTiffExif::WriteOrientation(&section, "Written", o), 0);
        EXPECT_EQ(KroZTiffExif::ReadOrientation(&section, "Written", -1), o);
    }
    KroZString value;
    section.SearchItem("Written", &value, nullptr);
    EXPECT_STREQ(value, "BOTTOMLEFT_TO_TOPLEFT");
    EXPECT_EQ(KroZTiffExif::WriteOrientation(&section, "Written", 0), -1);
    EXPECT_EQ(KroZTiffExif::WriteOrientation(nullptr, "Written", 1), -1);
}
