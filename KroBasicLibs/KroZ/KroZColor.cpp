#include "KroZColor.h"

#include "KroZStatus.h"

#include <algorithm>
#include <cmath>
#include <mutex>

std::atomic<bool> KroZColor::m_bTblCreated{false};
uint8_t KroZColor::m_GammaTbl[256];
uint8_t KroZColor::m_rGammaTbl[256];
uint8_t KroZColor::m_Div10Tbl[2560];
KroZColor::YccForward KroZColor::RGB2YCC_RTbl[256];
KroZColor::YccForward KroZColor::RGB2YCC_GTbl[256];
KroZColor::YccForward KroZColor::RGB2YCC_BTbl[256];
KroZColor::YccInverseCb KroZColor::YCC2RGB_CbTbl[256];
KroZColor::YccInverseCr KroZColor::YCC2RGB_CrTbl[256];

namespace {
uint8_t ClampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

bool PixelSizeOffered(int pixelSize) { return pixelSize == 3 || pixelSize == 4; }

// Runs op over count pixels of a one-buffer run.
template <class T, class Op>
void ForEachPixel(T* pixels, int count, int step, Op op)
{
    auto* bytes = reinterpret_cast<unsigned char*>(pixels);
    for (int i = 0; i < count; ++i, bytes += step)
        op(reinterpret_cast<T*>(bytes));
}

// C, M, Y from B, G, R and back are the same byte operation.
int16_t InvertAndSwap(const uint8_t* src, uint8_t* dst, int count, int pixelSize)
{
    if (!PixelSizeOffered(pixelSize))
        return KROZ_ERR_OUT_OF_RANGE;
    for (int i = 0; i < count; ++i, src += pixelSize, dst += pixelSize) {
        const uint8_t c0 = src[0];
        const uint8_t c1 = src[1];
        const uint8_t c2 = src[2];
        dst[0] = static_cast<uint8_t>(255 - c2);
        dst[1] = static_cast<uint8_t>(255 - c1);
        dst[2] = static_cast<uint8_t>(255 - c0);
        if (pixelSize == 4)
            dst[3] = src[3];
    }
    return KROZ_OK;
}
}

void KroZColor::Init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        BuildTables();
        m_bTblCreated.store(true, std::memory_order_release);
    });
}

void KroZColor::BuildTables()
{
    for (int i = 0; i < 256; ++i) {
        m_GammaTbl[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, 1.8));
        m_rGammaTbl[i] = static_cast<uint8_t>(255.0 * std::pow(i / 255.0, 1.0 / 1.8));
    }
    m_Div10Tbl[0] = 0;
    for (int k = 1; k <= 2550; ++k)
        m_Div10Tbl[k] = static_cast<uint8_t>((k + 9) / 10);
    for (int i = 0; i < 256; ++i) {
        const int s = i < 128 ? i : i - 256;
        // Signed products truncate toward zero, as C++ division does.
        YCC2RGB_CbTbl[i] = {static_cast<int8_t>(86 * s / 256), static_cast<int16_t>(454 * s / 256)};
        YCC2RGB_CrTbl[i] = {static_cast<int16_t>(359 * s / 256), static_cast<int8_t>(183 * s / 256)};
    }
    for (int v = 0; v < 256; ++v) {
        RGB2YCC_RTbl[v] = {static_cast<uint8_t>(77 * v / 256), static_cast<uint8_t>(43 * v / 256),
                           static_cast<uint8_t>(v / 2)};
        RGB2YCC_GTbl[v] = {static_cast<uint8_t>(150 * v / 256), static_cast<uint8_t>(85 * v / 256),
                           static_cast<uint8_t>(107 * v / 256)};
        RGB2YCC_BTbl[v] = {static_cast<uint8_t>(29 * v / 256), static_cast<uint8_t>(v / 2),
                           static_cast<uint8_t>(21 * v / 256)};
    }
}

int16_t KroZColor::BGR2BGRwithTbl(uint8_t* pixels, const uint8_t* tblB, const uint8_t* tblG, const uint8_t* tblR,
                                  int count, int step)
{
    ForEachPixel(pixels, count, step, [&](uint8_t* p) {
        p[0] = tblB[p[0]];
        p[1] = tblG[p[1]];
        p[2] = tblR[p[2]];
    });
    return KROZ_OK;
}

// ---- YCC ----

void KroZColor::BGR2YCC(const uint8_t* src, uint8_t* dst)
{
    const YccForward& b = RGB2YCC_BTbl[src[0]];
    const YccForward& g = RGB2YCC_GTbl[src[1]];
    const YccForward& r = RGB2YCC_RTbl[src[2]];
    dst[0] = static_cast<uint8_t>(r.y + g.y + b.y);
    dst[1] = static_cast<uint8_t>(b.cb - g.cb - r.cb + 128);
    dst[2] = static_cast<uint8_t>(r.cr - g.cr - b.cr + 128);
}

void KroZColor::BGR2YCC(uint8_t* pixel) { BGR2YCC(pixel, pixel); }

void KroZColor::BGR2YCC(uint8_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint8_t* p) { BGR2YCC(p, p); });
}

void KroZColor::BGR2YCC(const uint8_t* src, uint8_t* dst, int count, int srcStep, int dstStep)
{
    for (int i = 0; i < count; ++i, src += srcStep, dst += dstStep)
        BGR2YCC(src, dst);
}

void KroZColor::YCC2BGR(const uint8_t* src, uint8_t* dst)
{
    const int y = src[0];
    const YccInverseCb& cb = YCC2RGB_CbTbl[static_cast<uint8_t>(src[1] - 128)];
    const YccInverseCr& cr = YCC2RGB_CrTbl[static_cast<uint8_t>(src[2] - 128)];
    dst[0] = ClampByte(y + cb.b);
    dst[1] = ClampByte(y - cb.g - cr.g);
    dst[2] = ClampByte(y + cr.r);
}

void KroZColor::YCC2BGR(uint8_t* pixel) { YCC2BGR(pixel, pixel); }

void KroZColor::YCC2BGR(uint8_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint8_t* p) { YCC2BGR(p, p); });
}

void KroZColor::YCC2BGR(const uint8_t* src, uint8_t* dst, int count, int srcStep, int dstStep)
{
    for (int i = 0; i < count; ++i, src += srcStep, dst += dstStep)
        YCC2BGR(src, dst);
}

// ---- CMY ----

int16_t KroZColor::BGR2CMY(const uint8_t* src, uint8_t* dst, int count, int pixelSize)
{
    return InvertAndSwap(src, dst, count, pixelSize);
}

int16_t KroZColor::CMY2BGR(const uint8_t* src, uint8_t* dst, int count, int pixelSize)
{
    return InvertAndSwap(src, dst, count, pixelSize);
}

// ---- grey ----

int16_t KroZColor::BGR2MONO(uint8_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint8_t* p) { p[0] = p[1] = p[2] = m_Div10Tbl[3 * p[2] + 6 * p[1] + p[0]]; });
    return KROZ_OK;
}

int16_t KroZColor::BGR2MONO_AVG(uint8_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3); });
    return KROZ_OK;
}

int16_t KroZColor::BGR2MONO_MAX(uint8_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint8_t* p) { p[0] = p[1] = p[2] = std::max({p[0], p[1], p[2]}); });
    return KROZ_OK;
}

int16_t KroZColor::BGR2MONO16(uint16_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step,
                 [](uint16_t* p) { p[0] = p[1] = p[2] = static_cast<uint16_t>((3 * p[2] + 6 * p[1] + p[0]) / 10); });
    return KROZ_OK;
}

int16_t KroZColor::BGR2MONO_AVG16(uint16_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint16_t* p) { p[0] = p[1] = p[2] = static_cast<uint16_t>((p[0] + p[1] + p[2]) / 3); });
    return KROZ_OK;
}

int16_t KroZColor::BGR2MONO_MAX16(uint16_t* pixels, int count, int step)
{
    ForEachPixel(pixels, count, step, [](uint16_t* p) { p[0] = p[1] = p[2] = std::max({p[0], p[1], p[2]}); });
    return KROZ_OK;
}

// ---- skin judge ----

void KroZColor::JudgeSkinBL_HSV(uint8_t h, uint8_t s, uint8_t v, uint8_t* skin0, uint8_t* skin1)
{
    if (skin0 == nullptr && skin1 == nullptr)
        return;
    const int hCell[2] = {h >> 3, std::min((h >> 3) + 1, 31)};
    const int hWeight[2] = {8 - (h & 7), h & 7};
    const int sCell[2] = {s >> 4, std::min((s >> 4) + 1, 15)};
    const int sWeight[2] = {16 - (s & 15), s & 15};
    const int vCell[2] = {v >> 4, std::min((v >> 4) + 1, 15)};
    const int vWeight[2] = {16 - (v & 15), v & 15};
    int sum0 = 0;
    int sum1 = 0;
    int total = 0;
    for (int iv = 0; iv < 2; ++iv)
        for (int is = 0; is < 2; ++is)
            for (int ih = 0; ih < 2; ++ih) {
                const int weight = vWeight[iv] * sWeight[is] * hWeight[ih];
                const size_t at = static_cast<size_t>((vCell[iv] * 16 + sCell[is]) * 32 + hCell[ih]);
                sum0 += weight * m_SkinJudgeTbl0[at];
                sum1 += weight * m_SkinJudgeTbl1[at];
                total += weight;
            }
    if (skin0 != nullptr)
        *skin0 = static_cast<uint8_t>(sum0 / total);
    if (skin1 != nullptr)
        *skin1 = static_cast<uint8_t>(sum1 / total);
}
