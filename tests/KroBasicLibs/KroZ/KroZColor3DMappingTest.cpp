#include "KroZColor3DMapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "KroZStorageMemory.h"

namespace {

using Mapping = KroZColor3DMapping;

std::vector<_KROZPIXEL48> Gray(int maxValue, int step)
{
    std::vector<_KROZPIXEL48> line;
    for (int v = 0; v <= maxValue; v += step)
        line.push_back({uint16_t(v), uint16_t(v), uint16_t(v)});
    line.push_back({uint16_t(maxValue), uint16_t(maxValue), uint16_t(maxValue)});
    return line;
}

int MaxGrayError(const Mapping& m, int maxValue, int step)
{
    const std::vector<_KROZPIXEL48> in = Gray(maxValue, step);
    std::vector<_KROZPIXEL48> out(in.size());
    EXPECT_EQ(m.TransForm(in.data(), out.data(), int32_t(in.size()), 0), 0);
    int worst = 0;
    for (size_t i = 0; i < in.size(); ++i)
        for (int d : {out[i].b - in[i].b, out[i].g - in[i].g, out[i].r - in[i].r})
            worst = std::max(worst, std::abs(d));
    return worst;
}

TEST(KroZColor3DMapping, IdentityTableKeepsGray)
{
    Mapping m12(4095);
    ASSERT_EQ(m12.SetIdentity(), 0);
    EXPECT_LE(MaxGrayError(m12, 4095, 1), 1);
    Mapping m16(65535);
    ASSERT_EQ(m16.SetIdentity(), 0);
    EXPECT_LE(MaxGrayError(m16, 65535, 7), 9);

    // Full scale lands on grid point N: entry * maximum / 20000; beyond it counts as the maximum.
    const _KROZPIXEL48 over[] = {{4095, 0, 65535}};
    _KROZPIXEL48 out[1];
    ASSERT_EQ(m12.TransForm(over, out, 1, 0), 0);
    EXPECT_EQ(out[0].b, 20000 * 4095 / 20000);
    EXPECT_EQ(out[0].r, out[0].b);
    EXPECT_EQ(out[0].g, 0);
}

// The interpolation written out plainly: cells and 8-bit fractions, column, row and plane
// weighted in turn with logical shifts, then scaled.
_KROZPIXEL48 Reference(const KroZColor3DLut& lut, const _KROZPIXEL48& in, uint32_t s)
{
    const uint32_t c[3] = {in.b, in.g, in.r};
    uint64_t cell[3], f[3];
    for (int k = 0; k < 3; ++k) {
        const uint64_t p = 50ull * std::min(c[k], s) * 256 / s;
        cell[k] = p / 256;
        f[k] = p % 256;
    }
    uint16_t out[3];
    for (int ch = 0; ch < 3; ++ch) {
        auto e = [&](int da, int db, int dc) {
            const _KROZPIXEL48* p = lut.GetpLutPt(int(cell[2]) + da, int(cell[1]) + db, int(cell[0]) + dc);
            return uint64_t(ch == 0 ? p->b : ch == 1 ? p->g : p->r);
        };
        uint64_t plane[2];
        for (int da = 0; da < 2; ++da) {
            const uint64_t lo = e(da, 0, 0) * (256 - f[0]) + e(da, 0, 1) * f[0];
            const uint64_t hi = e(da, 1, 0) * (256 - f[0]) + e(da, 1, 1) * f[0];
            plane[da] = (lo * (256 - f[1]) + hi * f[1]) >> 16;
        }
        const uint64_t v = (plane[0] * (256 - f[2]) + plane[1] * f[2]) >> 8;
        out[ch] = uint16_t(std::min<uint64_t>(v * s / 20000, 65535));
    }
    return {out[0], out[1], out[2]};
}

TEST(KroZColor3DMapping, InterpolationMatchesThePlainForm)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<int> value(0, 65535);
    for (uint16_t maxValue : {uint16_t(4095), uint16_t(65535), uint16_t(1)}) {
        Mapping m(maxValue);
        KroZColor3DLut* lut = m.GetLut();
        for (int32_t i = 0; i < lut->GetLutSize(); ++i)
            lut->GetEntries()[i] = {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))};
        for (unsigned char domain : {0, 1}) {
            std::vector<_KROZPIXEL48> in(2000), out(2000);
            for (auto& p : in)
                p = {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))};
            in[0] = {0, 0, 0};
            in[1] = {65535, 65535, 65535};
            ASSERT_EQ(m.TransForm(in.data(), out.data(), int32_t(in.size()), domain), 0);
            const uint32_t s = domain != 0 ? 20000 : maxValue;
            for (size_t i = 0; i < in.size(); ++i) {
                const _KROZPIXEL48 r = Reference(*lut, in[i], s);
                ASSERT_EQ(std::memcmp(&r, &out[i], sizeof r), 0) << maxValue << " " << i;
            }
        }
    }
}

TEST(KroZColor3DMapping, LargeEntriesAndZeroMaximum)
{
    Mapping m(65535);
    KroZColor3DLut* lut = m.GetLut();
    for (int32_t i = 0; i < lut->GetLutSize(); ++i)
        lut->GetEntries()[i] = {65535, 65535, 65535};
    // Entries read from a stream may exceed 32767; the interpolation must not wrap.
    const _KROZPIXEL48 in[] = {{30000, 12345, 777}};
    _KROZPIXEL48 out[1];
    ASSERT_EQ(m.TransForm(in, out, 1, 0), 0);
    EXPECT_EQ(out[0].b, 65535);
    EXPECT_EQ(out[0].r, 65535);

    m.SetMaxValue(0);
    out[0] = {1, 2, 3};
    EXPECT_EQ(m.TransForm(in, out, 1, 0), -1);
    EXPECT_EQ(m.TransFormByNormalDistribution(in, out, 1, Mapping::kDefaultSigma), -1);
    EXPECT_EQ(out[0].g, 2);
}

TEST(KroZColor3DMapping, MulWithIdentityKeepsTheTable)
{
    Mapping first(4095), identity(4095), result(4095);
    ASSERT_EQ(identity.SetIdentity(), 0);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> value(0, 20000);
    KroZColor3DLut* lut = first.GetLut();
    for (int32_t i = 0; i < lut->GetLutSize(); ++i)
        lut->GetEntries()[i] = {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))};
    lut->GetEntries()[5] = {25000, 30000, 20001};
    ASSERT_EQ(result.Mul(first, identity), 0);
    for (int32_t i = 0; i < lut->GetLutSize(); ++i) {
        const _KROZPIXEL48 a = lut->GetEntries()[i], b = result.GetLut()->GetEntries()[i];
        ASSERT_LE(std::abs(std::min<int>(a.b, 20000) - b.b), 2) << i;
        ASSERT_LE(std::abs(std::min<int>(a.g, 20000) - b.g), 2) << i;
        ASSERT_LE(std::abs(std::min<int>(a.r, 20000) - b.r), 2) << i;
    }
    EXPECT_FALSE(result.GetCacheKey().IsEmpty());

    // A copy shares its table with the first operand: composing must not change the operand.
    const std::vector<_KROZPIXEL48> before(lut->GetEntries(), lut->GetEntries() + lut->GetLutSize());
    Mapping shared(first);
    ASSERT_EQ(shared.GetLut(), first.GetLut());
    Mapping darker(4095);
    for (int32_t i = 0; i < lut->GetLutSize(); ++i)
        darker.GetLut()->GetEntries()[i] = {0, 0, 0};
    ASSERT_EQ(shared.Mul(first, darker), 0);
    EXPECT_NE(shared.GetLut(), first.GetLut());
    EXPECT_EQ(shared.GetLut()->GetEntries()[77].g, 0);
    EXPECT_EQ(lut->GetEntries()[77].g, before[77].g);
}

TEST(KroZColor3DMapping, GaussianPathMapsBlackToZero)
{
    Mapping m(4095);
    ASSERT_EQ(m.SetIdentity(), 0);
    const std::vector<_KROZPIXEL48> in = Gray(4095, 45);
    std::vector<_KROZPIXEL48> out(in.size());
    ASSERT_EQ(m.TransFormByNormalDistribution(in.data(), out.data(), int32_t(in.size()), Mapping::kDefaultSigma), 0);
    EXPECT_EQ(out[0].b, 0);
    EXPECT_EQ(out[0].g, 0);
    EXPECT_EQ(out[0].r, 0);
    for (size_t i = 1; i + 1 < in.size(); ++i)
        EXPECT_NEAR(out[i].g, in[i].g, 40) << i;

    // The global switch sends ordinary conversions the same way.
    std::vector<_KROZPIXEL48> viaSwitch(in.size());
    Mapping::m_b3DMappingNormalDistribution.store(1);
    ASSERT_EQ(m.TransForm(in.data(), viaSwitch.data(), int32_t(in.size()), 0), 0);
    Mapping::m_b3DMappingNormalDistribution.store(0);
    EXPECT_EQ(viaSwitch[20].r, out[20].r);
}

TEST(KroZColor3DMapping, TetrahedralFillOfIdentityPairs)
{
    KroZListTemplate<KroZVector3> src, obj;
    // A slanted hull: grid points outside it are extrapolated, which for identity pairs is exact.
    for (const KroZVector3& p : {KroZVector3(1, 1, 1), KroZVector3(250, 2, 3), KroZVector3(3, 251, 2),
                                 KroZVector3(2, 3, 252), KroZVector3(200, 190, 180)}) {
        src.InsBottom(p);
        obj.InsBottom(p);
    }
    Mapping m(4095);
    ASSERT_EQ(m.SetMapping(src, obj, 0, 1), 0);
    EXPECT_LE(MaxGrayError(m, 4095, 13), 2);
    EXPECT_NEAR(m.GetLut()->GetpLutPt(10, 20, 30)->b, 30 * 400, 1);
    EXPECT_NEAR(m.GetLut()->GetpLutPt(10, 20, 30)->r, 10 * 400, 1);
}

TEST(KroZColor3DMapping, MeshFill)
{
    KroZListTemplate<KroZVector3> src, obj;
    src.InsBottom({0.2, 0.3, 0.1});
    obj.InsBottom({0.2, 0.3, 0.1});
    Mapping m(4095);
    const KroZMatrix3 unit = KroZMatrix3::m_unit;
    const KroZVector3 white(0.9505, 1.0, 1.089);
    EXPECT_EQ(m.SetMapping2({}, src, obj, unit, white, 0, nullptr, 0), -1);  // one pair
    src.InsBottom({0.5, 0.1, 0.4});
    obj.InsBottom({0.5, 0.1, 0.4});
    EXPECT_EQ(m.SetMapping2({}, src, obj, unit, white, 0, nullptr, 0), -1);  // two pairs, no extra points
    src.InsBottom({0.1, 0.6, 0.5});
    obj.InsBottom({0.1, 0.6, 0.5});
    EXPECT_EQ(m.SetMapping2({}, src, obj, KroZMatrix3::m_zero, white, 0, nullptr, 0), -1);  // singular

    // Identity pairs without Lab: every grid point maps to itself.
    KroZObjContainer<KroZMeshTransform3D> mesh;
    ASSERT_EQ(m.SetMapping2({}, src, obj, unit, {1, 1, 1}, 0, &mesh, 0), 0);
    ASSERT_NE(mesh.Get(), nullptr);
    EXPECT_EQ(mesh.Get()->m_SrcPoints.GetCount(), 3);
    EXPECT_NEAR(m.GetLut()->GetpLutPt(10, 20, 30)->b, 30 * 400, 1);
    EXPECT_NEAR(m.GetLut()->GetpLutPt(10, 20, 30)->g, 20 * 400, 1);

    // With Lab and extra points two chromatic pairs grow to eight.
    KroZListTemplate<KroZVector3> s2, o2;
    s2.InsBottom({0.3, 0.2, 0.1});
    o2.InsBottom({0.3, 0.2, 0.1});
    s2.InsBottom({0.1, 0.2, 0.4});
    o2.InsBottom({0.1, 0.2, 0.4});
    ASSERT_EQ(m.SetMapping2({0.5 * 0.9505, 0.5, 0.5 * 1.089}, s2, o2, unit, white, 1, &mesh, 1), 0);
    EXPECT_EQ(mesh.Get()->m_SrcPoints.GetCount(), 8);
}

TEST(KroZColor3DMapping, MappingDataAndDebugTexts)
{
    Mapping m(4095);
    ASSERT_EQ(m.SetIdentity(), 0);
    KroZStorageMemoryWrite file;
    ASSERT_EQ(m.SaveMappingData(&file, Mapping::_COMPRESSION_3DLUT_PREDICTION), 0);
    file.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    Mapping back(4095);
    ASSERT_EQ(back.ReadMappingData(&file), 0);
    EXPECT_EQ(back.GetLut()->GetpLutPt(51, 3, 9)->r, 51 * 400);

    EXPECT_EQ(m.WriteDebugFileFor3DCAD(nullptr), -1);
    KroZStorageMemoryWrite scene;
    ASSERT_EQ(m.WriteDebugFileFor3DCAD(&scene), 0);
    const std::string text(reinterpret_cast<const char*>(scene.GetPointer()), size_t(scene.GetLength()));
    EXPECT_EQ(text.rfind("setup 10 0.7 1;\n", 0), 0u);
    EXPECT_NE(text.find("light 118,118,118 180,180,180  75,75,75   -100,100,30   0,0,0  250  1;"),
              std::string::npos);
    EXPECT_NE(text.find("line 512,1024,0 511,1023,0 "), std::string::npos);

    KroZStorageMemoryWrite report;
    ASSERT_EQ(Mapping::TestCode4OptimizeNormalDistributionSigma(&report), 0);
    const std::string lines(reinterpret_cast<const char*>(report.GetPointer()), size_t(report.GetLength()));
    EXPECT_EQ(lines.rfind("fSigma= 0.5040 DiffMax(B,G,R)=", 0), 0u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 20);
}

TEST(KroZColor3DMappingConcurrency, TwoSigmasOnTwoThreadsMatchOneThread)
{
    Mapping m(4095);
    ASSERT_EQ(m.SetIdentity(), 0);
    const std::vector<_KROZPIXEL48> in = Gray(4095, 3);
    const double sigmas[2] = {0.5055, 0.8};
    std::vector<_KROZPIXEL48> alone[2];
    for (int k = 0; k < 2; ++k) {
        alone[k].resize(in.size());
        ASSERT_EQ(m.TransFormByNormalDistribution(in.data(), alone[k].data(), int32_t(in.size()), sigmas[k]), 0);
    }
    ASSERT_NE(alone[0][700].g, alone[1][700].g);
    std::vector<_KROZPIXEL48> together[2];
    std::thread threads[2];
    for (int k = 0; k < 2; ++k) {
        together[k].resize(in.size());
        threads[k] = std::thread([&, k] {
            for (int round = 0; round < 20; ++round)
                m.TransFormByNormalDistribution(in.data(), together[k].data(), int32_t(in.size()), sigmas[k]);
        });
    }
    for (auto& t : threads)
        t.join();
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(together[k][i].g, alone[k][i].g) << k << " " << i;
}

}  // namespace
