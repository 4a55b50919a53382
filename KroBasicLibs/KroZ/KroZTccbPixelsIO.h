#pragma once
// Moves pixels between flat buffers and a tiled image one run at a time: a run is a row or a
// column of the image, walked in either direction, and the caller's buffer holds one run as
// packed pixels. An EXIF orientation says how the caller's rows are laid into the image, so the
// same code writes an image as stored and reads it back turned or mirrored. Only the blocks the
// current run crosses are locked; they stay locked while the following runs start in the same
// block.
//
// Belongs to one thread at a time; takes the image's lock only while it locks each block.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZRect.h"
#include "KroZStatus.h"
#include "KroZTccb.h"
#include "KroZTiffExifTypeDefine.h"

class KroZTccbPixelsIO {
public:
    using _ORIENTATION = KroZTiffExifTypeDefine::_ORIENTATION;
    enum _CONVERT_METHOD : int32_t {
        CONVERT_METHOD_KEEP_PLACE = 0,
        CONVERT_METHOD_TO_ORIGIN = 1,
    };
    // The diagnostics that copy a layer's first bitmap through every orientation need layers;
    // the layer subsystem registers them here.
    using LayerTestFunc = KROZSTATUS (*)(void* pLayer, unsigned char bBySet);

    KroZTccbPixelsIO();
    ~KroZTccbPixelsIO();
    KroZTccbPixelsIO(const KroZTccbPixelsIO&) = delete;
    KroZTccbPixelsIO& operator=(const KroZTccbPixelsIO&) = delete;

    // A run access: runs of nLength pixels, the first starting at (x, y).
    KROZSTATUS BeginAccess(KroZTccb* pTccb, int x, int y, int nLength, _ORIENTATION orientation,
                           unsigned char bWrite, unsigned char bWholeBlock);
    // A rectangle access (null: the valid rectangle) run by run in the orientation's order.
    KROZSTATUS BeginAccess(KroZTccb* pTccb, _ORIENTATION orientation, unsigned char bWrite, const _KROZRECT* pRect,
                           unsigned char bWholeBlock);
    // One run from or to run length x pixel bytes of the buffer; then the next run.
    KROZSTATUS SetPixels(const void* pSrc);
    KROZSTATUS GetPixels(void* pDst);
    // Releases everything; a write access grows the image's valid rectangle by what it touched.
    // *pTouched gets the touched rectangle (write) or an empty one (read). Always 0.
    KROZSTATUS EndAccess(_KROZRECT* pTouched);

    KROZSTATUS LockPixelBlocks(int* pFirstOffset, int* pEntryOffset);
    KROZSTATUS UnlockPixelBlocks();

    static _KROZRECT ConvertRect(const _KROZRECT& rect, _ORIENTATION orientation, _CONVERT_METHOD method);
    // Copies a rectangle of one image into another (same pixel bytes) through the orientation.
    static KROZSTATUS TransferImage(KroZTccb* pDst, KroZTccb* pSrc, _ORIENTATION orientation, const _KROZRECT* pSrcRect,
                                    _CONVERT_METHOD method, unsigned char bOrientOnRead);

    static void SetLayerTestFunc(LayerTestFunc pFunc);
    // KROZ_ERR_NOT_OFFERED until the layer subsystem registers its diagnostics.
    static KROZSTATUS TestFuncForSet(void* pLayer);
    static KROZSTATUS TestFuncForGet(void* pLayer);

    KroZTccb* GetTccb() const { return m_pTccb; }
    int GetRunLength() const { return m_nRunLength; }

private:
    // Which lines across the run direction of each held no-copy block were written.
    struct BlockWrite {
        uint8_t bNoCopy;
        uint8_t bWritten;
    };

    KROZSTATUS Open(KroZTccb* pTccb, int x, int y, int64_t nLength, _ORIENTATION orientation, unsigned char bWrite,
                    unsigned char bWholeBlock);
    // Held blocks given back: changed only when written, no-copy blocks first completed.
    void ReleaseHeld();
    void CompleteFromOld(int i);
    void ResetIdle();
    void CopyRun(unsigned char* pBuffer, bool bToImage, int nFirstOffset, int nEntryOffset);
    bool InnerBlock(int32_t nColumn, int32_t nRow) const;
    int CrossLines() const { return m_nPixelStepY == 0 ? m_nBlockHeight : m_nBlockWidth; }

    KroZTccb* m_pTccb = nullptr;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nBlockWidth = 0;
    int32_t m_nBlockHeight = 0;
    int32_t m_nRunLength = 0;
    int32_t m_nBlockCount = 0;
    KroZBuffer<KroZTccbPixelBlock> m_BlockList;
    int32_t m_nPixelStepX = 0;
    int32_t m_nPixelStepY = 0;
    int32_t m_nPixelBytes = 0;
    int32_t m_nInBlockStride = 0;
    int32_t m_nFirstCount = 0;
    int32_t m_nMiddleCount = 0;
    int32_t m_nLastCount = 0;
    int32_t m_nRunStepX = 0;
    int32_t m_nRunStepY = 0;
    _KROZRECT m_AccessRect{0, 0, 0, 0};
    uint8_t m_bWrite = 0;
    uint8_t m_bWholeBlock = 1;
    KroZRect m_TouchedRect;
    int32_t m_nInnerLeft = 0;
    int32_t m_nInnerTop = 0;
    int32_t m_nInnerRight = 0;
    int32_t m_nInnerBottom = 0;

    int32_t m_nHeldNum = 0;              // blocks of m_BlockList locked now
    bool m_bStream = false;              // a large access: contiguous copies bypass the cache
    KroZBuffer<BlockWrite> m_BlockWrite;  // one per block of the list
    KroZBuffer<uint8_t> m_LineWritten;    // CrossLines() flags per block of the list
};
