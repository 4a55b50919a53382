#include "FontMaps.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace {

std::mutex g_ConfigLock;
FcConfig* g_Config = nullptr;  // guarded by g_ConfigLock; null: the system's
std::atomic<uint64_t> g_Generation{1};

void Install(FcConfig* config)
{
    FcConfig* previous;
    {
        std::lock_guard<std::mutex> hold(g_ConfigLock);
        previous = g_Config;
        g_Config = config;
        g_Generation.fetch_add(1, std::memory_order_acq_rel);
    }
    if (previous)
        FcConfigDestroy(previous);
}

class ThreadFonts {
public:
    ThreadFonts() = default;
    ThreadFonts(const ThreadFonts&) = delete;
    ThreadFonts& operator=(const ThreadFonts&) = delete;
    ~ThreadFonts() { Drop(); }

    PangoContext* Context()
    {
        const uint64_t generation = g_Generation.load(std::memory_order_acquire);
        if (m_context && generation == m_generation)
            return m_context;
        Drop();
        Build();
        m_generation = generation;
        return m_context;
    }

private:
    void Build()
    {
        m_map = pango_cairo_font_map_new();
        if (!m_map)
            return;
        if (FcConfig* config = CoreTextFonts::ReferenceConfiguration()) {
            if (PANGO_IS_FC_FONT_MAP(m_map))
                pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_map), config);
            FcConfigDestroy(config);
        }
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_map), 72.0);
        m_context = pango_font_map_create_context(m_map);
        if (!m_context)
            return;
        pango_cairo_context_set_resolution(m_context, 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(m_context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(m_context, FALSE);
    }

    void Drop()
    {
        if (m_context)
            g_object_unref(m_context);
        if (m_map)
            g_object_unref(m_map);
        m_context = nullptr;
        m_map = nullptr;
    }

    PangoFontMap* m_map = nullptr;
    PangoContext* m_context = nullptr;
    uint64_t m_generation = 0;
};

} // namespace

bool CoreTextLoadFontConfiguration(const char* path)
{
    if (!path)
        return false;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return false;
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return false;
    }
    Install(config);
    return true;
}

void CoreTextUseSystemFontConfiguration()
{
    Install(nullptr);
}

namespace CoreTextFonts {

PangoContext* ThreadContext()
{
    thread_local ThreadFonts fonts;
    return fonts.Context();
}

FcConfig* ReferenceConfiguration()
{
    std::lock_guard<std::mutex> hold(g_ConfigLock);
    return g_Config ? FcConfigReference(g_Config) : nullptr;
}

} // namespace CoreTextFonts
