#pragma once
// The environment's two lists keyed by a lens identifier (an image's "LensID" text): the
// lens-set list gives an identifier a name of its own; the lens-information list ties an
// identifier to a lens-correction lens with two switches. Identifiers compare exactly (case
// matters); a list may hold an identifier twice and every lookup finds the first.
//
// Lists own their entries and lock themselves for each element access, not across a whole
// operation: one thread at a time changes a list.

#include <cstdint>

#include "KroZList.h"
#include "KroZString.h"

class KroGEnvLensSetInfo {
public:
    KroZString m_strID;
    KroZString m_strName;
};

class KroGEnvLensInfo {
public:
    KroZString m_strLensName;
    uint8_t m_bEnable = 1;
    uint8_t m_bAuto = 0;
    KroZString m_strID;
};

class KroGEnvLensSetInfoList : public KroZListTemplate<KroGEnvLensSetInfo> {
public:
    ~KroGEnvLensSetInfoList() override;

    int GetLensSetInfoNum() const { return GetNum(); }
    // 0 with the name of the first entry of that identifier; -1 (name unchanged) for none.
    int16_t GetLensSetInfo(KroZString const& id, KroZString& name) const;
    // 0 with the entry's strings; -1 outside the list.
    int16_t GetLensSetInfo(int position, KroZString& id, KroZString& name) const;
    // Drops the first entry of the identifier, then appends the pair at the end; -1, adding
    // nothing, for an empty identifier or name (so an empty name deletes the entry).
    int16_t SetLensSetInfo(KroZString const& id, KroZString const& name);
    // Drops the first entry of the identifier; -1 when there is none.
    int16_t DelLensSetInfo(KroZString const& id);

private:
    int Find(KroZString const& id) const;
};
