#pragma once
// Core Text lines over pango: one line of text, never wrapped, shaped in its font with the
// fallback fonts fontconfig picks for characters the font lacks. A run is one pango glyph item:
// its own font, its glyphs and their positions relative to the line's origin on the baseline,
// y-up. The typographic width of a run is its logical width; its image bounds are its ink
// extents. pango's markers for empty and unknown glyphs are never handed out as glyphs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CGFont.h"
#include "CoreGraphics.h"
#include "NSFont.h"

// The attributes a line is made with: the font, and whether optional ligatures are formed.
struct CTLineAttributes {
    NSFontRef font;
    bool ligatures = false;
};

enum CTLineTruncationType : uint32_t {
    kCTLineTruncationStart = 0,
    kCTLineTruncationEnd = 1,
    kCTLineTruncationMiddle = 2,
};

class CTRun {
public:
    const NSFontRef& Font() const { return m_font; }
    const std::vector<CGGlyph>& Glyphs() const { return m_glyphs; }
    const std::vector<CGPoint>& Positions() const { return m_positions; }
    CGFloat TypographicWidth() const { return m_width; }
    // Ink box relative to the line's origin, y-up; zero width and height when nothing is inked.
    CGRect InkBounds() const { return m_ink; }

private:
    friend class CTLine;
    NSFontRef m_font;
    std::vector<CGGlyph> m_glyphs;
    std::vector<CGPoint> m_positions;
    CGFloat m_width = 0.0;
    CGRect m_ink = CGRectZero;
};

class CTLine;
using CTLineRef = std::unique_ptr<CTLine>;

class CTLine {
public:
    // The UTF-8 text as one line; null without a font, for text that is not UTF-8 or when pango
    // cannot lay it out.
    static CTLineRef Create(const char* text, size_t bytes, const CTLineAttributes& attributes);
    // The line cut to the width: whole grapheme clusters go at the end, the start or the middle
    // until the rest plus the token fits, the token standing where they went; a copy when the
    // line fits already, the token alone when nothing else fits. Null when a line cannot be made.
    static CTLineRef CreateTruncated(const CTLine& line, CGFloat width, CTLineTruncationType type,
                                     const CTLine& token);

    const std::vector<CTRun>& Runs() const { return m_runs; }
    size_t GlyphCount() const;
    // The sum of the runs' typographic widths.
    CGFloat TypographicWidth() const { return m_width; }
    const std::string& Text() const { return m_text; }
    const CTLineAttributes& Attributes() const { return m_attributes; }

private:
    std::string m_text;
    CTLineAttributes m_attributes;
    std::vector<CTRun> m_runs;
    CGFloat m_width = 0.0;
};

// The run's image bounds where the context would draw it: its ink box under the context's text
// matrix, at the context's text position, in user space.
CGRect CTRunGetImageBounds(const CTRun& run, CGContextRef context);
// A graphics font of the face; null when memory is short.
CGFontRef CTFontCopyGraphicsFont(const NSFont& font);
