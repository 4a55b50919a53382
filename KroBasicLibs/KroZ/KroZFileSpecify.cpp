#include "KroZFileSpecify.h"

KroZFileSpecify::KroZFileSpecify() = default;

KroZFileSpecify::KroZFileSpecify(char const* path)
{
    SetFullPathName(path);
}

KroZFileSpecify::KroZFileSpecify(tOSXFileSpec const& spec)
{
    SetMacFileSpec(spec);
}

KroZFileSpecify::KroZFileSpecify(KroZFileSpecify const* pOther)
{
    if (pOther)
        *this = *pOther;
}

KroZFileSpecify::KroZFileSpecify(KroZFileSpecify const& other) : m_MacFileSpec(other.m_MacFileSpec)
{
    m_FullPathName = other.m_FullPathName;
}

KroZFileSpecify& KroZFileSpecify::operator=(KroZFileSpecify const& other)
{
    if (this != &other) {
        m_MacFileSpec = other.m_MacFileSpec;
        m_FullPathName = other.m_FullPathName;
    }
    return *this;
}

KroZFileSpecify::~KroZFileSpecify() = default;

void KroZFileSpecify::SetFullPathName(char const* path)
{
    if (path && *path)
        m_MacFileSpec.InitializeWithUTF8String(path);
    m_FullPathName = path ? path : "";
}

void KroZFileSpecify::SetMacFileSpec(tOSXFileSpec const& spec)
{
    m_MacFileSpec = spec;
    m_FullPathName = m_MacFileSpec.GetFullPath();
}
