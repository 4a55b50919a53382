#pragma once
// The parts of a path that are not absolute: a file name (base name plus kind), a folder name and
// a relative directory (folder names separated by '/', ending in '/').
//
// No lock of their own, as for every path object: one thread changes an object at a time.
#include <cstdint>
#include "KroYPathSpecFileKind.h"
#include "KroYPathSpecString.h"

class KroYPathSpecDirR;
class KroYPathSpecR;

// A file name: the base name in the text (or only in the CFString after SetBaseNameRef) and the
// extension, dot included, in the kind. The full name is always base name then extension.
class KroYPathSpecFile : public KroYPathSpecString {
public:
    using _APPFILEKIND_ID = KroZPathSpecTypeDefine::_APPFILEKIND_ID;

    KroYPathSpecFile();
    explicit KroYPathSpecFile(char const* name);
    explicit KroYPathSpecFile(KroZString const& name);
    explicit KroYPathSpecFile(CFStringRef name);
    KroYPathSpecFile(KroYPathSpecFile const& other);
    ~KroYPathSpecFile() override;

    // The extension alone when the width leaves no room beside it, else the whole name.
    KroZString GetDisplayString(int width) const override;
    int16_t Read(char const* text) override;
    int16_t Write(KroZString* target) const override;
    using KroYPathSpecString::operator=;
    virtual KroYPathSpecFile& operator=(KroYPathSpecFile const& other);
    using KroYPathSpecString::operator==;
    // Base names as path strings (text without regard to case) and kinds.
    virtual bool operator==(KroYPathSpecFile const& other) const;
    using KroYPathSpecString::operator!=;
    bool operator!=(KroYPathSpecFile const& other) const { return !(*this == other); }
    // Split at the last '.': the dot and what follows is the kind.
    virtual int16_t SetFileName(char const* name);
    // The bytes as they are, slashes untouched; the kind stays.
    virtual int16_t SetBaseName(char const* name);
    virtual int16_t SetFileName(KroZString const& name);
    virtual int16_t SetBaseName(KroZString const& name);
    virtual KroZString GetFileName() const;
    virtual KroZString GetBaseName() const;
    // Split by the string's path extension: ".profile" and "name." have none.
    virtual int16_t SetFileNameRef(CFStringRef name);
    // Not owned by the caller: valid until the next call, a change of the name or its end.
    virtual CFStringRef GetFileNameRef() const;
    virtual int16_t SetBaseNameRef(CFStringRef name);
    // Owned by the object.
    virtual CFStringRef GetBaseNameRef() const;
    virtual int16_t SetKind(KroYPathSpecFileKind const& kind);
    virtual KroYPathSpecFileKind GetKind() const;
    virtual int16_t SetAppFileKindID(_APPFILEKIND_ID id);
    virtual _APPFILEKIND_ID GetAppFileKindID() const;
    virtual void Reset();
    virtual void ResetKind();
    virtual void MakeUpperKind();
    virtual void MakeLowerKind();
    // The base name, bytes as they are, as a one-level relative directory ("name/"); the
    // extension is left out.
    virtual KroYPathSpecDirR Xfer2PathSpecDirR() const;

protected:
    void DropFileNameRef() const;

    KroYPathSpecFileKind m_Kind;
    mutable CFStringRef m_FileNameRef;  // the last GetFileNameRef answer, owned here
};

// The name of one folder: the whole name is the base name, dots included; no kind.
class KroYPathSpecFolder : public KroYPathSpecFile {
public:
    KroYPathSpecFolder() = default;
    KroYPathSpecFolder(KroYPathSpecFolder const& other) = default;
    ~KroYPathSpecFolder() override = default;
    using KroYPathSpecFile::operator=;
    KroYPathSpecFolder& operator=(KroYPathSpecFolder const& other);
    // '\' becomes '/'; null empties. 0.
    virtual int16_t Set(char const* name);
    virtual int16_t Set(KroZString const& name);
    KroZString GetFolderName() const { return GetBaseName(); }
};

// A relative directory: folder names separated by '/', ending in '/' when set from text.
class KroYPathSpecDirR : public KroYPathSpecString {
public:
    KroYPathSpecDirR() = default;
    KroYPathSpecDirR(KroYPathSpecDirR const& other) = default;
    ~KroYPathSpecDirR() override = default;
    using KroYPathSpecString::operator=;
    KroYPathSpecDirR& operator=(KroYPathSpecDirR const& other);

    int16_t Read(char const* text) override;
    int16_t Write(KroZString* target) const override;
    // '\' becomes '/', '/' appended unless there is a final separator; null empties. 0.
    virtual int16_t Set(char const* text);
    // The string's bytes as they are, then as Set(text).
    virtual int16_t Set(KroZString const& text);
    // The CFString becomes the only form. 0.
    virtual int16_t Set(CFStringRef text);
    virtual KroYPathSpecDirR operator+(KroYPathSpecDirR const& other) const;
    virtual KroYPathSpecR operator+(KroYPathSpecFile const& file) const;
    KroYPathSpecDirR& operator+=(KroYPathSpecDirR const& other);
};
