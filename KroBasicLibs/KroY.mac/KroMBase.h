#pragma once
// Class-wide helpers for the engine's Mac-only code: colour records, fitting one rectangle's
// aspect into or around another, the system version, key and mouse state, picture frames,
// freeing handles and asking the application to quit.

#include <cstdint>

#include "KroZString.h"
#include "LString.h"
#include "MemoryHandles.h"
#include "QuickDrawTypes.h"

class KroMBase {
public:
    // Mac virtual key codes.
    enum EMacKey : uint16_t {
        KEY_RETURN = 36,
        KEY_PERIOD = 47,
        KEY_TAB = 48,
        KEY_SPACE = 49,
        KEY_DELETE = 51,
        KEY_ESCAPE = 53,
        KEY_COMMAND = 55,
        KEY_SHIFT = 56,
        KEY_OPTION = 58,
        KEY_KEYPAD_CLEAR = 71,
        KEY_LEFT = 123,
        KEY_RIGHT = 124,
        KEY_DOWN = 125,
        KEY_UP = 126,
    };

    KroMBase() = delete;

    static RGBColor MakeRGBColor(short red, short green, short blue);
    // The smallest rectangle of the aspect's proportions around the target, centred on it;
    // (0, 0, 0, 0) for an empty aspect.
    static Rect MinOutsideRect(const Rect& aspect, const Rect& target);
    // The largest such rectangle inside the target, centred in it.
    static Rect MaxInsideRect(const Rect& aspect, const Rect& target);
    static void NormalizeDesktopWindowRect(Rect& rect);
    // Asked once and cached (a cached 0 is asked again).
    static int32_t GetOSVersion();
    static bool IsPushedKey(EMacKey key);
    // Command and period held together: the classic request to stop.
    static bool IsCommandPeriod();
    static bool IsMouseLeftDown();
    static bool IsMouseRightDown();
    static void SetPicFrame(Picture** picture, const Rect& frame);
    static Rect GetPicFrame(Picture** picture);
    // Null and handles whose state cannot be read are left alone.
    static void FreeHandle(char** handle);
    // 0 when the request reached the application, -1 otherwise.
    static int16_t QuitApplication();
    // The short version text of the application's version resource; empty when it has none.
    static LStr255 GetVersionText();
    // Not offered on this platform: an empty text with 0 as its length.
    static KroZString TruncateText(const char* text, int width, int mode, const TextStyle* style, int* length);
    // Three text-line heights with the flag set, two without. No current text font is kept on
    // this platform, so the line is the 12-point system font's.
    static int GetTextHeight(bool bThreeLines);
    // Not offered on this platform: null.
    static Picture** CreateNewTextImagePicture(const char* text, const TextStyle* style, short justification,
                                               bool wrap, int width, int height);
};
