#pragma once
// An ordered list of engine strings. Each element owns a copy of its string and the list owns
// its elements. Changed by one thread at a time; lookups by index share the list's cursor.

#include <cstdint>

#include "KroZList.h"
#include "KroZString.h"

class KroZStringListElement : public KroZListElement {
public:
    explicit KroZStringListElement(KroZString const& s) : m_String(s) {}
    ~KroZStringListElement() override = default;

    KroZString m_String;
};

class KroZStringList : public KroZList {
public:
    KroZStringList();
    // Copies the texts in order; every copy carries the engine default code page.
    KroZStringList(KroZStringList const& other);
    KroZStringList& operator=(KroZStringList const&) = delete;
    ~KroZStringList() override;

    virtual KroZStringListElement* newElement(KroZString const& s);

    int GetNum() const { return KroZList::GetNum(); }
    // 0, or -10202 when the index is neither 0 nor 1 .. GetNum() (nothing changes).
    int16_t Ins(KroZString const& s, int index);
    int16_t Ins(char const* text, int index);
    bool InsTop(char const* text);
    bool InsBottom(char const* text);
    // False, with nothing changed, for an index out of range.
    bool Set(int index, KroZString const& s);
    bool Set(int index, char const* text);

    // Null for an index out of range.
    KroZStringListElement* get(int index) const;
    // The index must be in range.
    KroZString& Get(int index);
    KroZString const& Get(int index) const;
    KroZString& operator[](int index);
    KroZString operator[](int index) const;

    bool Del(int index);
    bool DelTop();
    bool DelBottom();
    void DelAll();

private:
    // Links a new element so that it takes the index (1 .. GetNum()), keeping the cursor on
    // its element.
    void InsertAt(KroZListElement* element, int index);
    // Unlinks and deletes the element at the index, then sets the cursor on the index given
    // (none for -1): the base list drops its cursor when it unlinks an element.
    void Remove(int index, int cursorAfter);
};
