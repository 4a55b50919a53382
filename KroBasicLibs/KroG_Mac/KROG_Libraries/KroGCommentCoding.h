#pragma once
// The escape form of free text in settings values (develop-parameter comments, edit information,
// string histories): CR, LF and backslash become "\r", "\n" and "\\". Decoding gives every line
// break back as CR LF ("\r" directly followed by "\n" is one break) and drops any other
// backslash. While the system text encoding is Shift-JIS, the byte after a lead byte (0x82-0x9F,
// 0xE0-0xFC) is a trail byte and passes unchanged either way, so a backslash-valued trail byte
// is never taken for an escape.
//
// Plain functions without state; the result keeps the code page of the text.

#include "KroZString.h"

KroZString KroGEncodeComment(KroZString const& text);
KroZString KroGDecodeComment(KroZString const& text);
