#pragma once
// Gestalt stand-in: the system answers the selectors the engine asks about, or says it does not
// know them. Linux has no equivalent of the Mac's native processor-type codes (the 68k and
// PowerPC families), so that selector is unknown here, as on any Intel Mac.

#include "MacTypes.h"

enum : OSType {
    gestaltNativeCPUtype = 0x63707574,  // 'cput'
};

enum : OSErr {
    gestaltUndefSelectorErr = -5551,
};

// noErr with the answer in `response`, or gestaltUndefSelectorErr with `response` untouched.
OSErr Gestalt(OSType selector, SInt32* response);
