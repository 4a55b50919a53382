#pragma once
// Character boundaries of engine text by code page. Shift-JIS text (and the UniShiftJIS form,
// whose groups read as two two-byte characters) pairs a lead byte with the byte after it, so
// that a second byte equal to '\' or '/' is not taken for a separator. UTF-8 text is cut on
// UTF-8 character boundaries; every other encoding byte by byte.

enum class KroZTextScanRule { Bytes, DoubleByte, UTF8 };

KroZTextScanRule KroZTextScanRuleFor(int codePage);

// Bytes of the character that starts at `text`: 0 at the terminator, else 1 or more, never
// running past the terminator. Malformed sequences count one byte at a time.
int KroZTextCharBytes(char const* text, KroZTextScanRule rule);
