#include "KroZCnvPolyLine.h"

#include "CurveTestSupport.h"
#include "KroZFileSpecify.h"
#include "KroZIniFileIO.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"
#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Written(const KroZCnvPolyLine& c, const char* name)
{
    KroZStorageMemoryWrite storage;
    EXPECT_EQ(c.WriteToTextFile(&storage, name), 0);
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

// Reads one block from text; the status, the curve in *out.
KROZSTATUS Read(std::string text, const char* name, KroZCnvPolyLine* out)
{
    KroZStorageMemory storage(text.data(), static_cast<int32_t>(text.size()));
    return out->ReadFromTextFile(&storage, name);
}

void ExpectPoints(const KroZCnvPolyLine& c, const Points& expected)
{
    ASSERT_EQ(c.GetPointNum(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c.GetPoints()[i].x, expected[i].x) << i;
        EXPECT_EQ(c.GetPoints()[i].y, expected[i].y) << i;
    }
}

TEST(KroZCnvPolyLineText, WritesTheTextFormByteExact)
{
    const KroZCnvPolyLine c = Curve({{0, 0}, {1, 0.5}});
    EXPECT_EQ(Written(c, "NonLinearR="), "NonLinearR=\t2\r\n0.000000\t0.000000\r\n1.000000\t0.500000\r\n");
    EXPECT_EQ(Written(c, nullptr), "KroZCnvPolyLine=\t2\r\n0.000000\t0.000000\r\n1.000000\t0.500000\r\n");
    EXPECT_EQ(Written(KroZCnvPolyLine(), "KelvinCnvTbl="), "KelvinCnvTbl=\t0\r\n");
    EXPECT_EQ(Written(Curve({{-2.5, 1234.5678915}, {3, -0.0000004}}), "A="),
              "A=\t2\r\n-2.500000\t1234.567892\r\n3.000000\t-0.000000\r\n");
    EXPECT_EQ(c.WriteToTextFile(static_cast<KroZStorage*>(nullptr), "A="), -1);
}

TEST(KroZCnvPolyLineText, ReadsWhatItWrites)
{
    KroZCnvPolyLine c;
    ASSERT_EQ(Read(Written(Curve({{0, 0}, {0.25, 0.125}, {1, 0.5}}), nullptr), nullptr, &c), 0);
    ExpectPoints(c, {{0, 0}, {0.25, 0.125}, {1, 0.5}});
    ASSERT_EQ(Read("nonlinearr=\t2\r\n0\t0\r\n1\t1\r\n", "NonLinearR=", &c), 0);
    ExpectPoints(c, {{0, 0}, {1, 1}});
    ASSERT_EQ(Read("A= \t 3\n2\t0.2\n1\t0.1\n0\t0\n", "A=", &c), 0);
    ExpectPoints(c, {{0, 0}, {1, 0.1}, {2, 0.2}});
}

struct LineCase {
    const char* what;
    const char* text;
    KROZSTATUS status;
};

TEST(KroZCnvPolyLineText, PointLinesAndHeaders)
{
    const LineCase cases[] = {
        {"comma and blank", "A=\t2\r\n0.5, 0.25\r\n1,1\r\n", 0},
        {"blank", "A=\t2\r\n0.5 0.25\r\n1 1\r\n", 0},
        {"tab and trailing text", "A=\t2\r\n0.5\t0.25\tnote\r\n1\t1\r\n", 0},
        {"blank lines between points", "A=\t2\r\n\r\n0.5\t0.25\r\n\n\r\n1\t1\r\n", 0},
        {"one number only", "A=\t2\r\n0.5\r\n1\t1\r\n", -1},
        {"a block cut short", "A=\t3\r\n0.5\t0.25\r\n1\t1\r\n", -1},
        {"another name", "B=\t2\r\n0.5\t0.25\r\n1\t1\r\n", -1},
        {"no count", "A=\r\n0.5\t0.25\r\n", -1},
        {"nothing at all", "", -1},
        {"too many points", "A=\t32768\r\n0\t0\r\n", -1},
    };
    for (const LineCase& lc : cases) {
        KroZCnvPolyLine c = Curve({{7, 7}, {8, 8}});
        EXPECT_EQ(Read(lc.text, "A=", &c), lc.status) << lc.what;
        if (lc.status == 0)
            ExpectPoints(c, {{0.5, 0.25}, {1, 1}});
        else
            ExpectPoints(c, {{7, 7}, {8, 8}});
    }
    for (const char* empty : {"A=\t1\r\n0.5\t0.25\r\n", "A=\t0\r\n", "A=\t-4\r\n"}) {
        KroZCnvPolyLine c = Curve({{7, 7}, {8, 8}});
        EXPECT_EQ(Read(empty, "A=", &c), 0) << empty;
        EXPECT_EQ(c.GetPointNum(), 0) << empty;
    }
}

TEST(KroZCnvPolyLineText, DamagedTextNeverSetsAHalfCurve)
{
    const std::string good = Written(Curve({{0, 0}, {0.25, 0.5}, {0.5, 0.7}, {1, 1}}), "A=");
    std::mt19937 rng(31);
    for (int round = 0; round < 500; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                text[at] = static_cast<char>(rng() % 256);
                break;
            case 1:
                text.erase(at, 1 + rng() % 8);
                break;
            default:
                text.resize(at);
                break;
            }
            if (text.empty())
                break;
        }
        KroZCnvPolyLine c = Curve({{7, 7}, {8, 8}});
        const KROZSTATUS status = Read(text, "A=", &c);
        if (status != 0)
            ExpectPoints(c, {{7, 7}, {8, 8}});
    }
}

TEST(KroZCnvPolyLineText, BlocksFollowEachOther)
{
    KroZStorageMemoryWrite storage;
    const KroZCnvPolyLine r = Curve({{0, 0}, {1, 0.9}});
    const KroZCnvPolyLine g = Curve({{0, 0.1}, {0.5, 0.6}, {1, 1}});
    const KroZCnvPolyLine b = Curve({{0, 0}, {1, 1}});
    ASSERT_EQ(r.WriteToTextFile(&storage, "NonLinearR="), 0);
    ASSERT_EQ(g.WriteToTextFile(&storage, "NonLinearG="), 0);
    ASSERT_EQ(b.WriteToTextFile(&storage, "NonLinearB="), 0);
    storage.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    KroZCnvPolyLine c;
    ASSERT_EQ(c.ReadFromTextFile(&storage, "NonLinearR="), 0);
    EXPECT_TRUE(c == r);
    ASSERT_EQ(c.ReadFromTextFile(&storage, "NonLinearG="), 0);
    EXPECT_TRUE(c == g);
    ASSERT_EQ(c.ReadFromTextFile(&storage, "NonLinearB="), 0);
    EXPECT_TRUE(c == b);
    EXPECT_EQ(c.ReadFromTextFile(&storage, "NonLinearB="), -1);
}

TEST(KroZCnvPolyLineText, FailedWritesAreReported)
{
    char small[20];
    KroZMemoryStorage storage(small, sizeof small);
    EXPECT_NE(Curve({{0, 0}, {1, 0.5}}).WriteToTextFile(&storage, "NonLinearR="), 0);
}

TEST(KroZCnvPolyLineText, WritesAFile)
{
    PlatformFileTempTree tree;
    const KroZFileSpecify spec(tree.Path("curve.txt").c_str());
    const KroZCnvPolyLine c = Curve({{0, 0}, {1, 0.5}});
    ASSERT_EQ(c.WriteToTextFile(static_cast<const void*>(&spec.m_MacFileSpec), "NonLinearR="), 0);
    EXPECT_EQ(tree.ReadFile("curve.txt"), "NonLinearR=\t2\r\n0.000000\t0.000000\r\n1.000000\t0.500000\r\n");
    // Writing again replaces the file.
    ASSERT_EQ(Curve({{0, 0}, {2, 1}}).WriteToTextFile(static_cast<const void*>(&spec.m_MacFileSpec), nullptr), 0);
    EXPECT_EQ(tree.ReadFile("curve.txt"), "KroZCnvPolyLine=\t2\r\n0.000000\t0.000000\r\n2.000000\t1.000000\r\n");
    EXPECT_EQ(c.WriteToTextFile(static_cast<const void*>(nullptr), "A="), -1);
}

// The ini text of a file object, as written.
std::string IniText(const KroZIniFileIO& ini)
{
    KroZStorageMemoryWrite storage;
    EXPECT_EQ(ini.Write(&storage, 0), 0);
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

KroZIniFileIO IniFromText(const std::string& text)
{
    KroZIniFileIO ini;
    KroZStorageMemBrowse storage(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(ini.Read(&storage), 0);
    return ini;
}

TEST(KroZCnvPolyLineText, IniFormWritesCountAndPoints)
{
    KroZIniFileIO ini;
    ASSERT_EQ(Curve({{0, 0}, {0.5, 0.25}, {1, 1}}).Write(&ini, "Tone", "n", "p"), 0);
    EXPECT_EQ(IniText(ini), "[Tone]\nn=3\np=0,0,0.5,0.25,1,1\n");
    // The section is found ignoring case, not appended again.
    ASSERT_EQ(Curve({{0, 0}, {2, 1}}).Write(&ini, "TONE", "n2", "p2"), 0);
    EXPECT_EQ(IniText(ini), "[Tone]\nn=3\np=0,0,0.5,0.25,1,1\nn2=2\np2=0,0,2,1\n");

    // Without memory for the numbers nothing is set: no count without its points.
    const KroZCnvPolyLine c = Curve({{0, 0}, {1, 1}});
    KroZIniFileIOSection section;
    {
        StorageNoMemory noMemory;
        EXPECT_EQ(c.Write(&section, "n", "p"), -1);
    }
    EXPECT_EQ(section.GetItemNum(), 0);

    EXPECT_EQ(Curve({{0, 0}, {1, 1}}).Write(static_cast<KroZIniFileIO*>(nullptr), "S", "n", "p"), -1);
    EXPECT_EQ(Curve({{0, 0}, {1, 1}}).Write(&ini, "S", nullptr, "p"), -1);
    EXPECT_EQ(Curve({{0, 0}, {1, 1}}).Write(static_cast<KroZIniFileIOSection*>(nullptr), "n", "p"), -1);
}

TEST(KroZCnvPolyLineText, IniFormReadsExactlyTheCountOfPoints)
{
    KroZCnvPolyLine r;
    const KroZIniFileIO lower = IniFromText("[tone]\nn=2\np=1,1,0,0\n");
    ASSERT_EQ(r.Read(&lower, "Tone", "n", "p"), 0);
    ExpectPoints(r, {{0, 0}, {1, 1}});

    const struct {
        const char* text;
        const char* why;
    } refused[] = {
        {"[Tone]\nn=2\np=0,0,1\n", "three numbers for two points"},
        {"[Tone]\nn=2\np=0,0,1,1,2\n", "five numbers for two points"},
        {"[Tone]\nn=1\np=0,0\n", "one point"},
        {"[Tone]\nn=0\np=\n", "no point"},
        {"[Tone]\nn=2,3\np=0,0,1,1\n", "two counts"},
        {"[Tone]\np=0,0,1,1\n", "no count"},
        {"[Tone]\nn=2\n", "no points"},
        {"[Tone]\nn=99999999\np=0,0,1,1\n", "absurd count"},
        {"[Other]\nn=2\np=0,0,1,1\n", "missing section"},
    };
    for (const auto& c : refused) {
        const KroZIniFileIO ini = IniFromText(c.text);
        EXPECT_EQ(r.Read(&ini, "Tone", "n", "p"), -1) << c.why;
    }
    const KroZIniFileIO ini = IniFromText("[Tone]\nn=2\np=0,0,1,1\n");
    EXPECT_EQ(r.Read(&ini, "Tone", nullptr, "p"), -1);
    EXPECT_EQ(r.Read(static_cast<const KroZIniFileIO*>(nullptr), "Tone", "n", "p"), -1);
    EXPECT_EQ(r.Read(static_cast<const KroZIniFileIOSection*>(nullptr), "n", "p"), -1);
    ExpectPoints(r, {{0, 0}, {1, 1}});
}

}  // namespace
