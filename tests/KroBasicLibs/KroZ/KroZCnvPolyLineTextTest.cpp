#include "KroZCnvPolyLine.h"

#include "CurveTestSupport.h"
#include "KroZFileSpecify.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// An ini file in memory: sections by name, items as the texts of their values.
class FakeIni : public KroZCnvPolyLineIniFileIO {
public:
    struct Section {
        std::string name;
        std::map<std::string, std::vector<double>> items;
    };
    struct File {
        std::vector<std::unique_ptr<Section>> sections;
    };

    static KroZIniFileIOSection* Handle(Section* s) { return reinterpret_cast<KroZIniFileIOSection*>(s); }
    static KroZIniFileIO* Handle(File* f) { return reinterpret_cast<KroZIniFileIO*>(f); }
    static Section* Of(const KroZIniFileIOSection* s)
    {
        return reinterpret_cast<Section*>(const_cast<KroZIniFileIOSection*>(s));
    }
    static File* Of(const KroZIniFileIO* f) { return reinterpret_cast<File*>(const_cast<KroZIniFileIO*>(f)); }

    KROZSTATUS SetINT32S(KroZIniFileIOSection* section, const char* key, int32_t value) const override
    {
        Of(section)->items[key] = {static_cast<double>(value)};
        return 0;
    }
    KROZSTATUS SetFLT64(KroZIniFileIOSection* section, const char* key, const double* values, int count) const override
    {
        Of(section)->items[key] = std::vector<double>(values, values + count);
        return 0;
    }
    int SearchINT32S(const KroZIniFileIOSection* section, const char* key, int32_t* values, int max) const override
    {
        const auto it = Of(section)->items.find(key);
        if (it == Of(section)->items.end())
            return -1;
        for (int i = 0; i < max && i < static_cast<int>(it->second.size()); ++i)
            values[i] = static_cast<int32_t>(it->second[static_cast<size_t>(i)]);
        return static_cast<int>(it->second.size());
    }
    int SearchFLT64(const KroZIniFileIOSection* section, const char* key, double* values, int max) const override
    {
        const auto it = Of(section)->items.find(key);
        if (it == Of(section)->items.end())
            return -1;
        for (int i = 0; i < max && i < static_cast<int>(it->second.size()); ++i)
            values[i] = it->second[static_cast<size_t>(i)];
        return static_cast<int>(it->second.size());
    }
    KroZIniFileIOSection* GetSection(const KroZIniFileIO* ini, const char* name) const override
    {
        for (auto& s : Of(ini)->sections) {
            if (s->name == name)
                return Handle(s.get());
        }
        return nullptr;
    }
    KROZSTATUS AppendSection(KroZIniFileIO* ini, const char* name) const override
    {
        Of(ini)->sections.push_back(std::make_unique<Section>(Section{name, {}}));
        return 0;
    }
};

TEST(KroZCnvPolyLineText, IniFormsWaitForTheSettingsFiles)
{
    KroZCnvPolyLine c = Curve({{0, 0}, {1, 1}});
    EXPECT_EQ(c.Write(static_cast<KroZIniFileIOSection*>(nullptr), "Num", "Points"), KROZ_ERR_FAILED);
    EXPECT_EQ(c.Read(static_cast<const KroZIniFileIOSection*>(nullptr), "Num", "Points"), KROZ_ERR_FAILED);
    EXPECT_EQ(c.Write(static_cast<KroZIniFileIO*>(nullptr), "S", "Num", "Points"), KROZ_ERR_FAILED);
    EXPECT_EQ(c.Read(static_cast<const KroZIniFileIO*>(nullptr), "S", "Num", "Points"), KROZ_ERR_FAILED);
    EXPECT_EQ(c.GetPointNum(), 2);
}

TEST(KroZCnvPolyLineText, IniFormThroughRegisteredFiles)
{
    const FakeIni fake;
    ASSERT_EQ(KroZCnvPolyLine::SetIniFileIO(&fake), nullptr);
    FakeIni::File file;
    KroZIniFileIO* ini = FakeIni::Handle(&file);

    const KroZCnvPolyLine c = Curve({{0, 0}, {1, 1}});
    ASSERT_EQ(c.Write(ini, "Tone", "Num", "Points"), 0);
    ASSERT_EQ(file.sections.size(), 1u);
    EXPECT_EQ(file.sections[0]->items["Num"], std::vector<double>({2}));
    EXPECT_EQ(file.sections[0]->items["Points"], std::vector<double>({0, 0, 1, 1}));
    // Points written in descending x come back ascending; the section is found, not appended.
    ASSERT_EQ(Curve({{2, 0.2}, {1, 0.1}, {0, 0}}).Write(ini, "Tone", "Num2", "Points2"), 0);
    EXPECT_EQ(file.sections.size(), 1u);
    KroZCnvPolyLine r;
    ASSERT_EQ(r.Read(ini, "Tone", "Num", "Points"), 0);
    ExpectPoints(r, {{0, 0}, {1, 1}});
    ASSERT_EQ(file.sections[0]->items["Points2"].size(), 6u);

    FakeIni::Section& s = *file.sections[0];
    s.items["Points"] = {0, 0, 1};
    EXPECT_EQ(r.Read(ini, "Tone", "Num", "Points"), -1) << "three numbers for two points";
    s.items["Points"] = {0, 0, 1, 1, 2};
    EXPECT_EQ(r.Read(ini, "Tone", "Num", "Points"), -1) << "five numbers for two points";
    s.items["Num"] = {1};
    s.items["Points"] = {0, 0};
    EXPECT_EQ(r.Read(ini, "Tone", "Num", "Points"), -1) << "one point";
    s.items["Num"] = {0};
    EXPECT_EQ(r.Read(ini, "Tone", "Num", "Points"), -1) << "no point";
    s.items["Num"] = {2, 3};
    EXPECT_EQ(r.Read(ini, "Tone", "Num", "Points"), -1) << "two counts";
    EXPECT_EQ(r.Read(ini, "Missing", "Num", "Points"), -1);
    EXPECT_EQ(r.Read(ini, "Tone", nullptr, "Points"), -1);
    ExpectPoints(r, {{0, 0}, {1, 1}});

    EXPECT_EQ(KroZCnvPolyLine::SetIniFileIO(nullptr), &fake);
}

}  // namespace
