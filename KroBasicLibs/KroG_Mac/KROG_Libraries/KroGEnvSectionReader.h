#pragma once
// Reads the environment's items from one section in the order the calls are made. A key that is
// absent, or whose boolean or enumerated word names nothing, is "missing": the field then keeps
// its value, takes the value given, or (for a required key) ends the reading with -25000, after
// which later calls change nothing. A null section has no keys.

#include <cstdint>

#include "KroZIniFileIOSection.h"

class KroYPathSpecA;
class KroYPathSpecString;

class KroGEnvSectionReader {
public:
    using _ENUM_TABLE = KroZInitFileIOTypeDefine::_ENUM_TABLE;
    static constexpr int16_t kRequiredMissing = -25000;

    explicit KroGEnvSectionReader(KroZIniFileIOSection const* section) : m_pSection(section) {}

    int16_t Status() const { return m_Status; }
    bool Failed() const { return m_Status != 0; }
    KroZIniFileIOSection const* Section() const { return m_pSection; }
    // The key is present; its text goes to *value when that is not null.
    bool Find(char const* key, KroZString* value = nullptr) const;

    KroGEnvSectionReader& Boolean(char const* key, uint8_t& field) { return Read(key, field, kKeep, uint8_t{0}, &ReadBoolean); }
    KroGEnvSectionReader& Boolean(char const* key, uint8_t& field, uint8_t missing)
    {
        return Read(key, field, kSet, missing, &ReadBoolean);
    }
    KroGEnvSectionReader& RequiredBoolean(char const* key, uint8_t& field)
    {
        return Read(key, field, kRequired, uint8_t{0}, &ReadBoolean);
    }
    KroGEnvSectionReader& Int(char const* key, int32_t& field) { return Read(key, field, kKeep, 0, &ReadInt); }
    KroGEnvSectionReader& Int(char const* key, int32_t& field, int32_t missing)
    {
        return Read(key, field, kSet, missing, &ReadInt);
    }
    KroGEnvSectionReader& RequiredInt(char const* key, int32_t& field) { return Read(key, field, kRequired, 0, &ReadInt); }
    KroGEnvSectionReader& Unsigned(char const* key, uint32_t& field) { return Read(key, field, kKeep, 0u, &ReadUnsigned); }
    KroGEnvSectionReader& Unsigned(char const* key, uint32_t& field, uint32_t missing)
    {
        return Read(key, field, kSet, missing, &ReadUnsigned);
    }
    KroGEnvSectionReader& Real(char const* key, double& field, double missing)
    {
        return Read(key, field, kSet, missing, &ReadReal);
    }
    template <class T>
    KroGEnvSectionReader& Enum(char const* key, T& field, _ENUM_TABLE const* table)
    {
        return EnumAs(key, field, table, kKeep, field);
    }
    template <class T>
    KroGEnvSectionReader& Enum(char const* key, T& field, _ENUM_TABLE const* table, T missing)
    {
        return EnumAs(key, field, table, kSet, missing);
    }
    template <class T>
    KroGEnvSectionReader& RequiredEnum(char const* key, T& field, _ENUM_TABLE const* table)
    {
        return EnumAs(key, field, table, kRequired, field);
    }
    // Text read as it stands; Text empties the field for an absent key, KeepText leaves it.
    KroGEnvSectionReader& Text(char const* key, KroZString& field);
    KroGEnvSectionReader& KeepText(char const* key, KroZString& field);
    // Paths take the key's text through their own Read when the key is present (their status is
    // not looked at); the "Always" forms hand an absent key's empty text to Read as well.
    KroGEnvSectionReader& Path(char const* key, KroYPathSpecA& path);
    KroGEnvSectionReader& RequiredPath(char const* key, KroYPathSpecA& path);
    KroGEnvSectionReader& PathAlways(char const* key, KroYPathSpecA& path);
    KroGEnvSectionReader& Path(char const* key, KroYPathSpecString& path);
    KroGEnvSectionReader& PathAlways(char const* key, KroYPathSpecString& path);
    // A step of its own, run unless reading has stopped.
    template <class F>
    KroGEnvSectionReader& Then(F step)
    {
        if (!Failed())
            step(m_pSection);
        return *this;
    }

private:
    enum Policy { kKeep, kSet, kRequired };

    static bool ReadBoolean(KroZIniFileIOSection const& s, char const* key, uint8_t& v)
    {
        return s.SearchBoolean(key, &v, 1) == 1;
    }
    static bool ReadInt(KroZIniFileIOSection const& s, char const* key, int32_t& v) { return s.SearchINT32S(key, &v, 1) == 1; }
    static bool ReadUnsigned(KroZIniFileIOSection const& s, char const* key, uint32_t& v)
    {
        return s.SearchINT32U(key, &v, 1) == 1;
    }
    static bool ReadReal(KroZIniFileIOSection const& s, char const* key, double& v) { return s.SearchFLT64(key, &v, 1) == 1; }

    template <class T>
    KroGEnvSectionReader& Read(char const* key, T& field, Policy policy, T missing,
                               bool (*read)(KroZIniFileIOSection const&, char const*, T&))
    {
        if (Failed())
            return *this;
        T value{};
        const bool found = m_pSection != nullptr && read(*m_pSection, key, value);
        Settle(found, value, field, policy, missing);
        return *this;
    }
    template <class T>
    KroGEnvSectionReader& EnumAs(char const* key, T& field, _ENUM_TABLE const* table, Policy policy, T missing)
    {
        if (Failed())
            return *this;
        int32_t value = 0;
        const bool found = m_pSection != nullptr && m_pSection->SearchEnum(key, &value, table, 1) == 1;
        Settle(found, static_cast<T>(value), field, policy, missing);
        return *this;
    }
    template <class T>
    void Settle(bool found, T value, T& field, Policy policy, T missing)
    {
        if (found)
            field = value;
        else if (policy == kSet)
            field = missing;
        else if (policy == kRequired)
            m_Status = kRequiredMissing;
    }

    KroZIniFileIOSection const* m_pSection;
    int16_t m_Status = 0;
};
