#pragma once
// A reader of single pixels that keeps the block of the last pixel locked for reference, so that
// reads which mostly stay inside one block cost one lock per block crossed instead of one per
// pixel. Holding the lock does not stop other readers or writers: a writer of the block gets its
// own copy.
//
// Belongs to one thread.

#include <cstdint>

#include "KroZRect.h"
#include "KroZStatus.h"
#include "KroZTccb.h"

class KroZTccbGetPixel {
public:
    explicit KroZTccbGetPixel(KroZTccb* pTccb) : m_pTccb(pTccb) {}
    ~KroZTccbGetPixel();
    KroZTccbGetPixel(const KroZTccbGetPixel&) = delete;
    KroZTccbGetPixel& operator=(const KroZTccbGetPixel&) = delete;

    // Copies the image's pixel bytes of (x, y); the failure of LockBlock copies nothing.
    KROZSTATUS GetPixel(int32_t x, int32_t y, void* pDst);
    // Releases the held block and holds the block of (x, y) instead.
    KROZSTATUS LockBlock(int32_t x, int32_t y);

private:
    void Release();

    KroZTccb* m_pTccb;
    _KROZRECT m_Rect{0, 0, 0, 0};  // pixels of the held block; all 0 when none is held
    KroZTccbPixelBlock m_Block;
    const unsigned char* m_pBytes = nullptr;
};
