#pragma once
// The tiled image: an unbounded plane of pixels of 1 to 8 bytes, cut into equal blocks of its
// section's virtual memory, of which only written positions have their own. Every other position
// reads the default-colour block. Blocks are shared by reference counts; writing a shared block
// gives the writer a private copy (copy on write), entered in the table when the position is
// released.
//
// Locking: m_TccbLock (recursive) guards the block table, the geometry, the valid rectangle and
// the open modify positions; it is held for one call only, never while a block stays locked.
// Lock order: image lock, section lock, virtual memory's lock.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZRect.h"
#include "KroZSemaphoreX.h"
#include "KroZStatus.h"
#include "KroZTccbBlock.h"

class KroZColorBlend;
class KroZDecolor;
class KroZLine2D;
class KroZTccb;
class KroZTccbSection;
class KroZTccbSaveTbl;
class KroZTccbSequential;

enum : int16_t {
    KROZ_ERR_TCCB_NOT_IN_SECTION = -10401,  // image not in the section, section not in the manager
    KROZ_ERR_TCCB_PIXEL_BYTES = -10402,     // a rectangle access to an image of the wrong pixel size
    KROZ_ERR_TCCB_LOCK_NO_MEMORY = -10403,  // the virtual memory gave no bytes for a lock
    KROZ_ERR_TCCB_TCS_FORMAT = -10404,      // a tile-store file of another version or with impossible fields
    KROZ_ERR_TCCB_TCS_NEW_IMAGE = -10405,   // an image of a tile-store file could not be made
    KROZ_ERR_TCCB_RECT_SIZE = -10406,       // image and buffer rectangles of different sizes
    KROZ_ERR_TCCB_READ_ACCESS = -10407,     // a line written through a read access
    KROZ_ERR_TCCB_NOT_LOCKED = -10408,      // unlock of a handle that holds no lock
    KROZ_ERR_TCCB_NO_ACCESS = -10409,       // no sequential access could be opened
    KROZ_ERR_DECOLOR_CHANNELS = -10806,     // palette reduction of pixels with neither 3 nor 4 channels
    KROZ_ERR_DECOLOR_START = -10807,        // palette reduction starting outside the image
};

// How palette reduction reaches the pixels of one call: the reader answers the colour of pixel
// (x, y) of the scanned area as red, green, blue with a weight (7, 0x7FFF for a pixel to leave
// out, -1 when it cannot be read); the writer stores a palette index.
struct KroZTccbDecolorAccess {
    int (*Read)(const KroZTccbDecolorAccess& access, int x, int y, int* pRed, int* pGreen, int* pBlue);
    KROZSTATUS (*Write)(const KroZTccbDecolorAccess& access, int x, int y, int nIndex);
    KroZTccb* pSrc;
    KroZTccb* pDst;        // null for the scans
    int32_t nOffsetX;      // image position of the area's (0, 0)
    int32_t nOffsetY;
    int32_t nWidth;
    int32_t nHeight;
    int32_t nChannels;
    uint8_t bInverted;     // the second variants leave out pixels whose alpha is 0
};

// The handle of one locked block. Every lock that succeeds is matched by one UnlockPixelBlock.
struct KroZTccbPixelBlock {
    int32_t m_nBlockNumber = -1;
    void* m_pBytes = nullptr;
    int32_t m_nBlockColumn = 0;
    int32_t m_nBlockRow = 0;
    uint8_t m_bModify = 0;
};

class KroZTccb : public KroZListElement, public KroZTccbBlock, public KroZObjContents {
public:
    // Asked by the section to let a temporary image go; 0 means the owner released it.
    using DisposeRequestFunc = KROZSTATUS (*)(void* pData, KroZTccb* pTccb);

    // Column and row that name the default-colour block itself.
    static constexpr int32_t kDefaultBlockPosition = INT32_MIN;
    static constexpr int32_t kEmptyLeftTop = INT32_MAX;
    static constexpr int32_t kEmptyRightBottom = INT32_MIN;

    KroZTccb(KroZTccbSection* pSection, int nTag, const char* pName);
    ~KroZTccb() override;
    bool KroZObjContentsAutomaticFinalize() override;

    // Geometry from the section's block size, the default-colour block filled with the pattern
    // repeated byte by byte (zeros without one), or nShareBlock >= 0 shared instead.
    KROZSTATUS Init(int nPixelBytes, const void* pPattern, int nPatternBytes, int nShareBlock);
    // The section disposes the image; the image must not be used afterwards whatever the status.
    KROZSTATUS DisposeMySelf();

    KroZTccb* CreateCompatibleTccb(int nPos, int nTag, const char* pName);
    KroZTccb* DupTccb(int nPos, int nTag, const char* pName);
    KroZTccb* DupTccb(const _KROZRECT& rect, int nPos, int nTag, const char* pName);
    KROZSTATUS PrepareVirtualMemory(int nBlockCount);

    // Grows the valid rectangle without testing either rectangle for emptiness.
    void UpdateValidRect(const _KROZRECT& rect);
    void UpdateValidRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void UpdateValidRect(int32_t x, int32_t y);

    // The block columns and rows lying wholly inside a pixel rectangle (may come out empty).
    _KROZRECT CalcBlockAddressInsideRect(const _KROZRECT& rect) const;
    // Alpha status of a 4-byte image's block: 0 unknown or not applicable, 1 mixed,
    // 2 transparent, 3 opaque. The rectangle form combines a block rectangle.
    unsigned char GetPixelBlockStatus(int32_t nColumn, int32_t nRow);
    unsigned char GetPixelBlockStatus(const _KROZRECT& blockRect);
    // Every alpha of nWidth x nHeight 4-byte pixels 255 (Max) or 0 (Min); true for no pixels.
    static bool CheckBlockAlphaMax(int nWidth, int nHeight, const void* pBlock);
    static bool CheckBlockAlphaMin(int nWidth, int nHeight, const void* pBlock);

    // The block protocol. Modify locks of one position that overlap in time share one set of
    // bytes: a private copy when the block is shared (made once, filled unless the first locker
    // promised to write the whole block), entered when the last of them is released, as changed
    // if any of them was. Writers must not write the same pixels at once.
    KROZSTATUS LockPixelBlockForReference(KroZTccbPixelBlock* pBlock, int32_t nColumn, int32_t nRow);
    KROZSTATUS LockPixelBlockForModify(KroZTccbPixelBlock* pBlock, int32_t nColumn, int32_t nRow,
                                       unsigned char bWholeBlock);
    KROZSTATUS UnlockPixelBlock(KroZTccbPixelBlock* pBlock, unsigned char bChanged);

    // Fills a freshly constructed image of the same section by sharing the source's blocks; the
    // caller holds the source's lock, then the section's.
    KROZSTATUS Dup(KroZTccb* pSrc);
    KROZSTATUS Dup(KroZTccb* pSrc, const _KROZRECT& rect, unsigned char bClear);

    KROZSTATUS ResetDirtyFlg(const _KROZRECT* pRect, unsigned char bTouched);
    // Lets equal blocks of this image share one block.
    KROZSTATUS Optimize(const _KROZRECT* pRect, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl);

    int GetPixelBytes() const { return m_nPixelBytes; }
    int GetBlockWidth() const { return m_nBlockWidth; }
    int GetBlockHeight() const { return m_nBlockHeight; }
    int32_t GetDefaultBlock() const;
    KroZTccbSection* GetSection() const { return m_pSection; }
    _KROZRECT GetValidRect() const;
    const char* GetName() const { return m_pName; }
    int GetTag() const { return m_nTag; }
    uint32_t GetDisposePriority() const { return m_nDisposePriority; }
    bool HasDisposeRequestFunc() const { return m_pDisposeRequestFunc != nullptr; }
    void SetDisposeRequestFunc(DisposeRequestFunc pFunc, void* pData);
    // The table entry at a position, read under the lock; -1 when it has no block.
    int32_t GetBlockNumber(int32_t nColumn, int32_t nRow) const;
    // For the section and the accessors that take the image lock before the section lock.
    KroZBlockSemaphoreX* GetTccbLock() const { return &m_TccbLock; }

    // ---- pixel access ----
    // One pixel of GetPixelBytes() bytes; positions without a block read the default colour.
    KROZSTATUS GetPixel(int32_t x, int32_t y, void* pDst);
    // Writes from the first differing byte on, grows the valid rectangle even when nothing differed.
    KROZSTATUS SetPixel(int32_t x, int32_t y, const void* pSrc);
    // One pixel per point, consecutive in the buffer; every point is tried, the first failure answered.
    KROZSTATUS GetPixel(const _KROZPOINT* pPoints, int nCount, void* pDst);
    KROZSTATUS SetPixel(const _KROZPOINT* pPoints, int nCount, const void* pSrc);
    // A rectangle of 4- or 8-byte pixels (set: 4 only) to or from bufferRect of a caller's buffer of
    // bufferSize pixels; the parts of bufferRect outside the buffer are left out.
    KROZSTATUS GetPixel(const KroZRect& imageRect, const KroZRect& bufferRect, void* pBuffer, const KroZPoint& bufferSize);
    KROZSTATUS SetPixel(const KroZRect& imageRect, const KroZRect& bufferRect, const void* pBuffer,
                        const KroZPoint& bufferSize);
    // Paints the part of a stroke of the given width along the line that lies in the square of
    // half-size n around centre, leaving out what the previous centre's call painted.
    KROZSTATUS SetPixelWithAntialiasing(const KroZPoint& centre, const KroZLine2D& line, const void* pColor, double width,
                                        const KroZPoint* pPrevious);

    // Transfer codes of TransferPixelBlock: the special ones act on 4-byte pixels only.
    enum : uint32_t {
        TRANSFER_COLOR = 1,
        TRANSFER_COLOR_BLEND = 2,
        TRANSFER_FILL_COLOR = 4,
        TRANSFER_ALPHA = 16,
        TRANSFER_COPY = 17,
        TRANSFER_COMPOSITE = 51,
        TRANSFER_FILL_ALPHA = 64,
        TRANSFER_FILL = 68,
        TRANSFER_COLOR_BLEND_TABLE = 85,
        TRANSFER_ALPHA_MULTIPLY = 96,
    };
    // One run of nCount pixels from pSrc into pDst; 1 when the destination (may have) changed.
    static unsigned char TransferPixelBlock(void* pDst, const void* pSrc, int nCount, uint32_t code, int nPixelBytes,
                                            const void* pFill, KroZColorBlend* pBlend);

    // Line-by-line access to a rectangle (see KroZTccbSequential); null for an empty rectangle.
    KroZTccbSequential* BeginSequentialAccess(const _KROZRECT& rect, unsigned char bWrite, unsigned char optimise,
                                              unsigned char bNoWholeBlock, uint32_t code, const void* pFill,
                                              KroZColorBlend* pBlend);
    // Destroys the accessor; the status of writing back its last block row.
    KROZSTATUS EndSequentialAccess(KroZTccbSequential* pAccess);

    // Palette reduction of the area of nWidth x nHeight pixels at (x, y), clipped to the size of
    // the valid rectangle; Decolor writes one-byte indices into pDst at the same positions. The
    // second variants treat alpha 0 rather than alpha not 0 as the pixels to leave out.
    enum DecolorOperation : int32_t {
        DECOLOR_SCAN_HIST = 0,
        DECOLOR_SCAN = 1,
        DECOLOR_MAP = 2,
    };
    // Runs one operation of a KroZDecolor over the access; registered by the palette reducer.
    using DecolorFunc = KROZSTATUS (*)(KroZDecolor* pDecolor, DecolorOperation operation,
                                       const KroZTccbDecolorAccess& access);
    static void SetDecolorFunc(DecolorFunc pFunc);
    KROZSTATUS DecolorScanHist(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight);
    KROZSTATUS DecolorScanHist2(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight);
    KROZSTATUS DecolorScan(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight);
    KROZSTATUS DecolorScan2(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight);
    KROZSTATUS Decolor(KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y, int nWidth, int nHeight);
    KROZSTATUS Decolor2(KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y, int nWidth, int nHeight);

    // Division rounding toward minus infinity, as block coordinates are taken.
    static int64_t FloorDiv(int64_t a, int64_t b);
    // Block geometry for block bytes B and pixel bytes p.
    static int CalcBlockWidth(int nBlockBytes, int nPixelBytes);
    static int CalcBlockHeight(int nBlockBytes, int nPixelBytes, int nBlockWidth);

    static std::atomic<uint32_t> m_DisposePriorityCnt;

private:
    friend class KroZTccbSection;

    // One position locked for modify by one or more handles at once.
    struct OpenModify {
        int32_t nColumn;
        int32_t nRow;
        int32_t nBlock;      // the entry (or default-colour block) being modified
        void* pBytes;        // what every handle of the position writes
        int32_t nLockers;
        uint8_t bChanged;
        uint8_t bFromDefault;  // nBlock is an extra reference on the default-colour block
        uint8_t bInPlace;      // pBytes are nBlock's own memory
    };

    OpenModify* FindOpenModify(int32_t nColumn, int32_t nRow) const;
    KROZSTATUS AddOpenModify(const OpenModify& entry);
    void RemoveOpenModify(OpenModify* pEntry);
    // The entry at a position or the default-colour block.
    int32_t BlockForReading(int32_t nColumn, int32_t nRow) const;
    unsigned char BlockStatusLocked(int32_t nColumn, int32_t nRow);
    // Positions of the source written in place right now get their own copy here, so that this
    // duplicate never changes.
    KROZSTATUS CopyInPlaceBlocks(const KroZTccb& src);
    // The blocks a non-empty pixel rectangle touches (right and bottom exclusive).
    _KROZRECT BlocksTouching(const _KROZRECT& rect) const;
    // Pixel size, block geometry and a share of the source's default-colour block.
    KROZSTATUS TakeGeometry(const KroZTccb& src);
    KROZSTATUS ClearOutside(const _KROZRECT& rect, const _KROZRECT& blockRect);
    // Byte offset of pixel (x, y) inside its block.
    size_t PixelOffset(int32_t x, int32_t y) const;
    KROZSTATUS RunDecolor(DecolorOperation operation, KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y, int nWidth,
                          int nHeight, bool bInverted);
    void SetEmptyValidRect();

    KroZTccbSection* m_pSection;
    int32_t m_nPixelBytes = 0;
    int32_t m_nBlockWidth = 0;
    int32_t m_nBlockHeight = 0;
    int32_t m_nDefaultBlock = -1;
    _KROZRECT m_ValidRect{kEmptyLeftTop, kEmptyLeftTop, kEmptyRightBottom, kEmptyRightBottom};
    // Set by the owner, read by the section's dispose request while another thread may set them.
    std::atomic<DisposeRequestFunc> m_pDisposeRequestFunc{nullptr};
    std::atomic<void*> m_pDisposeRequestData{nullptr};
    uint32_t m_nDisposePriority;
    int32_t m_nTag;
    char* m_pName = nullptr;
    OpenModify* m_pOpenModify = nullptr;
    int32_t m_nOpenModifyNum = 0;
    int32_t m_nOpenModifyCap = 0;
    mutable KroZBlockSemaphoreX m_TccbLock;
};
