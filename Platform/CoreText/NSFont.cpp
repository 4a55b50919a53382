#include "NSFont.h"

#include <cairo-ft.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <strings.h>

#include <cmath>
#include <new>

#include "CFScopedRelease.h"
#include "FontMaps.h"

namespace {

using FontHolder = CFScopedRelease<PangoFont*, g_object_unref>;

bool ValidSize(CGFloat size)
{
    return std::isfinite(size) && size > 0.0 && size < 1e6;
}

// The description of the face fontconfig lists under that PostScript name; null for none.
PangoFontDescription* DescriptionOfPostScriptName(const char* name)
{
    FcConfig* config = CoreTextFonts::ReferenceConfiguration();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    PangoFontDescription* description = nullptr;
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name));
        FcFontSet* set = FcFontList(config, pattern, objects);
        if (set && set->nfont > 0)
            description = pango_fc_font_description_from_pattern(set->fonts[0], FALSE);
        if (set)
            FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    if (config)
        FcConfigDestroy(config);
    return description;
}

bool SameName(const std::string& a, const char* b)
{
    return !a.empty() && strcasecmp(a.c_str(), b) == 0;
}

} // namespace

NSFont::~NSFont()
{
    if (m_description)
        pango_font_description_free(m_description);
    if (m_face)
        cairo_font_face_destroy(m_face);
}

NSFontRef NSFont::fontWithPangoFont(PangoFont* font)
{
    if (!font)
        return nullptr;
    PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
    const double size = double(pango_font_description_get_size(description)) / PANGO_SCALE;
    pango_font_description_free(description);
    return Make(font, size);
}

NSFontRef NSFont::Make(PangoFont* font, CGFloat size)
{
    if (!font || !PANGO_IS_CAIRO_FONT(font))
        return nullptr;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_get_type(cairo_scaled_font_get_font_face(scaled)) != CAIRO_FONT_TYPE_FT)
        return nullptr;
    std::shared_ptr<NSFont> made(new (std::nothrow) NSFont);
    if (!made)
        return nullptr;
    made->m_description = pango_font_describe_with_absolute_size(font);
    made->m_size = size;
    made->m_face = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (!face)
        return nullptr;
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        const double scale = made->m_size / face->units_per_EM;
        made->m_ascender = face->ascender * scale;
        made->m_descender = face->descender * scale;
        made->m_bounds = CGRectMake(face->bbox.xMin * scale, face->bbox.yMin * scale,
                                    double(face->bbox.xMax - face->bbox.xMin) * scale,
                                    double(face->bbox.yMax - face->bbox.yMin) * scale);
    }
    if (face->family_name)
        made->m_family = face->family_name;
    if (const char* postScript = FT_Get_Postscript_Name(face))
        made->m_postScriptName = postScript;
    cairo_ft_scaled_font_unlock_face(scaled);
    return made;
}

NSFontRef NSFont::Load(PangoFontDescription* description, CGFloat size)
{
    PangoContext* context = CoreTextFonts::ThreadContext();
    if (!context || !description)
        return nullptr;
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    FontHolder loaded(pango_context_load_font(context, description));
    return Make(loaded.Get(), size);
}

NSFontRef NSFont::fontWithName(const char* name, CGFloat size)
{
    if (!name || !*name || !ValidSize(size))
        return nullptr;
    PangoFontDescription* description = DescriptionOfPostScriptName(name);
    if (!description) {
        description = pango_font_description_new();
        pango_font_description_set_family(description, name);
    }
    NSFontRef font = Load(description, size);
    pango_font_description_free(description);
    // fontconfig always finds something; only a face of that name is an answer.
    if (font && !SameName(font->familyName(), name) && !SameName(font->fontName(), name))
        return nullptr;
    return font;
}

NSFontRef NSFont::systemFontOfSize(CGFloat size)
{
    if (!ValidSize(size))
        return nullptr;
    PangoFontDescription* description = pango_font_description_from_string("sans-serif");
    NSFontRef font = Load(description, size);
    pango_font_description_free(description);
    return font;
}
