#pragma once
// A Windows-style bitmap that owns uninitialised pixel memory: whole bytes per pixel (so 1- and
// 4-bit bitmaps take a byte each), rows padded to 4 bytes. Width and height keep their sign.

#include <cstdint>
#include <memory>

#include "CGdiObject.h"

struct tagBITMAP {
    int64_t bmType;
    int64_t bmWidth;
    int64_t bmHeight;
    int64_t bmWidthBytes;
    uint16_t bmPlanes;
    uint16_t bmBitsPixel;
    void* bmBits;  // owned by the bitmap
};

class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    // The initial bits are not used and the memory is not cleared. False when the memory cannot
    // be had; the record and the pixels then stay as they were.
    bool CreateBitmap(int width, int height, unsigned int planes, unsigned int bitsPerPixel, void const* pBits);
    bool CreateBitmapIndirect(tagBITMAP* pBitmap);
    // The object's own record, not a copy.
    bool GetInfo(tagBITMAP** ppBitmap);
    void* GetBaseAddress() const { return m_Bitmap.bmBits; }

    // A new bitmap of the same size and depth with fresh, uncopied pixels, owned by the caller;
    // null for a null handle.
    static CBitmap* FromHandle(CBitmap* pHandle);

private:
    tagBITMAP m_Bitmap;
    std::unique_ptr<unsigned char[]> m_Pixels;
};
