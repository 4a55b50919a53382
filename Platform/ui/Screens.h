#pragma once
// Screens and the mouse as the window system reports them. No window-system session reaches the
// engine here: until the user-interface layer installs its queries there is no screen and the
// mouse and the current event stand at (0, 0). Coordinates are the Mac's: real, y growing
// upwards from the bottom of the first screen.

#include <cstddef>

#include "CoreGraphics.h"

struct ScreenFrame {
    CGRect frame;        // the whole screen
    CGRect visibleFrame; // without the menu bar and the Dock
};

inline constexpr size_t kMaxScreens = 32;

// Writes up to `capacity` screens in the system's order, the menu-bar screen first, and returns
// how many it wrote.
using ScreenQuery = size_t (*)(ScreenFrame* screens, size_t capacity);
// The pointer's location on the screens.
using MouseLocationQuery = CGPoint (*)();
// The location of the event being handled, already converted to screen coordinates when it
// belongs to a window; false when no event is being handled.
using CurrentEventLocationQuery = bool (*)(CGPoint* location);

// Null restores the default; each returns the query it replaced.
ScreenQuery SetScreenQuery(ScreenQuery query);
MouseLocationQuery SetMouseLocationQuery(MouseLocationQuery query);
CurrentEventLocationQuery SetCurrentEventLocationQuery(CurrentEventLocationQuery query);

// At most kMaxScreens.
size_t GetScreenFrames(ScreenFrame* screens, size_t capacity);
CGPoint GetMouseLocation();
CGPoint GetCurrentEventLocation();
