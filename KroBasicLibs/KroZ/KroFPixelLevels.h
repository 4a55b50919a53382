#pragma once
// What the 8-bit and 12-bit level tables share: their rounding and the check of their settings.

namespace KroFPixelLevels {

// v + 0.5 truncated toward zero.
inline int Round(double v) { return static_cast<int>(v + 0.5); }

// Every gamma a positive number (not NaN) and every white level above 0.
inline bool Valid(const double (&gamma)[3], const unsigned char (&level)[3])
{
    for (int c = 0; c < 3; ++c) {
        if (!(gamma[c] > 0.0) || level[c] == 0)
            return false;
    }
    return true;
}

} // namespace KroFPixelLevels
