#pragma once
// NSFont stand-in: a fontconfig face at a size in points (one point is one unit). The metrics are
// FreeType's face metrics scaled to the size, y-up as on the Mac: the ascender above the
// baseline is positive, the descender below it negative. Fonts are immutable values shared by
// reference, so any thread may read one; shaping with it uses the calling thread's font map.

#include <memory>
#include <string>

#include "CoreGraphics.h"

struct _PangoFont;
struct _PangoFontDescription;
struct _cairo_font_face;

class NSFont;
using NSFontRef = std::shared_ptr<const NSFont>;

class NSFont {
public:
    NSFont(const NSFont&) = delete;
    NSFont& operator=(const NSFont&) = delete;
    ~NSFont();

    // The face whose family or PostScript name is the name (without regard to ASCII case) at
    // the size; null when no face has that name or for a size that is not above 0.
    static NSFontRef fontWithName(const char* name, CGFloat size);
    // The sans-serif face at the size; null for a size that is not above 0.
    static NSFontRef systemFontOfSize(CGFloat size);
    // The face pango shaped a run with; null when it has no scalable outline.
    static NSFontRef fontWithPangoFont(_PangoFont* font);

    CGFloat pointSize() const { return m_size; }
    CGFloat ascender() const { return m_ascender; }
    CGFloat descender() const { return m_descender; }
    // The union of all glyph boxes of the face.
    CGRect boundingRectForFont() const { return m_bounds; }
    const std::string& familyName() const { return m_family; }
    const std::string& fontName() const { return m_postScriptName; }

    // For the shaping layer: what pango loads this face from, at this size.
    const _PangoFontDescription* Description() const { return m_description; }
    // For drawing: the outlines, referenced by the font.
    _cairo_font_face* CairoFace() const { return m_face; }

private:
    NSFont() = default;
    static NSFontRef Load(_PangoFontDescription* description, CGFloat size);
    // Metrics scaled to the size asked for, not to pango's rounding of it.
    static NSFontRef Make(_PangoFont* font, CGFloat size);

    _PangoFontDescription* m_description = nullptr;  // owned
    _cairo_font_face* m_face = nullptr;              // referenced
    CGFloat m_size = 0.0;
    CGFloat m_ascender = 0.0;
    CGFloat m_descender = 0.0;
    CGRect m_bounds = CGRectZero;
    std::string m_family;
    std::string m_postScriptName;
};
