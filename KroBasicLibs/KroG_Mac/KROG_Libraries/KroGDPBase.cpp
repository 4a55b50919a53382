#include "KroGDPBase.h"

#include "KroZIniFileIO.h"

KroGDPBase::KroGDPBase() : m_bValid(0) {}

KroGDPBase::KroGDPBase(KroGDPBase const& other)
    : KroZObjContents(other), m_bValid(other.m_bValid), m_strTitle(other.m_strTitle)
{
}

KroGDPBase& KroGDPBase::operator=(KroGDPBase const& other)
{
    if (this != &other) {
        m_bValid = other.m_bValid;
        m_strTitle = other.m_strTitle;
    }
    return *this;
}

KroGDPBase::~KroGDPBase() = default;

int16_t KroGDPBase::Read(KroZIniFileIO const* io, char const* sectionName)
{
    KroZIniFileIOSection const* section = io != nullptr ? io->SearchSection(sectionName, nullptr, 0, 1) : nullptr;
    if (section == nullptr)
        return 0;
    KroZString title;
    if (section->SearchItem("Title", &title, nullptr) != 0)
        title.Empty();
    m_strTitle = title;
    return 0;
}
