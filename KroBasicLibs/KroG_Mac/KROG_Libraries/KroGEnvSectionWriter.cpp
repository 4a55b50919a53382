#include "KroGEnvSectionWriter.h"

#include "KroGEnvironmentEnumTable.h"
#include "KroYPathSpecA.h"
#include "KroYPathSpecString.h"
#include "KroZString.h"

KroGEnvSectionWriter& KroGEnvSectionWriter::Boolean(char const* key, uint8_t value, bool when)
{
    return Put(when, [&] { return m_Section.SetBoolean(key, value); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Int(char const* key, int32_t value, bool when)
{
    return Put(when, [&] { return m_Section.SetINT32S(key, value); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Unsigned(char const* key, uint32_t value, bool when)
{
    return Put(when, [&] { return m_Section.SetINT32U(key, value); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Real(char const* key, double value, bool when)
{
    return Put(when, [&] { return m_Section.SetFLT64(key, value); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Ints(char const* key, int32_t const* values, int count, bool when)
{
    return Put(when, [&] { return m_Section.SetINT32S(key, values, count, -1); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Text(char const* key, char const* value, bool when)
{
    return Put(when, [&] { return m_Section.SetItem(key, value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Enum(char const* key, int32_t value, _ENUM_TABLE const* table, bool when)
{
    return Put(when, [&] { return KroGEnvironmentEnumTable::SetEnum(m_Section, key, value, table); });
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Store(char const* key, KroZString const& text)
{
    m_Status = m_Section.SetItem(key, text, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    return *this;
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Path(char const* key, KroYPathSpecA const& path, bool when)
{
    if (!Due(when))
        return *this;
    KroZString text;
    m_Status = path.Write(&text, 0);
    return m_Status == 0 ? Store(key, text) : *this;
}

KroGEnvSectionWriter& KroGEnvSectionWriter::Path(char const* key, KroYPathSpecString const& path, bool when)
{
    if (!Due(when))
        return *this;
    KroZString text;
    m_Status = path.Write(&text);
    return m_Status == 0 ? Store(key, text) : *this;
}
