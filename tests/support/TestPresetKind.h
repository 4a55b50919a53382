#pragma once
// A small preset kind for the tests of the preset-list base and of the environment's preset
// containers: each preset holds one number, stored under "Value" in its data section.

#include <memory>

#include "KroGEnvPresetKind.h"
#include "KroGEnvironment.h"
#include "KroGMiscPresetListBase.h"
#include "KroZIniFileIO.h"
#include "KroZIniFileIOSection.h"

class TestPreset : public KroGMiscPresetBase {
public:
    TestPreset() : m_strBaseName("PresetTest") {}
    TestPreset(char const* title, int value, unsigned char maker = 0) : TestPreset()
    {
        m_strTitle = title;
        m_nValue = value;
        m_bMaker = maker;
    }
    TestPreset(TestPreset const& other) : KroGMiscPresetBase() { *this = other; }
    TestPreset& operator=(TestPreset const& other)
    {
        CopyBase(other);
        m_nValue = other.m_nValue;
        m_strBaseName = other.m_strBaseName;
        return *this;
    }

    int16_t Read(KroZIniFileIOSection const* section) override
    {
        return section->SearchINT32S("Value", &m_nValue, 1) == 1 ? 0 : m_nReadFailure;
    }
    int16_t Write(KroZIniFileIOSection& section) const override { return section.SetINT32S("Value", m_nValue); }
    KroZString GetSectionBaseName() const override { return m_strBaseName; }
    void SetSectionBaseName(KroZString const& name) override { m_strBaseName = name; }

    int m_nValue = 0;
    KroZString m_strBaseName;
    // What a data section without "Value" reads as.
    int16_t m_nReadFailure = -2;
};

class TestPresetList : public KroGMiscPresetListBase {
public:
    TestPresetList() { SetSectionBaseName(KroZString("PresetTest")); }

    int16_t Read(KroZIniFileIO const* io) override { return ReadPresets(io, false); }
    int16_t Write(KroZIniFileIO* io) const override
    {
        return m_bHeaderFirst ? WritePresetsHeaderFirst(io) : WritePresetsHeaderLast(io);
    }
    void Copy(TestPresetList const& source)
    {
        if (this == &source)
            return;
        DeleteAllPresets();
        for (int i = 0; i < source.GetNum(); ++i)
            AddPreset(new TestPreset(At(source, i)));
    }
    unsigned char Compare(TestPresetList const& other) const
    {
        if (GetNum() != other.GetNum())
            return 0;
        for (int i = 0; i < GetNum(); ++i) {
            TestPreset const& a = At(*this, i);
            TestPreset const& b = At(other, i);
            if (a.m_nValue != b.m_nValue || !(a.m_strTitle == b.m_strTitle))
                return 0;
        }
        return 1;
    }
    void Add(char const* title, int value, unsigned char maker = 0) { AddPreset(new TestPreset(title, value, maker)); }
    TestPreset& Preset(int i) const { return static_cast<TestPreset&>(*GetPreset(i)); }

    bool m_bHeaderFirst = false;

protected:
    KroGMiscPresetBase* CreatePreset() const override { return new TestPreset(); }

private:
    static TestPreset const& At(TestPresetList const& list, int i) { return list.Preset(i); }
};

// Registers the test kind in a slot for the lifetime of the object.
class TestPresetKindScope {
public:
    explicit TestPresetKindScope(KroGEnvPresetKind kind) : m_Kind(kind)
    {
        KroGEnvironment::RegisterPresetKind(kind, KroGEnvPresetKindOpsFor<TestPresetList, TestPreset>());
    }
    ~TestPresetKindScope() { KroGEnvironment::RegisterPresetKind(m_Kind, nullptr); }

private:
    KroGEnvPresetKind m_Kind;
};
