#include "KroE.h"

#include "KroEICCProfile.h"

KroYPathSpecDirA KroE::m_TempDirectory;

int16_t KroE::End()
{
    KroEICCProfile::FlushICCProfileCache();
    return 0;
}
