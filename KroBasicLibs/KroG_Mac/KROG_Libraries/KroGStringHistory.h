#pragma once
// Recently used texts, kept as named lists in the settings section "STRING_HISTORY". Each list
// holds its entries most recent first and without repeats, optionally held to a maximum length.
//
// A history is shared through KroZObjContainer; it must not be changed by one thread while
// another reads, writes or copies it. Its lists lock themselves for each element access.

#include <cstdint>

#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZString.h"

class KroZIniFileIO;
class KroZIniFileIOSection;

class KroGStringHistory : public KroZObjContents {
public:
    // One named list. Names and entries compare with KroZString's operator==, so case matters.
    class KroGStringHistoryList {
    public:
        KroGStringHistoryList();
        explicit KroGStringHistoryList(KroZString const& name);
        KroGStringHistoryList(KroGStringHistoryList const& other);
        KroGStringHistoryList& operator=(KroGStringHistoryList const& other);
        virtual ~KroGStringHistoryList();

        // The item becomes entry 0 and every earlier copy of it goes; then, for a max of 0 or
        // more, the oldest entries go until max remain (0 leaves the list empty).
        void AddItem(KroZString const& item, int max);
        // True when entries were dropped from the end to leave max (0 or more, below the count).
        bool LimitCount(int max);
        KroZString const* GetAt(int item) const;
        int GetItemNum() const { return m_Items.GetNum(); }
        KroZString const& GetName() const { return m_Name; }
        void Copy(KroGStringHistoryList const& source);

        // The list's keys under the prefix (null: none). Reading never fails; a list without
        // entries writes nothing.
        int16_t Read(KroZIniFileIOSection const& section, KroZString const* prefix);
        int16_t Write(KroZIniFileIOSection& section, KroZString const* prefix) const;

    private:
        KroZString m_Name;
        KroZListTemplate<KroZString> m_Items;
    };

    KroGStringHistory();
    ~KroGStringHistory() override;

    // Adds to the first list of that name, or appends a new list holding only the item.
    void AddItem(KroZString const& name, KroZString const& item, int max);
    // Out-of-range list numbers are ignored.
    void AddItem(int index, KroZString const& item, int max);
    int FindIndex(KroZString const& name) const;
    int GetListNum() const { return m_Lists.GetNum(); }
    int GetItemNum(int index) const;
    int GetItemNum(KroZString const& name) const;
    KroZString const* GetAt(int index, int item) const;
    KroZString const* GetAt(KroZString const& name, int item) const;
    void Copy(KroGStringHistory const& source);
    void Copy(KroGStringHistory const* source);

    // Replaces the content with the file's lists; never fails.
    int16_t Read(KroZIniFileIO const* io);
    // Stores the whole section in place of the file's, or nothing for an empty history.
    int16_t Write(KroZIniFileIO* io) const;

private:
    KroGStringHistoryList* List(int index) const;

    KroZListTemplate<KroGStringHistoryList> m_Lists;
};
