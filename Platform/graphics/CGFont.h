#pragma once
// Graphics fonts and glyph drawing of Core Graphics over cairo. A graphics font is a cairo font
// face; the context's font and font size live in its cairo state, so they are saved and restored
// with it. Glyphs are drawn as outlines under the text matrix, at the text position, filled,
// stroked or both as the text drawing mode says, without hinting.

#include <cstddef>
#include <cstdint>

#include "CoreGraphics.h"

struct _cairo_font_face;

// Glyph indices of the font, 32 bits wide as the shaping engine produces them.
using CGGlyph = uint32_t;

using CGFontRef = struct CGFont*;
struct CGFont : __CFType {
    ~CGFont() override;
    _cairo_font_face* m_face = nullptr;
};

// A graphics font over the face, which it keeps referenced; null for null.
CGFontRef CGFontCreateWithCairoFace(_cairo_font_face* face);
void CGFontRelease(CGFontRef font);

void CGContextSetFont(CGContextRef context, CGFontRef font);
void CGContextSetFontSize(CGContextRef context, CGFloat size);
// Each glyph at its position in text space, relative to the text position. Nothing without a
// font.
void CGContextShowGlyphsAtPositions(CGContextRef context, const CGGlyph* glyphs, const CGPoint* positions,
                                    size_t count);
