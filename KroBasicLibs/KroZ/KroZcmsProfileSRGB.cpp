#include "KroZcmsProfileSRGB.h"

#include <cmath>

#include "KroZcmsElementCurve.h"
#include "KroZcmsElementMeasurement.h"
#include "KroZcmsElementSignature.h"
#include "KroZcmsElementView.h"

int16_t KroZcmsProfileSRGB::OpenInternal(unsigned char mode) { return BuiltInOpen(m_bInitialized, mode); }

bool KroZcmsProfileSRGB::Init() { return InitBuiltIn(*this, icSigMicrosoft, KroZcmsFourCC("sRGB")); }

uint16_t KroZcmsProfileSRGB::CurveEntry(uint32_t i)
{
    double const x = static_cast<double>(i) / (kCurveEntries - 1);
    double const y = x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    // Rounded in tenths, as the reference tables are.
    auto const v = static_cast<uint32_t>(y * 65535.0 * 10.0);
    return static_cast<uint16_t>((v + 5) / 10);
}

bool KroZcmsProfileSRGB::createElements()
{
    if (!IsWritable())
        return false;
    KroZcmsElementView view(nullptr, 0);
    view.SetIluminant(KroZcmsXYZNumber(0x13A4FE, 0x145F2E, 0x10CF14));
    view.SetSurround(KroZcmsXYZNumber(0x3EDCC, 0x4130B, 0x35C9E));
    view.SetStdIluminant(icIlluminantD50);
    KroZcmsElementMeasurement measurement(nullptr, 0);
    measurement.SetStdObserver(icStdObs1931TwoDegrees);
    measurement.SetFlare(0x028F);
    measurement.SetIlluminant(icIlluminantD65);
    KroZcmsElementSignature technology(nullptr, 0);
    technology.SetSignature(icSigCRTDisplay);
    KroZcmsElementCurve curve(nullptr, 0);
    curve.SetNum(kCurveEntries);
    for (uint32_t i = 0; i < kCurveEntries; ++i)
        curve.Set(i, CurveEntry(i));

    return AddText(icSigCopyrightTag, kCopyright) &&
           AddDescription(icSigProfileDescriptionTag, "sRGB IEC61966-2.1", true) &&
           AddXYZ(icSigMediaWhitePointTag, 0xF351, 0x10000, 0x116CC) && AddXYZ(icSigMediaBlackPointTag, 0, 0, 0) &&
           AddXYZ(icSigRedColorantTag, 0x6FA2, 0x38F5, 0x0390) &&
           AddXYZ(icSigGreenColorantTag, 0x6299, 0xB785, 0x18DA) &&
           AddXYZ(icSigBlueColorantTag, 0x24A0, 0x0F84, 0xB6CF) &&
           AddDescription(icSigDeviceMfgDescTag, "IEC http://www.iec.ch", true) &&
           AddDescription(icSigDeviceModelDescTag, "IEC 61966-2.1 Default RGB colour space - sRGB", true) &&
           AddDescription(icSigViewingCondDescTag, "Reference Viewing Condition in IEC61966-2.1", true) &&
           AddElement(icSigViewingConditionsTag, &view) &&
           AddXYZ(icSigLuminanceTag, 0x4C0956, 0x500000, 0x571FE7) &&
           AddElement(icSigMeasurementTag, &measurement) && AddElement(icSigTechnologyTag, &technology) &&
           curve.m_nCount == kCurveEntries && AddElement(icSigRedTRCTag, &curve) &&
           AddShareElement(icSigGreenTRCTag, icSigRedTRCTag) && AddShareElement(icSigBlueTRCTag, icSigRedTRCTag);
}
