#include "KroMCGTextDrawer.h"

#include <cmath>

#include "CDC.h"
#include "CFScopedRelease.h"
#include "KroMCGContext.h"

namespace {

using StringHolder = CFScopedRelease<CFStringRef, CFRelease>;

NSFontRef FontOf(int height, const char* face)
{
    NSFontRef font = NSFont::fontWithName(face, height);
    return font ? font : NSFont::systemFontOfSize(height);
}

} // namespace

KroYBaseTextDrawer* KroMCGTextDrawer::Install()
{
    static KroMCGTextDrawer drawer;
    return KroYBase::SetTextDrawer(&drawer);
}

int KroMCGTextDrawer::MeasureText(CDC*, const KroZString& text, int height, const KroZString& face)
{
    const NSFontRef font = FontOf(height, static_cast<const char*>(face));
    StringHolder string(CFStringCreateWithCString(kCFAllocatorDefault, static_cast<const char*>(text),
                                                  kCFStringEncodingUTF8));
    if (!font || !string.Get())
        return -1;
    const KroZRectW box = KroMCGContext::CalcTextBounds(string.Get(), font.get(), 0, 1);
    return int(std::trunc(box.right - box.left));
}

void KroMCGTextDrawer::DrawText(CDC* dc, const KroYBaseTextRequest& request)
{
    CGContextRef context = dc ? dc->m_pCGContext : nullptr;
    const NSFontRef font = FontOf(request.height, request.face);
    StringHolder string(request.text ? CFStringCreateWithCString(kCFAllocatorDefault, request.text,
                                                                 kCFStringEncodingUTF8)
                                     : nullptr);
    if (!context || !font || !string.Get())
        return;
    const int x = request.form == KroYBaseTextRequest::FORM_RECT ? int(request.rect.left) : request.x;
    const int y = request.form == KroYBaseTextRequest::FORM_RECT ? int(request.rect.top) : request.y;
    // Lines as tall as the face's ascent and descent, so that the text hangs from its point.
    const int32_t pitch = int32_t(std::ceil(font->ascender()) + std::ceil(-font->descender()));
    const KroZRectW box = KroMCGContext::CalcTextBounds(string.Get(), font.get(), pitch, 1);
    const double height = box.bottom - box.top;
    const double color[4] = {(request.textColor & 0xFF) / 255.0, ((request.textColor >> 8) & 0xFF) / 255.0,
                             ((request.textColor >> 16) & 0xFF) / 255.0, 1.0};
    CGContextSaveGState(context);
    // Text is laid out upwards from its origin, the bottom-left corner of its box.
    if (CGContextGetCTM(context).d < 0.0) {
        CGContextTranslateCTM(context, x, y + height);
        CGContextScaleCTM(context, 1.0, -1.0);
    } else {
        CGContextTranslateCTM(context, x, y - height);
    }
    KroMCGContext::DrawText(context, string.Get(), font.get(), pitch, 0, KroZPoint(0, 0), color, 0, 1);
    CGContextRestoreGState(context);
}
