#include "CTLine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "CFScopedRelease.h"
#include "FontMaps.h"

namespace {

using LayoutHolder = CFScopedRelease<PangoLayout*, g_object_unref>;

double Units(int value)
{
    return double(value) / PANGO_SCALE;
}

bool IsMarker(PangoGlyph glyph)
{
    return glyph == PANGO_GLYPH_EMPTY || glyph == PANGO_GLYPH_INVALID_INPUT || (glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
}

// Only the caller splits lines: characters at which pango would break the line or the paragraph
// become zero-width spaces, which take no room and draw nothing.
std::string WithoutBreaks(const std::string& text)
{
    static constexpr char kZeroWidthSpace[] = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            out += kZeroWidthSpace;
        } else if (c == '\xE2' && text.compare(i, 2, "\xE2\x80") == 0 && i + 2 < text.size() &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            out += kZeroWidthSpace;
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Byte offsets of the grapheme cluster boundaries of the text, both ends included.
std::vector<size_t> ClusterBoundaries(const std::string& text)
{
    const glong characters = g_utf8_strlen(text.data(), glong(text.size()));
    std::vector<PangoLogAttr> attrs(size_t(characters) + 1);
    pango_get_log_attrs(text.data(), int(text.size()), -1, pango_language_get_default(), attrs.data(),
                        int(attrs.size()));
    std::vector<size_t> bounds;
    const char* p = text.data();
    for (glong i = 0; i <= characters; ++i) {
        if (i == 0 || i == characters || attrs[size_t(i)].is_cursor_position)
            bounds.push_back(size_t(p - text.data()));
        if (i < characters)
            p = g_utf8_next_char(p);
    }
    return bounds;
}

} // namespace

CTLineRef CTLine::Create(const char* text, size_t bytes, const CTLineAttributes& attributes)
try {
    if (!text || !attributes.font || bytes > size_t(G_MAXINT) || !g_utf8_validate(text, gssize(bytes), nullptr))
        return nullptr;
    PangoContext* context = CoreTextFonts::ThreadContext();
    if (!context)
        return nullptr;
    CTLineRef line(new (std::nothrow) CTLine);
    if (!line)
        return nullptr;
    line->m_text.assign(text, bytes);
    line->m_attributes = attributes;

    LayoutHolder holder(pango_layout_new(context));
    PangoLayout* layout = holder.Get();
    pango_layout_set_width(layout, -1);
    pango_layout_set_font_description(layout, attributes.font->Description());
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, pango_attr_font_features_new(attributes.ligatures ? "liga=1" : "liga=0"));
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    const std::string shaped = WithoutBreaks(line->m_text);
    pango_layout_set_text(layout, shaped.data(), int(shaped.size()));

    PangoLayoutLine* laid = pango_layout_get_line_readonly(layout, 0);
    if (!laid)
        return line;
    double x = 0.0;
    for (GSList* item = laid->runs; item; item = item->next) {
        auto* glyphItem = static_cast<PangoGlyphItem*>(item->data);
        PangoGlyphString* glyphs = glyphItem->glyphs;
        PangoFont* font = glyphItem->item->analysis.font;
        CTRun run;
        run.m_font = NSFont::fontWithPangoFont(font);
        double advance = 0.0;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& info = glyphs->glyphs[i];
            if (!IsMarker(info.glyph)) {
                run.m_glyphs.push_back(info.glyph);
                run.m_positions.push_back(
                    CGPointMake(x + advance + Units(info.geometry.x_offset), -Units(info.geometry.y_offset)));
            }
            advance += Units(info.geometry.width);
        }
        PangoRectangle ink{}, logical{};
        pango_glyph_string_extents(glyphs, font, &ink, &logical);
        run.m_width = Units(logical.width);
        if (ink.width > 0 && ink.height > 0)
            run.m_ink = CGRectMake(x + Units(ink.x), -Units(ink.y + ink.height), Units(ink.width), Units(ink.height));
        else
            run.m_ink = CGRectMake(x, 0.0, 0.0, 0.0);
        x += run.m_width;
        line->m_width += run.m_width;
        line->m_runs.push_back(std::move(run));
    }
    return line;
} catch (const std::bad_alloc&) {
    return nullptr;
}

CTLineRef CTLine::CreateTruncated(const CTLine& line, CGFloat width, CTLineTruncationType type, const CTLine& token)
try {
    const auto remake = [&](const std::string& text) {
        return Create(text.data(), text.size(), line.m_attributes);
    };
    if (line.m_width <= width)
        return remake(line.m_text);
    const std::vector<size_t> bounds = ClusterBoundaries(line.m_text);
    const size_t clusters = bounds.size() - 1;
    for (size_t keep = clusters; keep-- > 0;) {
        size_t head = keep, tail = 0;
        if (type == kCTLineTruncationStart)
            head = 0, tail = keep;
        else if (type == kCTLineTruncationMiddle)
            head = (keep + 1) / 2, tail = keep / 2;
        const std::string text = line.m_text.substr(0, bounds[head]) + token.m_text +
                                 line.m_text.substr(bounds[clusters - tail]);
        CTLineRef cut = remake(text);
        if (!cut || cut->m_width <= width || keep == 0)
            return cut;
    }
    return remake(token.m_text);
} catch (const std::bad_alloc&) {
    return nullptr;
}

size_t CTLine::GlyphCount() const
{
    size_t count = 0;
    for (const CTRun& run : m_runs)
        count += run.Glyphs().size();
    return count;
}

CGRect CTRunGetImageBounds(const CTRun& run, CGContextRef context)
{
    const CGAffineTransform t = CGContextGetTextMatrix(context);
    const CGPoint at = CGContextGetTextPosition(context);
    const CGRect ink = run.InkBounds();
    const double xs[2] = {ink.origin.x, ink.origin.x + ink.size.width};
    const double ys[2] = {ink.origin.y, ink.origin.y + ink.size.height};
    double left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    for (double x : xs) {
        for (double y : ys) {
            const double ux = at.x + t.a * x + t.c * y + t.tx;
            const double uy = at.y + t.b * x + t.d * y + t.ty;
            left = std::min(left, ux), right = std::max(right, ux);
            bottom = std::min(bottom, uy), top = std::max(top, uy);
        }
    }
    return CGRectMake(left, bottom, right - left, top - bottom);
}

CGFontRef CTFontCopyGraphicsFont(const NSFont& font)
{
    return CGFontCreateWithCairoFace(font.CairoFace());
}
