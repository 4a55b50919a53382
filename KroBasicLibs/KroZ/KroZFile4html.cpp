#include "KroZFile4html.h"

#include <limits>

#include "KroZStatus.h"

KroZInterlockedCounter<long long> KroZFile4html::m_sFileOpenCount;

KroZFile4html::KroZFile4html(KroZFileSpecify4html const* pSpec) : KroZFile(pSpec) {}

KroZFile4html::~KroZFile4html()
{
    KroZFile4html::Close();
}

int16_t KroZFile4html::Open(EOpenPerm perm)
{
    const int16_t status = KroZFile::Open(perm);
    if (status == KROZ_OK && IsOpen())
        m_sFileOpenCount.Add(1);
    return status;
}

int16_t KroZFile4html::Close()
{
    if (IsOpen())
        m_sFileOpenCount.Sub(1);
    return KroZFile::Close();
}

int16_t KroZFile4html::Refresh()
{
    const bool wasOpen = IsOpen();
    const int16_t status = KroZFile::Refresh();
    if (wasOpen && !IsOpen())
        m_sFileOpenCount.Sub(1);
    return status;
}

int16_t KroZFile4html::SetLengthINT64U(uint64_t length)
{
    return SetLengthInternal(length);
}

int16_t KroZFile4html::GetLengthINT64U(uint64_t* pLength) const
{
    if (!pLength)
        return KROZ_ERR_INVALID_ARG;
    *pLength = std::numeric_limits<uint64_t>::max();
    return GetLengthInternal(*pLength);
}
