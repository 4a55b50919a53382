#include "KroGEnvSectionReader.h"

#include "KroYPathSpecA.h"
#include "KroYPathSpecString.h"
#include "KroZStatus.h"

bool KroGEnvSectionReader::Find(char const* key, KroZString* value) const
{
    KroZString text;
    if (m_pSection == nullptr || m_pSection->SearchItem(key, &text, nullptr) != KROZ_OK)
        return false;
    if (value != nullptr)
        *value = text;
    return true;
}

KroGEnvSectionReader& KroGEnvSectionReader::Text(char const* key, KroZString& field)
{
    if (!Failed() && !Find(key, &field))
        field.Empty();
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::KeepText(char const* key, KroZString& field)
{
    if (!Failed())
        Find(key, &field);
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::Path(char const* key, KroYPathSpecA& path)
{
    KroZString text;
    if (!Failed() && Find(key, &text))
        path.Read(text, 0);
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::RequiredPath(char const* key, KroYPathSpecA& path)
{
    KroZString text;
    if (Failed())
        return *this;
    if (Find(key, &text))
        path.Read(text, 0);
    else
        m_Status = kRequiredMissing;
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::PathAlways(char const* key, KroYPathSpecA& path)
{
    KroZString text;
    if (!Failed()) {
        Find(key, &text);
        path.Read(text, 0);
    }
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::Path(char const* key, KroYPathSpecString& path)
{
    KroZString text;
    if (!Failed() && Find(key, &text))
        path.Read(text);
    return *this;
}

KroGEnvSectionReader& KroGEnvSectionReader::PathAlways(char const* key, KroYPathSpecString& path)
{
    KroZString text;
    if (!Failed()) {
        Find(key, &text);
        path.Read(text);
    }
    return *this;
}
