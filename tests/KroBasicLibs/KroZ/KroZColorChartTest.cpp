#include "KroZColorChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KroZColorCIE.h"
#include "KroZColorSpectre.h"
#include "KroZStorageMemory.h"
#include "KroZTccbTestSupport.h"

namespace {

int16_t ReadChart(KroZColorChart& chart, const std::string& text)
{
    KroZStorageMemBrowse in(text.data(), uint32_t(text.size()));
    return chart.ReadFromTextFile(&in);
}

// A 3 x 2 grid with patches 20 x 10 centred from (10, 10) to (90, 50).
const std::string kHeader =
    "ChartName=Test chart, 3x2\r\n"
    "ChartRect=0,0,100,60\n"
    "PatchCount=3 2\n"
    "PatchCenterTopLeft=10,10\n"
    "PatchCenterBottomRight=90,50\n"
    "PatchWidthHeight=20,10\n";

std::string Grid(const std::string& header, const std::string& skip = "")
{
    std::string text = header;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const std::string pos = std::to_string(col) + "," + std::to_string(row);
            if (pos == skip)
                continue;
            if (col == 2 && row == 1)
                text += "TargetColor=\tgray 2 1 50\n";
            else
                text += "TargetColor= 0.5, " + pos + ", 10, 20, " + std::to_string(30 + col) + "\n";
        }
    return text;
}

TEST(KroZColorChart, TextFileBuildsTheGrid)
{
    KroZColorChart chart;
    ASSERT_EQ(ReadChart(chart, Grid(kHeader)), 0);
    EXPECT_STREQ(static_cast<const char*>(chart.m_Name), "Test chart, 3x2");
    EXPECT_EQ(chart.m_ChartRect.right, 100);
    ASSERT_EQ(chart.GetColorPatchCount(), 6);
    EXPECT_EQ(chart.m_bColorimetric, 0);
    const KroZColorPatch& p = chart.m_Patches[1];  // column 1, row 0: centre (50, 10)
    EXPECT_EQ(p.m_Rect.left, 40);
    EXPECT_EQ(p.m_Rect.top, 5);
    EXPECT_EQ(p.m_Rect.right, 60);
    EXPECT_EQ(p.m_Rect.bottom, 15);
    EXPECT_EQ(p.m_Weight, 0.5);
    EXPECT_EQ(p.m_Target.v[0], 31);  // the file lists red, green, blue
    EXPECT_EQ(p.m_Target.v[2], 10);
    const KroZColorPatch& g = chart.m_Patches[5];
    EXPECT_EQ(g.m_bGray, 1);
    EXPECT_EQ(g.m_Weight, 1.0);
    EXPECT_EQ(g.m_Target.v[0], 50);
    EXPECT_EQ(g.m_Target.v[1], 50);
    EXPECT_EQ(g.m_Rect.left, 80);
}

TEST(KroZColorChart, TextFileRefusals)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"missing grid position", Grid(kHeader, "1,1")},
        {"position off the grid ends the lines", Grid(kHeader + "TargetColor=1 3 0 1 2 3\n")},
        {"malformed header value", Grid("PatchCount=3,x\n" + kHeader)},
        {"one column", Grid("PatchCount=1,2\n" + kHeader.substr(0, kHeader.find("PatchCount")))},
        {"no targets", kHeader},
        {"grid larger than the text", "ChartRect=0,0,100,60\nPatchCount=2000000000,2000000000\n"
                                      "PatchCenterTopLeft=10,10\nPatchCenterBottomRight=90,50\n"
                                      "PatchWidthHeight=20,10\nTargetColor=1 0 0 1 2 3\n"},
    };
    for (const auto& c : cases) {
        KroZColorChart chart;
        EXPECT_EQ(ReadChart(chart, c.text), -1) << c.what;
        EXPECT_STREQ(static_cast<const char*>(chart.m_Name), "") << c.what;
    }
}

TEST(KroZColorChart, ColorimetricFilesTakeTheSecondBrightestNeutral)
{
    auto xyY = [](const std::string& header, const std::vector<double>& grays) {
        std::string text = header;
        for (int i = 0; i < 6; ++i) {
            const std::string pos = std::to_string(i % 3) + " " + std::to_string(i / 3);
            if (i < int(grays.size()))
                text += "TargetColor=GRAY " + pos + (grays[i] == 59 || grays.size() == 1 ? " 0.3127 0.3290 " : " 0.33 0.33 ") +
                        std::to_string(grays[i]) + "\n";
            else
                text += "TargetColor=1 " + pos + " 0.40 0.35 20\n";
        }
        return text;
    };
    const struct {
        const char* colorSpace;
        std::vector<double> grays;
        unsigned char colorimetric;
        double whiteY;
    } cases[] = {
        {"ColorSpace=CIExyY\n", {90, 59, 36}, 1, 59},
        {"colorspace=ciexyy\n", {36, 90, 59}, 1, 59},
        {"ColorSpace=CIExyY\n", {40}, 1, 40},
        {"ColorSpace= CIExyY\n", {90, 59, 36}, 0, 0},
    };
    for (const auto& c : cases) {
        KroZColorChart chart;
        ASSERT_EQ(ReadChart(chart, xyY(c.colorSpace + kHeader, c.grays)), 0) << c.colorSpace;
        EXPECT_EQ(chart.m_bColorimetric, c.colorimetric);
        if (c.colorimetric == 0)
            continue;
        // Only the chosen neutral (chromaticity of D65) stays neutral in every slot; slot 1 is
        // 2.55 Y, and the white point is scaled to Y = 100.
        for (size_t i = 0; i < c.grays.size(); ++i) {
            const _KROZVECTOR3& t = chart.m_Patches[i].m_Target;
            EXPECT_NEAR(t.v[1], 2.55 * c.grays[i], 1e-9);
            EXPECT_EQ(std::fabs(t.v[0] - t.v[1]) < 1e-9 && std::fabs(t.v[2] - t.v[1]) < 1e-9, c.grays[i] == c.whiteY)
                << c.grays[i];
        }
        EXPECT_NEAR(chart.m_WhitePoint.v[1], 100.0, 1e-12);
        EXPECT_NEAR(chart.m_WhitePoint.v[0], 100.0 * 0.3127 / 0.3290, 1e-9);
        // The matrix maps a stored target back to its XYZ.
        _KROZVECTOR3 xyz;
        ASSERT_EQ(KroZColorCIE::xyY2XYZ(&xyz, KroZVector3(0.40, 0.35, 20)), 0);
        const _KROZVECTOR3& t = chart.m_Patches[5].m_Target;
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(t.v[0] * chart.m_Matrix.v[0].v[j] + t.v[1] * chart.m_Matrix.v[1].v[j] +
                            t.v[2] * chart.m_Matrix.v[2].v[j],
                        xyz.v[j], 1e-9);
    }
}

// A chart of one 60 x 60 patch in a 200 x 200 chart.
KroZColorChart OnePatch()
{
    KroZColorChart chart;
    chart.m_ChartRect = {0, 0, 200, 200};
    KroZColorPatch p;
    p.m_Rect = {70, 70, 130, 130};
    p.m_Weight = 1;
    chart.SetColorPatchs(&p, 1);
    return chart;
}

TEST(KroZColorChart, SamplingRectanglesFollowTheMappedScale)
{
    const struct {
        double scale;
        int side;
    } cases[] = {{0.5, 30}, {1.0, 60}, {2.0 / 60, 3}};
    for (const auto& c : cases) {
        KroZColorChart chart = OnePatch();
        const double s = 200 * c.scale;
        const KroZVector2 corners[4] = {{10, 20}, {10 + s, 20}, {10 + s, 20 + s}, {10, 20 + s}};
        ASSERT_EQ(chart.BeginLineScan({0, 0, 400, 400}, corners, 32, nullptr), 0);
        const _KROZRECT r = chart.m_Scans[0].m_Rect;
        EXPECT_EQ(r.right - r.left, c.side) << c.scale;
        EXPECT_EQ(r.bottom - r.top, c.side) << c.scale;
        EXPECT_EQ(r.left + r.right, 2 * int(std::floor(10 + 100 * c.scale + 0.5)) + (c.side % 2 ? 1 : 0) - 0) << c.scale;
    }
    KroZColorChart empty;
    const KroZVector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(empty.BeginLineScan({0, 0, 4, 4}, corners, 32, nullptr), -1);
    KroZColorChart chart = OnePatch();
    EXPECT_EQ(chart.BeginLineScan({0, 0, 4, 4}, corners, 48, nullptr), -1);
}

// Scans a 100 x 100 image of 8-bit pixels where the first `saturated` pixels of the patch's
// sampling rectangle (row by row) are white.
KroZColorPatchScan ScanWithSaturated(int saturated)
{
    KroZColorChart chart = OnePatch();
    const KroZVector2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(chart.BeginLineScan({0, 0, 100, 100}, corners, 32, nullptr), 0);
    const _KROZRECT r = chart.m_Scans[0].m_Rect;
    int left = saturated;
    for (int y = 0; y < 100; ++y) {
        std::vector<_KROZPIXEL32> line(100, _KROZPIXEL32{10, 20, 30, 0});
        if (y >= r.top && y < r.bottom)
            for (int x = r.left; x < r.right && left > 0; ++x, --left)
                line[x] = {255, 255, 255, 0};
        EXPECT_EQ(chart.ScanLine(line.data()), 0);
    }
    EXPECT_EQ(chart.EndLineScan(), 0);
    return chart.m_Scans[0];
}

TEST(KroZColorChart, NinetyPercentOfTheSamplesMustBeUsable)
{
    // The sampling rectangle is 30 x 30 = 900 pixels: 90 saturated leave 810, exactly 90 %.
    const KroZColorPatchScan kept = ScanWithSaturated(90);
    EXPECT_EQ(kept.m_nValid, 810);
    EXPECT_EQ(kept.m_nSaturated, 90);
    EXPECT_EQ(kept.m_Sum.v[2], 810 * 30);
    EXPECT_EQ(ScanWithSaturated(91).m_nValid, 0);
}

TEST(KroZColorChart, ScanFromTiledImageSumsEveryPixel)
{
    tccbtest::Store store;
    const uint8_t colour[4] = {11, 22, 33, 0};
    KroZTccb* image = store.New(4, colour, 4);
    ASSERT_NE(image, nullptr);
    image->UpdateValidRect(0, 0, 100, 100);
    KroZColorChart chart = OnePatch();
    const KroZVector2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    ASSERT_EQ(chart.ScanFromTccb(image, corners, nullptr), 0);
    const KroZColorPatchScan& s = chart.m_Scans[0];
    EXPECT_EQ(s.m_nValid, 900);
    EXPECT_EQ(s.m_Sum.v[0], 900 * 11);
    EXPECT_EQ(s.m_Sum.v[1], 900 * 22);
    EXPECT_EQ(s.m_Sum.v[2], 900 * 33);
    EXPECT_EQ(chart.ScanFromTccb(nullptr, corners, nullptr), -1);
}

int16_t ReadResult(KroZColorChart& chart, const std::string& text, unsigned char asTargets)
{
    KroZStorageMemBrowse in(text.data(), uint32_t(text.size()));
    return chart.ReadScanResult(&in, asTargets);
}

TEST(KroZColorChart, ScanResultsRoundTripThroughTheIniText)
{
    KroZColorChart chart = OnePatch();
    KroZColorPatchScan scans[2];
    scans[0].m_nValid = 900;
    scans[0].m_Sum = KroZVector3(9000.5, 18000, 1e-3);
    scans[1].m_nSaturated = 7;
    ASSERT_EQ(chart.SetColorPatchsScan(scans, 2), 0);
    chart.m_Corner[2] = KroZVector2(123.25, 4);
    KroZStorageMemoryWrite out;
    ASSERT_EQ(chart.WriteScanResult(&out), 0);
    const std::string text(reinterpret_cast<const char*>(out.GetPointer()), size_t(out.GetLength()));
    EXPECT_NE(text.find("[SCANRESULT]"), std::string::npos);
    EXPECT_NE(text.find("SCANAREA=0,0,0,0,123.25,4,0,0"), std::string::npos);
    EXPECT_NE(text.find("SCANCNT=2"), std::string::npos);
    EXPECT_NE(text.find("PATCHSSCAN000=900,0,9000.5,18000,0.001"), std::string::npos);

    KroZColorChart back = OnePatch();
    ASSERT_EQ(ReadResult(back, text, 0), 0);
    ASSERT_EQ(back.GetColorPatchScanCount(), 2);
    EXPECT_EQ(back.m_Scans[0].m_nValid, 900);
    EXPECT_EQ(back.m_Scans[0].m_Sum.v[0], 9000.5);
    EXPECT_EQ(back.m_Scans[1].m_nSaturated, 7);
    EXPECT_EQ(back.m_Scans[0].m_Rect.right, 130);  // patch fields come with the records
    EXPECT_EQ(back.m_Corner[2].x, 123.25);

    // As targets: the measured colour becomes the target and the chart stops being colorimetric.
    back.m_bColorimetric = 1;
    ASSERT_EQ(ReadResult(back, "[SCANRESULT]\nSCANCNT=1\nPATCHSSCAN000=4,0,8,12,16\n", 1), 0);
    EXPECT_EQ(back.m_Patches[0].m_Target.v[2], 4);
    EXPECT_EQ(back.m_bColorimetric, 0);
    EXPECT_EQ(back.m_Corner[2].x, 0);
}

TEST(KroZColorChart, ScanResultRefusals)
{
    const struct {
        const char* what;
        const char* text;
        unsigned char asTargets;
        int16_t status;
    } cases[] = {
        {"no section", "[OTHER]\nSCANCNT=1\n", 0, 0},
        {"missing count expects 24", "[SCANRESULT]\nPATCHSSCAN000=1,0,1,2,3\n", 0, -1},
        {"count above the entries", "[SCANRESULT]\nSCANCNT=1000000000\nPATCHSSCAN000=1,0,1,2,3\n", 0, -1},
        {"count below one", "[SCANRESULT]\nSCANCNT=0\n", 0, -1},
        {"four numbers", "[SCANRESULT]\nSCANCNT=1\nPATCHSSCAN000=1,0,1,2\n", 0, -1},
        {"no pixels as targets", "[SCANRESULT]\nSCANCNT=1\nPATCHSSCAN000=0,0,1,2,3\n", 1, -1},
        {"alternate section name", "[UTF8_SCANRESULT]\nSCANCNT=1\nPATCHSSCAN000=1,0,1,2,3\n", 0, 0},
    };
    for (const auto& c : cases) {
        KroZColorChart chart = OnePatch();
        EXPECT_EQ(ReadResult(chart, c.text, c.asTargets), c.status) << c.what;
        if (c.status != 0 || std::string(c.what) == "no section") {
            EXPECT_EQ(chart.GetColorPatchScanCount(), 0) << c.what;
        }
    }
}

// Test spectra: flat reflectances named by their index and a light whose XYZ is its samples.
int16_t TestIlluminant(KroZColorSpectreLight& light, int32_t)
{
    light.m_Samples.SetLength(3);
    light.m_Samples[0] = 95.047, light.m_Samples[1] = 100.0, light.m_Samples[2] = 108.883;
    return 0;
}
int16_t TestMacbeth(KroZColorSpectreObject& patch, int32_t index)
{
    patch.m_Samples.SetLength(3);
    const double r = index >= 18 ? (23 - index + 1) * 0.15 : 0.1 + 0.01 * index;
    patch.m_Samples[0] = r * (index >= 18 ? 1.0 : 0.9), patch.m_Samples[1] = r, patch.m_Samples[2] = r;
    return 0;
}
int16_t TestMul(KroZColorSpectreBase& out, const KroZColorSpectreBase& a, const KroZColorSpectreBase& b)
{
    out.m_Samples.SetLength(3);
    for (int i = 0; i < 3; ++i)
        out.m_Samples[i] = a.m_Samples[i] * b.m_Samples[i];
    return 0;
}
int16_t TestXYZ(_KROZVECTOR3& out, const KroZColorSpectreBase& s)
{
    out = KroZVector3(s.m_Samples[0], s.m_Samples[1], s.m_Samples[2]);
    return 0;
}

TEST(KroZColorChart, MacbethChartFromSpectra)
{
    KroZColorSpectreObject fresh;
    ASSERT_EQ(fresh.GetSampleCount(), 3);
    EXPECT_EQ(fresh.m_Start, 375);
    EXPECT_EQ(fresh.m_End, 385);
    EXPECT_EQ(fresh.m_Samples[2], 0.0);

    KroZColorSpectreLight light;
    KroZColorChart chart;
    EXPECT_EQ(chart.SetMacbeth24(light, 0, 0, nullptr, 0), -1);  // no spectral arithmetic yet
    EXPECT_EQ(chart.GetColorPatchCount(), 0);

    const KroZColorSpectreArithmetic test{TestIlluminant, TestMacbeth, nullptr, TestMul, TestXYZ};
    const KroZColorSpectreArithmetic* previous = KroZColorSpectreBasicFunctions::SetArithmetic(&test);
    TestIlluminant(light, 0);
    _KROZVECTOR4 adjust[18] = {};
    for (auto& a : adjust)
        a.v[3] = 1;
    adjust[3] = {{0, 0, 5, 2}};
    const int16_t status = chart.SetMacbeth24(light, 0, 0, adjust, 0);
    const int16_t wb = KroZColorChart().SetMacbeth24(light, 1, 1, nullptr, 0);
    KroZColorSpectreBasicFunctions::SetArithmetic(previous);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(wb, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(chart.m_Name)).rfind("Macbeth - ", 0), 0u);
    EXPECT_NE(std::string(static_cast<const char*>(chart.m_Name)).find("K+0.0"), std::string::npos)
        << static_cast<const char*>(chart.m_Name);
    ASSERT_EQ(chart.GetColorPatchCount(), 24);
    EXPECT_EQ(chart.m_ChartRect.bottom, 2197);
    EXPECT_EQ(chart.m_Patches[7].m_Rect.left, 1644 + 758 / 5);
    EXPECT_EQ(chart.m_Patches[7].m_Rect.top, 1625 + 448 / 3);
    EXPECT_EQ(chart.m_Patches[23].m_Rect.bottom, 1625 + 3 * 448 / 3 + 60);
    EXPECT_EQ(chart.m_Patches[0].m_Weight, 0.7785);
    EXPECT_EQ(chart.m_Patches[3].m_Weight, 2.0);  // adjusted weight
    EXPECT_EQ(chart.m_Patches[20].m_bGray, 1);
    EXPECT_EQ(chart.m_Patches[17].m_bGray, 0);
    // Patch 19 is the reference white: neutral in every slot, slot 1 being 2.55 Y.
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(chart.m_Patches[19].m_Target.v[j], 2.55 * 75, 1e-9);
    EXPECT_NEAR(chart.m_Patches[18].m_Target.v[0] / chart.m_Patches[18].m_Target.v[1], 1.0, 1e-12);
    EXPECT_NEAR(chart.m_WhitePoint.v[1], 100.0, 1e-12);
    EXPECT_EQ(chart.m_bColorimetric, 1);
}

}  // namespace
