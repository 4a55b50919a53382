#pragma once
// The process's locale settings and the Unicode character tables, apart from whatever locale
// the user runs.

#include <cstdint>

// Takes the user's locale for everything but numbers, which stay in the C locale so that "1.5"
// is written and read as 1.5.
void AdoptUserLocaleWithCNumbers();

// The lower-case form of a Unicode code point under the C.UTF-8 tables; outside ASCII the
// code point unchanged when those tables are missing.
uint32_t FoldToLowerCase(uint32_t codePoint);
