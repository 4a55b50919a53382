#pragma once
// The engine's plain in-memory raster image, laid out as a BMP file's bitmap block: a 40-byte
// info header, three colour masks when the compression is 3, a palette and pixel rows padded to
// 4 bytes. A bitmap either owns one block holding all of these or is a handle onto a header (and
// pixels) somebody else owns. Results are 1 for success and 0 for failure.
//
// Sizes are 32-bit fields, so every size is computed in 64 bits first and a layout that does not
// fit (or a negative width) is refused. A bitmap has no lock: one thread at a time.
//
// The class spans three sources: KroZDIB.cpp (life cycle and pixels), KroZDIBRle.cpp (RLE
// expansion) and KroZDIBBlit.cpp (blits, stretching and rotation).

#include <cstddef>
#include <cstdint>

#include "KroZRect.h"

class ByteReader;

struct __attribute__((packed)) tagKRO_WBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: rows stored bottom-up; negative: top-down
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(tagKRO_WBITMAPINFOHEADER) == 40, "the BMP info header is 40 bytes");

struct tagKRO_WRGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
static_assert(sizeof(tagKRO_WRGBQUAD) == 4, "a colour is 4 bytes");

struct __attribute__((packed)) tagKRO_WBITMAPINFO {
    tagKRO_WBITMAPINFOHEADER bmiHeader;
    tagKRO_WRGBQUAD bmiColors[1];
};

class KroZDIB {
public:
    // A bit count argument may carry this flag: no colour masks, so 16 and 32 bits get
    // compression 0. It is never stored in a header.
    static constexpr int kNoMasks = 0x8000;
    enum : uint32_t { COMPRESSION_RGB = 0, COMPRESSION_RLE8 = 1, COMPRESSION_RLE4 = 2, COMPRESSION_BITFIELDS = 3 };
    // Kinds of block CreateDIB makes.
    enum : int { KIND_HEADER = 0, KIND_HEADER_PALETTE = 1, KIND_FULL = 2 };

    KroZDIB();
    explicit KroZDIB(const tagKRO_WBITMAPINFOHEADER* pHeader);
    KroZDIB(int nWidth, int nHeight, int nBitCount, uint32_t nExtraSize);
    KroZDIB(const KroZDIB& other);
    virtual ~KroZDIB();

    // Builds a new owned block (header, full palette, pixels; pixel and extra bytes not cleared).
    // On any failure the bitmap is left empty.
    virtual int Create(int nWidth, int nHeight, int nBitCount);
    // The size, bit count and resolution of the header; nothing else is copied.
    int Create(const tagKRO_WBITMAPINFOHEADER* pHeader);
    // As above, then the masks and palette of the given header block are copied.
    int Create(const tagKRO_WBITMAPINFO* pInfo);
    // A full copy including pixels. Copying a bitmap onto itself changes nothing.
    int Create(const KroZDIB& other);
    KroZDIB& operator=(const KroZDIB& other);

    // Uses the header (and the masks, palette and pixels behind it) without owning it. RLE
    // headers are refused untouched; any other refusal leaves the bitmap empty, with a palette
    // count of -1 when the bit count or colours used were at fault.
    int Handle(tagKRO_WBITMAPINFOHEADER* pHeader);
    KroZDIB& operator=(tagKRO_WBITMAPINFOHEADER* pHeader);

    // Owns the given block instead of the current one; a header inside the freed block is dropped.
    void* SetAllocatedMemory(void* pBlock);
    int Delete();
    int FreeMemory();
    int CopyEqual(const KroZDIB& other);
    int ReinitializeDIB(int nWidth, int nHeight, int nBitCount, int nKind, int nPaletteNum, uint32_t nExtra);

    bool IsAlive() const { return m_pHeader != nullptr; }
    bool IsHandle() const { return m_pAllocated == nullptr; }

    tagKRO_WBITMAPINFO* GetHeader() const { return m_pHeader; }
    operator tagKRO_WBITMAPINFOHEADER*() const { return m_pInfoHeader; }
    operator tagKRO_WBITMAPINFO*() const { return m_pHeader; }

    int GetWidth() const;
    int GetHeight() const;
    int GetLineCount() const;
    uint16_t GetBitCount() const;
    int GetSize(int* pWidth, int* pHeight, int* pBitCount) const;
    KroZRect GetSizeRect(const KroZPoint& point) const;
    KroZRect GetSizeRect(int x, int y) const;
    uint32_t GetLineBytes() const { return m_nLineBytes; }
    uint32_t GetImageBytes() const { return m_nImageBytes; }
    uint32_t GetTotalBytes() const { return m_nTotalBytes; }
    int GetPaletteNum() const { return m_nPaletteNum; }
    uint32_t SetLineBytes(uint32_t nBytes);
    int GetHeaderSize(int nFlags) const;
    int SetDPI(uint32_t nX, uint32_t nY);
    int GetDPI(uint32_t* pX, uint32_t* pY) const;
    uint8_t* GetPixelPointer() const { return m_pPixel; }
    void SetPixelPointer(uint8_t* pPixel) { m_pPixel = pPixel; }

    uint32_t GetExtraSize() const { return m_nExtraSize; }
    void SetExtraSize(uint32_t nExtra) { m_nExtraSize = nExtra; }
    int32_t* GetUserMargins() { return m_nUserMargin; }

    int SetPalette(int nIndex, tagKRO_WRGBQUAD colour);
    int GetPalette(int nIndex, tagKRO_WRGBQUAD* pColour) const;
    uint32_t GetPalette(int nIndex) const;
    uint32_t GetMask(int nIndex) const;
    int SetMask(int nIndex, uint32_t nValue);

    // Row y counted from the top whatever the row order; null outside 0 .. line count - 1.
    virtual uint8_t* GetLineAddress(int y) const;
    int GetHLine(int y, void* pDest) const;
    int SetHLine(int y, const void* pSource);
    // Prepares a walk from row first: read at GetSeqLine(), then SeqNext(), once per row.
    int SeqReadInit(int nFirst, int nLast);
    uint8_t* GetSeqLine() const { return m_pSeqLine; }
    void SeqNext() { m_pSeqLine += m_nSeqStep; }
    int32_t GetSeqStep() const { return m_nSeqStep; }

    uint8_t* GetPixelAddress(const _KROZPOINT& point) const;
    uint8_t* GetPixelAddress(int x, int y) const;
    int GetPixel(int x, int y, uint8_t* pRaw) const;
    int GetPixel(const _KROZPOINT& point, uint8_t* pRaw) const;
    int GetPixel(int x, int y, tagKRO_WRGBQUAD* pColour) const;
    int GetPixel(const _KROZPOINT& point, tagKRO_WRGBQUAD* pColour) const;
    uint32_t GetPixel(int x, int y) const;
    uint32_t GetPixel(const _KROZPOINT& point) const;
    int SetPixel(int x, int y, const uint8_t* pRaw);
    int SetPixel(const _KROZPOINT& point, const uint8_t* pRaw);
    int SetPixel(int x, int y, tagKRO_WRGBQUAD colour);
    int SetPixel(const _KROZPOINT& point, tagKRO_WRGBQUAD colour);
    int GetHLineUpConverting(int y, void* pDest) const;
    int Init4BytePadding(uint8_t value);

    // Copies between bitmaps in image coordinates; see the source for the format rules.
    int BitBlt(const KroZDIB& source, int sourceX, int sourceY, int width, int height, int targetX, int targetY);
    int BitBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZPoint& target);
    int StretchBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect);
    int StretchBlt(const KroZDIB& source, int sourceX, int sourceY, int sourceWidth, int sourceHeight, int targetX,
                   int targetY, int targetWidth, int targetHeight);
    int StretchBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, uint8_t bStrict);
    int RotateBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, double angle,
                   uint8_t bStrict);

    // Size helpers; 0 (or -1 where stated) for a negative width or a size beyond 32 bits.
    static uint32_t CalcLineBytes(int nWidth, int nBitCount);
    static uint32_t CalcImageBytes(int nWidth, int nHeight, int nBitCount);
    static int CalcPaletteNum(int nBitCount);
    static int CheckPaletteNum(int nBitCount, int nRequested);
    static uint32_t CalcMaskBytes(int nBitCount);
    static uint32_t CalcMaskBytesFromCompression(uint32_t nCompression);
    static uint32_t CalcPaletteBytes(int nCount);
    static uint32_t DPMtoDPI(uint32_t nPelsPerMeter);
    static uint32_t DPItoDPM(uint32_t nDotsPerInch);
    static bool IsRLECompression(const tagKRO_WBITMAPINFOHEADER* pHeader);

    // A new block of the kind, freed with DeleteDIB; null for an unsupported bit count, a palette
    // request above the maximum (kinds 1 and 2) or a size beyond 32 bits.
    static tagKRO_WBITMAPINFOHEADER* CreateDIB(int nWidth, int nHeight, int nBitCount, int nKind, int nPaletteNum,
                                               uint32_t* pSize, uint32_t nExtra);
    static int DeleteDIB(void* pBlock);
    // Expands RLE4/RLE8 into a plain bottom-up bitmap. The source header block has nSourceBytes
    // bytes (header, palette and, when pData is null, the RLE data behind it); pData holds
    // nDataBytes bytes of RLE data. The destination has room for nDestBytes bytes, at least
    // CalcDecodeBufferSize. Data that ends before an end code or the last row gives 0 (the
    // rows decoded so far stay).
    // The 40-byte info header in its little-endian file form at the reader's cursor; -1 when
    // fewer bytes remain. Nothing is checked beyond that.
    static int16_t ReadInfoHeader(ByteReader& in, tagKRO_WBITMAPINFOHEADER* pHeader);
    // An empty bitmap (width or height 0) gives 0.
    static int DecodeRLE(const tagKRO_WBITMAPINFOHEADER* pSource, size_t nSourceBytes, tagKRO_WBITMAPINFOHEADER* pDest,
                         size_t nDestBytes, const uint8_t* pData, size_t nDataBytes);
    // The destination size DecodeRLE needs; 0 for a header it refuses and for a size above the
    // limit. A header is only a claim: a 1 KB file may declare 65535 x 65535 pixels, so callers
    // that allocate what it asks for keep the default limit unless they know better.
    static constexpr uint64_t kDefaultDecodeLimitBytes = uint64_t{256} << 20;
    static uint32_t CalcDecodeBufferSize(const tagKRO_WBITMAPINFOHEADER* pHeader,
                                         uint64_t nLimitBytes = kDefaultDecodeLimitBytes);
    // RLE output is not offered: always 0.
    static int EncodeRLE(const tagKRO_WBITMAPINFOHEADER* pSource, const void* pSourcePixels,
                         tagKRO_WBITMAPINFOHEADER* pDest, void* pDestPixels, uint32_t* pSize);

private:
    void Reset();
    void Swap(KroZDIB& other);
    void ColourOf(const uint8_t* pPixel, int x, bool bApplyMasks32, tagKRO_WRGBQUAD* pColour) const;
    uint8_t ScaledMaskChannel(uint32_t value, int nChannel) const;
    int StretchCore(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, bool bMirrorX,
                    bool bMirrorY);

    tagKRO_WBITMAPINFOHEADER* m_pAllocated;
    tagKRO_WBITMAPINFO* m_pHeader;
    tagKRO_WBITMAPINFOHEADER* m_pInfoHeader;
    uint8_t* m_pPixel;
    tagKRO_WRGBQUAD* m_pPalette;
    uint32_t* m_pMask;
    uint32_t m_nLineBytes;
    uint32_t m_nImageBytes;
    uint32_t m_nTotalBytes;
    uint32_t m_nMaskBytes;
    int32_t m_nPaletteNum;
    int32_t m_nMaskBitCount[4];  // red, green, blue, the remaining bits
    int32_t m_nMaskShift[4];
    int32_t m_nSeqLine[2];
    uint8_t* m_pSeqLine;
    int32_t m_nSeqStep;
    uint32_t m_nExtraSize;
    int32_t m_nUserMargin[4];
};
