#pragma once
// What the 8-bit and 12-bit level tables share: their settings and their rounding.

namespace KroFPixelLevels {

// v + 0.5 truncated toward zero.
inline int Round(double v) { return static_cast<int>(v + 0.5); }

// Gamma and white level of channels 0, 1, 2.
struct Settings {
    double gamma[3];
    unsigned char level[3];

    // Every gamma a positive number (not NaN) and every white level above 0.
    bool Valid() const
    {
        for (int c = 0; c < 3; ++c) {
            if (!(gamma[c] > 0.0) || level[c] == 0)
                return false;
        }
        return true;
    }
};

} // namespace KroFPixelLevels
