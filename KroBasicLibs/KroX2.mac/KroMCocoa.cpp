#include "KroMCocoa.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "KroMBase.h"
#include "KroYPathSpecUtil.h"
#include "KroZMath.h"
#include "KroZStatus.h"
#include "Screens.h"
#include "TextEncoding.h"
#include "Views.h"

namespace {

std::atomic<KroMCocoa::ControlEnumerator> g_ControlEnumerator{nullptr};

int32_t Truncate(double v)
{
    return KroZMath::SaturateINT32S(v);
}

int32_t Saturate(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Half away from zero.
int32_t RoundAway(double v)
{
    return Truncate(v >= 0.0 ? v + 0.5 : v - 0.5);
}

double FirstScreenHeight()
{
    ScreenFrame screens[kMaxScreens];
    return GetScreenFrames(screens, kMaxScreens) > 0 ? screens[0].frame.size.height : 0.0;
}

// The text's bytes, read under the string's lock.
std::string Bytes(const KroZString& text)
{
    const KroZString copy(text);
    return std::string(static_cast<const char*>(copy));
}

void Convert(KroZString& text, TextEncoding from, TextEncoding to)
{
    try {
        const std::string bytes = Bytes(text);
        std::string converted;
        if (TextEncodingConvert(from, to, bytes.data(), bytes.size(), converted) != 0) {
            text.Empty();
            return;
        }
        text.SetString(converted.c_str(), int(std::min<size_t>(converted.size(), INT32_MAX)));
    } catch (const std::bad_alloc&) {
        // The string keeps what it held.
    }
}

bool IsUTF8(const std::string& bytes)
{
    CFStringRef s = CFStringCreateWithCString(nullptr, bytes.c_str(), kCFStringEncodingUTF8);
    CFRelease(s);
    return s != nullptr;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// The ICU name of the C library's collation locale; the root order for C and POSIX.
std::string CollationLocale()
{
    const char* name = std::setlocale(LC_COLLATE, nullptr);
    std::string id = name ? name : "";
    id = id.substr(0, id.find_first_of(".@"));
    if (id == "C" || id == "POSIX")
        id.clear();
    return id;
}

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// One collator per thread for the locale in force; null when ICU cannot make one.
UCollator* LocalisedCollator()
{
    thread_local std::string t_Locale;
    thread_local std::unique_ptr<UCollator, CollatorCloser> t_Collator;
    const std::string locale = CollationLocale();
    if (t_Collator && locale == t_Locale)
        return t_Collator.get();
    t_Collator.reset();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(locale.c_str(), &status));
    if (U_FAILURE(status))
        return nullptr;
    // Case and width are third-level differences: the second level ignores them, not accents.
    ucol_setStrength(collator.get(), UCOL_SECONDARY);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
    if (U_FAILURE(status))
        return nullptr;
    t_Locale = locale;
    t_Collator = std::move(collator);
    return t_Collator.get();
}

} // namespace

KroZRectW KroMCocoa::NS2Z(const CGRect& r)
{
    return KroZRectW(r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height);
}

KroZRectW KroMCocoa::CG2Z(const CGRect& r)
{
    return NS2Z(r);
}

CGRect KroMCocoa::Z2NS(const KroZRectW& w)
{
    return CGRectMake(w.left, w.top, w.right - w.left, w.bottom - w.top);
}

CGSize KroMCocoa::Z2NS(const KroZSize& s)
{
    return CGSizeMake(s.cx, s.cy);
}

KroZSize KroMCocoa::NS2Z(const CGSize& s)
{
    return KroZSize(Truncate(s.width), Truncate(s.height));
}

KroZVector2 KroMCocoa::NS2Z(const CGPoint& p)
{
    return KroZVector2(p.x, p.y);
}

KroZPoint KroMCocoa::NS2ZPt(const CGPoint& p)
{
    return KroZPoint(Truncate(p.x), Truncate(p.y));
}

CGPoint KroMCocoa::Z2NS(const KroZPoint& p)
{
    return CGPointMake(p.x, p.y);
}

CGRect KroMCocoa::NSRectInflate(const CGRect& r, double dx1, double dy1, double dx2, double dy2)
{
    return CGRectMake(r.origin.x - dx1, r.origin.y - dy1, r.size.width + dx1 + dx2, r.size.height + dy1 + dy2);
}

KroZRect KroMCocoa::XferCGContextRect(const KroZRect& r, const KroZRect& area)
{
    const int64_t h = int64_t(area.bottom) - area.top;
    return KroZRect(r.left, Saturate(h - r.bottom), r.right, Saturate(h - r.top));
}

CGRect KroMCocoa::XferCGContextRect(const KroZRect& r, const CGRect& area)
{
    const double h = area.size.height;
    return CGRectMake(r.left, h - r.bottom, double(r.right) - r.left, double(r.bottom) - r.top);
}

CGRect KroMCocoa::XferCGContextRect(const CGRect& r, const CGRect& area)
{
    return CGRectMake(r.origin.x, area.size.height - (r.origin.y + r.size.height), r.size.width, r.size.height);
}

KroZPoint KroMCocoa::XferCGContextPoint(const KroZPoint& p, const KroZRect& area)
{
    const int64_t h = int64_t(area.bottom) - area.top;
    return KroZPoint(p.x, Saturate(h - 1 - p.y));
}

CGPoint KroMCocoa::XferCGContextPoint(const KroZPoint& p, const CGRect& area)
{
    return CGPointMake(p.x, area.size.height - 1.0 - p.y);
}

KroZPoint KroMCocoa::XferCGContextPoint(const CGPoint& p, const KroZRect& area)
{
    const int64_t h = int64_t(area.bottom) - area.top;
    return KroZPoint(Truncate(p.x), Saturate(h - 1 - Truncate(p.y)));
}

CGRect KroMCocoa::GetScreenRect()
{
    ScreenFrame screens[kMaxScreens];
    return GetScreenFrames(screens, kMaxScreens) > 0 ? screens[0].frame : CGRectZero;
}

CGRect KroMCocoa::XferScreenRect(const CGRect& r)
{
    return CGRectMake(r.origin.x, FirstScreenHeight() - (r.origin.y + r.size.height), r.size.width, r.size.height);
}

int16_t KroMCocoa::GetMonitorRect(KroZListTemplate<KroZRect>& list, unsigned char visibleOnly, unsigned char flip)
{
    list.DelAll();
    ScreenFrame screens[kMaxScreens];
    const size_t count = GetScreenFrames(screens, kMaxScreens);
    if (count == 0)
        return KROZ_OK;
    const double s = screens[0].frame.size.height;
    for (size_t i = 0; i < count; ++i) {
        const CGRect r = visibleOnly ? screens[i].visibleFrame : screens[i].frame;
        const double y = flip ? s - r.origin.y - r.size.height : r.origin.y;
        const int32_t left = RoundAway(r.origin.x);
        const int32_t top = RoundAway(y);
        const KroZRect rect(left, top, Saturate(int64_t(left) + Truncate(r.size.width + 0.5)),
                            Saturate(int64_t(top) + Truncate(r.size.height + 0.5)));
        const int16_t status = list.Ins(list.GetNum(), rect);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

KroZPoint KroMCocoa::GetMousePoint()
{
    const CGPoint m = GetMouseLocation();
    return KroZPoint(Truncate(m.x), Truncate(FirstScreenHeight() - 1.0 - m.y));
}

KroZPoint KroMCocoa::GetMousePointFromCurrentEvent()
{
    const CGPoint p = GetCurrentEventLocation();
    return KroZPoint(KroZMath::CnvINT32S(p.x), KroZMath::CnvINT32S(p.y));
}

KroZRect KroMCocoa::GetBoundsRect(const NSView* view)
{
    if (!view)
        return KroZRect();
    const KroZRectW b = NS2Z(view->bounds());
    const double e = KroZMath::m_allowance;
    return KroZRect(Truncate(std::floor(b.left + e)), Truncate(std::floor(b.top + e)), Truncate(std::ceil(b.right - e)),
                    Truncate(std::ceil(b.bottom - e)));
}

CGContextRef KroMCocoa::GetCGContextForNSView(NSView* view, const KroZRect* clip)
{
    if (!view || !view->canDraw())
        return nullptr;
    const KroZRect b = GetBoundsRect(view);
    const int64_t h = int64_t(b.bottom) - b.top;
    CGRect area;
    if (clip) {
        // The view in engine coordinates is (left, -top, right, H - top).
        const int64_t left = std::max<int64_t>(clip->left, b.left);
        const int64_t top = std::max<int64_t>(clip->top, -int64_t(b.top));
        const int64_t right = std::min<int64_t>(clip->right, b.right);
        const int64_t bottom = std::min<int64_t>(clip->bottom, h - b.top);
        area = right <= left || bottom <= top ? CGRectZero
                                              : CGRectMake(double(left), double(h - bottom), double(right - left),
                                                           double(bottom - top));
    } else {
        area = CGRectMake(b.left, b.top, double(b.right) - b.left, double(h));
    }
    area = NSIntersectionRect(area, view->visibleRect());
    if (NSIsEmptyRect(area) || !view->lockFocus())
        return nullptr;
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->graphicsPort() : nullptr;
    if (!context) {
        view->unlockFocus();
        return nullptr;
    }
    CGContextClipToRect(context, area);
    return context;
}

void KroMCocoa::ReleaseCGContextForNSView(NSView* view)
{
    if (view)
        view->unlockFocus();
}

int KroMCocoa::KeyEventFlags()
{
    int flags = 0;
    if (KroMBase::IsPushedKey(KroMBase::KEY_SHIFT))
        flags += 4;
    if (KroMBase::IsPushedKey(KroMBase::KEY_COMMAND))
        flags += 8;
    if (KroMBase::IsPushedKey(KroMBase::KEY_OPTION))
        flags += 256;
    return flags;
}

CFArrayRef KroMCocoa::GetInstanceVariableControls(const void* object, const void* objectClass)
{
    const ControlEnumerator enumerator = g_ControlEnumerator.load();
    return enumerator && object ? enumerator(object, objectClass) : nullptr;
}

KroMCocoa::ControlEnumerator KroMCocoa::SetControlEnumerator(ControlEnumerator enumerator)
{
    return g_ControlEnumerator.exchange(enumerator);
}

CFStringRef KroMCocoa::SearchNewName(CFStringRef base, CFStringRef extension, int maxTries)
{
    return KroYPathSpecUtil::SearchNewName(base, extension, maxTries);
}

void KroMCocoa::UTF8ToSystemEncoding(KroZString& text)
{
    Convert(text, kCFStringEncodingUTF8, CFStringGetSystemEncoding());
}

void KroMCocoa::SystemEncodingToUTF8(KroZString& text)
{
    Convert(text, CFStringGetSystemEncoding(), kCFStringEncodingUTF8);
}

int KroMCocoa::CompareString(const KroZString& a, const KroZString& b, KROM_COMP_OPTION option)
{
    if (a.GetCodePage() != KroZStringTypeDefine::CODEPAGE_UTF8 || b.GetCodePage() != KroZStringTypeDefine::CODEPAGE_UTF8)
        return 0;
    if (option != KROM_COMP_OPTION_NORMAL && option != KROM_COMP_OPTION_LOCALIZED)
        return 0;
    try {
        const std::string x = Bytes(a);
        const std::string y = Bytes(b);
        if (!IsUTF8(x) || !IsUTF8(y))
            return 0;
        // Valid UTF-8 sorts bytewise in code-point order.
        const int byCodePoints = Sign(std::strcmp(x.c_str(), y.c_str()));
        if (option == KROM_COMP_OPTION_NORMAL)
            return byCodePoints;
        UCollator* collator = LocalisedCollator();
        if (!collator)
            return 0;
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = ucol_strcollUTF8(collator, x.data(), int32_t(std::min<size_t>(x.size(), INT32_MAX)),
                                                    y.data(), int32_t(std::min<size_t>(y.size(), INT32_MAX)), &status);
        if (U_FAILURE(status))
            return 0;
        return r == UCOL_EQUAL ? byCodePoints : (r == UCOL_LESS ? -1 : 1);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
