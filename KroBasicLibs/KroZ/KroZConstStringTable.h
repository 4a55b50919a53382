#pragma once
// Key-to-text tables: display texts and format strings that engine code names by key. A table is
// filled from a UTF-16 data file with a byte-order mark (one "key<TAB>value" a line; "#" starts a
// remark in the key column) or from text in memory. Values have their escapes and placeholders
// resolved as they are loaded. Items are kept in strictly descending byte order of their keys, so
// that a key is found by a power-of-two binary search; the first definition of a key wins.
//
// No lock of its own: loading and purging must not overlap any other use; once loaded, several
// threads may look up at the same time.

#include <cstdint>
#include <memory>
#include <vector>

#include "KroZString.h"

class KroZStorageFile;
class KroZFileSpecify4html;

class KroZConstStringTable {
public:
    class KroZConstStringTableItem {
    public:
        KroZConstStringTableItem(char const* key, int keyBytes, KroZString const& value);

        // strcmp of this item's key against the key.
        int Compare(KroZString const& key) const;
        // strcmp of the other item's key against this item's key.
        int Compare(KroZConstStringTableItem const* other) const;

        KroZString m_Key;
        KroZString m_Value;
    };

    KroZConstStringTable();
    KroZConstStringTable(KroZConstStringTable const&) = delete;
    KroZConstStringTable& operator=(KroZConstStringTable const&) = delete;
    virtual ~KroZConstStringTable();

    // Replaces the contents with the items of a data file. 0, or -1 with the contents as they
    // were: no file, no read access, a length below 2 or odd, a failed read, no byte-order mark, or
    // text that does not convert into the load code page.
    int16_t LoadDataFile(KroZStorageFile* pFile);
    bool LoadDataFile(KroZFileSpecify4html const& spec);
    // Adds the items of the lines of the text to the current contents. Always true.
    bool LoadData(KroZString const& text);

    // On a hit assigns the value (text and code page) and answers true; `value` is untouched
    // otherwise.
    bool Convert(KroZString const& key, KroZString& value) const;
    // The value for the key that `text` names (the part before a "#"), or `text` itself. For
    // "TVQ_NODATSTR#default" the text after the "#". The value stays valid while the table keeps
    // its item.
    char const* Convert2(char const* text) const;
    // Resolves the escapes, then the placeholders of `value` into `out` (whose code page stays).
    bool ConvertData(KroZString& out, char const* value) const;

    // The table is not edited item by item: both change nothing and answer false.
    bool SetDataPair(KroZString const& key, KroZString const& value, bool bOverwrite);
    bool DeleteData(KroZString const& key);

    // Code page into which a data file's UTF-16 text is converted: -1 (the system encoding) until
    // set; 65001 gives UTF-8, 65530 the UniShiftJIS form without its mark.
    void SetLoadCodePage(int32_t codePage) { m_LoadCodePage = codePage; }
    int32_t GetLoadCodePage() const { return m_LoadCodePage; }
    uint32_t GetCount() const { return m_nCount; }
    // The item at a position of the descending order; null outside it.
    KroZConstStringTableItem const* GetItem(uint32_t index) const;

private:
    using ItemPtr = std::unique_ptr<KroZConstStringTableItem>;

    void purgeData();
    bool expandTbl();
    uint32_t getMask() const;
    bool analize(char const* text);
    // Adds the item of the first line of `text`; the start of the next line, or null when the
    // text is used up.
    char const* analizeLine(char const* text);
    ItemPtr mkItem(char const* line, char const* lineEnd) const;
    // False when the key is already present; the item then stays with the caller.
    bool addItem(ItemPtr& item);
    // The index of the key, or -1.
    int64_t Find(char const* key) const;

    uint32_t m_nCapacity;
    uint32_t m_nCount;
    int32_t m_LoadCodePage;
    std::vector<ItemPtr> m_Items;
};
