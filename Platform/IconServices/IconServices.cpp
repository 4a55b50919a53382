#include "IconServices.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "FileManager.h"

namespace {

struct PngBytes {
    const unsigned char* data;
    size_t size;
    size_t at;
};

cairo_status_t ReadBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* bytes = static_cast<PngBytes*>(closure);
    if (bytes->size - bytes->at < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, bytes->data + bytes->at, length);
    bytes->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Icons are small; a header claiming more is refused before any pixel memory is asked for.
constexpr uint32_t kMaxIconSide = 4096;
constexpr size_t kMaxIconFileBytes = size_t(64) << 20;

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The signature, then the header chunk first, with a size within bounds.
bool PlausibleHeader(const unsigned char* data, size_t size)
{
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t width = BigEndian32(data + 16);
    const uint32_t height = BigEndian32(data + 20);
    return width >= 1 && height >= 1 && width <= kMaxIconSide && height <= kMaxIconSide;
}

OSStatus Adopt(cairo_surface_t* image, IconRef* icon)
{
    // cairo reports bytes libpng refuses as a lack of memory, so its status cannot tell them apart.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(image) <= 0 ||
        cairo_image_surface_get_height(image) <= 0) {
        cairo_surface_destroy(image);
        return paramErr;
    }
    auto* made = new (std::nothrow) OpaqueIconRef;
    if (!made) {
        cairo_surface_destroy(image);
        return memFullErr;
    }
    made->m_image = image;
    *icon = made;
    return noErr;
}

// The icon's colours with the alpha taken out, opaque; null when memory is short.
cairo_surface_t* OpaqueColours(cairo_surface_t* image)
{
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    cairo_surface_flush(image);
    const unsigned char* src = cairo_image_surface_get_data(image);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int srcStride = cairo_image_surface_get_stride(image);
    const int dstStride = cairo_image_surface_get_stride(out);
    for (int y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + size_t(y) * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride);
        for (int x = 0; x < width; ++x) {
            const uint32_t a = s[x] >> 24;
            uint32_t word = 0xFF000000u;
            for (int shift = 0; shift < 24 && a != 0; shift += 8) {
                const uint32_t c = (s[x] >> shift) & 0xFF;
                word |= ((c * 255 + a / 2) / a) << shift;
            }
            d[x] = word;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

} // namespace

OpaqueIconRef::~OpaqueIconRef()
{
    cairo_surface_destroy(m_image);
}

OSStatus GetIconRefFromPNGData(const void* bytes, size_t size, IconRef* icon)
{
    if (!icon)
        return paramErr;
    *icon = nullptr;
    if (!bytes)
        return paramErr;
    PngBytes source{static_cast<const unsigned char*>(bytes), size, 0};
    if (!PlausibleHeader(source.data, size))
        return paramErr;
    return Adopt(cairo_image_surface_create_from_png_stream(ReadBytes, &source), icon);
}

OSStatus GetIconRefFromPNGFile(const char* path, IconRef* icon)
{
    if (!icon)
        return paramErr;
    *icon = nullptr;
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return fnfErr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    bool tooLarge = false, failed = false;
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        if (bytes.size() + got > kMaxIconFileBytes) {
            tooLarge = true;
            break;
        }
        try {
            bytes.insert(bytes.end(), chunk, chunk + got);
        } catch (const std::bad_alloc&) {
            failed = true;
            break;
        }
    }
    failed = failed || std::ferror(file);
    std::fclose(file);
    if (failed)
        return kFMIOErr;
    if (tooLarge)
        return paramErr;
    return GetIconRefFromPNGData(bytes.data(), bytes.size(), icon);
}

OSStatus ReleaseIconRef(IconRef icon)
{
    if (!icon)
        return paramErr;
    CFRelease(icon);
    return noErr;
}

OSStatus PlotIconRefInContext(CGContextRef context, const CGRect* rect, IconAlignmentType alignment,
                              IconTransformType transform, const RGBColor*, PlotIconRefFlags flags, IconRef icon)
{
    cairo_t* cr = CGContextGetCairo(context);
    if (!cr || !rect || !icon || alignment != kAlignNone || transform != kTransformNone || CGRectIsEmpty(*rect))
        return paramErr;
    cairo_surface_t* image = icon->m_image;
    const double width = cairo_image_surface_get_width(image);
    const double height = cairo_image_surface_get_height(image);
    cairo_surface_t* colours = nullptr;
    if ((flags & kPlotIconRefNoMask) && !(flags & kPlotIconRefNoImage)) {
        colours = OpaqueColours(image);
        if (!colours)
            return memFullErr;
    }
    cairo_save(cr);
    // Image space: the first row along the rectangle's top, the largest y of the y-up space.
    cairo_translate(cr, rect->origin.x, rect->origin.y + rect->size.height);
    cairo_scale(cr, rect->size.width / width, -rect->size.height / height);
    cairo_rectangle(cr, 0.0, 0.0, width, height);
    cairo_clip(cr);
    if (flags & kPlotIconRefNoImage) {
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_mask_surface(cr, image, 0.0, 0.0);
    } else {
        cairo_set_source_surface(cr, colours ? colours : image, 0.0, 0.0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(colours);
    return noErr;
}
