#pragma once
// Device-independent bitmaps for the portable code: made here, drawn into a device context's
// Core Graphics context.

#include "KroYWinTypes.h"

class CDC;
class CBitmap;

// Bytes per pixel of an accepted header (usage 0, compression 0; 0 or 32 bits give 4, 8 gives 1,
// 15 or 16 give 2, 24 gives 3); 0 for anything else.
int DIBBytesPerPixel(const BITMAPINFO* info, unsigned usage);

// A new bitmap of the header's absolute width and height and its depth, owned by the caller, with
// its pixel address in bits; null for an unaccepted header or when the memory cannot be had.
CBitmap* CreateDIBSection(CDC* dc, const BITMAPINFO* info, unsigned usage, void** bits, void* section, unsigned offset);
// Only usage 0 with the copy raster operation (0xCC0020) is drawn, for 32 bits per pixel (alpha
// first, premultiplied: bytes A, R, G, B) or 24 (R, G, B, rows without filler), of a positive
// width and height; the pixels are read in place and the whole bitmap is scaled into the
// destination, in the context's own coordinates. 0 when drawn; -1 also when the context has no
// Core Graphics context or its bounds have no width or no height.
int StretchDIBits(CDC* dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, unsigned usage, unsigned rasterOperation);
