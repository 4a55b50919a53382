#pragma once
// The operating-system version in the Mac's packed decimal form: 0xMMmb for major MM (two
// decimal digits), minor m and bug-fix b (one digit each, 9 at most). Here it is the kernel's
// release; 0 when it cannot be read.

#include <cstdint>

uint32_t QuerySystemVersion();

// The packed form of a release text such as "6.1.0-18-amd64"; 0 when it does not start with a
// number.
uint32_t PackSystemVersion(const char* release);
