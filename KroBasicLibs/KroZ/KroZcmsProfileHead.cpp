#include "KroZcmsProfileHead.h"

#include <cstring>

#include "KroZEndian.h"

namespace {
// D50 as the ICC connection space writes it: 0.964203, 1.0, 0.824905.
constexpr uint32_t kD50X = 0xF6D6;
constexpr uint32_t kD50Y = 0x10000;
constexpr uint32_t kD50Z = 0xD32D;
constexpr uint32_t kVersion210 = 0x02100000;
} // namespace

KroZcmsProfileHead::KroZcmsProfileHead() { init(); }

KroZcmsProfileHead::KroZcmsProfileHead(void const* pBytes)
{
    if (pBytes == nullptr)
        init();
    else
        std::memcpy(static_cast<void*>(this), pBytes, kBytes);
}

void KroZcmsProfileHead::init()
{
    std::memset(static_cast<void*>(this), 0, kBytes);
    SetSize(kBytes);
    SetMagic(icMagicNumber);
}

void KroZcmsProfileHead::InitForKRO(KroZcmsXYZNumber const* pIlluminant)
{
    SetVersion(kVersion210);
    SetDeviceClass(icSigDisplayClass);
    SetColorSpace(icSigRgbData);
    SetPcs(icSigXYZData);
    MakeCurrentLocalTime();
    SetPlatform(icSigMicrosoft);
    SetManufacturer(kKroZcmsEngineSignature);
    SetRenderingIntent(0);
    SetIlluminant(pIlluminant != nullptr ? *pIlluminant : KroZcmsXYZNumber(kD50X, kD50Y, kD50Z));
    SetCreator(kKroZcmsEngineSignature);
}

uint32_t KroZcmsProfileHead::Get(uint8_t const (&field)[4]) { return KroZEndianBig::GetDWORD(field); }

void KroZcmsProfileHead::Set(uint8_t (&field)[4], uint32_t value)
{
    KroZEndianBig::Set(field, static_cast<unsigned int>(value));
}
