#include "KroMCGContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "CFScopedRelease.h"
#include "KroMBitmapContext.h"
#include "KroZBuffer.h"
#include "KroZMath.h"
#include "KroZStDeleter.h"

namespace {

constexpr double kItalicSlant = 0.3;
constexpr double kBoldStrokeWidth = 5.0;
constexpr double kDefaultPitchFactor = 1.2;
constexpr int32_t kCanvasSide = 100;
constexpr char kTruncationToken[] = "...";

int32_t SaturateInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(value);
}

int32_t Ascent(const NSFont& font)
{
    return SaturateInt(std::ceil(font.ascender() - KroZMath::m_allowance));
}

int32_t Descent(const NSFont& font)
{
    return SaturateInt(std::ceil(-font.descender() - KroZMath::m_allowance));
}

int32_t DefaultPitch(const NSFont& font)
{
    return SaturateInt(std::trunc(kDefaultPitchFactor * font.boundingRectForFont().size.height));
}

// The engine string's bytes as UTF-16 text; null when they are not UTF-8.
CFStringRef CreateString(const KroZString& text)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, static_cast<const char*>(text), kCFStringEncodingUTF8);
}

using StringHolder = CFScopedRelease<CFStringRef, CFRelease>;

std::string Utf8Of(CFStringRef text)
{
    std::string out;
    const CFIndex units = CFStringGetLength(text);
    if (units <= 0)
        return out;
    // A UTF-16 unit never takes more than three bytes of UTF-8.
    std::vector<char> buffer(size_t(units) * 3 + 1);
    if (CFStringGetCString(text, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8))
        out = buffer.data();
    return out;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool HasArea(const KroZRectW& r)
{
    return r.left < r.right && r.top < r.bottom;
}

// Widens the box by the other; a box left without area starts again from nothing.
void Widen(KroZRectW* box, const KroZRectW& other)
{
    box->left = std::min(box->left, other.left);
    box->top = std::min(box->top, other.top);
    box->right = std::max(box->right, other.right);
    box->bottom = std::max(box->bottom, other.bottom);
    if (!HasArea(*box))
        *box = KroZRectW();
}

CTLineAttributes StandardAttributes(const NSFont* font)
{
    // The font outlives every line made here; the attributes only borrow it.
    return CTLineAttributes{NSFontRef(NSFontRef(), font), false};
}

CTLineRef MakeLine(const std::string& text, const CTLineAttributes& attributes)
{
    return CTLine::Create(text.data(), text.size(), attributes);
}

// The line cut with the token to the maximum width when that is above 0; the whole line when
// the token or the cut line cannot be made.
CTLineRef MakeCutLine(const std::string& text, const CTLineAttributes& attributes, int32_t maxWidth,
                      uint32_t truncationType)
{
    CTLineRef line = MakeLine(text, attributes);
    if (!line || maxWidth <= 0)
        return line;
    const CTLineRef token = MakeLine(kTruncationToken, attributes);
    if (!token)
        return line;
    CTLineRef cut = CTLine::CreateTruncated(*line, maxWidth, static_cast<CTLineTruncationType>(truncationType), *token);
    return cut ? std::move(cut) : std::move(line);
}

// The measuring canvas, or none when it cannot be made: then only typographic widths count.
KroMBitmapContext* MakeCanvas()
{
    return KroMBitmapContext::CreateBitmapContext(kCanvasSide, kCanvasSide, nullptr, nullptr);
}

// Lines stacked from the top in y-up space, pitch apart; see the class comment.
KroZRectW MeasureLines(const std::vector<std::string>& lines, const NSFont& font, int32_t pitch, int32_t ascent,
                       int32_t descent, CGContextRef canvas)
{
    const CTLineAttributes attributes = StandardAttributes(&font);
    const int64_t n = int64_t(lines.size());
    KroZRectW box;
    for (int64_t i = 0; i < n; ++i) {
        const CTLineRef line = MakeLine(lines[size_t(i)], attributes);
        if (!line)
            continue;
        if (canvas)
            CGContextSetTextPosition(canvas, 0.0, descent);
        KroZRectW ink;
        double width = 0.0;
        bool first = true;
        for (const CTRun& run : line->Runs()) {
            if (canvas) {
                const CGRect r = CTRunGetImageBounds(run, canvas);
                const KroZRectW bounds(r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height);
                if (first)
                    ink = bounds;
                else
                    Widen(&ink, bounds);
            } else {
                ink.bottom = double(ascent) + double(descent);
            }
            first = false;
            width += run.TypographicWidth();
        }
        KroZRectW lineBox;
        if (!line->Runs().empty()) {
            lineBox = KroZRectW(std::min(ink.left, 0.0), ink.top, std::max(width, ink.right), ink.bottom);
        }
        const double offset = double((n - 1 - i) * int64_t(pitch));
        lineBox.top += offset;
        lineBox.bottom += offset;
        if (i == 0)
            box = lineBox;
        else
            Widen(&box, lineBox);
    }
    return KroZRectW(box.left, 0.0, box.right, double(n) * double(pitch) - box.top);
}

// Normalised to (0, 0, width, height), widened for italic and scaled.
KroZRectW Normalise(const KroZRectW& r, bool italic, double italicBase, double scale)
{
    double width = r.right - r.left;
    const double height = r.bottom - r.top;
    if (italic)
        width += kItalicSlant * italicBase;
    return KroZRectW(0.0, 0.0, width * scale, height * scale);
}

// Saves the context's state and restores it on every way out of a scope.
class SavedGState {
public:
    explicit SavedGState(CGContextRef context) : m_context(context) { CGContextSaveGState(context); }
    ~SavedGState() { CGContextRestoreGState(m_context); }
    SavedGState(const SavedGState&) = delete;
    SavedGState& operator=(const SavedGState&) = delete;

private:
    CGContextRef m_context;
};

NSFontRef NamedOrSystemFont(const char* name, double size)
{
    NSFontRef font = NSFont::fontWithName(name, size);
    return font ? font : NSFont::systemFontOfSize(size);
}

} // namespace

NSFontRef KroMCGContext::CreateFontWithTextStyle(const KroZTextStyle& style)
{
    const char* name = static_cast<const char*>(style.GetFontName());
    const double pointSize = double(style.GetSize());
    const NSFontRef sized = NamedOrSystemFont(name, pointSize);
    if (!sized)
        return nullptr;
    const double extent = std::fabs(sized->ascender()) + std::fabs(sized->descender());
    const double adjusted = pointSize * pointSize / extent;
    if (!(extent > 0.0) || !std::isfinite(adjusted) || !(adjusted > 0.0))
        return nullptr;
    return NamedOrSystemFont(name, adjusted);
}

void KroMCGContext::setupCGContextWithTextStyle(CGContextRef context, const KroZTextStyle& style)
{
    if (style.IsItalic())
        CGContextSetTextMatrix(context, CGAffineTransform{1.0, 0.0, kItalicSlant, 1.0, 0.0, 0.0});
    if (style.IsBold()) {
        CGContextSetTextDrawingMode(context, kCGTextFillStroke);
        CGContextSetLineWidth(context, kBoldStrokeWidth);
    }
}

CTLineRef KroMCGContext::CreateCTLine(CFStringRef text, const CTLineAttributes& attributes, int32_t maxWidth,
                                      uint32_t truncationType)
{
    try {
        return text ? MakeCutLine(Utf8Of(text), attributes, maxWidth, truncationType) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

KroZRectW KroMCGContext::CalcTextBounds(CFStringRef text, const NSFont* font, int32_t pitch, unsigned char noCanvas)
try {
    if (!text || !font)
        return KroZRectW();
    const int32_t descent = Descent(*font);
    const int32_t ascent = Ascent(*font);
    if (pitch == 0)
        pitch = DefaultPitch(*font);
    KroZStDeleter<KroMBitmapContext> canvas(noCanvas ? nullptr : MakeCanvas());
    return MeasureLines(SplitLines(Utf8Of(text)), *font, pitch, ascent, descent,
                        canvas.Get() ? canvas->m_pCGContext : nullptr);
} catch (const std::bad_alloc&) {
    return KroZRectW();
}

KroZRectW KroMCGContext::CalcTextBounds(const KroZString& text, const KroZTextStyle& style, double scale,
                                        int32_t pitch, unsigned char noCanvas)
try {
    KroZRectW result;
    StringHolder string(CreateString(text));
    const NSFontRef font = CreateFontWithTextStyle(style);
    int32_t ascent = 0;
    if (string.Get() && font) {
        const int32_t descent = Descent(*font);
        ascent = Ascent(*font);
        if (pitch == 0)
            pitch = SaturateInt(double(ascent) + double(descent));
        KroZStDeleter<KroMBitmapContext> canvas(noCanvas ? nullptr : MakeCanvas());
        CGContextRef context = canvas.Get() ? canvas->m_pCGContext : nullptr;
        if (context)
            setupCGContextWithTextStyle(context, style);
        result = MeasureLines(SplitLines(Utf8Of(string.Get())), *font, pitch, ascent, descent, context);
    }
    return Normalise(result, style.IsItalic(), ascent, scale);
} catch (const std::bad_alloc&) {
    return KroZRectW();
}

KroZRectW KroMCGContext::CalcTextBounds_For_KroYStyledText(const KroZString& text, const KroZTextStyle& style,
                                                           double scale, unsigned char withDescent)
try {
    StringHolder string(CreateString(text));
    const NSFontRef font = CreateFontWithTextStyle(style);
    if (!string.Get() || !font)
        return KroZRectW();
    const double extent = withDescent ? std::fabs(font->ascender()) + std::fabs(font->descender())
                                      : std::fabs(font->ascender());
    const int32_t pitch = SaturateInt(std::ceil(extent - KroZMath::m_allowance));
    // Only typographic widths count here, so the canvas that the style is applied to changes
    // nothing that is measured.
    const CTLineAttributes attributes = StandardAttributes(font.get());
    KroZRectW result;
    for (const std::string& text8 : SplitLines(Utf8Of(string.Get()))) {
        const CTLineRef line = MakeLine(text8, attributes);
        const double width = line && line->GlyphCount() > 0 ? line->TypographicWidth() : 0.0;
        result.right = std::max(result.right, width);
        result.bottom += pitch;
    }
    return Normalise(result, style.IsItalic(), std::fabs(font->ascender()), scale);
} catch (const std::bad_alloc&) {
    return KroZRectW();
}

KroZRectW KroMCGContext::CalcRotateTextBounds(const KroZString& text, const KroZString& fontName, int32_t size,
                                              unsigned char, unsigned char, double angle, int32_t pitch)
try {
    const NSFontRef font = NamedOrSystemFont(static_cast<const char*>(fontName), size);
    if (!font)
        return KroZRectW();
    StringHolder string(CreateString(text));
    if (!string.Get())
        return KroZRectW();
    const KroZRectW box = CalcTextBounds(string.Get(), font.get(), pitch, 0);
    const double theta = -angle * M_PI / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double xs[4] = {box.left, box.right, box.left, box.right};
    const double ys[4] = {box.top, box.top, box.bottom, box.bottom};
    KroZRectW result(INFINITY, INFINITY, -INFINITY, -INFINITY);
    for (int k = 0; k < 4; ++k) {
        const double x = xs[k] * c - ys[k] * s;
        const double y = xs[k] * s + ys[k] * c;
        result.left = std::min(result.left, x);
        result.top = std::min(result.top, y);
        result.right = std::max(result.right, x);
        result.bottom = std::max(result.bottom, y);
    }
    return result;
} catch (const std::bad_alloc&) {
    return KroZRectW();
}

int32_t KroMCGContext::NormalizedTextHeight(const char* text, const NSFont* font)
try {
    if (!text || !font || !*text)
        return 0;
    const CTLineRef line = MakeLine(text, StandardAttributes(font));
    if (!line)
        return 0;
    double ascender = 0.0, descender = 0.0;
    for (const CTRun& run : line->Runs()) {
        if (!run.Font())
            continue;
        ascender = std::max(ascender, std::fabs(run.Font()->ascender()));
        descender = std::max(descender, std::fabs(run.Font()->descender()));
    }
    return SaturateInt(std::trunc(ascender + descender));
} catch (const std::bad_alloc&) {
    return 0;
}

int16_t KroMCGContext::DrawTextToCGContext(CGContextRef context, CFStringRef text, const NSFont* font, int32_t pitch,
                                           int32_t maxWidth, KroZPoint origin, const double* color,
                                           unsigned char underline, uint32_t truncationType)
try {
    if (!context || !text || !font)
        return -1;
    const SavedGState saved(context);
    if (pitch == 0)
        pitch = DefaultPitch(*font);
    static constexpr double kWhite[4] = {1.0, 1.0, 1.0, 1.0};
    if (!color)
        color = kWhite;
    const int32_t descent = Descent(*font);
    const std::vector<std::string> lines = SplitLines(Utf8Of(text));
    const CTLineAttributes attributes = StandardAttributes(font);
    const double lift = double(int64_t(lines.size()) - 1) * double(pitch);
    double underlineY = double(origin.y) + lift;
    double baseline = underlineY + descent;
    KroZBuffer<CGGlyph> glyphs;
    KroZBuffer<CGPoint> positions;
    for (const std::string& text8 : lines) {
        const CTLineRef line = MakeCutLine(text8, attributes, maxWidth, truncationType);
        if (line && line->GlyphCount() > 0) {
            CGContextSetTextPosition(context, origin.x, baseline);
            double width = 0.0;
            for (const CTRun& run : line->Runs()) {
                width += run.TypographicWidth();
                const int32_t count = int32_t(run.Glyphs().size());
                if (!run.Font() || count == 0 || !glyphs.NewFunc(count, 1) || !positions.NewFunc(count, 1))
                    continue;
                std::copy(run.Glyphs().begin(), run.Glyphs().end(), glyphs.m_pBuffer);
                std::copy(run.Positions().begin(), run.Positions().end(), positions.m_pBuffer);
                CGFontRef graphicsFont = CTFontCopyGraphicsFont(*run.Font());
                if (!graphicsFont)
                    continue;
                CGContextSetFont(context, graphicsFont);
                CGContextSetFontSize(context, run.Font()->pointSize());
                CGContextSetRGBStrokeColor(context, color[0], color[1], color[2], color[3]);
                CGContextSetRGBFillColor(context, color[0], color[1], color[2], color[3]);
                CGContextShowGlyphsAtPositions(context, glyphs.m_pBuffer, positions.m_pBuffer, size_t(count));
                CGFontRelease(graphicsFont);
            }
            if (underline) {
                CGContextSetShouldAntialias(context, false);
                CGContextBeginPath(context);
                CGContextMoveToPoint(context, origin.x, underlineY);
                CGContextAddLineToPoint(context, origin.x + width, underlineY);
                CGContextStrokePath(context);
                CGContextSetShouldAntialias(context, true);
            }
        }
        underlineY -= pitch;
        baseline -= pitch;
    }
    return 0;
} catch (const std::bad_alloc&) {
    return -1;
}

int16_t KroMCGContext::DrawText(CGContextRef context, CFStringRef text, const NSFont* font, int32_t pitch,
                                int32_t maxWidth, KroZPoint origin, const double* color, unsigned char underline,
                                uint32_t truncationType)
{
    if (!context || !text || !font)
        return -1;
    const SavedGState saved(context);
    CGContextSetShouldAntialias(context, true);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    return DrawTextToCGContext(context, text, font, pitch, maxWidth, origin, color, underline, truncationType);
}

int16_t KroMCGContext::DrawStyledText(CGContextRef context, const KroZString& text, const KroZTextStyle& style,
                                      KroZRect area, unsigned char, double scale, uint32_t truncationType)
{
    if (!context)
        return -1;
    StringHolder string(CreateString(text));
    if (!string.Get())
        return -1;
    const NSFontRef font = CreateFontWithTextStyle(style);
    if (!font)
        return -1;
    const double color[4] = {style.GetRed() / 65535.0, style.GetGreen() / 65535.0, style.GetBlue() / 65535.0, 1.0};
    const KroZPoint origin(SaturateInt(std::trunc(area.left / scale)), SaturateInt(std::trunc(area.bottom / scale)));
    const SavedGState saved(context);
    CGContextScaleCTM(context, scale, scale);
    CGContextSetShouldAntialias(context, false);
    setupCGContextWithTextStyle(context, style);
    return DrawTextToCGContext(context, string.Get(), font.get(), 0, 0, origin, color, 0, truncationType);
}
