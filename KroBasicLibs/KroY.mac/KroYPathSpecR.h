#pragma once
// A path relative to some base folder: a relative directory (possibly empty) and a file name.
// Joined to an absolute folder by KroYPathSpecA(KroYPathSpecDirA const&, KroYPathSpecR const&).
#include <cstdint>
#include "KroYPathSpecFile.h"

class KroYPathSpecR : public KroYPathSpecBase {
public:
    KroYPathSpecR() = default;
    KroYPathSpecR(KroYPathSpecR const& other);
    KroYPathSpecR(KroYPathSpecDirR const& dir, KroYPathSpecFile const& file);
    ~KroYPathSpecR() override = default;

    using KroYPathSpecBase::operator=;
    virtual KroYPathSpecR& operator=(KroYPathSpecR const& other);
    // Directories as path strings, file names as file names.
    virtual bool operator==(KroYPathSpecR const& other) const;
    bool operator!=(KroYPathSpecR const& other) const { return !(*this == other); }
    // The file name is set; the directory may be empty.
    virtual bool IsValid() const;
    // Directory text, '\', file name; with a width the file name may shrink to its extension
    // and leaves the directory out when there is no room for it.
    virtual KroZString GetDisplayString(int width) const;
    virtual int16_t Read(char const* text);
    // Directory text then file name: the directory brings its own final separator.
    virtual int16_t Write(KroZString* target) const;
    // Split at the last separator ('\' taken as '/'); without one only the file name changes.
    virtual int16_t Set(char const* text);
    virtual int16_t Set(CFStringRef text);
    virtual operator KroYPathSpecFile() const;
    virtual operator KroYPathSpecDirR() const;

private:
    KroYPathSpecDirR m_Dir;
    KroYPathSpecFile m_File;
};
