#include "KroZcmsProfileAdobeRGB.h"

#include "KroZcmsElementCurve.h"

namespace {
// Gamma 2.19921875 as u8Fixed8.
constexpr uint16_t kGamma = 0x0233;
} // namespace

int16_t KroZcmsProfileAdobeRGB::OpenInternal(unsigned char mode) { return BuiltInOpen(m_bInitialized, mode); }

bool KroZcmsProfileAdobeRGB::Init() { return InitBuiltIn(*this, icSigMacintosh, 0); }

bool KroZcmsProfileAdobeRGB::createElements()
{
    if (!IsWritable())
        return false;
    KroZcmsElementCurve curve(nullptr, 0);
    curve.SetNum(1);
    curve.Set(0, kGamma);
    return AddText(icSigCopyrightTag, kCopyright) &&
           AddDescription(icSigProfileDescriptionTag, "Adobe RGB (1998)", false) &&
           AddXYZ(icSigMediaWhitePointTag, 0xF351, 0x10000, 0x116CC) && AddXYZ(icSigMediaBlackPointTag, 0, 0, 0) &&
           curve.m_nCount == 1 && AddElement(icSigRedTRCTag, &curve) && AddElement(icSigGreenTRCTag, &curve) &&
           AddElement(icSigBlueTRCTag, &curve) && AddXYZ(icSigRedColorantTag, 0x9C18, 0x4FA5, 0x04FC) &&
           AddXYZ(icSigGreenColorantTag, 0x348D, 0xA02C, 0x0F95) &&
           AddXYZ(icSigBlueColorantTag, 0x2631, 0x102F, 0xBE9C);
}
