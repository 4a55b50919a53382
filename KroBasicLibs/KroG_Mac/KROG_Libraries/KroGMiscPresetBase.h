#pragma once
// One named preset of a preset list: its title, whether the maker supplied it, and whether it
// is offered. The kind's class adds what the preset holds, its own section keys and the base
// name its list gives it.
//
// A preset belongs to at most one list and is used by that list's thread.

#include <cstdint>

#include "KroZList.h"
#include "KroZString.h"

class KroZIniFileIOSection;

class KroGMiscPresetBase : public KroZListElement {
public:
    KroGMiscPresetBase() = default;
    ~KroGMiscPresetBase() override;

    // The preset's data section.
    virtual int16_t Read(KroZIniFileIOSection const* section) = 0;
    virtual int16_t Write(KroZIniFileIOSection& section) const = 0;
    virtual KroZString GetSectionBaseName() const = 0;
    virtual void SetSectionBaseName(KroZString const& name) = 0;

    KroZString m_strTitle;
    // Non-zero for a preset that comes with the application; lists never write those back.
    uint8_t m_bMaker = 0;
    // Whether the preset is offered; for maker presets the environment keeps it by position.
    uint8_t m_bEnable = 1;

protected:
    // Title and both flags, for the kinds' copies.
    void CopyBase(KroGMiscPresetBase const& other);
};
