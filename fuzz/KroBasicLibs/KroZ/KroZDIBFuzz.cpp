// A bitmap block (40-byte header, masks, palette, pixels or RLE4/RLE8 data), or a BMP file whose
// block is taken out as a BMP reader would: RLE data is expanded, then the block is used as a
// bitmap, its pixels read and blitted.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "KroZDIB.h"

namespace {

// Blocks larger than this are refused by the caller before any pixel is touched, as a reader
// with a memory budget would.
constexpr uint32_t kMaxBlockBytes = 1 << 20;
constexpr size_t kHeaderBytes = sizeof(tagKRO_WBITMAPINFOHEADER);

uint32_t Le32(uint8_t const* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// The bitmap block of a BMP file: a longer (V4/V5) info header is cut to 40 bytes, keeping the
// masks it holds for compression 3. Any other input is taken as a block already.
std::vector<uint8_t> BlockOf(uint8_t const* data, size_t size)
{
    if (size < 14 + kHeaderBytes || data[0] != 'B' || data[1] != 'M')
        return std::vector<uint8_t>(data, data + size);
    uint8_t const* info = data + 14;
    const uint32_t infoBytes = Le32(info);
    if (infoBytes <= kHeaderBytes || infoBytes > size - 14)
        return std::vector<uint8_t>(info, data + size);
    std::vector<uint8_t> block(info, info + kHeaderBytes);
    const uint32_t forty = kHeaderBytes;
    std::memcpy(block.data(), &forty, 4);
    if (Le32(info + 16) == KroZDIB::COMPRESSION_BITFIELDS && infoBytes >= kHeaderBytes + 12)
        block.insert(block.end(), info + kHeaderBytes, info + kHeaderBytes + 12);
    block.insert(block.end(), info + infoBytes, data + size);
    return block;
}

// Reads rows and pixels (a sample of at most 256 x 256, the last row and column always among
// them) and blits the bitmap both ways with a small one.
void UseBitmap(KroZDIB& dib)
{
    const int width = dib.GetWidth();
    const int lines = dib.GetLineCount();
    // A bitmap of no rows may declare any width: a reader sizes nothing from it.
    if (lines <= 0 || size_t(width) * 4 > 4 * size_t(kMaxBlockBytes))
        return;
    // Up-converted rows have 4 bytes a pixel.
    std::vector<uint8_t> row(std::max<size_t>(dib.GetLineBytes(), size_t(width) * 4));
    // Sampled in 64 bits: a bitmap of width 0 may declare two billion rows.
    const int64_t stepX = std::max(1, width / 256);
    const int64_t stepY = std::max(1, lines / 256);
    for (int64_t y = 0; y < lines; y = y + stepY < lines || y == lines - 1 ? y + stepY : lines - 1) {
        dib.GetHLine(int(y), row.data());
        dib.GetHLineUpConverting(int(y), row.data());
        for (int64_t x = 0; x < width; x = x + stepX < width || x == width - 1 ? x + stepX : width - 1) {
            tagKRO_WRGBQUAD colour;
            dib.GetPixel(int(x), int(y), &colour);
        }
    }
    KroZDIB small(7, 5, 24, 0);
    if (!small.IsAlive())
        return;
    small.Init4BytePadding(0);
    const KroZRect all(0, 0, dib.GetWidth(), dib.GetLineCount());
    small.StretchBlt(dib, all, KroZRect(0, 0, 7, 5));
    small.BitBlt(dib, 1, 1, 6, 4, 0, 0);
    small.RotateBltR(dib, all, KroZRect(0, 0, 7, 5), 0.5, 0);
}

// A block without RLE: sized from its header, padded with zeros when the input is shorter.
void UsePlain(std::vector<uint8_t> block)
{
    // The header, masks and a full palette are there to be read before the size is known.
    block.resize(std::max<size_t>(block.size(), kHeaderBytes + 12 + 1024));
    KroZDIB probe;
    if (probe.Handle(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(block.data())) != 1 ||
        probe.GetTotalBytes() > kMaxBlockBytes)
        return;
    block.resize(std::max<size_t>(block.size(), probe.GetTotalBytes()));
    KroZDIB dib;
    if (dib.Handle(reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(block.data())) == 1) {
        UseBitmap(dib);
        KroZDIB copy(dib);
        copy.Init4BytePadding(0);
    }
}

void UseRle(std::vector<uint8_t> const& block)
{
    auto const* header = reinterpret_cast<tagKRO_WBITMAPINFOHEADER const*>(block.data());
    const uint32_t required = KroZDIB::CalcDecodeBufferSize(header);
    if (required == 0 || required > kMaxBlockBytes)
        return;
    std::vector<uint8_t> decoded(required);
    auto* out = reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(decoded.data());
    if (KroZDIB::DecodeRLE(header, block.size(), out, decoded.size(), nullptr, 0) != 1)
        return;
    KroZDIB dib;
    if (dib.Handle(out) == 1)
        UseBitmap(dib);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<uint8_t> block = BlockOf(data, size);
    if (block.size() < kHeaderBytes)
        return 0;
    if (KroZDIB::IsRLECompression(reinterpret_cast<tagKRO_WBITMAPINFOHEADER const*>(block.data())))
        UseRle(block);
    else
        UsePlain(std::move(block));
    return 0;
}
