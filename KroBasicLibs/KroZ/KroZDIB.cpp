#include "KroZDIB.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr uint32_t kHeaderBytes = 40;
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

// Row and image sizes in 64 bits; false for a negative width or sizes beyond 32 bits.
bool PlanRows(int64_t width, int64_t height, int bitCount, uint64_t* pLine, uint64_t* pImage)
{
    if (width < 0 || bitCount <= 0)
        return false;
    const uint64_t line = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    if (line > kMax32 || (rows != 0 && line > kMax32 / rows))
        return false;
    *pLine = line;
    *pImage = line * rows;
    return true;
}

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

void Store16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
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

uint16_t Pack565(const tagKRO_WRGBQUAD& c)
{
    return static_cast<uint16_t>((c.rgbRed / 8) << 11 | (c.rgbGreen / 4) << 5 | (c.rgbBlue / 8));
}

// The four bytes of a colour in memory order; as a 32-bit value blue is the low byte.
uint32_t ColourValue(const tagKRO_WRGBQUAD& c)
{
    return static_cast<uint32_t>(c.rgbBlue) | static_cast<uint32_t>(c.rgbGreen) << 8 |
           static_cast<uint32_t>(c.rgbRed) << 16 | static_cast<uint32_t>(c.rgbReserved) << 24;
}

bool IsRowBitCount(int bitCount)
{
    return KroZDIB::CalcPaletteNum(bitCount) >= 0;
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

namespace {

// Writes the pixels of an RLE stream into bottom-up rows; positions outside the rows are dropped.
class RleRows {
public:
    RleRows(uint8_t* rows, uint32_t lineBytes, int64_t rowCount, bool rle4)
        : m_Rows(rows), m_LineBytes(lineBytes), m_RowCount(rowCount), m_Rle4(rle4)
    {
    }

    void Put(int64_t x, int64_t row, uint8_t value) const
    {
        const int64_t offset = m_Rle4 ? x / 2 : x;
        if (x < 0 || row < 0 || row >= m_RowCount || offset >= static_cast<int64_t>(m_LineBytes))
            return;
        uint8_t* p = m_Rows + static_cast<size_t>(row) * m_LineBytes + static_cast<size_t>(offset);
        if (!m_Rle4)
            *p = value;
        else if (x % 2 == 0)
            *p = static_cast<uint8_t>(value << 4);
        else
            *p = static_cast<uint8_t>((*p & 0xF0) | (value & 0x0F));
    }

private:
    uint8_t* m_Rows;
    uint32_t m_LineBytes;
    int64_t m_RowCount;
    bool m_Rle4;
};

}  // namespace

int KroZDIB::DecodeRLE(const tagKRO_WBITMAPINFOHEADER* pSource, size_t nSourceBytes, tagKRO_WBITMAPINFOHEADER* pDest,
                       size_t nDestBytes, const uint8_t* pData, size_t nDataBytes)
{
    if (pSource == nullptr || pDest == nullptr || nSourceBytes < kHeaderBytes || pSource->biHeight < 0 ||
        !IsRLECompression(pSource))
        return 0;
    const tagKRO_WBITMAPINFOHEADER source = *pSource;
    const bool rle4 = source.biCompression == COMPRESSION_RLE4;
    if (source.biBitCount != (rle4 ? 4 : 8))
        return 0;
    const uint32_t required = CalcDecodeBufferSize(&source);
    const int maxPalette = CalcPaletteNum(source.biBitCount);
    if (required == 0 || nDestBytes < required || source.biClrUsed > static_cast<uint32_t>(maxPalette))
        return 0;
    const uint32_t paletteNum = source.biClrUsed == 0 ? static_cast<uint32_t>(maxPalette) : source.biClrUsed;
    const size_t paletteBytes = 4u * paletteNum;
    if (nSourceBytes < kHeaderBytes + paletteBytes)
        return 0;
    const uint8_t* sourceBytes = reinterpret_cast<const uint8_t*>(pSource);
    if (pData == nullptr) {
        pData = sourceBytes + kHeaderBytes + paletteBytes;
        nDataBytes = nSourceBytes - kHeaderBytes - paletteBytes;
    }
    const uint32_t lineBytes = CalcLineBytes(source.biWidth, source.biBitCount);
    const int64_t rowCount = source.biHeight;

    uint8_t* destBytes = reinterpret_cast<uint8_t*>(pDest);
    std::memmove(destBytes + kHeaderBytes, sourceBytes + kHeaderBytes, paletteBytes);
    tagKRO_WBITMAPINFOHEADER dest = source;
    dest.biCompression = COMPRESSION_RGB;
    dest.biSizeImage = static_cast<uint32_t>(lineBytes * static_cast<uint64_t>(rowCount));
    std::memcpy(destBytes, &dest, sizeof dest);
    const RleRows rows(destBytes + kHeaderBytes + paletteBytes, lineBytes, rowCount, rle4);

    int64_t x = 0;
    int64_t row = 0;
    size_t at = 0;
    while (nDataBytes - at >= 2) {
        const uint8_t count = pData[at];
        const uint8_t value = pData[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                rows.Put(x + i, row, rle4 ? static_cast<uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            x += count;
        } else if (value == 0) {
            x = 0;
            if (++row >= rowCount)
                return 1;
        } else if (value == 1) {
            return 1;
        } else if (value == 2) {
            if (nDataBytes - at < 2)
                return 0;
            x += pData[at];
            row += pData[at + 1];
            at += 2;
        } else {
            const size_t bytes = rle4 ? (value + 1u) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (nDataBytes - at < bytes)
                return 0;
            for (int i = 0; i < value; ++i) {
                const uint8_t b = pData[at + (rle4 ? i / 2 : i)];
                rows.Put(x + i, row, rle4 ? static_cast<uint8_t>(i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            x += value;
            at += std::min(padded, nDataBytes - at);
        }
    }
    return 0;
}

uint32_t KroZDIB::CalcDecodeBufferSize(const tagKRO_WBITMAPINFOHEADER* pHeader)
{
    if (!IsRLECompression(pHeader) || pHeader->biHeight < 0 || (pHeader->biBitCount != 4 && pHeader->biBitCount != 8))
        return 0;
    const int maxPalette = CalcPaletteNum(pHeader->biBitCount);
    if (pHeader->biClrUsed > static_cast<uint32_t>(maxPalette))
        return 0;
    const uint64_t paletteNum = pHeader->biClrUsed == 0 ? static_cast<uint64_t>(maxPalette) : pHeader->biClrUsed;
    uint64_t line = 0;
    uint64_t image = 0;
    if (!PlanRows(pHeader->biWidth, pHeader->biHeight, pHeader->biBitCount, &line, &image))
        return 0;
    const uint64_t size = kHeaderBytes + 4 * paletteNum + image;
    return size > kMax32 ? 0 : static_cast<uint32_t>(size);
}

int KroZDIB::EncodeRLE(const tagKRO_WBITMAPINFOHEADER*, const void*, tagKRO_WBITMAPINFOHEADER*, void*, uint32_t*)
{
    return 0;
}

namespace {

// The rectangle clipped to a bitmap of the given size; sums are taken in 64 bits.
KroZRect ClipTo(int64_t left, int64_t top, int64_t right, int64_t bottom, int width, int lines)
{
    const int64_t l = std::max<int64_t>(left, 0);
    const int64_t t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(right, width);
    const int64_t b = std::min<int64_t>(bottom, lines);
    if (r <= l || b <= t)
        return KroZRect();
    return KroZRect(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b));
}

KroZRect ClipTo(const KroZRect& rect, const KroZDIB& dib)
{
    return ClipTo(rect.left, rect.top, rect.right, rect.bottom, dib.GetWidth(), dib.GetLineCount());
}

KroZRect Sorted(const KroZRect& r)
{
    return KroZRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom));
}

bool IsTrueColour(int bitCount)
{
    return bitCount == 24 || bitCount == 32;
}

// 24 and 32 bits in any combination: three bytes, except 32 from 32 which takes all four; a
// 32-bit target of a 24-bit source gets a zero fourth byte when asked.
void CopyTrueColour(uint8_t* target, int targetBits, const uint8_t* source, int sourceBits, bool bZeroFourth)
{
    std::memcpy(target, source, targetBits == 32 && sourceBits == 32 ? 4 : 3);
    if (bZeroFourth && targetBits == 32 && sourceBits == 24)
        target[3] = 0;
}

// Quarter turns use exact cosines and sines: the rounding error of cos(pi / 2) would otherwise
// move truncated source positions by a whole pixel.
void CosSin(double angle, double* pCos, double* pSin)
{
    const double quarters = angle / 90.0;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e15) {
        static const double kCos[4] = {1, 0, -1, 0};
        static const double kSin[4] = {0, 1, 0, -1};
        const int k = static_cast<int>(((static_cast<int64_t>(quarters) % 4) + 4) % 4);
        *pCos = kCos[k];
        *pSin = kSin[k];
        return;
    }
    const double rad = angle * M_PI / 180.0;
    *pCos = std::cos(rad);
    *pSin = std::sin(rad);
}

int64_t Trunc(double v)
{
    return static_cast<int64_t>(std::trunc(v));
}

}  // namespace

int KroZDIB::BitBlt(const KroZDIB& source, int sourceX, int sourceY, int width, int height, int targetX, int targetY)
{
    if (m_pInfoHeader == nullptr)
        return 0;
    const KroZRect clipped = ClipTo(sourceX, sourceY, int64_t{sourceX} + width, int64_t{sourceY} + height,
                                    source.GetWidth(), source.GetLineCount());
    const int64_t dx = int64_t{targetX} - sourceX;
    const int64_t dy = int64_t{targetY} - sourceY;
    const KroZRect target = ClipTo(clipped.left + dx, clipped.top + dy, clipped.right + dx, clipped.bottom + dy,
                                   GetWidth(), GetLineCount());
    if (clipped.IsEmpty() || target.IsEmpty())
        return 1;
    const int x0 = static_cast<int>(target.left - dx);
    const int y0 = static_cast<int>(target.top - dy);
    const int w = target.right - target.left;
    const int h = target.bottom - target.top;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();

    if (targetBits == sourceBits) {
        const uint64_t bits = static_cast<uint64_t>(w) * static_cast<uint64_t>(targetBits);
        const size_t bytes = static_cast<size_t>(bits / 8);
        const int restBits = static_cast<int>(bits % 8);
        const uint8_t keepMask = static_cast<uint8_t>(0xFF >> restBits);
        for (int row = 0; row < h; ++row) {
            const uint8_t* from = source.GetPixelAddress(x0, y0 + row);
            uint8_t* to = GetPixelAddress(target.left, target.top + row);
            std::memmove(to, from, bytes);
            if (restBits != 0)
                to[bytes] = static_cast<uint8_t>((to[bytes] & keepMask) | (from[bytes] & ~keepMask));
        }
        return 1;
    }
    if (targetBits != 16 && targetBits != 24 && targetBits != 32 && targetBits != 48)
        return 0;
    // Sources the table has no conversion for leave the target as it is.
    if (sourceBits == 64 || (sourceBits == 48 && targetBits == 16) || !IsRowBitCount(sourceBits))
        return 1;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int sx = x0 + col;
            const uint8_t* from = source.GetPixelAddress(sx, y0 + row);
            uint8_t* to = GetPixelAddress(target.left + col, target.top + row);
            tagKRO_WRGBQUAD c{};
            if (sourceBits == 24 || sourceBits == 32)
                c = {from[0], from[1], from[2], 0};
            else
                source.ColourOf(from, sx, false, &c);
            switch (targetBits) {
            case 16:
                Store16(to, Pack565(c));
                break;
            case 24:
                to[0] = c.rgbBlue;
                to[1] = c.rgbGreen;
                to[2] = c.rgbRed;
                break;
            case 32: {
                const uint32_t v = ColourValue(c);
                std::memcpy(to, &v, 4);
                break;
            }
            default:
                Store16(to, static_cast<uint16_t>(c.rgbBlue << 4));
                Store16(to + 2, static_cast<uint16_t>(c.rgbGreen << 4));
                Store16(to + 4, static_cast<uint16_t>(c.rgbRed << 4));
                break;
            }
        }
    }
    return 1;
}

int KroZDIB::BitBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZPoint& target)
{
    const int64_t w = std::abs(int64_t{sourceRect.right} - sourceRect.left);
    const int64_t h = std::abs(int64_t{sourceRect.bottom} - sourceRect.top);
    return BitBlt(source, sourceRect.left, sourceRect.top, static_cast<int>(std::min<int64_t>(w, INT32_MAX)),
                  static_cast<int>(std::min<int64_t>(h, INT32_MAX)), target.x, target.y);
}

// Nearest neighbour from the clipped source rectangle into the clipped target rectangle; a
// mirrored axis walks the source backwards from its last column or row.
int KroZDIB::StretchCore(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, bool bMirrorX,
                         bool bMirrorY)
{
    const KroZRect s = ClipTo(sourceRect, source);
    const KroZRect t = ClipTo(targetRect, *this);
    if (s.IsEmpty() || t.IsEmpty())
        return 0;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();
    if (!IsTrueColour(targetBits))
        return 0;
    if (!IsTrueColour(sourceBits))
        return 1;
    const double xs = static_cast<double>(s.right - s.left) / (t.right - t.left);
    const double ys = static_cast<double>(s.bottom - s.top) / (t.bottom - t.top);
    const double fx = bMirrorX ? 0.0 : xs * s.left - std::floor(xs * s.left);
    const double fy = bMirrorY ? 0.0 : ys * s.top - std::floor(ys * s.top);
    const int64_t startX = bMirrorX ? s.right - 1 : s.left;
    const int64_t startY = bMirrorY ? s.bottom - 1 : s.top;
    const double stepX = bMirrorX ? -xs : xs;
    const double stepY = bMirrorY ? -ys : ys;
    for (int row = 0; row < t.bottom - t.top; ++row) {
        const int64_t sy = startY + Trunc(fy + row * stepY);
        if (sy < 0 || sy >= source.GetLineCount())
            continue;
        for (int col = 0; col < t.right - t.left; ++col) {
            const int64_t sx = startX + Trunc(fx + col * stepX);
            const uint8_t* from = source.GetPixelAddress(static_cast<int>(sx), static_cast<int>(sy));
            if (from != nullptr)
                CopyTrueColour(GetPixelAddress(t.left + col, t.top + row), targetBits, from, sourceBits, true);
        }
    }
    return 1;
}

int KroZDIB::StretchBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect)
{
    return StretchCore(source, sourceRect, targetRect, false, false);
}

int KroZDIB::StretchBlt(const KroZDIB& source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                        int targetX, int targetY, int targetWidth, int targetHeight)
{
    const KroZRect s(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    const KroZRect t(targetX, targetY, targetX + targetWidth, targetY + targetHeight);
    return StretchBlt(source, s, t);
}

namespace {

// Strict callers must give ordered corners; otherwise an axis given reversed in exactly one of
// the two rectangles is mirrored.
bool PrepareMirror(const KroZRect& s, const KroZRect& t, uint8_t bStrict, bool* pMirrorX, bool* pMirrorY)
{
    const bool sx = s.right < s.left;
    const bool sy = s.bottom < s.top;
    const bool tx = t.right < t.left;
    const bool ty = t.bottom < t.top;
    if (bStrict && (sx || sy || tx || ty))
        return false;
    *pMirrorX = sx != tx;
    *pMirrorY = sy != ty;
    return true;
}

}  // namespace

int KroZDIB::StretchBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect,
                         uint8_t bStrict)
{
    bool mirrorX = false;
    bool mirrorY = false;
    if (!PrepareMirror(sourceRect, targetRect, bStrict, &mirrorX, &mirrorY))
        return 0;
    return StretchCore(source, Sorted(sourceRect), Sorted(targetRect), mirrorX, mirrorY);
}

int KroZDIB::RotateBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, double angle,
                        uint8_t bStrict)
{
    if (angle == 0.0)
        return StretchBltR(source, sourceRect, targetRect, bStrict);
    bool mirrorX = false;
    bool mirrorY = false;
    if (!PrepareMirror(sourceRect, targetRect, bStrict, &mirrorX, &mirrorY))
        return 0;
    const KroZRect given = Sorted(targetRect);
    const KroZRect s = ClipTo(Sorted(sourceRect), source);
    const KroZRect t = ClipTo(given, *this);
    if (s.IsEmpty() || t.IsEmpty())
        return 0;
    const double xs = static_cast<double>(s.right - s.left) / (t.right - t.left) * (mirrorX ? -1 : 1);
    const double ys = static_cast<double>(s.bottom - s.top) / (t.bottom - t.top) * (mirrorY ? -1 : 1);
    const double a = mirrorX ? s.right - 1 : s.left;
    const double b = mirrorY ? s.bottom - 1 : s.top;
    double c = 1;
    double sn = 0;
    CosSin(angle, &c, &sn);
    const double cx = (static_cast<double>(given.left) + given.right - 1) / 2;
    const double cy = (static_cast<double>(given.top) + given.bottom - 1) / 2;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double cornersX[2] = {static_cast<double>(given.left), given.right - 1.0};
    const double cornersY[2] = {static_cast<double>(given.top), given.bottom - 1.0};
    for (double px : cornersX) {
        for (double py : cornersY) {
            const double rx = cx + (px - cx) * c - (py - cy) * sn;
            const double ry = cy + (px - cx) * sn + (py - cy) * c;
            minX = std::min(minX, rx), maxX = std::max(maxX, rx);
            minY = std::min(minY, ry), maxY = std::max(maxY, ry);
        }
    }
    const KroZRect region = ClipTo(Trunc(minX), Trunc(minY), static_cast<int64_t>(std::ceil(maxX)) + 1,
                                   static_cast<int64_t>(std::ceil(maxY)) + 1, GetWidth(), GetLineCount());
    if (region.IsEmpty())
        return 1;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();
    if (!IsTrueColour(targetBits) || !IsTrueColour(sourceBits))
        return 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            const double u = ((x - cx) * c + (y - cy) * sn + cx - t.left) * xs;
            const double v = (-(x - cx) * sn + (y - cy) * c + cy - t.top) * ys;
            const int64_t sx = Trunc(u + a);
            const int64_t sy = Trunc(v + b);
            if (sx < 0 || sy < 0 || sx >= source.GetWidth() || sy >= source.GetLineCount())
                continue;
            CopyTrueColour(GetPixelAddress(x, y), targetBits,
                           source.GetPixelAddress(static_cast<int>(sx), static_cast<int>(sy)), sourceBits, false);
        }
    }
    return 1;
}
