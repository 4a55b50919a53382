#include "CGFont.h"

#include <cairo.h>

#include <cmath>
#include <new>
#include <vector>

CGFont::~CGFont()
{
    cairo_font_face_destroy(m_face);
}

CGFontRef CGFontCreateWithCairoFace(cairo_font_face_t* face)
{
    if (!face)
        return nullptr;
    auto* font = new (std::nothrow) CGFont;
    if (font)
        font->m_face = cairo_font_face_reference(face);
    return font;
}

void CGFontRelease(CGFontRef font)
{
    CFRelease(font);
}

void CGContextSetFont(CGContextRef context, CGFontRef font)
{
    cairo_t* cr = CGContextGetCairo(context);
    if (cr && font)
        cairo_set_font_face(cr, font->m_face);
}

void CGContextSetFontSize(CGContextRef context, CGFloat size)
{
    cairo_t* cr = CGContextGetCairo(context);
    if (cr && std::isfinite(size))
        cairo_set_font_size(cr, size);
}

void CGContextShowGlyphsAtPositions(CGContextRef context, const CGGlyph* glyphs, const CGPoint* positions,
                                    size_t count)
{
    cairo_t* cr = CGContextGetCairo(context);
    if (!cr || !glyphs || !positions || count == 0 || cairo_get_font_face(cr) == nullptr)
        return;
    std::vector<cairo_glyph_t> placed;
    try {
        placed.resize(count);
    } catch (const std::bad_alloc&) {
        return;
    }
    cairo_matrix_t sizeMatrix;
    cairo_get_font_matrix(cr, &sizeMatrix);
    const double size = sizeMatrix.xx;
    const CGAffineTransform t = CGContextGetTextMatrix(context);
    const CGPoint origin = CGContextGetTextPosition(context);
    for (size_t i = 0; i < count; ++i) {
        const CGPoint p = positions[i];
        placed[i].index = glyphs[i];
        placed[i].x = origin.x + t.a * p.x + t.c * p.y + t.tx;
        placed[i].y = origin.y + t.b * p.x + t.d * p.y + t.ty;
    }

    cairo_save(cr);
    // Glyph outlines grow downwards; user space grows upwards.
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, t.a * size, t.b * size, -t.c * size, -t.d * size, 0.0, 0.0);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, cairo_get_antialias(cr));
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    cairo_new_path(cr);
    cairo_glyph_path(cr, placed.data(), int(count));
    CGFloat fill[4], stroke[4];
    CGContextGetFillComponents(context, fill);
    CGContextGetStrokeComponents(context, stroke);
    const CGTextDrawingMode mode = CGContextGetTextDrawingMode(context);
    const bool filled = mode == kCGTextFill || mode == kCGTextFillStroke || mode == kCGTextFillClip ||
                        mode == kCGTextFillStrokeClip;
    const bool stroked = mode == kCGTextStroke || mode == kCGTextFillStroke || mode == kCGTextStrokeClip ||
                         mode == kCGTextFillStrokeClip;
    if (filled) {
        cairo_set_source_rgba(cr, fill[0], fill[1], fill[2], fill[3]);
        cairo_fill_preserve(cr);
    }
    if (stroked) {
        cairo_set_source_rgba(cr, stroke[0], stroke[1], stroke[2], stroke[3]);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}
