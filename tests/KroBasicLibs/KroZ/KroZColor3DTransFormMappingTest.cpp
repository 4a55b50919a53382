#include "KroZColor3DTransForm.h"

#include <gtest/gtest.h>

#include <string>

#include "Color3DTransFormTestPoints.h"
#include "PlatformFileTempTree.h"

namespace {

const KroZVector3 kShift(1, 1, 1);

void ExpectVector(const KroZVector3& v, double x, double y, double z)
{
    EXPECT_EQ(v.v[0], x);
    EXPECT_EQ(v.v[1], y);
    EXPECT_EQ(v.v[2], z);
}

TEST(KroZColor3DTransFormMapping, OneTetrahedronInsideAndBeyond)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, kShift), 0);
    ASSERT_EQ(t.CalcTransForm(1), 0);
    ExpectVector(t.m_vecWeightIn, 2, 2, 2);
    ExpectVector(t.m_vecWeightOut, 3, 3, 3);
    KroZVector3 out;
    EXPECT_EQ(t.TransForm(KroZVector3(2, 2, 2), &out), 0);
    ExpectVector(out, 3, 3, 3);
    EXPECT_EQ(t.TransForm(KroZVector3(8, 8, 8), &out), 1);
    ExpectVector(out, 9, 9, 9);
    EXPECT_EQ(t.TransForm(KroZVector3(0, 8, 0), &out), 0);  // a corner maps to its object point
    ExpectVector(out, 1, 9, 1);
}

TEST(KroZColor3DTransFormMapping, PointsOnTheHullMapThroughTheMesh)
{
    // The faces of a cube are hull faces; rounding must not push their points out of every cell.
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t,
                         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1},
                          {0, 1, 1}, {1, 1, 1}},
                         kShift),
              0);
    ASSERT_EQ(t.CalcTransForm(1), 0);
    // Tenths are not binary fractions, so the barycentric sums round either way.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            for (int k = 0; k <= 10; ++k) {
                const double x = i / 10.0, y = j / 10.0, z = k / 10.0;
                SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
                KroZVector3 out;
                ASSERT_EQ(t.TransForm(KroZVector3(x, y, z), &out), 0);
                EXPECT_NEAR(out.v[0], x + 1, 1e-9);
                EXPECT_NEAR(out.v[1], y + 1, 1e-9);
                EXPECT_NEAR(out.v[2], z + 1, 1e-9);
            }
        }
    }
}

TEST(KroZColor3DTransFormMapping, ColourOnASharedFaceGoesToTheEarlierTetrahedron)
{
    // Points 0 and 5 coincide but have different object points, so the tie is visible.
    KroZColor3DTransForm t;
    FillPoints(t.m_listSrc, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}, {0, 0, -8}, {0, 0, 0}});
    FillPoints(t.m_listObj, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}, {0, 0, -8}, {0, 0, 100}});
    auto cell = [&](int a, int b, int c, int d) {
        KroZ3DTetrahedronInfo info;
        auto p = [&](int i) { return t.m_listSrc.Get(i)->m_Value; };
        info.CalcEquation(p(a), p(b), p(c), p(d), a, b, c, d);
        return info;
    };
    const KroZVector3 onFace(2, 2, 0);
    KroZVector3 out;
    t.m_listTetrahedron.InsBottom(cell(0, 1, 2, 3));
    t.m_listTetrahedron.InsBottom(cell(5, 1, 2, 4));
    ASSERT_EQ(t.TransForm(onFace, &out), 0);
    ExpectVector(out, 2, 2, 0);
    t.m_listTetrahedron.DelAll();
    t.m_listTetrahedron.InsBottom(cell(5, 1, 2, 4));
    t.m_listTetrahedron.InsBottom(cell(0, 1, 2, 3));
    ASSERT_EQ(t.TransForm(onFace, &out), 0);
    ExpectVector(out, 2, 2, 50);
}

TEST(KroZColor3DTransFormMapping, EmptyTransformMapsNothing)
{
    KroZColor3DTransForm t;
    KroZVector3 out(4, 5, 6);
    EXPECT_EQ(t.TransForm(KroZVector3(1, 2, 3), &out), KroZColor3DTransForm::ERR_NOT_MAPPED);
    ExpectVector(out, 4, 5, 6);
}

TEST(KroZColor3DTransFormMapping, FailedPreparationLeavesNothingToMapThrough)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, kShift), 0);
    ASSERT_EQ(t.CalcTransForm(0), 0);
    EXPECT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}}, kShift), KroZColor3DTransForm::ERR_NO_HULL);
    KroZVector3 out(7, 7, 7);
    EXPECT_EQ(t.TransForm(KroZVector3(8, 8, 8), &out), KroZColor3DTransForm::ERR_NOT_MAPPED);
    EXPECT_EQ(out.v[0], 7.0);
}

class KroZColor3DTransFormFile : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        m_Tree.WriteFile(name, text);
        return m_Tree.Path(name);
    }
    int16_t Read(const std::string& text)
    {
        KroZColor3DTransForm t;
        return t.Read3DTransFormData(Write("in.ini", text).c_str());
    }
    PlatformFileTempTree m_Tree;
};

TEST_F(KroZColor3DTransFormFile, SaveAndReadBackReproduceTheTransform)
{
    KroZColor3DTransForm t;
    KroZListTemplate<KroZVector3> src, obj;
    FillPoints(src, {kCube[0], kCube[1], kCube[2], kCube[3], {3.3, 4.1, 2.9}, kCube[4], kCube[5], kCube[6], kCube[7]});
    for (const KroZVector3& p : ListPoints(src))
        obj.InsBottom(KroZVector3(p.v[0] * 1.1 + 0.1, p.v[1] / 3.0, p.v[2] + p.v[0] / 7.0));
    ASSERT_EQ(t.SetTransForm(src, obj), 0);
    ASSERT_EQ(t.CalcTransForm(0), 0);
    const std::string path = m_Tree.Path("transform.ini");
    ASSERT_EQ(t.Save3DTransFormData(path.c_str()), 0);

    const std::string text = m_Tree.ReadFile("transform.ini");
    EXPECT_NE(text.find("[SRC_PT]\nSRC_CNT=9\nSRC0=0,0,0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SRC4=3.25,4,2.875\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[WEIGHT]\nWEIGHT_IN=4,4,4\nWEIGHT_OUT="), std::string::npos) << text;

    KroZColor3DTransForm back;
    ASSERT_EQ(back.Read3DTransFormData(path.c_str()), 0);
    EXPECT_EQ(MeshIndices(back), MeshIndices(t));
    EXPECT_EQ(BorderIndices(back), BorderIndices(t));
    const auto a = ListPoints(t.m_listSrc);
    const auto b = ListPoints(back.m_listSrc);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ExpectVector(b[i], a[i].v[0], a[i].v[1], a[i].v[2]);
    ExpectVector(back.m_vecWeightIn, 4, 4, 4);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back.m_vecWeightOut.v[c], t.m_vecWeightOut.v[c], 1e-12);
    for (const KroZVector3& x : {KroZVector3(1, 2, 3), KroZVector3(7.5, 0.5, 4), KroZVector3(12, -3, 20)}) {
        KroZVector3 o1, o2;
        ASSERT_EQ(t.TransForm(x, &o1), back.TransForm(x, &o2));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(o1.v[c], o2.v[c], 1e-9);
    }
}

TEST_F(KroZColor3DTransFormFile, PointPairsAloneAreMeshedOnReading)
{
    KroZColor3DTransForm t;
    const std::string path = Write("pairs.ini",
                                   "[SRC_PT]\nSRC_CNT=5\nSRC0=0,0,0\nSRC1=8,0,0\nSRC2=0,8,0\nSRC3=0,0,8\nSRC4=1.3,2,1.5\n"
                                   "[DST_PT]\nDST_CNT=5\nDST0=1,1,1\nDST1=9,1,1\nDST2=1,9,1\nDST3=1,1,9\nDST4=2,3,2.5\n");
    ASSERT_EQ(t.Read3DTransFormData(path.c_str()), 0);
    EXPECT_EQ(t.m_listSrc.Get(4)->m_Value.v[0], 1.25);
    EXPECT_EQ(t.m_listTetrahedron.GetNum(), 4);
    EXPECT_FALSE(t.CalcVol());
    KroZVector3 out;
    EXPECT_EQ(t.TransForm(KroZVector3(0.5, 0.5, 0.5), &out), 0);
}

const char* const kPairs = "[SRC_PT]\nSRC_CNT=4\nSRC0=0,0,0\nSRC1=8,0,0\nSRC2=0,8,0\nSRC3=0,0,8\n"
                           "[DST_PT]\nDST_CNT=4\nDST0=1,1,1\nDST1=9,1,1\nDST2=1,9,1\nDST3=1,1,9\n";

std::string FullFile(const std::string& mesh, const std::string& border, const std::string& weight)
{
    return std::string(kPairs) + "[OBJ_PT]\n" + mesh + "[BOR_PT]\n" + border + "[WEIGHT]\n" + weight;
}

const std::string kMesh = "OBJ_CNT=1\nOBJ0=0,1,2,3\n";
const std::string kBorder = "BOR_CNT=4\nBOR0=0,1,2\nBOR1=1,2,3\nBOR2=2,3,0\nBOR3=3,0,1\n";
const std::string kWeight = "WEIGHT_IN=2,2,2\nWEIGHT_OUT=3,3,3\n";

TEST_F(KroZColor3DTransFormFile, StoredMeshIsUsedAsItIs)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(t.Read3DTransFormData(Write("full.ini", FullFile(kMesh, kBorder, kWeight)).c_str()), 0);
    KroZVector3 out;
    EXPECT_EQ(t.TransForm(KroZVector3(8, 8, 8), &out), 1);
    ExpectVector(out, 9, 9, 9);
}

TEST_F(KroZColor3DTransFormFile, MalformedFilesAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        int16_t expected;
    } const cases[] = {
        {"one section", "[SRC_PT]\nSRC_CNT=1\nSRC0=0,0,0\n", KroZColor3DTransForm::ERR_TOO_FEW_SECTIONS},
        {"second section misnamed", "[SRC_PT]\nSRC_CNT=0\n[OBJ_PT]\nOBJ_CNT=0\n", KroZColor3DTransForm::ERR_SECTION_NAME},
        {"first section misnamed", "[SRC]\nSRC_CNT=0\n[DST_PT]\nDST_CNT=0\n", KroZColor3DTransForm::ERR_SECTION_NAME},
        {"short item", "[SRC_PT]\nSRC_CNT=1\nSRC0=1,2\n[DST_PT]\nDST_CNT=1\nDST0=1,2,3\n", KroZColor3DTransForm::ERR_ITEM},
        {"missing count", "[SRC_PT]\nSRC0=1,2,3\n[DST_PT]\nDST_CNT=1\nDST0=1,2,3\n", KroZColor3DTransForm::ERR_ITEM},
        {"missing item", "[SRC_PT]\nSRC_CNT=2\nSRC0=1,2,3\nSRC2=1,2,3\n[DST_PT]\nDST_CNT=1\nDST0=1,2,3\n",
         KroZColor3DTransForm::ERR_ITEM},
        {"unequal counts", "[SRC_PT]\nSRC_CNT=2\nSRC0=1,2,3\nSRC1=1,2,4\n[DST_PT]\nDST_CNT=1\nDST0=1,2,3\n",
         KroZColor3DTransForm::ERR_ITEM},
        {"huge count", "[SRC_PT]\nSRC_CNT=2000000000\nSRC0=1,2,3\n[DST_PT]\nDST_CNT=1\nDST0=1,2,3\n",
         KroZColor3DTransForm::ERR_ITEM},
        {"negative count", "[SRC_PT]\nSRC_CNT=-5\n[DST_PT]\nDST_CNT=-5\n", KroZColor3DTransForm::ERR_ITEM},
        {"missing BOR_CNT", FullFile(kMesh, "BOR0=0,1,2\n", kWeight), KroZColor3DTransForm::ERR_ITEM},
        {"mesh index out of range", FullFile("OBJ_CNT=1\nOBJ0=0,1,2,4\n", kBorder, kWeight),
         KroZColor3DTransForm::ERR_ITEM},
        {"negative border index", FullFile(kMesh, "BOR_CNT=1\nBOR0=0,-1,2\n", kWeight), KroZColor3DTransForm::ERR_ITEM},
        {"huge mesh count", FullFile("OBJ_CNT=2147483647\nOBJ0=0,1,2,3\n", kBorder, kWeight),
         KroZColor3DTransForm::ERR_ITEM},
        {"short mesh item", FullFile("OBJ_CNT=1\nOBJ0=0,1,2\n", kBorder, kWeight), KroZColor3DTransForm::ERR_ITEM},
        {"short weight", FullFile(kMesh, kBorder, "WEIGHT_IN=2,2\nWEIGHT_OUT=3,3,3\n"), KroZColor3DTransForm::ERR_ITEM},
        {"weight misnamed",
         std::string(kPairs) + "[OBJ_PT]\n" + kMesh + "[BOR_PT]\n" + kBorder + "[WEIGHTS]\n" + kWeight,
         KroZColor3DTransForm::ERR_SECTION_NAME},
        {"flat pairs", "[SRC_PT]\nSRC_CNT=4\nSRC0=0,0,0\nSRC1=8,0,0\nSRC2=0,8,0\nSRC3=8,8,0\n"
                       "[DST_PT]\nDST_CNT=4\nDST0=0,0,0\nDST1=8,0,0\nDST2=0,8,0\nDST3=8,8,0\n",
         KroZColor3DTransForm::ERR_NO_HULL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.text), c.expected) << c.name;

    KroZColor3DTransForm t;
    EXPECT_NE(t.Read3DTransFormData(m_Tree.Path("missing.ini").c_str()), 0);
}

TEST_F(KroZColor3DTransFormFile, FailedReadLeavesNothingToMapThrough)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(t.Read3DTransFormData(Write("full.ini", FullFile(kMesh, kBorder, kWeight)).c_str()), 0);
    EXPECT_EQ(t.Read3DTransFormData(Write("bad.ini", FullFile("OBJ_CNT=1\nOBJ0=0,1,2,9\n", kBorder, kWeight)).c_str()),
              KroZColor3DTransForm::ERR_ITEM);
    KroZVector3 out;
    EXPECT_EQ(t.TransForm(KroZVector3(1, 1, 1), &out), KroZColor3DTransForm::ERR_NOT_MAPPED);
    // Mesh and hull read, weight points missing: the earlier weight points are not used.
    ASSERT_EQ(t.Read3DTransFormData(m_Tree.Path("full.ini").c_str()), 0);
    EXPECT_EQ(t.Read3DTransFormData(Write("noweight.ini", FullFile(kMesh, kBorder, "WEIGHT_IN=2,2,2\n")).c_str()),
              KroZColor3DTransForm::ERR_ITEM);
    EXPECT_EQ(t.TransForm(KroZVector3(8, 8, 8), &out), KroZColor3DTransForm::ERR_NOT_MAPPED);
    EXPECT_EQ(t.m_listTetrahedron.GetNum() + t.m_listBorder.GetNum(), 0);
}

} // namespace
