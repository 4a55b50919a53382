#pragma once
// Stateless helpers between the engine's integer, top-down geometry and the real-valued, y-up
// geometry of views and Core Graphics; screens, the mouse and the modifier keys; lending a view's
// drawing context; free file names; and engine texts in the system encoding or compared in the
// user's locale.
//
// Real values that become integers saturate at the 32-bit range and not-a-number becomes -2^31,
// so no conversion is undefined.

#include <cstdint>

#include "CFArray.h"
#include "CFString.h"
#include "CoreGraphics.h"
#include "KroZList.h"
#include "KroZRect.h"
#include "KroZRectW.h"
#include "KroZSize.h"
#include "KroZString.h"
#include "KroZVector2.h"

class NSView;

class KroMCocoa {
public:
    enum KROM_COMP_OPTION : int {
        KROM_COMP_OPTION_NORMAL = 0,    // by code points
        KROM_COMP_OPTION_LOCALIZED = 1, // the user's locale, case- and width-blind, numbers by value
    };

    // Lists the control-valued instance variables of an object from its class up to and including
    // the given one (null: the object's own), most derived first; null for an object that is not
    // of that class. The caller releases the array.
    using ControlEnumerator = CFArrayRef (*)(const void* object, const void* objectClass);

    KroMCocoa() = delete;

    static KroZRectW NS2Z(const CGRect& r);
    static KroZRectW CG2Z(const CGRect& r);
    static CGRect Z2NS(const KroZRectW& w);
    static CGSize Z2NS(const KroZSize& s);
    static KroZSize NS2Z(const CGSize& s);
    static KroZVector2 NS2Z(const CGPoint& p);
    static KroZPoint NS2ZPt(const CGPoint& p);
    static CGPoint Z2NS(const KroZPoint& p);
    static CGRect NSRectInflate(const CGRect& r, double dx1, double dy1, double dx2, double dy2);

    // Flips inside an area of height H: rectangles with H, points with H - 1.
    static KroZRect XferCGContextRect(const KroZRect& r, const KroZRect& area);
    static CGRect XferCGContextRect(const KroZRect& r, const CGRect& area);
    static CGRect XferCGContextRect(const CGRect& r, const CGRect& area);
    static KroZPoint XferCGContextPoint(const KroZPoint& p, const KroZRect& area);
    static CGPoint XferCGContextPoint(const KroZPoint& p, const CGRect& area);
    static KroZPoint XferCGContextPoint(const CGPoint& p, const KroZRect& area);

    // The first screen is the menu bar's; S is its height (0 without a screen).
    static CGRect GetScreenRect();
    static CGRect XferScreenRect(const CGRect& r);
    // Replaces the list with one rectangle per screen; KROZ_ERR_NO_MEMORY (the list then holds
    // the screens before the failure) or 0.
    static int16_t GetMonitorRect(KroZListTemplate<KroZRect>& list, unsigned char visibleOnly, unsigned char flip);
    static KroZPoint GetMousePoint();
    static KroZPoint GetMousePointFromCurrentEvent();
    static KroZRect GetBoundsRect(const NSView* view);

    // Focuses the view and returns its context clipped to the visible part of the clip (engine
    // coordinates), not retained; null when the view cannot draw, that part is empty or the focus
    // cannot be taken. A context handed out is given back with ReleaseCGContextForNSView.
    static CGContextRef GetCGContextForNSView(NSView* view, const KroZRect* clip);
    static void ReleaseCGContextForNSView(NSView* view);

    // 4 Shift, 8 Command, 256 Option, summed over the keys held.
    static int KeyEventFlags();

    // Null until the user-interface layer, which knows its objects' classes, registers its
    // enumerator; SetControlEnumerator returns the one it replaced.
    static CFArrayRef GetInstanceVariableControls(const void* object, const void* objectClass);
    static ControlEnumerator SetControlEnumerator(ControlEnumerator enumerator);

    // base + extension when nothing exists there, else "base (n)extension" from n = 2; see
    // KroYPathSpecUtil::SearchNewName. A new string the caller releases.
    static CFStringRef SearchNewName(CFStringRef base, CFStringRef extension, int maxTries);

    // In place; a text that cannot be read in its source encoding or held in the target one
    // leaves the string empty.
    static void UTF8ToSystemEncoding(KroZString& text);
    static void SystemEncodingToUTF8(KroZString& text);

    // -1, 0 or 1; 0 also when either text is not labelled UTF-8 or is not valid UTF-8, or for
    // an unknown option. The localised order breaks its ties by code points.
    static int CompareString(const KroZString& a, const KroZString& b, KROM_COMP_OPTION option);
};
