#pragma once
// Device-independent bitmaps for the portable code. Bitmaps are made here; drawing them belongs to
// the drawing-context layer, which registers its drawer. Until it does, drawing answers failure.

#include "KroYWinTypes.h"

class CDC;
class CBitmap;

// Draws 32-bit (alpha first, premultiplied) or 24-bit (no row filler) pixels, used in place, scaled
// into the destination rectangle; 0 when drawn, -1 otherwise.
using DIBDrawer = int (*)(CDC* dc, int x, int y, int width, int height, const void* bits, const BITMAPINFO* info);

// Null removes it; the layer registers once at start.
void SetDIBDrawer(DIBDrawer drawer);

// Bytes per pixel of an accepted header (usage 0, compression 0; 0 or 32 bits give 4, 8 gives 1,
// 15 or 16 give 2, 24 gives 3); 0 for anything else.
int DIBBytesPerPixel(const BITMAPINFO* info, unsigned usage);

// A new bitmap of the header's absolute width and height and its depth, owned by the caller, with
// its pixel address in bits; null for an unaccepted header or when the memory cannot be had.
CBitmap* CreateDIBSection(CDC* dc, const BITMAPINFO* info, unsigned usage, void** bits, void* section, unsigned offset);
// Only usage 0 with the copy raster operation (0xCC0020) and 24 or 32 bits per pixel is drawn.
int StretchDIBits(CDC* dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, unsigned usage, unsigned rasterOperation);
