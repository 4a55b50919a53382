#include "KroZcmsElementDateTime.h"

#include <cstring>

using DateTime = KroZcmsProfile::KroZcmsElementDateTime;

DateTime::KroZcmsElementDateTime(uint8_t* pData, uint32_t size)
{
    AdoptExactOrBlank(pData, size, kBytes, icSigNullType);
}

DateTime::KroZcmsElementDateTime(DateTime const& other) : KroZcmsElementDateTime(nullptr, 0)
{
    *this = other;
}

DateTime& DateTime::operator=(DateTime const& other)
{
    if (this != &other && other.data() != nullptr) {
        SetDateTime(*other.data());
    }
    return *this;
}

KroZcmsValueDateTime* DateTime::data()
{
    return reinterpret_cast<KroZcmsValueDateTime*>(At(8, sizeof(KroZcmsValueDateTime)));
}

KroZcmsValueDateTime const* DateTime::data() const
{
    return reinterpret_cast<KroZcmsValueDateTime const*>(At(8, sizeof(KroZcmsValueDateTime)));
}

void DateTime::SetDateTime(KroZcmsValueDateTime const& dateTime)
{
    WriteBytes(8, &dateTime, sizeof dateTime);
}
