#pragma once
// The six cached RGB-space matrices of KroZColorCIE with the primaries each is built from, for
// the tests that check every getter against its own space.

#include "KroZColorCIE.h"

struct ColorCIESpaceGetter {
    KroZMatrix3 (*getter)(unsigned char);
    const _KROZVECTOR2* primaries;
    bool inverse;  // XYZ to RGB rather than RGB to XYZ
};

inline const ColorCIESpaceGetter kColorCIESpaceGetters[] = {
    {KroZColorCIE::GetsRGB2XYZ, KroZColorCIE::m_V3sRGB, false},
    {KroZColorCIE::GetXYZ2sRGB, KroZColorCIE::m_V3sRGB, true},
    {KroZColorCIE::GetadobeRGB2XYZ, KroZColorCIE::m_V3adobeRGB, false},
    {KroZColorCIE::GetXYZ2adobeRGB, KroZColorCIE::m_V3adobeRGB, true},
    {KroZColorCIE::GetKRORGB2XYZ, KroZColorCIE::m_V3KRORGB, false},
    {KroZColorCIE::GetXYZ2KRORGB, KroZColorCIE::m_V3KRORGB, true},
};
