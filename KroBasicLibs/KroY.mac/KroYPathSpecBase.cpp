#include "KroYPathSpecBase.h"

std::atomic<int> KroYPathSpecUnicode::ms_DefaultCodePage{KroZStringTypeDefine::CODEPAGE_SYSTEM};

KroYPathSpecUnicode::KroYPathSpecUnicode() : m_CodePage(ms_DefaultCodePage.load()), m_bInitCodePage(0) {}

KroYPathSpecUnicode::KroYPathSpecUnicode(KroYPathSpecUnicode const& other)
    : m_CodePage(other.m_CodePage), m_bInitCodePage(other.m_bInitCodePage)
{
}

KroYPathSpecUnicode& KroYPathSpecUnicode::operator=(KroYPathSpecUnicode const& other)
{
    m_CodePage = other.m_CodePage;
    m_bInitCodePage = other.m_bInitCodePage;
    return *this;
}

int KroYPathSpecUnicode::GetCodePage() const
{
    if (m_bInitCodePage == 0) {
        m_CodePage = ms_DefaultCodePage.load();
        m_bInitCodePage = 1;
    }
    return m_CodePage;
}

KroYPathSpecBase::KroYPathSpecBase(KroYPathSpecBase const& other)
    : KroYPathSpecBasicFunctions(), KroZObjContents(other), KroYPathSpecUnicode(other)
{
}

KroYPathSpecBase& KroYPathSpecBase::operator=(KroYPathSpecBase const& other)
{
    KroYPathSpecUnicode::operator=(other);
    return *this;
}
