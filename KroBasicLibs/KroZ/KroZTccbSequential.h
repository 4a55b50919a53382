#pragma once
// Line-by-line access to a rectangle of a tiled image. One block row of the rectangle is kept in
// a buffer: a read access fills it from the blocks and hands out its lines; a write access takes
// lines into it and writes the whole block row back through a transfer code when the next block
// row begins and at the end, so one block lock serves a block's share of many lines. No block
// stays locked between calls.
//
// Belongs to one thread. Accessors of one image may run at once when their rectangles touch no
// common block.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "KroZRect.h"
#include "KroZStatus.h"

class KroZColorBlend;
class KroZTccb;

class KroZTccbSequential {
public:
    // Made by KroZTccb::BeginSequentialAccess for a non-empty rectangle.
    KroZTccbSequential(KroZTccb* pTccb, const _KROZRECT& rect, unsigned char bWrite, unsigned char optimise,
                       unsigned char bNoWholeBlock, uint32_t code, const void* pFill, KroZColorBlend* pBlend);
    // A write access writes its last block row back; the status is lost, so close through Finish
    // (or KroZTccb::EndSequentialAccess) to learn it.
    virtual ~KroZTccbSequential();
    KroZTccbSequential(const KroZTccbSequential&) = delete;
    KroZTccbSequential& operator=(const KroZTccbSequential&) = delete;

    // The next line of a read access, valid until the next call; null for a write access or
    // when a block could not be read. Lines past the rectangle's bottom go on below it.
    void* GetLine();
    // Takes the next line of a write access (null: only advances, for the fill codes).
    KROZSTATUS SetLine(const void* pLine);
    // Advances over up to count lines without reading them; the number skipped.
    int SkipLine(int count);
    // Writes back what a write access still buffers and optimises the rectangle if asked; the
    // status of that write-back. Later calls do nothing and answer 0.
    KROZSTATUS Finish();

private:
    KROZSTATUS AllocBuffer();
    KROZSTATUS ReadBlockRow();
    KROZSTATUS WriteBlockRow();
    unsigned char* BufferRow(int64_t pixelRow) const;

    KroZTccb* m_pTccb;
    _KROZRECT m_Rect;
    int32_t m_nFirstColumn, m_nFirstRow;
    int32_t m_nEndColumn, m_nEndRow;       // exclusive
    _KROZRECT m_Aligned;                   // the block-aligned pixel rectangle
    uint8_t m_bWrite;
    uint8_t m_nOptimize;                   // 0 none, 1 blocks in memory only, 2 may read paged-out blocks
    uint8_t m_bNoWholeBlock;
    uint32_t m_nCode;
    const void* m_pFill;
    KroZColorBlend* m_pBlend;
    int32_t m_nBlockWidth, m_nBlockHeight;
    int64_t m_nWidth;                      // right - left
    int32_t m_nPixelBytes;
    int64_t m_nBufferWidth;                // pixels
    int32_t m_nXOffset;                    // left - aligned left
    std::unique_ptr<unsigned char[]> m_pBuffer;  // block height rows of the buffer width
    size_t m_nBufferPitch = 0;             // bytes per buffer row
    int64_t m_nBufferTop = 0;              // pixel row of buffer row 0, a multiple of the block height
    int32_t m_nLineCount = 0;
    uint8_t m_bFinished = 0;
};
