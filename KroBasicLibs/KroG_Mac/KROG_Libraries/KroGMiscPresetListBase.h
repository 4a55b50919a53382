#pragma once
// A list of presets of one kind as it is stored in the environment's settings text: a header
// section B_Header with "Num", then per preset a title section B_Title_NNNN ("Title" and the
// kind's flags) and a data section B_NNNN written by the preset, numbered from 0000 in list
// order, where B is the list's section base name.
//
// The base holds the presets and the section scheme: the read protocol and the two write orders.
// A kind's list makes its presets (CreatePreset), chooses its write order and compares and
// copies presets of its kind. The list owns its presets; it is reference-counted so that the
// environment can share it through KroZObjContainer. A list must not be changed by one thread
// while another reads, writes, copies or compares it.

#include <cstdint>

#include "KroGMiscPresetBase.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZString.h"

class KroZIniFileIO;
class KroZIniFileIOSection;

class KroGMiscPresetListBase : public KroZList, public KroZObjContents {
public:
    KroGMiscPresetListBase();
    // Deletes the presets still held.
    ~KroGMiscPresetListBase() override;

    // The base stores nothing: -1 unless a kind's list overrides them.
    virtual int16_t Read(KroZIniFileIO const* io);
    virtual int16_t Write(KroZIniFileIO* io) const;
    virtual KroZString GetSectionBaseName() const;
    virtual void SetSectionBaseName(KroZString const& name);

    KroGMiscPresetBase* GetPreset(int index) const { return static_cast<KroGMiscPresetBase*>(Get(index)); }
    // Takes ownership of the preset and appends it.
    void AddPreset(KroGMiscPresetBase* preset);
    // Deletes every preset.
    void DeleteAllPresets();

    // Names of the scheme's sections for base name B: "B_Header", "B_Title_%04d", "B_%04d".
    static KroZString HeaderSectionName(KroZString const& base);
    static KroZString TitleSectionName(KroZString const& base, int number);
    static KroZString DataSectionName(KroZString const& base, int number);

protected:
    // A new preset of the list's kind with its defaults; null when memory is short.
    virtual KroGMiscPresetBase* CreatePreset() const;
    // Further flags a kind keeps in its title sections (nothing in the base).
    virtual void ReadTitleFlags(KroZIniFileIOSection const& section, KroGMiscPresetBase& preset) const;
    virtual int16_t WriteTitleFlags(KroZIniFileIOSection& section, KroGMiscPresetBase const& preset) const;

    // Appends the presets stored under the base name. Stops, keeping what it appended, at the
    // first missing section (result 0) or failed preset read (its status). With giveBaseName
    // each preset gets the list's base name before it reads its data.
    int16_t ReadPresets(KroZIniFileIO const* io, bool giveBaseName);
    // Writes the presets that are not the maker's, then the header with their number (or
    // deletes it for none). A failed preset is not reported.
    int16_t WritePresetsHeaderLast(KroZIniFileIO* io) const;
    // Writes the header with the number of all presets first (deletes it for an empty list),
    // then the presets that are not the maker's, each given the list's base name; the first
    // failure is the result.
    int16_t WritePresetsHeaderFirst(KroZIniFileIO* io) const;

private:
    // Title and data sections of the user's presets from number 0; the number written goes to
    // *written; the first failure is the result.
    int16_t WriteNumbered(KroZIniFileIO* io, bool giveBaseName, int* written) const;
    int16_t WritePreset(KroZIniFileIO* io, KroGMiscPresetBase& preset, int number, bool giveBaseName) const;
    // Deletes the title and data sections from the number up to 99.
    void DeleteStale(KroZIniFileIO* io, int from) const;

    KroZString m_strSectionBaseName;
};
