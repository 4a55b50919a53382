#pragma once
// Text measuring and drawing, shadings, shapes, clipping and pixel transfer on Core Graphics
// contexts, as static operations.
//
// Text: engine strings are UTF-8; lines are separated by "\r\n" only and never wrapped. Lines
// are stacked in y-up space, the first on top, a fixed pitch apart; a line's baseline sits the
// integer descent above the bottom of its box. Bold and italic are imitated on the context (a
// stroked outline, a slanted text matrix), never looked up as faces, and measurements widen for
// italic. Fonts come from the calling thread's font map, so any thread may measure and draw.
//
// Pixels: contexts and tiled images here hold 32-bit pixels with bytes blue, green, red, alpha.
//
// Statuses are 0 for success and -1 for failure unless said otherwise; measurements answer the
// empty rectangle for missing inputs.

#include <cstdint>

#include "CFString.h"
#include "CTLine.h"
#include "CoreGraphics.h"
#include "IconServices.h"
#include "KroZRect.h"
#include "KroZRectW.h"
#include "KroZString.h"
#include "KroZTextStyle.h"
#include "NSFont.h"

class KroZPtrArray;
class KroZTccb;
class NSView;

// An element of the item array of the view form of ClipExcludeRect.
struct KroMCGClipItem {
    NSView* m_pView = nullptr;
};

class KroMCGContext {
public:
    // ---- text ----

    // The style's face (else the system face) at the size whose ascender plus descender equals
    // the style's point size; null when there is none or the size comes out unusable (a point
    // size of 0, a face without metrics).
    static NSFontRef CreateFontWithTextStyle(const KroZTextStyle& style);
    // Italic slants the text matrix; bold fills and strokes glyphs 5 units wide.
    static void setupCGContextWithTextStyle(CGContextRef context, const KroZTextStyle& style);
    // The line, cut with "..." to the maximum width when that is above 0; null when it cannot be
    // made.
    static CTLineRef CreateCTLine(CFStringRef text, const CTLineAttributes& attributes, int32_t maxWidth,
                                  uint32_t truncationType);
    // Pitch 0 takes the default (1.2 x the font's bounding height, truncated). Without the
    // no-canvas flag glyph ink bounds count; with it only typographic widths and line boxes.
    static KroZRectW CalcTextBounds(CFStringRef text, const NSFont* font, int32_t pitch, unsigned char noCanvas);
    // (0, 0, width, height) scaled; pitch 0 is ascent plus descent.
    static KroZRectW CalcTextBounds(const KroZString& text, const KroZTextStyle& style, double scale, int32_t pitch,
                                    unsigned char noCanvas);
    static KroZRectW CalcTextBounds_For_KroYStyledText(const KroZString& text, const KroZTextStyle& style, double scale,
                                                       unsigned char withDescent);
    // The measured box turned by the angle (degrees) and bounded again.
    static KroZRectW CalcRotateTextBounds(const KroZString& text, const KroZString& fontName, int32_t size,
                                          unsigned char bold, unsigned char italic, double angle, int32_t pitch);
    // The largest ascender plus the largest descender of the fonts the text is shaped with.
    static int32_t NormalizedTextHeight(const char* text, const NSFont* font);
    // The colour is red, green, blue, alpha (null: opaque white); a maximum width of 0 or less
    // does not cut.
    static int16_t DrawTextToCGContext(CGContextRef context, CFStringRef text, const NSFont* font, int32_t pitch,
                                       int32_t maxWidth, KroZPoint origin, const double* color,
                                       unsigned char underline, uint32_t truncationType);
    // The same, antialiased, from an identity text matrix.
    static int16_t DrawText(CGContextRef context, CFStringRef text, const NSFont* font, int32_t pitch,
                            int32_t maxWidth, KroZPoint origin, const double* color, unsigned char underline,
                            uint32_t truncationType);
    // At (area.left, area.bottom) / scale in the context scaled by scale, in the style's colour,
    // without antialiasing.
    static int16_t DrawStyledText(CGContextRef context, const KroZString& text, const KroZTextStyle& style,
                                  KroZRect area, unsigned char unused, double scale, uint32_t truncationType);

    // ---- shading, shapes, clipping ----

    // An axial ramp from start to end, interpolated in HSV (hue in degrees, no wrap), opaque,
    // painted within the clip rectangle.
    static int16_t DrawShadingHSV(CGContextRef context, CGColorSpaceRef space, CGRect clip, const double* startHSV,
                                  const double* endHSV, CGPoint start, CGPoint end);
    // The shading function: info holds the start and end HSV colours, four doubles each.
    static void evaluate(void* info, const double* in, double* out);
    // A hue outside 0..360 is wrapped into it.
    static void HSV2RGB(const double* hsv, double* rgb);
    static void RGB2HSV(const double* rgb, double* hsv, double saturationFactor, double valueFactor);
    // Adds a rectangle with tangent arc corners to the current path; always 0.
    static int16_t AddRoundRectPath(CGContextRef context, CGRect rect, int32_t radius);
    static int16_t FillRect(CGContextRef context, CGRect rect, double red, double green, double blue, double alpha);
    // Clips the context to the area less the excluded rectangle.
    static void ClipExcludeRect(CGContextRef context, CGRect excluded, CGRect area);
    // Clips the context to the view's bounds less the bounds of the views of the items
    // (KroMCGClipItem elements).
    static void ClipExcludeRect(CGContextRef context, NSView* view, KroZPtrArray* items);
    // Up to four pieces of the area outside the excluded rectangle: top, left, right and bottom
    // bands; the area itself when they do not overlap or either has no area.
    static int SubtractRect(const KroZRectW& area, const KroZRectW& excluded, KroZRectW pieces[4]);

    // ---- pixel transfer ----

    // Draws the source area of a 32-bit image, its alpha times the opacity (clamped to 0..1),
    // bottom row first, into (dest.x, dest.y - 1) at the scale.
    static int16_t DrawTccb(CGContextRef context, KroZTccb* image, KroZRect source, KroZPoint dest, double scale,
                            double opacity);
    // Copies a bitmap context's pixels, unchanged, into the area of a 32-bit image of the same
    // size; -1 for another size or layout.
    static int16_t CopyImage2Tccb(CGContextRef context, KroZTccb* image, KroZRect area);
    // Renders the icon into the area of a 32-bit image, its mask becoming the alpha.
    static int16_t GetIconImage(IconRef icon, KroZTccb* image, KroZRect area);
};
