// Channel exchange, 16-to-8-bit conversion and packed RGB export of tiled images.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "KroZColorConvert.h"
#include "KroZMem.h"
#include "KroZTccb.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbSequentialHolder.h"
#include "KroZTccbTools.h"

namespace {

constexpr KroZTccbPixelsIO::_ORIENTATION kTopLeft = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;

bool NamesOther(int sel) { return sel >= KroZTccbTools::XCHG_OTHER && sel <= KroZTccbTools::XCHG_OTHER_INVERTED + 3; }

// One output byte from the pixel as read (p), the other image's pixel (o, may be null when no
// selector names it) and the selector.
uint8_t Select(int sel, int i, const uint8_t* p, const uint8_t* o, bool bScale)
{
    if (sel == KroZTccbTools::XCHG_SAME)
        return p[i];
    if (sel >= KroZTccbTools::XCHG_SELF && sel < KroZTccbTools::XCHG_SELF + 4)
        return p[sel - KroZTccbTools::XCHG_SELF];
    if (sel >= KroZTccbTools::XCHG_SELF_INVERTED && sel < KroZTccbTools::XCHG_SELF_INVERTED + 4)
        return static_cast<uint8_t>(255 - p[sel - KroZTccbTools::XCHG_SELF_INVERTED]);
    if (sel >= KroZTccbTools::XCHG_OTHER && sel < KroZTccbTools::XCHG_OTHER + 4)
        return o[sel - KroZTccbTools::XCHG_OTHER];
    if (sel >= KroZTccbTools::XCHG_OTHER_INVERTED && sel < KroZTccbTools::XCHG_OTHER_INVERTED + 4)
        return static_cast<uint8_t>(255 - o[sel - KroZTccbTools::XCHG_OTHER_INVERTED]);
    if (sel == KroZTccbTools::XCHG_MAX_GREEN_RED)
        return std::max(p[1], p[2]);
    const unsigned value = static_cast<unsigned>(sel) & 0xFFu;
    return static_cast<uint8_t>(i == 3 && bScale ? value * p[3] / 255 : value);
}

// Run accesses ended in reverse order of opening, whatever the outcome.
class RunAccess {
public:
    ~RunAccess()
    {
        if (m_bOpen) {
            _KROZRECT touched;
            m_IO.EndAccess(&touched);
        }
    }
    KROZSTATUS Open(KroZTccb* pTccb, unsigned char bWrite, const _KROZRECT& rect)
    {
        const KROZSTATUS status = m_IO.BeginAccess(pTccb, kTopLeft, bWrite, &rect, 1);
        m_bOpen = status == KROZ_OK;
        return status;
    }
    KroZTccbPixelsIO* operator->() { return &m_IO; }

private:
    KroZTccbPixelsIO m_IO;
    bool m_bOpen = false;
};

std::unique_ptr<uint8_t[]> RunBuffer(const KroZTccbPixelsIO& io)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(io.GetRunLength()) * 4]);
}

// The block starts at or before v and the block end after v - 1, in one image's geometry.
int64_t BlockStart(int64_t v, int32_t size) { return KroZTccb::FloorDiv(v, size) * size; }
int64_t BlockEnd(int64_t v, int32_t size) { return (KroZTccb::FloorDiv(v - 1, size) + 1) * size; }

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

KroZRect WholeBlocks(const KroZRect& r, const KroZTccb& a, const KroZTccb& b)
{
    KroZRect out(Clamp32(std::min(BlockStart(r.left, a.GetBlockWidth()), BlockStart(r.left, b.GetBlockWidth()))),
                 Clamp32(std::min(BlockStart(r.top, a.GetBlockHeight()), BlockStart(r.top, b.GetBlockHeight()))),
                 Clamp32(std::max(BlockEnd(r.right, a.GetBlockWidth()), BlockEnd(r.right, b.GetBlockWidth()))),
                 Clamp32(std::max(BlockEnd(r.bottom, a.GetBlockHeight()), BlockEnd(r.bottom, b.GetBlockHeight()))));
    return out.IsEmpty() ? KroZRect() : out;
}

} // namespace

KROZSTATUS KroZTccbTools::XchgChannelData(KroZTccb* pTccb, KroZRect rect, int sel0, int sel1, int sel2, int sel3,
                                          const KroZTccb* pOther, KroZRect* pOtherRect, unsigned char bScale)
{
    const int sel[4] = {sel0, sel1, sel2, sel3};
    if (pTccb == nullptr || pTccb->GetPixelBytes() != 4 || (pOther != nullptr && pOther->GetPixelBytes() != 4))
        return KROZ_ERR_FAILED;
    if (pOther == nullptr && std::any_of(sel, sel + 4, NamesOther))
        return KROZ_ERR_FAILED;
    if (rect.IsEmpty())
        return KROZ_OK;
    KroZRect otherRect = rect;
    if (pOtherRect != nullptr && static_cast<int64_t>(pOtherRect->right) - pOtherRect->left ==
                                     static_cast<int64_t>(rect.right) - rect.left &&
        static_cast<int64_t>(pOtherRect->bottom) - pOtherRect->top == static_cast<int64_t>(rect.bottom) - rect.top)
        otherRect = *pOtherRect;

    RunAccess reader;
    RunAccess otherReader;
    if (const KROZSTATUS status = reader.Open(pTccb, 0, rect); status != KROZ_OK)
        return status;
    // Only read: the run access takes a non-const image for its writers.
    if (pOther != nullptr) {
        if (const KROZSTATUS status = otherReader.Open(const_cast<KroZTccb*>(pOther), 0, otherRect); status != KROZ_OK)
            return status;
    }
    std::unique_ptr<uint8_t[]> row = RunBuffer(*reader.operator->());
    std::unique_ptr<uint8_t[]> otherRow = pOther != nullptr ? RunBuffer(*otherReader.operator->()) : nullptr;
    if (row == nullptr || (pOther != nullptr && otherRow == nullptr))
        return KROZ_ERR_FAILED;
    RunAccess writer;
    if (const KROZSTATUS status = writer.Open(pTccb, 1, rect); status != KROZ_OK)
        return status;

    const int width = reader->GetRunLength();
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        if (const KROZSTATUS status = reader->GetPixels(row.get()); status != KROZ_OK)
            return status;
        if (pOther != nullptr) {
            if (const KROZSTATUS status = otherReader->GetPixels(otherRow.get()); status != KROZ_OK)
                return status;
        }
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row.get() + static_cast<size_t>(x) * 4;
            const uint8_t* o = otherRow != nullptr ? otherRow.get() + static_cast<size_t>(x) * 4 : nullptr;
            uint8_t out[4];
            for (int i = 0; i < 4; ++i)
                out[i] = Select(sel[i], i, p, o, bScale != 0);
            std::memcpy(p, out, 4);
        }
        if (const KROZSTATUS status = writer->SetPixels(row.get()); status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::Convert64to32(KroZTccb* pDst, KroZTccb* pSrc, const KroZRect& rect,
                                        KroZColorConvert* pConvert, KroZRect* pCovered)
{
    if (pDst == nullptr || pSrc == nullptr || pConvert == nullptr || pSrc->GetPixelBytes() != 8 ||
        pDst->GetPixelBytes() != 4)
        return KROZ_ERR_FAILED;
    if (rect.left >= rect.right && rect.top >= rect.bottom)
        return KROZ_ERR_FAILED;
    const KroZRect r = pCovered != nullptr ? WholeBlocks(rect, *pSrc, *pDst) : rect;

    KroZTccbSequentialHolder reader(pSrc, r, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    KroZTccbSequentialHolder writer(pDst, r, 1, 1, 1, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    if (!reader || !writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    if (width > INT32_MAX / 4)
        return KROZ_ERR_NO_MEMORY;
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> temp(
        KroZMem::AllocTemp(static_cast<int32_t>(width * 4)), KroZMem::FreeTemp);
    if (temp == nullptr)
        return KROZ_ERR_NO_MEMORY;
    auto* pRow = reinterpret_cast<_KROZPIXEL32*>(temp.get());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const auto* pLine = static_cast<const _KROZPIXEL64*>(reader->GetLine());
        if (pLine == nullptr)
            return KROZ_ERR_TCCB_NO_ACCESS;
        if (const int status = pConvert->ConvertTo32(pRow, pLine, static_cast<int>(width)); status != 0)
            return static_cast<KROZSTATUS>(status);
        if (const KROZSTATUS status = writer->SetLine(pRow); status != KROZ_OK)
            return status;
    }
    if (const KROZSTATUS status = writer.End(); status != KROZ_OK)
        return status;
    if (pCovered != nullptr)
        *pCovered = r;
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::MakeRGBPixelBuffer(KroZTccb* pTccb, KroZBuffer<unsigned char>* pBuffer, const KroZRect* pRect)
{
    if (pTccb == nullptr || pBuffer == nullptr)
        return KROZ_ERR_FAILED;
    const int pixelBytes = pTccb->GetPixelBytes();
    if (pixelBytes != 4 && pixelBytes != 8)
        return KROZ_ERR_FAILED;
    const size_t outBytes = pixelBytes == 4 ? 3 : 6;
    const KroZRect r = pRect != nullptr ? *pRect : KroZRect(pTccb->GetValidRect());
    if (r.IsEmpty())
        return KROZ_ERR_FAILED;
    const size_t width = static_cast<size_t>(static_cast<int64_t>(r.right) - r.left);
    const size_t height = static_cast<size_t>(static_cast<int64_t>(r.bottom) - r.top);
    // KroZBuffer counts in int32.
    if (width > static_cast<size_t>(INT32_MAX) / outBytes / height)
        return KROZ_ERR_FAILED;
    const size_t rowBytes = width * outBytes;
    pBuffer->m_FailAllocRetryCnt = KroZBufferBase::m_FailAllocRetryCntDefault.load(std::memory_order_relaxed);
    if (pBuffer->NewFunc(static_cast<int32_t>(rowBytes * height), 1) == nullptr)
        return KROZ_ERR_FAILED;

    KroZTccbSequentialHolder reader(pTccb, r, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    if (!reader) {
        pBuffer->DeleteFunc();
        return KROZ_ERR_TCCB_NO_ACCESS;
    }
    unsigned char* out = pBuffer->GetBuffer();
    for (size_t y = 0; y < height; ++y, out += rowBytes) {
        const void* pLine = reader->GetLine();
        if (pLine == nullptr) {
            pBuffer->DeleteFunc();
            return KROZ_ERR_TCCB_NO_ACCESS;
        }
        for (size_t x = 0; x < width; ++x) {
            if (pixelBytes == 4) {
                const auto* p = static_cast<const uint8_t*>(pLine) + x * 4;
                const uint8_t rgb[3] = {p[2], p[1], p[0]};
                std::memcpy(out + x * 3, rgb, 3);
            } else {
                _KROZPIXEL64 p;
                std::memcpy(&p, static_cast<const uint8_t*>(pLine) + x * 8, 8);
                const uint16_t rgb[3] = {p.r, p.g, p.b};
                std::memcpy(out + x * 6, rgb, 6);
            }
        }
    }
    return KROZ_OK;
}
