#pragma once
// One named section of the engine's ini settings text: an ordered list of key and value items,
// and the typed setters and getters that fix the text of every value the engine stores
// ("%d", "%x", "%.15g", "TRUE"/"FALSE", comma-separated lists, enumeration names).
//
// Keys are found byte for byte, after a check of their 8-bit hash (KroZString::CalcHashValue);
// within a section keys are unique. Numbers are written and read in the C locale.
//
// A section is used by one thread at a time; the boolean name table is a constant.

#include <cstdint>
#include <string>
#include <string_view>

#include "KroZIniFileIOCompareElm.h"
#include "KroZIniFileIOOwnedList.h"
#include "KroZMatrix3.h"
#include "KroZObjContainer.h"
#include "KroZRect.h"
#include "KroZStorageTools.h"
#include "KroZString.h"
#include "KroZVector2.h"

class KroZStorage;
class KroZStorageReader;
class KroZVectorN;

struct KroZInitFileIOTypeDefine {
    // One entry of an enumeration-name table; a table ends with an entry whose name is null.
    struct _ENUM_TABLE {
        char const* m_pName;
        int32_t m_nValue;
    };
};

class KroZIniFileIOSection : public KroZStorageTools, public KroZObjContents, public KroZInitFileIOTypeDefine {
public:
    using _CODEPAGE = KroZStringTypeDefine::_CODEPAGE;

    // One item. Key and value are plain bytes, so that reading and writing large texts takes
    // no string locks; the value keeps the code-page tag a KroZString of it would carry.
    struct ITEM {
        ITEM(char const* key, uint8_t keyHash, char const* value, _CODEPAGE valueCodePage)
            : m_Key(key), m_KeyHash(keyHash), m_Value(value), m_ValueCodePage(valueCodePage)
        {
        }
        // The value as an engine string with its tag.
        KroZString GetValue() const;

        std::string m_Key;
        uint8_t m_KeyHash;
        std::string m_Value;
        _CODEPAGE m_ValueCodePage;
    };

    // "FALSE" = 0, "TRUE" = 1.
    static _ENUM_TABLE const s_EnumTableBoolean[3];

    KroZIniFileIOSection();
    KroZIniFileIOSection(KroZIniFileIOSection const& other);
    // Self-assignment leaves the section unchanged.
    KroZIniFileIOSection& operator=(KroZIniFileIOSection const& other);
    ~KroZIniFileIOSection() override;

    // Virtual operations, in slot order.
    // A copy of the same class; null when memory is short.
    virtual KroZIniFileIOSection* Dup() const;
    // Empties *value, sets *position to -1, then finds the key: 0 with its value and position,
    // or -1.
    virtual int16_t SearchItem(char const* key, KroZString* value, int* position) const;
    // As above, but the value is left alone when the key is absent.
    virtual int16_t SearchItem(KroZString const& key, KroZString& value, int* position) const;
    // Replaces an item with the key in place, or (with add) inserts it at the position (-1: the
    // end; -10202 past the end). The value is tagged with the code page unless it is -3.
    virtual int16_t SetItem(char const* key, char const* value, int position, unsigned char add, _CODEPAGE codePage);
    // Reads one section of text: its header and items up to the next header or the end of the
    // data. 0 when a header was read; -1 at the end marker or when no header was found.
    virtual int16_t Read(KroZStorageReader* reader, _CODEPAGE codePage);

    // Writes the header (when named) and the item lines. A section whose name or keys hold a CR
    // or LF, or whose values do while the escape flag is off, would read back as other lines: it
    // is refused with -1 before anything is written.
    int16_t Write(KroZStorage* storage) const;
    // Whether Write would refuse the section.
    bool HasRawLineBreak() const;
    // The section's lines, each ended by eol, appended to out; false when memory ran out.
    bool AppendText(std::string& out, std::string_view eol) const;
    // The storage tools' current end of line, as Write puts it after every line.
    static std::string EndOfLineText();

    int GetItemNum() const { return m_Items.GetNum(); }
    // -1 for a position outside the list; either output may be null.
    int16_t GetItem(KroZString* key, KroZString* value, int position) const;
    int16_t DeleteItem(int position);
    int16_t DeleteItemAll();

    int16_t GetSectionName(KroZString* name) const;
    KroZString const& GetSectionNameString() const { return m_Name; }
    uint8_t GetSectionNameHash() const { return m_NameHash; }
    int16_t SetSectionName(char const* name);
    int16_t SetSectionNameString(KroZString const& name);
    // The whole name equals the given one (with prefix: the name starts with it), byte for byte
    // or ignoring ASCII case.
    bool CompareSectionName(char const* name, unsigned char prefix, unsigned char noCase) const;

    // The source's items set one by one (unescaped first when this section escapes), existing keys
    // overwritten in place, new ones appended only with add. -1 for no source or no items.
    int16_t Import(KroZIniFileIOSection const* source, unsigned char add);

    // With compare elements on both sides their order; otherwise the names in descending byte order.
    int Compare(KroZIniFileIOSection const& other) const;

    uint8_t IsModified() const { return m_bModified; }
    void SetModifiedFlag(uint8_t modified) const { m_bModified = modified; }
    uint8_t GetEscapeFlag() const { return m_bEscape; }
    void SetEscapeFlag(uint8_t escape) { m_bEscape = escape; }
    KroZObjContainer<KroZIniFileIOCompareElm>& GetCompareElm() { return m_CompareElm; }
    KroZIniFileIOCompareElm* GetCompareElmPointer() const { return m_CompareElm.Get(); }

    // Escapes of values while the escape flag is set: CR, LF and backslash are written as "\r",
    // "\n" and "\\"; on reading every escaped line break returns as CR LF and a lone backslash
    // is dropped.
    static KroZString XferStr4Write(KroZString const& text);
    static KroZString XferStr4Read(KroZString const& text);
    static KroZString XferStr4Import(KroZString const& text);

    // Typed setters: the value text, stored with SetItem (add set, code page -3) at the position
    // given last (-1 appends). List forms join the values' texts with commas.
    int16_t SetBoolean(char const* key, unsigned char value, int position = -1);
    int16_t SetBoolean(char const* key, unsigned char const* values, int count, int position);  // -1 for no values
    int16_t SetINT32S(char const* key, int value, int position = -1);
    int16_t SetINT32S(char const* key, int const* values, int count, int position);
    int16_t SetINT32U(char const* key, unsigned int value, int position = -1);
    int16_t SetINT32U(char const* key, unsigned int const* values, int count, int position);
    int16_t SetFLT64(char const* key, double value, int position = -1);
    int16_t SetFLT64(char const* key, double const* values, int count, int position);
    int16_t SetFLT64WithRound(int digits, char const* key, double value, int position = -1);
    int16_t SetFLT64WithRound(int digits, char const* key, double const* values, int count, int position);
    int16_t SetVector(char const* key, _KROZVECTOR2 const& value, int position = -1);
    int16_t SetVector(char const* key, _KROZVECTOR2 const* values, int count, int position);
    int16_t SetVectorWithRound(int digits, char const* key, _KROZVECTOR2 const& value, int position = -1);
    int16_t SetVectorWithRound(int digits, char const* key, _KROZVECTOR2 const* values, int count, int position);
    int16_t SetVector(char const* key, _KROZVECTOR3 const& value, int position = -1);
    int16_t SetVector(char const* key, _KROZVECTOR3 const* values, int count, int position);
    // The count, then the elements: "2,0.5,2"; an empty vector is "0".
    int16_t SetVector(char const* key, KroZVectorN const& value, int position = -1);

    // Count forms: at most max values into the array (the rest untouched); the number read, 0
    // for an absent key.
    int SearchINT32S(char const* key, int* values, int max) const;
    int SearchFLT64(char const* key, double* values, int max) const;
    int SearchINT32U(char const* key, unsigned int* values, int max) const;
    int SearchVector(char const* key, _KROZVECTOR2* values, int max) const;
    int SearchVector(char const* key, _KROZVECTOR3* values, int max) const;
    int SearchSize(char const* key, _KROZPOINT* values, int max) const;
    int SearchRect(char const* key, _KROZRECT* values, int max) const;
    int SearchBoolean(char const* key, unsigned char* values, int max) const;
    // The count n and exactly n elements; false (vector unchanged) otherwise.
    bool SearchVector(char const* key, KroZVectorN* value) const;

    // String-key forms: 0 with the value, -1 for an absent key, -2 for text that does not convert.
    int16_t SearchBoolean(KroZString const& key, unsigned char& value) const;
    int16_t SearchINT32S(KroZString const& key, int& value) const;
    int16_t SearchFLT64(KroZString const& key, double& value) const;
    int16_t SearchINT32U(KroZString const& key, unsigned int& value) const;
    int16_t SearchVector(KroZString const& key, _KROZVECTOR2& value) const;

    // The value as a list of names of the table, read until a name is not found: the number of
    // names converted, their values stored into out (which may be null) as T.
    template <class T>
    int SearchEnum(char const* key, T* out, _ENUM_TABLE const* table, int max) const
    {
        KroZString value;
        if (SearchItem(key, &value, nullptr) != KROZ_OK)
            return 0;
        char const* rest = value;
        int count = 0;
        int32_t found = 0;
        while (count < max && NextEnumValue(rest, table, found)) {
            if (out != nullptr)
                out[count] = static_cast<T>(found);
            ++count;
        }
        return count;
    }

    // The value with the given significant digits (clamped to 1 .. 17), its exponent written
    // as a plain integer: 1e+05 becomes "1e5", 1.5e-07 "1.5e-7".
    template <class S>
    static void FLT64ToStr(S* out, double const& value, int digits);

protected:
    // The item at a position, null outside the list.
    ITEM* GetItemPointer(int position) const { return m_Items.Get(position); }
    // Takes ownership of the item; see KroZIniFileIOOwnedList::Insert.
    int16_t InsertItem(ITEM* item, int position);
    // Finds the key by hash, then bytes, from the start: its position or -1.
    int FindItemLinear(char const* key, int hash) const;

    // For a found position (0 or more): the value and position out, 0; else -1.
    int16_t ReportFound(int found, KroZString* value, int* position) const;

    // The line loop shared with the sorted section: store is called for every item line.
    using StoreItem = int16_t (KroZIniFileIOSection::*)(char const* key, char const* value, _CODEPAGE codePage);
    int16_t ReadText(KroZStorageReader* reader, _CODEPAGE codePage, StoreItem store);
    int16_t StoreReadItem(char const* key, char const* value, _CODEPAGE codePage);

    // The key's cached hash when it holds one, else computed.
    static uint8_t HashOfKey(KroZString const& key);
    // The code page a value string made with the given one would carry (-3: the default).
    static _CODEPAGE ResolvedCodePage(_CODEPAGE codePage);
    // Stores a finished value text with SetItem (add set, code page -3).
    int16_t SetValueText(char const* key, char const* text, int position);

    KroZString m_Name;
    uint8_t m_NameHash = 0;
    KroZIniFileIOOwnedList<ITEM> m_Items;
    mutable uint8_t m_bModified = 0;  // cleared by a complete Write, hence mutable
    uint8_t m_bEscape = 0;
    KroZObjContainer<KroZIniFileIOCompareElm> m_CompareElm;

private:
    void CopyFrom(KroZIniFileIOSection const& other);
    static bool NextEnumValue(char const*& rest, _ENUM_TABLE const* table, int32_t& value);
};
