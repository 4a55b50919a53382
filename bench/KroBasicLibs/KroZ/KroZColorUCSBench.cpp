// The UCS and Lab pixel converters and the fixed-point matrices against Little CMS 2 doing the
// same conversions in the same run, single-threaded, on a photograph. Ratio = lcms2 time / ours.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <lcms2.h>
#include <png.h>
#include <string>
#include <vector>

#include "KroZColorCIE.h"
#include "KroZColorLAB.h"
#include "KroZColorUCS.h"
#include "KroZMatrix3INT32S.h"

namespace {

// The photograph's 8-bit pixels (B, G, R, A); a synthetic ramp when the sample is missing.
const std::vector<_KROZPIXEL32>& Photo()
{
    static const std::vector<_KROZPIXEL32> pixels = [] {
        std::vector<_KROZPIXEL32> out;
        const std::string path = std::string(LUMIVANE_TESTDATA_DIR) + "/video-001.png";
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(png);
            if (setjmp(png_jmpbuf(png)) == 0) {
                png_init_io(png, f);
                png_read_png(png, info, PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_EXPAND, nullptr);
                const int channels = png_get_channels(png, info);
                png_bytepp rows = png_get_rows(png, info);
                for (png_uint_32 y = 0; y < png_get_image_height(png, info) && channels >= 3; ++y)
                    for (png_uint_32 x = 0; x < png_get_image_width(png, info); ++x) {
                        const png_bytep p = rows[y] + x * channels;
                        out.push_back({p[2], p[1], p[0], 255});
                    }
            }
            png_destroy_read_struct(&png, &info, nullptr);
            std::fclose(f);
        }
        for (int i = 0; out.empty() && i < 150 * 103; ++i)
            out.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i / 7), 255});
        return out;
    }();
    return pixels;
}

// The photograph made linear on the scale of a white level.
std::vector<_KROZPIXEL48> Linear(int white)
{
    std::vector<_KROZPIXEL48> out;
    auto lin = [white](uint8_t v) {
        return static_cast<uint16_t>(std::lround(KroZColorCIE::RconvsRGBGamma(v / 255.0) * white));
    };
    for (const _KROZPIXEL32& p : Photo())
        out.push_back({lin(p.b), lin(p.g), lin(p.r)});
    return out;
}

// lcms2 transforms over profiles of the same primaries, with linear curves unless sRGB.
class Lcms {
public:
    Lcms(const _KROZVECTOR2* primaries, bool srgbCurve)
    {
        cmsCIExyY white = {0.3127, 0.3290, 1.0};
        cmsCIExyYTRIPLE p = {{primaries[0].x, primaries[0].y, 1.0},
                             {primaries[1].x, primaries[1].y, 1.0},
                             {primaries[2].x, primaries[2].y, 1.0}};
        cmsToneCurve* curve = srgbCurve ? nullptr : cmsBuildGamma(nullptr, 1.0);
        if (srgbCurve) {
            const cmsFloat64Number params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
            curve = cmsBuildParametricToneCurve(nullptr, 4, params);
        }
        cmsToneCurve* curves[3] = {curve, curve, curve};
        m_Rgb = cmsCreateRGBProfile(&white, &p, curves);
        cmsFreeToneCurve(curve);
        m_Lab = cmsCreateLab4Profile(nullptr);
    }
    ~Lcms()
    {
        cmsCloseProfile(m_Rgb);
        cmsCloseProfile(m_Lab);
    }
    cmsHPROFILE m_Rgb;
    cmsHPROFILE m_Lab;
};

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Photo().size()));
}

// Times cmsDoTransform over the photograph's n pixels, then releases the transform.
void RunTransform(benchmark::State& state, cmsHTRANSFORM t, const void* in, void* out, size_t n)
{
    for (auto _ : state) {
        cmsDoTransform(t, in, out, static_cast<cmsUInt32Number>(n));
        benchmark::DoNotOptimize(out);
    }
    cmsDeleteTransform(t);
    Report(state);
}

void BM_LabConvert(benchmark::State& state)
{
    const int white = static_cast<int>(state.range(0));
    KroZColorLAB conv;
    conv.Set(KroZColorCIE::m_V3sRGB, white);
    const std::vector<_KROZPIXEL48> in = Linear(white);
    std::vector<_KROZPIXEL48LAB> out(in.size());
    for (auto _ : state) {
        conv.Convert(in.data(), out.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_LabConvert)->Arg(4095)->Arg(65535);

void BM_LcmsBGR16ToLab16(benchmark::State& state)
{
    const Lcms lcms(KroZColorCIE::m_V3sRGB, false);
    cmsHTRANSFORM t = cmsCreateTransform(lcms.m_Rgb, TYPE_BGR_16, lcms.m_Lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    const std::vector<_KROZPIXEL48> in = Linear(static_cast<int>(state.range(0)));
    std::vector<_KROZPIXEL48LAB> out(in.size());
    RunTransform(state, t, in.data(), out.data(), in.size());
}
BENCHMARK(BM_LcmsBGR16ToLab16)->Arg(4095)->Arg(65535);

void BM_LabRconvert(benchmark::State& state)
{
    const int white = static_cast<int>(state.range(0));
    KroZColorLAB conv;
    conv.Set(KroZColorCIE::m_V3sRGB, white);
    const std::vector<_KROZPIXEL48> rgb = Linear(white);
    std::vector<_KROZPIXEL48LAB> in(rgb.size());
    conv.Convert(rgb.data(), in.data(), static_cast<int>(rgb.size()));
    std::vector<_KROZPIXEL48> out(in.size());
    for (auto _ : state) {
        conv.Rconvert(in.data(), out.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_LabRconvert)->Arg(4095)->Arg(65535);

void BM_LcmsLab16ToBGR16(benchmark::State& state)
{
    const Lcms lcms(KroZColorCIE::m_V3sRGB, false);
    cmsHTRANSFORM forward = cmsCreateTransform(lcms.m_Rgb, TYPE_BGR_16, lcms.m_Lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsHTRANSFORM t = cmsCreateTransform(lcms.m_Lab, TYPE_Lab_16, lcms.m_Rgb, TYPE_BGR_16, INTENT_PERCEPTUAL, 0);
    const std::vector<_KROZPIXEL48> rgb = Linear(static_cast<int>(state.range(0)));
    std::vector<_KROZPIXEL48LAB> in(rgb.size());
    cmsDoTransform(forward, rgb.data(), in.data(), static_cast<cmsUInt32Number>(rgb.size()));
    std::vector<_KROZPIXEL48> out(in.size());
    cmsDeleteTransform(forward);
    RunTransform(state, t, in.data(), out.data(), in.size());
}
BENCHMARK(BM_LcmsLab16ToBGR16)->Arg(4095)->Arg(65535);

// 8-bit sRGB through the byte table of the tiled-image conversion, then UCS (0) or Lab (1).
void BM_sRGB8Through(benchmark::State& state)
{
    uint16_t table[256];
    KroZColorUCS::MakesRGBLinearTable(table);
    KroZColorUCS ucs;
    KroZColorLAB lab;
    ucs.Set(KroZColorCIE::m_V3sRGB, 4095);
    lab.Set(KroZColorCIE::m_V3sRGB, 4095);
    const std::vector<_KROZPIXEL32>& in = Photo();
    std::vector<_KROZPIXEL48> line(in.size());
    std::vector<_KROZPIXEL48UCS> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            line[i] = {table[in[i].b], table[in[i].g], table[in[i].r]};
        if (state.range(0) == 0)
            ucs.ConvertHS(line.data(), out.data(), static_cast<int>(line.size()));
        else
            lab.Convert(line.data(), reinterpret_cast<_KROZPIXEL48LAB*>(out.data()), static_cast<int>(line.size()));
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_sRGB8Through)->Arg(0)->Arg(1);

void BM_LcmsBGRA8ToLab16(benchmark::State& state)
{
    const Lcms lcms(KroZColorCIE::m_V3sRGB, true);
    cmsHTRANSFORM t = cmsCreateTransform(lcms.m_Rgb, TYPE_BGRA_8, lcms.m_Lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    const std::vector<_KROZPIXEL32>& in = Photo();
    std::vector<_KROZPIXEL48LAB> out(in.size());
    RunTransform(state, t, in.data(), out.data(), in.size());
}
BENCHMARK(BM_LcmsBGRA8ToLab16);

// Linear sRGB to linear Adobe RGB lines: 0 the SIMD matrix, 1 its scalar reference, 2 the
// rounded 16.16 matrix.
void BM_MatrixLine(benchmark::State& state)
{
    KroZMatrix3 m;
    KroZColorCIE::CalcColorMatrix(&m, KroZColorCIE::m_V3sRGB, KroZColorCIE::m_WPsRGB, KroZColorCIE::m_V3adobeRGB,
                                  KroZColorCIE::m_WPadobeRGB);
    const KroZMatrix3INT32S_XMM simd(m);
    KroZMatrix3INT32S scalar;
    scalar = m;
    const std::vector<_KROZPIXEL48> in = Linear(65535);
    std::vector<_KROZPIXEL48> out(in.size());
    auto store = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); };
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) {
            int o[3];
            if (mode == 0)
                simd.MulUnsigned(&o[0], &o[1], &o[2], in[i].r, in[i].g, in[i].b);
            else if (mode == 1)
                simd.MulUnsignedScalar(&o[0], &o[1], &o[2], in[i].r, in[i].g, in[i].b);
            else
                scalar.MulRound(o, in[i].r, in[i].g, in[i].b);
            out[i] = {store(o[2]), store(o[1]), store(o[0])};
        }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_MatrixLine)->Arg(0)->Arg(1)->Arg(2);

void BM_LcmsLinearBGR16(benchmark::State& state)
{
    const Lcms src(KroZColorCIE::m_V3sRGB, false);
    const Lcms dst(KroZColorCIE::m_V3adobeRGB, false);
    cmsHTRANSFORM t = cmsCreateTransform(src.m_Rgb, TYPE_BGR_16, dst.m_Rgb, TYPE_BGR_16, INTENT_PERCEPTUAL, 0);
    const std::vector<_KROZPIXEL48> in = Linear(65535);
    std::vector<_KROZPIXEL48> out(in.size());
    RunTransform(state, t, in.data(), out.data(), in.size());
}
BENCHMARK(BM_LcmsLinearBGR16);

}  // namespace
