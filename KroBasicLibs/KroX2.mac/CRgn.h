#pragma once
// The Windows-style region of the portable engine code, held as one immutable shape. Operations
// answer the Windows region kinds: 0 failed, 1 empty (no shape or an empty one), 2 one rectangle,
// 3 anything else. Region data describe a region by its bounding box only. Polygon regions are
// not supported. A region has no lock: one thread uses it at a time.

#include <cstdint>

#include "CGdiObject.h"
#include "HIShape.h"
#include "KroYWinTypes.h"

struct _RGNDATAHEADER {
    uint32_t dwSize;   // 48
    uint32_t iType;    // 1: rectangles
    uint32_t nCount;   // 0 or 1
    uint32_t nRgnSize; // 32: the bytes of the rectangle buffer
    tagRECT rcBound;
};

// The 80-byte record GetRegionData fills: the header, then one rectangle.
struct _RGNDATA {
    _RGNDATAHEADER rdh;
    char Buffer[sizeof(tagRECT)];
};
static_assert(sizeof(_RGNDATAHEADER) == 48 && sizeof(_RGNDATA) == 80, "the region data record is 80 bytes");

class CRgn : public CGdiObject {
public:
    enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
    enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

    CRgn();
    ~CRgn() override;

    // Releases the shape: the region is empty.
    void DeleteObject();

    // The rectangle between the two corners, in any order; 0 when its shape cannot be made (the
    // region is unchanged then), else 1.
    int CreateRectRgn(int x1, int y1, int x2, int y2);
    int SetRectRgn(int x1, int y1, int x2, int y2);
    // The same from the low 32 bits of each edge; 0 for null.
    int CreateRectRgnIndirect(const tagRECT* rect);
    int SetRectRgn(const tagRECT* rect);
    // Not supported: 0, the region unchanged.
    int CreatePolygonRgn(tagPOINT* points, int count, int fillMode);
    int CreatePolyPolygonRgn(tagPOINT* points, int* counts, int polygons, int fillMode);

    // Sets the region to the combination of the sources (this region may be one of them; a null
    // source counts as a region without a shape): the new kind, or 0 with the region unchanged.
    int CombineRgn(CRgn* first, CRgn* second, int mode);
    int CopyRgn(CRgn* source);
    // A new region the caller owns; null when memory is short.
    CRgn* DupRgn() const;

    int OffsetRgn(int dx, int dy);
    int OffsetRgn(tagPOINT offset);
    int PtInRegion(int x, int y) const;
    int PtInRegion(tagPOINT point) const;
    // 1 when the rectangle meets the region, or when the region holds its top-left corner.
    int RectInRgn(const tagRECT* rect) const;

    // Writes the bounding box (zero without a shape) and returns the kind.
    int GetRgnBox(tagRECT* rect) const;
    int GetRegionStatus() const;
    // With a null record the bytes needed (80); below 80 bytes 0 and nothing written; else the
    // record is written and 1 (empty bounds) or 2 returned.
    int GetRegionData(_RGNDATA* record, int size) const;
    // 1 when the two cover the same pixels.
    int EqualRgn(CRgn* other) const;

    // A copy the caller releases; null without a shape.
    HIShapeRef CreateCopyShape() const;
    // Takes over the caller's reference (null leaves the region without a shape).
    void Adopt(HIShapeRef shape);

    HIShapeRef m_pShape = nullptr;

private:
    void Install(HIShapeRef shape);
    tagRECT Bounds() const;
};
