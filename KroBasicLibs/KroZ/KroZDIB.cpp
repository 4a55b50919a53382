#include "KroZDIB.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

#include "KroZDIBInternal.h"

using namespace KroZDIBInternal;

namespace {

// Where a new header's parts go, as CreateDIB and ReinitializeDIB lay them out.
struct NewLayout {
    int bitCount;
    bool masks;
    int paletteNum;
    uint32_t imageBytes;
    uint32_t maskBytes;
    uint64_t bodyBytes;  // header, masks, and the palette and image of the kind
};

bool PlanNewLayout(int width, int height, int bitCountArg, int kind, int paletteRequest, NewLayout* p)
{
    p->bitCount = bitCountArg & ~KroZDIB::kNoMasks;
    const int maxPalette = KroZDIB::CalcPaletteNum(p->bitCount);
    if (maxPalette < 0 || kind < KroZDIB::KIND_HEADER || kind > KroZDIB::KIND_FULL)
        return false;
    p->paletteNum = maxPalette;
    if (kind != KroZDIB::KIND_HEADER && paletteRequest > 0) {
        if (paletteRequest > maxPalette)
            return false;
        p->paletteNum = paletteRequest;
    }
    uint64_t line = 0;
    uint64_t image = 0;
    if (!PlanRows(width, height, p->bitCount, &line, &image))
        return false;
    p->imageBytes = static_cast<uint32_t>(image);
    p->masks = (bitCountArg & KroZDIB::kNoMasks) == 0 && (p->bitCount == 16 || p->bitCount == 32);
    p->maskBytes = p->masks ? 12 : 0;
    p->bodyBytes = kHeaderBytes + p->maskBytes;
    if (kind >= KroZDIB::KIND_HEADER_PALETTE)
        p->bodyBytes += 4ull * static_cast<uint64_t>(p->paletteNum);
    if (kind == KroZDIB::KIND_FULL)
        p->bodyBytes += image;
    return true;
}

void WriteNewHeader(tagKRO_WBITMAPINFOHEADER* h, int width, int height, const NewLayout& layout)
{
    h->biSize = kHeaderBytes;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<uint16_t>(layout.bitCount);
    h->biCompression = layout.masks ? KroZDIB::COMPRESSION_BITFIELDS : KroZDIB::COMPRESSION_RGB;
    h->biSizeImage = layout.imageBytes;
    h->biXPelsPerMeter = 3780;
    h->biYPelsPerMeter = 3780;
    h->biClrUsed = static_cast<uint32_t>(layout.paletteNum);
    h->biClrImportant = 0;
    if (!layout.masks)
        return;
    uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    if (layout.bitCount == 32) {
        // The low byte of a 32-bit pixel with masks is unused: then blue, green and red.
        masks[0] = 0xFF000000u;
        masks[1] = 0x00FF0000u;
        masks[2] = 0x0000FF00u;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(h) + kHeaderBytes, masks, sizeof masks);
}

uint16_t Load16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Load32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A 12-bit channel to 8 bits: full scale (4096 and above) stays full scale.
uint8_t Channel12To8(uint16_t v)
{
    return v >= 4096 ? 255 : static_cast<uint8_t>(v >> 4);
}

}  // namespace

KroZDIB::KroZDIB() : m_pAllocated(nullptr), m_nExtraSize(0)
{
    Reset();
}

KroZDIB::KroZDIB(const tagKRO_WBITMAPINFOHEADER* pHeader) : KroZDIB()
{
    if (pHeader != nullptr)
        Create(pHeader);
}

KroZDIB::KroZDIB(int nWidth, int nHeight, int nBitCount, uint32_t nExtraSize) : KroZDIB()
{
    m_nExtraSize = nExtraSize;
    Create(nWidth, nHeight, nBitCount);
}

KroZDIB::KroZDIB(const KroZDIB& other) : KroZDIB()
{
    Create(other);
}

KroZDIB::~KroZDIB()
{
    DeleteDIB(m_pAllocated);
}

// Empties everything but the owned block and the extra size.
void KroZDIB::Reset()
{
    m_pHeader = nullptr;
    m_pInfoHeader = nullptr;
    m_pPixel = nullptr;
    m_pPalette = nullptr;
    m_pMask = nullptr;
    m_nLineBytes = 0;
    m_nImageBytes = 0;
    m_nTotalBytes = 0;
    m_nMaskBytes = 0;
    m_nPaletteNum = 0;
    std::fill(std::begin(m_nMaskBitCount), std::end(m_nMaskBitCount), 0);
    std::fill(std::begin(m_nMaskShift), std::end(m_nMaskShift), 0);
    m_nSeqLine[0] = m_nSeqLine[1] = 0;
    m_pSeqLine = nullptr;
    m_nSeqStep = 0;
    std::fill(std::begin(m_nUserMargin), std::end(m_nUserMargin), 0);
}

void KroZDIB::Swap(KroZDIB& other)
{
    std::swap(m_pAllocated, other.m_pAllocated);
    std::swap(m_pHeader, other.m_pHeader);
    std::swap(m_pInfoHeader, other.m_pInfoHeader);
    std::swap(m_pPixel, other.m_pPixel);
    std::swap(m_pPalette, other.m_pPalette);
    std::swap(m_pMask, other.m_pMask);
    std::swap(m_nLineBytes, other.m_nLineBytes);
    std::swap(m_nImageBytes, other.m_nImageBytes);
    std::swap(m_nTotalBytes, other.m_nTotalBytes);
    std::swap(m_nMaskBytes, other.m_nMaskBytes);
    std::swap(m_nPaletteNum, other.m_nPaletteNum);
    std::swap(m_nMaskBitCount, other.m_nMaskBitCount);
    std::swap(m_nMaskShift, other.m_nMaskShift);
    std::swap(m_nSeqLine, other.m_nSeqLine);
    std::swap(m_pSeqLine, other.m_pSeqLine);
    std::swap(m_nSeqStep, other.m_nSeqStep);
    std::swap(m_nExtraSize, other.m_nExtraSize);
    std::swap(m_nUserMargin, other.m_nUserMargin);
}

int KroZDIB::Create(int nWidth, int nHeight, int nBitCount)
{
    uint32_t size = 0;
    tagKRO_WBITMAPINFOHEADER* block = CreateDIB(nWidth, nHeight, nBitCount, KIND_FULL, 0, &size, m_nExtraSize);
    DeleteDIB(m_pAllocated);
    m_pAllocated = block;
    Reset();
    if (block == nullptr)
        return 0;
    if (Handle(block) == 0) {
        // A bitmap that could not take its own new block must not look alive.
        Delete();
        return 0;
    }
    return 1;
}

int KroZDIB::Create(const tagKRO_WBITMAPINFOHEADER* pHeader)
{
    if (pHeader == nullptr)
        return 0;
    const tagKRO_WBITMAPINFOHEADER given = *pHeader;
    const int flag = given.biCompression == COMPRESSION_BITFIELDS ? 0 : kNoMasks;
    if (Create(given.biWidth, given.biHeight, given.biBitCount | flag) == 0)
        return 0;
    m_pInfoHeader->biXPelsPerMeter = given.biXPelsPerMeter;
    m_pInfoHeader->biYPelsPerMeter = given.biYPelsPerMeter;
    m_pInfoHeader->biClrImportant = given.biClrImportant;
    return 1;
}

int KroZDIB::Create(const tagKRO_WBITMAPINFO* pInfo)
{
    if (pInfo == nullptr)
        return 0;
    // The given block may lie inside the one this bitmap owns, so it is examined before that
    // block is replaced.
    KroZDIB given;
    if (given.Handle(const_cast<tagKRO_WBITMAPINFOHEADER*>(&pInfo->bmiHeader)) == 0) {
        Delete();
        return 0;
    }
    KroZDIB made;
    made.m_nExtraSize = m_nExtraSize;
    if (made.Create(&pInfo->bmiHeader) == 0) {
        Delete();
        return 0;
    }
    if (given.m_pMask != nullptr && made.m_pMask != nullptr)
        std::memcpy(made.m_pMask, given.m_pMask, 12);
    for (int i = 0; i < made.m_nPaletteNum; ++i)
        made.m_pPalette[i] = i < given.m_nPaletteNum ? given.m_pPalette[i] : tagKRO_WRGBQUAD{0, 0, 0, 0};
    Swap(made);
    return 1;
}

int KroZDIB::Create(const KroZDIB& other)
{
    if (&other == this)
        return IsAlive() ? 1 : 0;
    KroZDIB made;
    made.m_nExtraSize = other.m_nExtraSize;
    if (other.m_pHeader == nullptr || made.Create(other.m_pHeader) == 0) {
        Delete();
        m_nExtraSize = other.m_nExtraSize;
        return 0;
    }
    if (other.m_pPixel != nullptr)
        std::memcpy(made.m_pPixel, other.m_pPixel, std::min(made.m_nImageBytes, other.m_nImageBytes));
    Swap(made);
    return 1;
}

KroZDIB& KroZDIB::operator=(const KroZDIB& other)
{
    Create(other);
    return *this;
}

int KroZDIB::Handle(tagKRO_WBITMAPINFOHEADER* pHeader)
{
    if (pHeader == nullptr || IsRLECompression(pHeader))
        return 0;
    Reset();
    const tagKRO_WBITMAPINFOHEADER& h = *pHeader;
    uint64_t line = 0;
    uint64_t image = 0;
    // A header from outside with no columns or no rows describes no bitmap; taking it would let
    // callers size row buffers from a width (or walk billions of rows) that hold nothing.
    if (h.biWidth == 0 || h.biHeight == 0)
        return 0;
    if (h.biSize != kHeaderBytes || !PlanRows(h.biWidth, h.biHeight, h.biBitCount, &line, &image))
        return 0;
    if (h.biCompression != COMPRESSION_RGB && h.biCompression != COMPRESSION_BITFIELDS)
        return 0;
    if (h.biCompression != COMPRESSION_RGB && h.biSizeImage != image)
        return 0;
    const int maxPalette = CalcPaletteNum(h.biBitCount);
    if (maxPalette < 0 || h.biClrUsed > static_cast<uint32_t>(maxPalette)) {
        m_nPaletteNum = -1;
        return 0;
    }
    const int paletteNum = h.biClrUsed == 0 ? maxPalette : static_cast<int>(h.biClrUsed);
    const uint32_t maskBytes = CalcMaskBytesFromCompression(h.biCompression);
    if (maskBytes == 0 && h.biBitCount == 16)
        return 0;
    const uint64_t total = kHeaderBytes + maskBytes + 4ull * static_cast<uint64_t>(paletteNum) + image;
    if (total > kMax32)
        return 0;

    uint8_t* base = reinterpret_cast<uint8_t*>(pHeader);
    m_pHeader = reinterpret_cast<tagKRO_WBITMAPINFO*>(pHeader);
    m_pInfoHeader = pHeader;
    m_nLineBytes = static_cast<uint32_t>(line);
    m_nImageBytes = static_cast<uint32_t>(image);
    m_nMaskBytes = maskBytes;
    m_nPaletteNum = paletteNum;
    m_nTotalBytes = static_cast<uint32_t>(total);
    m_pMask = maskBytes != 0 ? reinterpret_cast<uint32_t*>(base + kHeaderBytes) : nullptr;
    m_pPalette = reinterpret_cast<tagKRO_WRGBQUAD*>(base + kHeaderBytes + maskBytes);
    m_pPixel = base + kHeaderBytes + maskBytes + 4u * static_cast<uint32_t>(paletteNum);
    if (m_pMask != nullptr) {
        uint32_t masks[3];
        std::memcpy(masks, m_pMask, sizeof masks);
        uint32_t rest = ~(masks[0] | masks[1] | masks[2]);
        if (h.biBitCount == 16)
            rest &= 0xFFFF;
        const uint32_t all[4] = {masks[0], masks[1], masks[2], rest};
        for (int i = 0; i < 4; ++i) {
            m_nMaskBitCount[i] = std::popcount(all[i]);
            m_nMaskShift[i] = all[i] == 0 ? 0 : std::countr_zero(all[i]);
        }
    }
    return 1;
}

KroZDIB& KroZDIB::operator=(tagKRO_WBITMAPINFOHEADER* pHeader)
{
    Handle(pHeader);
    return *this;
}

void* KroZDIB::SetAllocatedMemory(void* pBlock)
{
    if (pBlock != m_pAllocated) {
        FreeMemory();
        m_pAllocated = static_cast<tagKRO_WBITMAPINFOHEADER*>(pBlock);
    }
    return pBlock;
}

int KroZDIB::Delete()
{
    const int freed = m_pAllocated != nullptr ? 1 : 0;
    DeleteDIB(m_pAllocated);
    m_pAllocated = nullptr;
    Reset();
    return freed;
}

int KroZDIB::FreeMemory()
{
    if (m_pAllocated == nullptr)
        return 0;
    const bool headerInside = m_pInfoHeader == m_pAllocated;
    DeleteDIB(m_pAllocated);
    m_pAllocated = nullptr;
    if (headerInside)
        Reset();
    return 1;
}

int KroZDIB::CopyEqual(const KroZDIB& other)
{
    if (&other == this || m_pHeader == nullptr || other.m_pHeader == nullptr)
        return 0;
    if (GetWidth() != other.GetWidth() || GetHeight() != other.GetHeight() ||
        GetBitCount() != other.GetBitCount() || m_nPaletteNum != other.m_nPaletteNum ||
        m_nMaskBytes != other.m_nMaskBytes || m_nExtraSize != other.m_nExtraSize ||
        m_nTotalBytes != other.m_nTotalBytes)
        return 0;
    // Extra bytes exist only behind blocks made here; pixels set elsewhere are copied apart.
    const bool extra = m_pInfoHeader == m_pAllocated && other.m_pInfoHeader == other.m_pAllocated;
    const uint32_t tableBytes = m_nMaskBytes + 4u * static_cast<uint32_t>(m_nPaletteNum);
    std::memcpy(reinterpret_cast<uint8_t*>(m_pInfoHeader) + kHeaderBytes,
                reinterpret_cast<const uint8_t*>(other.m_pInfoHeader) + kHeaderBytes, tableBytes);
    std::memcpy(m_pPixel, other.m_pPixel, m_nImageBytes);
    if (extra && m_pPixel == reinterpret_cast<uint8_t*>(m_pInfoHeader) + kHeaderBytes + tableBytes &&
        other.m_pPixel == reinterpret_cast<const uint8_t*>(other.m_pInfoHeader) + kHeaderBytes + tableBytes)
        std::memcpy(m_pPixel + m_nImageBytes, other.m_pPixel + m_nImageBytes, m_nExtraSize);
    return 1;
}

int KroZDIB::ReinitializeDIB(int nWidth, int nHeight, int nBitCount, int nKind, int nPaletteNum, uint32_t nExtra)
{
    if (m_pHeader == nullptr || m_nTotalBytes == 0 || m_pAllocated == nullptr || m_pInfoHeader != m_pAllocated)
        return 0;
    NewLayout layout{};
    if (!PlanNewLayout(nWidth, nHeight, nBitCount, nKind, nPaletteNum, &layout))
        return 0;
    const uint64_t room = static_cast<uint64_t>(m_nTotalBytes) + m_nExtraSize;
    if (room < layout.bodyBytes + nExtra)
        return 0;
    tagKRO_WBITMAPINFOHEADER* header = m_pInfoHeader;
    WriteNewHeader(header, nWidth, nHeight, layout);
    const uint32_t extraSize = static_cast<uint32_t>(room - layout.bodyBytes);
    const int result = Handle(header);
    m_nExtraSize = extraSize;
    return result;
}

int KroZDIB::GetWidth() const
{
    return m_pInfoHeader != nullptr ? m_pInfoHeader->biWidth : 0;
}

int KroZDIB::GetHeight() const
{
    return m_pInfoHeader != nullptr ? m_pInfoHeader->biHeight : 0;
}

int KroZDIB::GetLineCount() const
{
    if (m_pInfoHeader == nullptr)
        return 0;
    const int64_t h = m_pInfoHeader->biHeight;
    return static_cast<int>(std::min<int64_t>(h < 0 ? -h : h, std::numeric_limits<int>::max()));
}

uint16_t KroZDIB::GetBitCount() const
{
    return m_pInfoHeader != nullptr ? m_pInfoHeader->biBitCount : 0;
}

int KroZDIB::GetSize(int* pWidth, int* pHeight, int* pBitCount) const
{
    if (m_pInfoHeader == nullptr)
        return 0;
    if (pWidth != nullptr)
        *pWidth = GetWidth();
    if (pHeight != nullptr)
        *pHeight = GetHeight();
    if (pBitCount != nullptr)
        *pBitCount = GetBitCount();
    return 1;
}

KroZRect KroZDIB::GetSizeRect(const KroZPoint& point) const
{
    return GetSizeRect(point.x, point.y);
}

KroZRect KroZDIB::GetSizeRect(int x, int y) const
{
    return KroZRect(x, y, x + GetWidth(), y + GetLineCount());
}

uint32_t KroZDIB::SetLineBytes(uint32_t nBytes)
{
    if (m_pInfoHeader == nullptr || nBytes == 0)
        return 0;
    const uint64_t image = static_cast<uint64_t>(nBytes) * static_cast<uint64_t>(GetLineCount());
    const uint64_t total = kHeaderBytes + m_nMaskBytes + 4ull * static_cast<uint64_t>(m_nPaletteNum) + image;
    if (total > kMax32)
        return 0;
    m_nLineBytes = nBytes;
    m_nImageBytes = static_cast<uint32_t>(image);
    m_pInfoHeader->biSizeImage = m_nImageBytes;
    m_nTotalBytes = static_cast<uint32_t>(total);
    return m_nLineBytes;
}

int KroZDIB::GetHeaderSize(int nFlags) const
{
    if (m_pInfoHeader == nullptr)
        return -1;
    int64_t size = m_pInfoHeader->biSize;
    if (nFlags & 1)
        size += 4 * static_cast<int64_t>(m_nPaletteNum);
    if ((nFlags & 2) && m_pInfoHeader->biCompression == COMPRESSION_BITFIELDS)
        size += 12;
    return static_cast<int>(std::min<int64_t>(size, std::numeric_limits<int>::max()));
}

int KroZDIB::SetDPI(uint32_t nX, uint32_t nY)
{
    if (m_pInfoHeader == nullptr)
        return 0;
    m_pInfoHeader->biXPelsPerMeter = static_cast<int32_t>(DPItoDPM(nX));
    m_pInfoHeader->biYPelsPerMeter = static_cast<int32_t>(DPItoDPM(nY));
    return 1;
}

int KroZDIB::GetDPI(uint32_t* pX, uint32_t* pY) const
{
    if (m_pInfoHeader == nullptr)
        return 0;
    if (pX != nullptr)
        *pX = DPMtoDPI(static_cast<uint32_t>(m_pInfoHeader->biXPelsPerMeter));
    if (pY != nullptr)
        *pY = DPMtoDPI(static_cast<uint32_t>(m_pInfoHeader->biYPelsPerMeter));
    return 1;
}

int KroZDIB::SetPalette(int nIndex, tagKRO_WRGBQUAD colour)
{
    if (m_pHeader == nullptr || m_pPalette == nullptr || nIndex < 0 || nIndex >= m_nPaletteNum)
        return 0;
    m_pPalette[nIndex] = colour;
    return 1;
}

int KroZDIB::GetPalette(int nIndex, tagKRO_WRGBQUAD* pColour) const
{
    if (m_pHeader == nullptr || m_pPalette == nullptr || pColour == nullptr || nIndex < 0 || nIndex >= m_nPaletteNum)
        return 0;
    *pColour = m_pPalette[nIndex];
    return 1;
}

uint32_t KroZDIB::GetPalette(int nIndex) const
{
    tagKRO_WRGBQUAD colour{};
    return GetPalette(nIndex, &colour) ? ColourValue(colour) : 0;
}

uint32_t KroZDIB::GetMask(int nIndex) const
{
    if (m_pMask == nullptr || nIndex < 0 || nIndex > 2)
        return 0;
    uint32_t v = 0;
    std::memcpy(&v, m_pMask + nIndex, sizeof v);
    return v;
}

int KroZDIB::SetMask(int nIndex, uint32_t nValue)
{
    if (m_pMask == nullptr || nIndex < 0 || nIndex > 2)
        return 0;
    std::memcpy(m_pMask + nIndex, &nValue, sizeof nValue);
    return 1;
}

uint8_t* KroZDIB::GetLineAddress(int y) const
{
    if (m_pInfoHeader == nullptr || m_pPixel == nullptr || y < 0 || y >= GetLineCount())
        return nullptr;
    const size_t row = m_pInfoHeader->biHeight < 0 ? static_cast<size_t>(y)
                                                   : static_cast<size_t>(GetLineCount() - 1 - y);
    return m_pPixel + row * m_nLineBytes;
}

int KroZDIB::GetHLine(int y, void* pDest) const
{
    const uint8_t* row = GetLineAddress(y);
    if (row == nullptr || pDest == nullptr)
        return 0;
    std::memcpy(pDest, row, m_nLineBytes);
    return 1;
}

int KroZDIB::SetHLine(int y, const void* pSource)
{
    uint8_t* row = GetLineAddress(y);
    if (row == nullptr || pSource == nullptr)
        return 0;
    std::memcpy(row, pSource, m_nLineBytes);
    return 1;
}

int KroZDIB::SeqReadInit(int nFirst, int nLast)
{
    const int lines = GetLineCount();
    if (m_pInfoHeader == nullptr || nFirst < 0 || nFirst >= lines || nLast < 0 || nLast > lines)
        return 0;
    m_nSeqLine[0] = nFirst;
    m_nSeqLine[1] = nLast;
    m_pSeqLine = GetLineAddress(nFirst);
    const int32_t step = static_cast<int32_t>(m_nLineBytes);
    m_nSeqStep = m_pInfoHeader->biHeight < 0 ? step : -step;
    if (nLast < nFirst)
        m_nSeqStep = -m_nSeqStep;
    return 1;
}

uint8_t* KroZDIB::GetPixelAddress(const _KROZPOINT& point) const
{
    return GetPixelAddress(point.x, point.y);
}

uint8_t* KroZDIB::GetPixelAddress(int x, int y) const
{
    if (x < 0 || x >= GetWidth())
        return nullptr;
    uint8_t* row = GetLineAddress(y);
    if (row == nullptr)
        return nullptr;
    return row + static_cast<size_t>(x) * GetBitCount() / 8;
}

int KroZDIB::GetPixel(int x, int y, uint8_t* pRaw) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    if (p == nullptr || pRaw == nullptr)
        return 0;
    switch (GetBitCount()) {
    case 1:
        *pRaw = static_cast<uint8_t>(*p >> (7 - x % 8) & 1);
        break;
    case 4:
        *pRaw = static_cast<uint8_t>(x % 2 == 0 ? *p >> 4 : *p & 0x0F);
        break;
    default:
        std::memcpy(pRaw, p, GetBitCount() / 8u);
        break;
    }
    return 1;
}

int KroZDIB::GetPixel(const _KROZPOINT& point, uint8_t* pRaw) const
{
    return GetPixel(point.x, point.y, pRaw);
}

// A mask channel scaled to 8 bits. Channels wider than 8 bits keep their top 8 bits.
uint8_t KroZDIB::ScaledMaskChannel(uint32_t value, int nChannel) const
{
    const uint32_t mask = nChannel < 3 ? GetMask(nChannel) : ~(GetMask(0) | GetMask(1) | GetMask(2));
    const int bits = m_nMaskBitCount[nChannel];
    const uint32_t v = (value & mask) >> m_nMaskShift[nChannel];
    return static_cast<uint8_t>(bits <= 8 ? v << (8 - bits) : v >> (bits - 8));
}

void KroZDIB::ColourOf(const uint8_t* p, int x, bool bApplyMasks32, tagKRO_WRGBQUAD* c) const
{
    *c = {0, 0, 0, 0};
    switch (GetBitCount()) {
    case 1:
    case 4:
    case 8: {
        uint8_t index = 0;
        if (GetBitCount() == 8)
            index = *p;
        else if (GetBitCount() == 4)
            index = static_cast<uint8_t>(x % 2 == 0 ? *p >> 4 : *p & 0x0F);
        else
            index = static_cast<uint8_t>(*p >> (7 - x % 8) & 1);
        if (index < m_nPaletteNum && m_pPalette != nullptr)
            *c = m_pPalette[index];
        break;
    }
    case 16:
    case 32: {
        const uint32_t v = GetBitCount() == 16 ? Load16(p) : Load32(p);
        if (m_pMask == nullptr || (GetBitCount() == 32 && !bApplyMasks32)) {
            std::memcpy(c, p, 4);
            break;
        }
        c->rgbRed = ScaledMaskChannel(v, 0);
        c->rgbGreen = ScaledMaskChannel(v, 1);
        c->rgbBlue = ScaledMaskChannel(v, 2);
        c->rgbReserved = GetBitCount() == 16 ? ScaledMaskChannel(v, 3) : 0;
        break;
    }
    case 24:
        c->rgbBlue = p[0];
        c->rgbGreen = p[1];
        c->rgbRed = p[2];
        break;
    case 48:
    case 64:
        c->rgbBlue = Channel12To8(Load16(p));
        c->rgbGreen = Channel12To8(Load16(p + 2));
        c->rgbRed = Channel12To8(Load16(p + 4));
        if (GetBitCount() == 64)
            c->rgbReserved = Channel12To8(Load16(p + 6));
        break;
    default:
        break;
    }
}

int KroZDIB::GetPixel(int x, int y, tagKRO_WRGBQUAD* pColour) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    if (p == nullptr || pColour == nullptr)
        return 0;
    ColourOf(p, x, false, pColour);
    return 1;
}

int KroZDIB::GetPixel(const _KROZPOINT& point, tagKRO_WRGBQUAD* pColour) const
{
    return GetPixel(point.x, point.y, pColour);
}

uint32_t KroZDIB::GetPixel(int x, int y) const
{
    tagKRO_WRGBQUAD colour{};
    return GetPixel(x, y, &colour) ? ColourValue(colour) : 0;
}

uint32_t KroZDIB::GetPixel(const _KROZPOINT& point) const
{
    return GetPixel(point.x, point.y);
}

int KroZDIB::SetPixel(int x, int y, const uint8_t* pRaw)
{
    uint8_t* p = GetPixelAddress(x, y);
    if (p == nullptr || pRaw == nullptr)
        return 0;
    switch (GetBitCount()) {
    case 1:
        return 0;
    case 4:
        *p = static_cast<uint8_t>(x % 2 == 0 ? (*p & 0x0F) | (*pRaw & 0x0F) << 4 : (*p & 0xF0) | (*pRaw & 0x0F));
        return 1;
    default:
        std::memcpy(p, pRaw, GetBitCount() / 8u);
        return 1;
    }
}

int KroZDIB::SetPixel(const _KROZPOINT& point, const uint8_t* pRaw)
{
    return SetPixel(point.x, point.y, pRaw);
}

int KroZDIB::SetPixel(int x, int y, tagKRO_WRGBQUAD colour)
{
    uint8_t* p = GetPixelAddress(x, y);
    if (p == nullptr)
        return 0;
    switch (GetBitCount()) {
    case 16:
        Store16(p, Pack565(colour));
        return 1;
    case 24:
        p[0] = colour.rgbBlue;
        p[1] = colour.rgbGreen;
        p[2] = colour.rgbRed;
        return 1;
    case 32:
        std::memcpy(p, &colour, 4);
        return 1;
    case 48:
    case 64: {
        const uint8_t bytes[4] = {colour.rgbBlue, colour.rgbGreen, colour.rgbRed, colour.rgbReserved};
        const int channels = GetBitCount() / 16;
        for (int i = 0; i < channels; ++i)
            Store16(p + 2 * i, static_cast<uint16_t>(bytes[i] << 4));
        return 1;
    }
    default:
        return 0;
    }
}

int KroZDIB::SetPixel(const _KROZPOINT& point, tagKRO_WRGBQUAD colour)
{
    return SetPixel(point.x, point.y, colour);
}

int KroZDIB::GetHLineUpConverting(int y, void* pDest) const
{
    const uint8_t* row = GetLineAddress(y);
    const int bitCount = GetBitCount();
    if (row == nullptr || pDest == nullptr || !IsRowBitCount(bitCount))
        return 0;
    uint8_t* out = static_cast<uint8_t*>(pDest);
    const int width = GetWidth();
    if (bitCount == 32 && m_pMask == nullptr) {
        std::memcpy(out, row, static_cast<size_t>(width) * 4);
        return 1;
    }
    for (int x = 0; x < width; ++x) {
        tagKRO_WRGBQUAD c{};
        ColourOf(row + static_cast<size_t>(x) * bitCount / 8, x, true, &c);
        // 16-bit rows are widened with a zero fourth byte; 48-bit rows leave it as it was.
        if (bitCount == 16)
            c.rgbReserved = 0;
        std::memcpy(out + 4 * static_cast<size_t>(x), &c, bitCount == 48 ? 3 : 4);
    }
    return 1;
}

int KroZDIB::Init4BytePadding(uint8_t value)
{
    if (m_pInfoHeader == nullptr || IsRLECompression(m_pInfoHeader))
        return 0;
    const uint64_t used = (static_cast<uint64_t>(GetBitCount()) * static_cast<uint64_t>(GetWidth()) + 7) / 8;
    if (used >= m_nLineBytes)
        return 1;
    for (int y = 0; y < GetLineCount(); ++y)
        std::memset(GetLineAddress(y) + used, value, m_nLineBytes - used);
    return 1;
}

uint32_t KroZDIB::CalcLineBytes(int nWidth, int nBitCount)
{
    uint64_t line = 0;
    uint64_t image = 0;
    return PlanRows(nWidth, 1, nBitCount, &line, &image) ? static_cast<uint32_t>(line) : 0;
}

uint32_t KroZDIB::CalcImageBytes(int nWidth, int nHeight, int nBitCount)
{
    uint64_t line = 0;
    uint64_t image = 0;
    return PlanRows(nWidth, nHeight, nBitCount, &line, &image) ? static_cast<uint32_t>(image) : 0;
}

int KroZDIB::CalcPaletteNum(int nBitCount)
{
    switch (nBitCount & ~kNoMasks) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 16:
    case 24:
    case 32:
    case 48:
    case 64:
        return 0;
    default:
        return -1;
    }
}

int KroZDIB::CheckPaletteNum(int nBitCount, int nRequested)
{
    const int maxPalette = CalcPaletteNum(nBitCount);
    if (maxPalette < 0 || nRequested > maxPalette)
        return -1;
    return nRequested == 0 ? maxPalette : nRequested;
}

uint32_t KroZDIB::CalcMaskBytes(int nBitCount)
{
    return nBitCount == 16 || nBitCount == 32 ? 12 : 0;
}

uint32_t KroZDIB::CalcMaskBytesFromCompression(uint32_t nCompression)
{
    return nCompression == COMPRESSION_BITFIELDS ? 12 : 0;
}

uint32_t KroZDIB::CalcPaletteBytes(int nCount)
{
    return 4u * static_cast<uint32_t>(nCount);
}

uint32_t KroZDIB::DPMtoDPI(uint32_t nPelsPerMeter)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(nPelsPerMeter) * 254 + 5000) / 10000);
}

uint32_t KroZDIB::DPItoDPM(uint32_t nDotsPerInch)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(nDotsPerInch) * 10000 / 2 / 127);
}

bool KroZDIB::IsRLECompression(const tagKRO_WBITMAPINFOHEADER* pHeader)
{
    return pHeader != nullptr &&
           (pHeader->biCompression == COMPRESSION_RLE8 || pHeader->biCompression == COMPRESSION_RLE4);
}

tagKRO_WBITMAPINFOHEADER* KroZDIB::CreateDIB(int nWidth, int nHeight, int nBitCount, int nKind, int nPaletteNum,
                                             uint32_t* pSize, uint32_t nExtra)
{
    if (pSize != nullptr)
        *pSize = 0;
    NewLayout layout{};
    if (!PlanNewLayout(nWidth, nHeight, nBitCount, nKind, nPaletteNum, &layout))
        return nullptr;
    const uint64_t blockBytes = layout.bodyBytes + nExtra;
    if (blockBytes > kMax32)
        return nullptr;
    auto* block = static_cast<tagKRO_WBITMAPINFOHEADER*>(std::malloc(static_cast<size_t>(blockBytes)));
    if (block == nullptr)
        return nullptr;
    WriteNewHeader(block, nWidth, nHeight, layout);
    if (pSize != nullptr)
        *pSize = static_cast<uint32_t>(blockBytes);
    return block;
}

int KroZDIB::DeleteDIB(void* pBlock)
{
    if (pBlock == nullptr)
        return 0;
    std::free(pBlock);
    return 1;
}
