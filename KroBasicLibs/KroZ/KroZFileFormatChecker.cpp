#include "KroZFileFormatChecker.h"

bool KroZFileFormatChecker::VidovaroCheck(KroZStorage& storage)
{
    unsigned long long validLength = 0;
    if (!VidovaroCheckSelf(storage, validLength))
        return false;
    m_ValidDataLength = validLength;
    return true;
}

KroZFileFormatChecker* KroZFileFormatChecker::VidovaroNewInstanceSelf()
{
    return nullptr;
}

KroZString KroZFileFormatChecker::VidovaroGetFileExtSelf() const
{
    return KroZString("");
}

int32_t KroZFileFormatChecker::VidovaroGetPreCheckBytesSelf() const
{
    return 0;
}

bool KroZFileFormatChecker::VidovaroPreCheckSelf(unsigned char const*)
{
    return false;
}

bool KroZFileFormatChecker::VidovaroCheckSelf(KroZStorage&, unsigned long long&)
{
    return false;
}
