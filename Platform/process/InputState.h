#pragma once
// Keyboard and mouse-button state. No window-system session reaches the engine here, so by
// default no key and no button is down; the user-interface layer installs its own queries.

#include <cstdint>

using KeyStateQuery = bool (*)(uint16_t macKeyCode);
using MouseButtonQuery = bool (*)(int button);

// Null restores the default; each returns the query it replaced.
KeyStateQuery SetKeyStateQuery(KeyStateQuery query);
MouseButtonQuery SetMouseButtonQuery(MouseButtonQuery query);

bool IsMacKeyDown(uint16_t macKeyCode);
// Button 0 is the left (primary) button, 1 the right.
bool IsMouseButtonDown(int button);
