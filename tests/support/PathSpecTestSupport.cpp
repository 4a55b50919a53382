#include "PathSpecTestSupport.h"

void PathSpecEngineStarted::SetUp()
{
    m_PreviousStringCodePage = KroZString::ms_DefaultCodePage.exchange(KroZStringTypeDefine::CODEPAGE_UTF8);
    m_PreviousPathCodePage = KroYPathSpecUnicode::ms_DefaultCodePage.exchange(KroZStringTypeDefine::CODEPAGE_UTF8);
}

void PathSpecEngineStarted::TearDown()
{
    KroZString::ms_DefaultCodePage = m_PreviousStringCodePage;
    KroYPathSpecUnicode::ms_DefaultCodePage = m_PreviousPathCodePage;
}

std::string PathSpecFileSystem::Dir(const std::string& relative) const
{
    return relative.empty() ? m_Tree.Root() + "/" : m_Tree.Path(relative) + "/";
}
