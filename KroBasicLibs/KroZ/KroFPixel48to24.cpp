#include "KroFPixel48to24.h"

#include <algorithm>
#include <cmath>

#include "KroFPixelLevels.h"

KroFPixel48to24::KroFPixel48to24() { Init(1.8, 1.8, 1.8, 255, 255, 255, 0); }

int KroFPixel48to24::Init(double gamma0, double gamma1, double gamma2, unsigned char level0, unsigned char level1,
                          unsigned char level2, unsigned char bLimit)
{
    const KroFPixelLevels::Settings settings{{gamma0, gamma1, gamma2}, {level0, level1, level2}};
    if (!settings.Valid())
        return -1;
    const double* gamma = settings.gamma;
    const unsigned char* level = settings.level;
    const double largest = *std::max_element(level, level + 3);
    for (int c = 0; c < 3; ++c) {
        const double scale = level[c] * 255.0 / largest;
        for (int i = 0; i <= kTop; ++i) {
            int entry = KroFPixelLevels::Round(std::pow(static_cast<double>(i) / kTop, 1.0 / gamma[c]) * scale);
            if (bLimit) {
                if (i < 256)
                    entry = std::min(entry, i);
                entry = std::max(entry, std::max(0, KroFPixelLevels::Round(scale - (kTop - i))));
            }
            m_Table[c][i] = static_cast<uint8_t>(entry);
        }
    }
    return 0;
}
