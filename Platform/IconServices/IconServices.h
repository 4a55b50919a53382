#pragma once
// Icon Services stand-in: an icon is a PNG image, drawn scaled into the plotting rectangle.
// Plotting with kPlotIconRefNoImage paints black through the icon's alpha (its mask alone);
// kPlotIconRefNoMask paints its colours opaque, alpha ignored; otherwise the icon is painted as it
// is over what is there.

#include <cstddef>
#include <cstdint>

#include "CoreGraphics.h"
#include "MacTypes.h"
#include "QuickDrawTypes.h"

struct _cairo_surface;

using IconRef = struct OpaqueIconRef*;
struct OpaqueIconRef : __CFType {
    ~OpaqueIconRef() override;
    _cairo_surface* m_image = nullptr;  // ARGB32, premultiplied
};

using IconAlignmentType = int16_t;
enum : IconAlignmentType { kAlignNone = 0 };
using IconTransformType = int16_t;
enum : IconTransformType { kTransformNone = 0 };
using PlotIconRefFlags = uint32_t;
enum : PlotIconRefFlags {
    kPlotIconRefNormalFlags = 0,
    kPlotIconRefNoImage = 1u << 1,
    kPlotIconRefNoMask = 1u << 2,
};

// An icon of the PNG bytes; paramErr when they cannot be read as a PNG image of at most 4096
// pixels a side (memory included), memFullErr when the icon cannot be made.
OSStatus GetIconRefFromPNGData(const void* bytes, size_t size, IconRef* icon);
// The same for a file of at most 64 MiB; fnfErr when it cannot be opened, kFMIOErr when a read fails.
OSStatus GetIconRefFromPNGFile(const char* path, IconRef* icon);
OSStatus ReleaseIconRef(IconRef icon);
// Only the plain alignment and transform exist; the label colour is not used.
OSStatus PlotIconRefInContext(CGContextRef context, const CGRect* rect, IconAlignmentType alignment,
                              IconTransformType transform, const RGBColor* labelColor, PlotIconRefFlags flags,
                              IconRef icon);
