#pragma once
// The fonts Core Text's stand-in shapes with: a pango font map per thread (pango font maps are
// not shared between threads) on one fontconfig configuration for the process, laid out at 72 dpi
// so that one point is one unit, with hinting and hinted metrics off so that widths and outlines
// do not depend on the pixel grid.

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

// Makes the fonts of the configuration file (fontconfig's format) the only ones every thread
// finds from then on; false when the file cannot be loaded, leaving the fonts as they were.
// Tests pin their fonts with it.
bool CoreTextLoadFontConfiguration(const char* path);
// Back to the system's configuration.
void CoreTextUseSystemFontConfiguration();

namespace CoreTextFonts {

// The calling thread's context; rebuilt when the configuration changed. Null when pango cannot
// make one.
PangoContext* ThreadContext();
// The configuration in force, referenced; the caller destroys it. Null for the system's.
FcConfig* ReferenceConfiguration();

} // namespace CoreTextFonts
