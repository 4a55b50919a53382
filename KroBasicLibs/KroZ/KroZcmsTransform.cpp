#include "KroZcmsTransform.h"

#include <memory>

#include "KroZNoThrowAlloc.h"
#include "KroZProgress.h"
#include "KroZTccb.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbSection.h"

namespace {
constexpr int kPixelBytes = 4;

// Ends a pixel access that was begun, on every path.
class AccessScope {
public:
    KroZTccbPixelsIO io;

    KROZSTATUS Begin(KroZTccb* pImage, unsigned char bWrite, _KROZRECT const& rect)
    {
        KROZSTATUS const status =
            io.BeginAccess(pImage, KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT, bWrite, &rect, 0);
        m_bBegun = status == 0;
        return status;
    }
    ~AccessScope()
    {
        if (m_bBegun)
            io.EndAccess(nullptr);
    }

private:
    bool m_bBegun = false;
};

bool IsEmptyRect(_KROZRECT const& r) { return r.left > r.right || r.top > r.bottom; }
} // namespace

int16_t KroZcmsTransform::Translate(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress) const
{
    return TranslateInPlace(pImage, pRect, pProgress, Path::kDirect);
}

int16_t KroZcmsTransform::Translate(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect,
                                    KroZProgress* pProgress) const
{
    return TranslateTiles(pDest, pSource, pRect, pProgress, Path::kDirect);
}

int16_t KroZcmsTransform::Translate(KroZDIB&) const { return 0; }

int16_t KroZcmsTransform::TranslateVia48(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress) const
{
    return TranslateInPlace(pImage, pRect, pProgress, Path::kVia48);
}

int16_t KroZcmsTransform::TranslateVia48(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect,
                                         KroZProgress* pProgress) const
{
    return TranslateTiles(pDest, pSource, pRect, pProgress, Path::kVia48);
}

bool KroZcmsTransform::TranslateVia48(_KROZPIXEL32 const* pSource, _KROZPIXEL32* pDest, unsigned count, int x,
                                      int y) const
{
    if (count == 0 || pSource == nullptr || pDest == nullptr)
        return false;
    std::unique_ptr<_KROZPIXEL48[]> wide(KroZNewArrayNoThrow<_KROZPIXEL48>(count));
    if (wide == nullptr)
        return false;
    // Unsigned arithmetic: only the low two bits of the position matter, also past INT_MAX.
    static constexpr uint8_t kNoDither[4] = {0, 0, 0, 0};
    bool const dither = !(x == kNoPosition && y == kNoPosition);
    uint8_t const* row = dither ? kDither[static_cast<unsigned>(y) & 3] : kNoDither;
    unsigned const first = static_cast<unsigned>(x);
    for (unsigned i = 0; i < count; ++i) {
        unsigned const d = row[(first + i) & 3];
        wide[i].b = static_cast<uint16_t>((pSource[i].b << 8) + d);
        wide[i].g = static_cast<uint16_t>((pSource[i].g << 8) + d);
        wide[i].r = static_cast<uint16_t>((pSource[i].r << 8) + d);
    }
    // In place the conversion overwrites the fourth bytes it must carry over: keep them first.
    std::unique_ptr<uint8_t[]> alpha;
    if (pSource == pDest) {
        alpha.reset(KroZNewArrayNoThrow<uint8_t>(count));
        if (alpha == nullptr)
            return false;
        for (unsigned i = 0; i < count; ++i)
            alpha[i] = pSource[i].a;
    }
    if (!Translate(wide.get(), pDest, count))
        return false;
    for (unsigned i = 0; i < count; ++i)
        pDest[i].a = alpha != nullptr ? alpha[i] : pSource[i].a;
    return true;
}

int16_t KroZcmsTransform::TranslateTiles(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect,
                                         KroZProgress* pProgress, Path path) const
{
    if (pDest == nullptr || pSource == nullptr || pDest->GetPixelBytes() != kPixelBytes ||
        pSource->GetPixelBytes() != kPixelBytes)
        return -1;
    _KROZRECT rect{0, 0, 0, 0};
    if (pRect != nullptr) {
        rect = *pRect;
    } else {
        _KROZRECT const valid = pSource->GetValidRect();
        if (!IsEmptyRect(valid))
            rect = valid;
    }
    int64_t const width = int64_t{rect.right} - rect.left;
    int64_t const height = int64_t{rect.bottom} - rect.top;
    if (width <= 0 || height <= 0 || width > UINT32_MAX)
        return -1;

    AccessScope reader;
    AccessScope writer;
    if (KROZSTATUS const status = reader.Begin(pSource, 0, rect); status != 0)
        return status;
    if (KROZSTATUS const status = writer.Begin(pDest, 1, rect); status != 0)
        return status;
    std::unique_ptr<_KROZPIXEL32[]> source(KroZNewArrayNoThrow<_KROZPIXEL32>(static_cast<std::size_t>(width)));
    std::unique_ptr<_KROZPIXEL32[]> dest(KroZNewArrayNoThrow<_KROZPIXEL32>(static_cast<std::size_t>(width)));
    if (source == nullptr || dest == nullptr)
        return -1;

    auto const count = static_cast<unsigned>(width);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        if (pProgress != nullptr && pProgress->IsCancel())
            return 1;
        if (KROZSTATUS const status = reader.io.GetPixels(source.get()); status != 0)
            return status;
        bool const converted = path == Path::kDirect ? Translate(source.get(), dest.get(), count)
                                                     : TranslateVia48(source.get(), dest.get(), count, rect.left, y);
        if (!converted)
            return -1;
        if (KROZSTATUS const status = writer.io.SetPixels(dest.get()); status != 0)
            return status;
    }
    return 0;
}

int16_t KroZcmsTransform::TranslateInPlace(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress,
                                           Path path) const
{
    if (pImage == nullptr || pImage->GetSection() == nullptr)
        return -1;
    KroZObjContainer<KroZTccb> copy;
    {
        KroZStBlock<KroZBlockSemaphoreX> lock(pImage->GetTccbLock(), __LINE__, __FILE__);
        KroZTccb* pCopy = pImage->GetSection()->DupTccb(pImage, -1, 0, nullptr);
        if (pCopy == nullptr)
            return -1;
        copy.Set(pCopy);
    }
    return TranslateTiles(pImage, copy.Get(), pRect, pProgress, path);
}
