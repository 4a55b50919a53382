#pragma once
// A section that keeps its items in ascending order of their 8-bit key hash, so that a key is
// found by binary search. It is filled through the "WithSort" setters, or read from text that
// was written in that order; the plain SetItem still works but clears the sorted flag, and the
// lookups then fall back to the linear search.

#include "KroZIniFileIOSection.h"

class KroZIniFileIOSectionSorted : public KroZIniFileIOSection {
public:
    KroZIniFileIOSectionSorted() = default;
    KroZIniFileIOSectionSorted(KroZIniFileIOSectionSorted const&) = default;
    KroZIniFileIOSectionSorted& operator=(KroZIniFileIOSectionSorted const&) = default;
    ~KroZIniFileIOSectionSorted() override = default;

    KroZIniFileIOSection* Dup() const override;
    int16_t SearchItem(char const* key, KroZString* value, int* position) const override;
    int16_t SearchItem(KroZString const& key, KroZString& value, int* position) const override;
    // The section's SetItem; the items may then be out of order, so the sorted flag is cleared.
    int16_t SetItem(char const* key, char const* value, int position, unsigned char add, _CODEPAGE codePage) override;
    // As the section's Read, without unescaping, keeping every item in text order (equal keys
    // too): the text is trusted to be in key-hash order.
    int16_t Read(KroZStorageReader* reader, _CODEPAGE codePage) override;

    // Sorted: the position of the key (found 1) or where it would go (found 0), by binary search
    // over the hashes. Unsorted: the position or -1, by linear search.
    int FindItem(KroZString const& key, unsigned char* found) const;
    // Inserts without looking for an equal key. Position -1 is the end, -2 the key's sorted place;
    // a position past the end is -10202 with nothing inserted.
    int16_t AppendItemWithSort(KroZString const& key, KroZString const& value, int position);
    // Needs the sorted flag: replaces the key's item in place, or inserts it at its sorted place
    // with add.
    int16_t SetItemWithSort(KroZString const& key, KroZString const& value, unsigned char add);
    // Needs the sorted flag: removes the key if present, then AppendItemWithSort at the position.
    int16_t SetItem(KroZString const& key, KroZString const& value, int position);
    using KroZIniFileIOSection::SetItem;

    int16_t SetBooleanWithSort(KroZString const& key, unsigned char value);  // -1 for a value other than 0 or 1
    int16_t SetINT32SWithSort(KroZString const& key, int value);
    int16_t SetINT32UWithSort(KroZString const& key, unsigned int value);
    int16_t SetFLT64WithSort(KroZString const& key, double value);
    // -1 without the sorted flag, 1 when the key is absent, 0 when removed.
    int16_t DeleteItemWithSort(KroZString const& key);

    uint8_t IsSorted() const { return m_bSorted; }
    void SetSortedFlag(uint8_t sorted) { m_bSorted = sorted; }

private:
    int16_t StoreSortedItem(char const* key, char const* value, _CODEPAGE codePage);
    int FindItem(char const* key, int hash, unsigned char* found) const;

    uint8_t m_bSorted = 0;
};
