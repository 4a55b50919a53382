// The pixel-run transfer that every writer of pixel runs goes through.

#include <cstring>

#include "KroZColorBlend.h"
#include "KroZDiv.h"
#include "KroZPixel.h"
#include "KroZTccb.h"

namespace {

using Pixel = _KROZPIXEL32;

constexpr uint32_t kColorMask = 0x00FFFFFF;
constexpr uint32_t kAlphaMask = 0xFF000000;

uint32_t Word(const Pixel& p)
{
    uint32_t w;
    std::memcpy(&w, &p, 4);
    return w;
}

void SetWord(Pixel* p, uint32_t w) { std::memcpy(p, &w, 4); }

// Copies the masked bytes of each pixel from the first pixel whose masked bytes differ on.
unsigned char CopyMasked(Pixel* pDst, const Pixel* pSrc, int nCount, uint32_t mask)
{
    int i = 0;
    while (i < nCount && ((Word(pDst[i]) ^ Word(pSrc[i])) & mask) == 0)
        ++i;
    if (i == nCount)
        return 0;
    if (mask == 0xFFFFFFFF) {
        std::memcpy(pDst + i, pSrc + i, static_cast<size_t>(nCount - i) * 4);
        return 1;
    }
    for (; i < nCount; ++i)
        SetWord(&pDst[i], (Word(pDst[i]) & ~mask) | (Word(pSrc[i]) & mask));
    return 1;
}

unsigned char CopyBytes(void* pDst, const void* pSrc, size_t nBytes)
{
    auto* d = static_cast<unsigned char*>(pDst);
    const auto* s = static_cast<const unsigned char*>(pSrc);
    size_t i = 0;
    while (i < nBytes && d[i] == s[i])
        ++i;
    if (i == nBytes)
        return 0;
    std::memcpy(d + i, s + i, nBytes - i);
    return 1;
}

uint8_t BlendByte(unsigned d, unsigned s, unsigned a) { return static_cast<uint8_t>((d * (255 - a) + s * a) / 255); }

void BlendColor(Pixel& d, const Pixel& s, unsigned a)
{
    d.b = BlendByte(d.b, s.b, a);
    d.g = BlendByte(d.g, s.g, a);
    d.r = BlendByte(d.r, s.r, a);
}

void ColorBlend(Pixel* pDst, const Pixel* pSrc, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        BlendColor(pDst[i], pSrc[i], pSrc[i].a);
}

// Source over destination, both with alpha. The colour is the alpha-weighted mean over the
// combined coverage D / 255; the division is exact so that equal colours stay equal.
void Composite(Pixel* pDst, const Pixel* pSrc, int nCount)
{
    KroZDiv div;
    for (int i = 0; i < nCount; ++i) {
        const Pixel& s = pSrc[i];
        Pixel& d = pDst[i];
        const int64_t a = s.a;
        const int64_t e = d.a;
        if (a == 0)
            continue;
        if (a == 255 || e == 0) {
            d = s;
            continue;
        }
        if (e == 255) {
            BlendColor(d, s, static_cast<unsigned>(a));
            continue;
        }
        const int64_t D = 255 * a + 255 * e - a * e;
        div.SetDiv(static_cast<int>(D));
        const int64_t ws = 255 * a;
        const int64_t wd = e * (255 - a);
        d.b = static_cast<uint8_t>(div.Div(s.b * ws + d.b * wd));
        d.g = static_cast<uint8_t>(div.Div(s.g * ws + d.g * wd));
        d.r = static_cast<uint8_t>(div.Div(s.r * ws + d.r * wd));
        d.a = static_cast<uint8_t>(D / 255);
    }
}

unsigned char AlphaMultiply(Pixel* pDst, const Pixel* pSrc, int nCount)
{
    unsigned char changed = 0;
    for (int i = 0; i < nCount; ++i) {
        const unsigned a = pSrc[i].a;
        if (a < 255) {
            pDst[i].a = static_cast<uint8_t>(pDst[i].a * a / 255);
            changed = 1;
        }
    }
    return changed;
}

void Fill(Pixel* pDst, int nCount, const Pixel& f, uint32_t mask)
{
    const uint32_t bits = Word(f) & mask;
    for (int i = 0; i < nCount; ++i)
        SetWord(&pDst[i], (Word(pDst[i]) & ~mask) | bits);
}

} // namespace

unsigned char KroZTccb::TransferPixelBlock(void* pDst, const void* pSrc, int nCount, uint32_t code, int nPixelBytes,
                                           const void* pFill, KroZColorBlend* pBlend)
{
    const bool bSpecial = code == TRANSFER_COLOR || code == TRANSFER_ALPHA || code == TRANSFER_COLOR_BLEND ||
                          code == TRANSFER_COMPOSITE || code == TRANSFER_ALPHA_MULTIPLY ||
                          code == TRANSFER_COLOR_BLEND_TABLE || code == TRANSFER_FILL_COLOR ||
                          code == TRANSFER_FILL_ALPHA || code == TRANSFER_FILL;
    if (nCount < 0)
        nCount = 0;
    if (nPixelBytes != 4) {
        if (bSpecial || nPixelBytes < 1)
            return 0;
        return CopyBytes(pDst, pSrc, static_cast<size_t>(nCount) * static_cast<size_t>(nPixelBytes));
    }
    auto* d = static_cast<Pixel*>(pDst);
    const auto* s = static_cast<const Pixel*>(pSrc);
    Pixel fill{0, 0, 0, 0};
    if (pFill != nullptr)
        std::memcpy(&fill, pFill, 4);
    switch (code) {
    case TRANSFER_COLOR:
        return CopyMasked(d, s, nCount, kColorMask);
    case TRANSFER_ALPHA:
        return CopyMasked(d, s, nCount, kAlphaMask);
    case TRANSFER_COLOR_BLEND:
        ColorBlend(d, s, nCount);
        return 1;
    case TRANSFER_COMPOSITE:
        Composite(d, s, nCount);
        return 1;
    case TRANSFER_ALPHA_MULTIPLY:
        return AlphaMultiply(d, s, nCount);
    case TRANSFER_COLOR_BLEND_TABLE:
        if (pBlend != nullptr && nCount > 0)
            pBlend->BlendWithAlpha(s, d, nCount);
        return 1;
    case TRANSFER_FILL_COLOR:
        Fill(d, nCount, fill, kColorMask);
        return 1;
    case TRANSFER_FILL_ALPHA:
        Fill(d, nCount, fill, kAlphaMask);
        return 1;
    case TRANSFER_FILL:
        Fill(d, nCount, fill, 0xFFFFFFFF);
        return 1;
    default:
        return CopyMasked(d, s, nCount, 0xFFFFFFFF);
    }
}
