#include "KroFPixel24to48.h"

#include <algorithm>
#include <cmath>

#include "KroFPixelLevels.h"

KroFPixel24to48::KroFPixel24to48() { Init(1.8, 1.8, 1.8, 255, 255, 255, 0); }

int KroFPixel24to48::Init(double gamma0, double gamma1, double gamma2, unsigned char level0, unsigned char level1,
                          unsigned char level2, unsigned char bLimit)
{
    const KroFPixelLevels::Settings settings{{gamma0, gamma1, gamma2}, {level0, level1, level2}};
    if (!settings.Valid())
        return -1;
    const double* gamma = settings.gamma;
    const unsigned char* level = settings.level;
    const double smallest = *std::min_element(level, level + 3);
    for (int c = 0; c < 3; ++c) {
        const double scale = smallest * kTop / level[c];
        for (int i = 0; i < 256; ++i) {
            int entry = KroFPixelLevels::Round(std::pow(i / 255.0, gamma[c]) * scale);
            if (bLimit)
                entry = std::min(std::max(entry, i), std::max(0, KroFPixelLevels::Round(scale - (255 - i))));
            m_Table[c][i] = static_cast<uint16_t>(entry);
        }
    }
    return 0;
}
