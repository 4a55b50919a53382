#pragma once
// The kind of a file: its extension, leading dot included and letter case kept, mapped on demand
// to a file-kind id, plus an application file-kind id that the engine facade may assign after
// looking into the file. A plain value, embedded in file names and kept in lists by value.
//
// No lock of its own: the extension text locks itself per access; a kind changed by one thread
// must not be read by another at the same time.
#include <cstdint>
#include "CFString.h"
#include "KroYPathSpecBase.h"
#include "KroZList.h"
#include "KroZPathSpecTypeDefine.h"

class KroYPathSpecFileKind : public KroYPathSpecBasicFunctions, public KroYPathSpecUnicode {
public:
    using _FILEKIND_ID = KroZPathSpecTypeDefine::_FILEKIND_ID;
    using _APPFILEKIND_ID = KroZPathSpecTypeDefine::_APPFILEKIND_ID;

    KroYPathSpecFileKind();
    explicit KroYPathSpecFileKind(char const* kind);
    explicit KroYPathSpecFileKind(CFStringRef kind);
    // Extension and application id; the code page is latched anew on first use.
    KroYPathSpecFileKind(KroYPathSpecFileKind const& other);
    ~KroYPathSpecFileKind() override;

    using KroYPathSpecUnicode::operator=;
    // Extension and application id.
    virtual KroYPathSpecFileKind& operator=(KroYPathSpecFileKind const& other);
    // Extensions equal without regard to letter case; application ids are not compared.
    virtual bool operator==(KroYPathSpecFileKind const& other) const;
    virtual bool operator!=(KroYPathSpecFileKind const& other) const;
    // The extension whatever the width.
    virtual KroZString GetDisplayString(int width) const;
    virtual int16_t Read(char const* text);
    virtual int16_t Write(KroZString* target) const;
    // Every setting of the extension sets the application id back to -1.
    // The bytes as given (no dot added); null empties. 0.
    virtual int16_t SetKindString(char const* kind);
    virtual KroZString GetKindString() const;
    // 0, or -1 (kind unchanged) when the string cannot be held in the code page.
    virtual int16_t SetKindStringRef(CFStringRef kind);
    // Not owned by the caller: valid until the kind changes or goes; null when not convertible.
    virtual CFStringRef GetKindStringRef() const;
    virtual void Reset();
    virtual void MakeUpper();
    virtual void MakeLower();
    // 0 for no extension, -1 for one the table does not know.
    virtual int GetFileKindID() const;
    virtual int16_t SetAppFileKindID(_APPFILEKIND_ID id);
    virtual _APPFILEKIND_ID GetAppFileKindID() const;

    // The file-kind id an application id belongs to; -1 for ids the table does not map.
    static _FILEKIND_ID CnvToFileKindID(_APPFILEKIND_ID id);
    // Replaces the list's contents with one kind per extension of the id: 0; -1 with the list
    // left empty for ids without listed extensions.
    static int16_t CreateFileKindListFromID(KroZListTemplate<KroYPathSpecFileKind>* list, _FILEKIND_ID id);

private:
    void DropStringRef() const;

    KroZString m_KindString;
    int m_AppKind;
    mutable CFStringRef m_KindStringRef;  // the last GetKindStringRef answer, owned here
};
