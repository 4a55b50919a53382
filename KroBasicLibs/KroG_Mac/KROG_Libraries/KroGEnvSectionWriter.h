#pragma once
// Writes the environment's items into one section, each under its own condition, in the order
// the calls are made. The first failing item ends the writing: later calls do nothing and the
// failure stays the status. An enumerated value that its table does not name fails with -1.

#include <cstdint>

#include "KroZIniFileIOSection.h"

class KroYPathSpecA;
class KroYPathSpecString;
class KroZString;

class KroGEnvSectionWriter {
public:
    using _ENUM_TABLE = KroZInitFileIOTypeDefine::_ENUM_TABLE;

    explicit KroGEnvSectionWriter(KroZIniFileIOSection& section) : m_Section(section) {}

    int16_t Status() const { return m_Status; }

    KroGEnvSectionWriter& Boolean(char const* key, uint8_t value, bool when = true);
    KroGEnvSectionWriter& Int(char const* key, int32_t value, bool when = true);
    KroGEnvSectionWriter& Unsigned(char const* key, uint32_t value, bool when = true);
    KroGEnvSectionWriter& Real(char const* key, double value, bool when = true);
    KroGEnvSectionWriter& Ints(char const* key, int32_t const* values, int count, bool when = true);
    KroGEnvSectionWriter& Text(char const* key, char const* value, bool when = true);
    KroGEnvSectionWriter& Enum(char const* key, int32_t value, _ENUM_TABLE const* table, bool when = true);
    // Paths as their plain text; the empty text for an unset path.
    KroGEnvSectionWriter& Path(char const* key, KroYPathSpecA const& path, bool when = true);
    KroGEnvSectionWriter& Path(char const* key, KroYPathSpecString const& path, bool when = true);
    // A step of its own (another group's writer) whose status joins this one.
    template <class F>
    KroGEnvSectionWriter& Then(F step)
    {
        return Put(true, step);
    }

private:
    bool Due(bool when) const { return when && m_Status == 0; }
    // Runs one setter when it is due and keeps its status.
    template <class F>
    KroGEnvSectionWriter& Put(bool when, F set)
    {
        if (Due(when))
            m_Status = set();
        return *this;
    }
    KroGEnvSectionWriter& Store(char const* key, KroZString const& text);

    KroZIniFileIOSection& m_Section;
    int16_t m_Status = 0;
};
