#pragma once
// One piece of path text held as multibyte text in the object's code page, as a string of the
// system (CFString), or both; each form is made from the other on demand and kept.
//
// No lock of its own: each access to the text goes through the text's own lock; the CFString and
// the lazily filled forms are not guarded, so an object is changed and queried by one thread at a
// time and shared objects are copied.
#include <cstdint>
#include "FileManager.h"
#include "KroYPathSpecBase.h"

class KroYPathSpecString : public KroYPathSpecBase {
public:
    KroYPathSpecString();
    explicit KroYPathSpecString(char const* text);
    KroYPathSpecString(KroYPathSpecString const& other);
    ~KroYPathSpecString() override;

    using KroYPathSpecBase::operator=;
    virtual KroYPathSpecString& operator=(KroYPathSpecString const& other);
    // Texts compare without regard to case; as soon as either side holds a CFString the
    // comparison is exact.
    virtual bool operator==(KroYPathSpecString const& other) const;
    virtual bool operator!=(KroYPathSpecString const& other) const;
    // A CFString is held or the text is not empty.
    virtual bool IsValid() const;
    // GetString(); the width is not used here.
    virtual KroZString GetDisplayString(int width) const;
    virtual int16_t Read(char const* text);
    virtual int16_t Write(KroZString* target) const;

    // Text setters keep a held CFString unless they say otherwise; all answer 0.
    // Null empties; '\' becomes '/'.
    int16_t SetString(char const* text);
    // A copy with the string's own code page; '\' becomes '/'.
    int16_t SetString(KroZString const& text);
    // As SetString, then '/' appended unless empty or ending in a separator.
    int16_t SetStringWithSlush(char const* text);
    // The bytes as they are; a non-null text also drops the CFString.
    int16_t SetStringNoConvertSlash(char const* text);
    // The CFString becomes the only form (a null one only drops the held CFString).
    int16_t SetStringRef(CFStringRef string);
    // bCreate 0: the held CFString or null. Otherwise a CFString is made from the text when none
    // of non-zero length is held. The object keeps ownership.
    CFStringRef GetStringRef(unsigned char bCreate) const;
    // A copy of the text, made from the CFString first when the text is empty.
    KroZString GetString() const;
    // A new CFString of the text; the caller releases it.
    CFStringRef CreateFromMBSCString() const;
    void DeleteInstance();

protected:
    // The text labelled with the latched code page (the label may have changed since).
    void LabelText() const;
    void ReplaceStringRef(CFStringRef copyOf);

    mutable KroZString m_String;
    mutable CFStringRef m_stringRef;
};

// The value of a digit of the record alphabet 0-9 then A-Z (a-z count as A-Z); 255 otherwise.
unsigned char ConvAscii2Hex4PathSpec(char const* text);
// The digit for 0-35; a blank for larger values.
KroZString ConvHex2Ascii4PathSpec(unsigned char value);
// The existing item of that name in the folder: true with its reference; false when it is not
// there or the name cannot be a file name (longer than 255 bytes, or holding '/').
bool AddDirR(FSRef& folder, CFStringRef name, FSRef& result);
