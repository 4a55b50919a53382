#pragma once
// An absolute directory, kept twice: as text that always ends in '/', and as a file
// specification that holds the directory's own reference once it exists (its parent's
// reference and its name while only the parent exists). Queries that need the file system fill
// an empty specification from the text and keep it; a directory made later by someone else is
// seen after Validate, a new setting or CreateDirectoryRecursive.
//
// No lock of its own. Queries fill caches and the file spec, so even concurrent queries on
// one object are unsafe: threads take copies.
#include <cstdint>
#include "CFURL.h"
#include "KroYPathSpecFile.h"
#include "KroYPathSpecR.h"
#include "tOSXFileSpec.h"

class KroYPathSpecA;
struct ProcessSerialNumber;

class KroYPathSpecDirA : public KroYPathSpecString {
public:
    KroYPathSpecDirA();
    // Text, CFString, code page and specification; the caches start empty.
    KroYPathSpecDirA(KroYPathSpecDirA const& other);
    ~KroYPathSpecDirA() override = default;

    using KroYPathSpecString::operator=;
    // Both invalid: equal. Otherwise path strings unless both hold a specification.
    bool operator==(KroYPathSpecString const& other) const override;
    bool operator!=(KroYPathSpecString const& other) const override;
    // A CFString, text or a specification is held.
    bool IsValid() const override;
    // Width above 2: the text, cut to "..." and its last width - 3 bytes (whole characters)
    // when longer; negative: the whole text; 0 to 2: empty.
    KroZString GetDisplayString(int width) const override;
    // The settings record: 0, or -1 with the directory reset.
    int16_t Read(char const* text) override;
    // The settings record: tag '0', length, the quoted text.
    int16_t Write(KroZString* target) const override;
    virtual KroYPathSpecDirA& operator=(KroYPathSpecDirA const& other);
    virtual bool operator!=(KroYPathSpecDirA const& other) const;
    virtual bool operator==(KroYPathSpecDirA const& other) const;
    virtual int GetDriveNumber() const;  // -1
    // All setters answer 0 unless they say otherwise.
    virtual int16_t Set(char const* text);
    // A path the file system accepts sets the file spec; otherwise the CFString is kept alone.
    virtual int16_t Set(CFStringRef path);
    // The text becomes the file spec's full path and '/'; names are taken as they are.
    virtual int16_t Set(tOSXFileSpec const& spec);
    // Null: 1, unchanged.
    virtual int16_t Set(FSRef const* ref);
    virtual int16_t Set(FSRef const& ref);
    // -1, unchanged, for a null URL or one without a reference.
    virtual int16_t Set(CFURLRef url);
    // The folder of the process's application; -1, unchanged, for an unknown process.
    virtual int16_t Set(ProcessSerialNumber const& process);
    // The caller releases it; null when the directory has no reference.
    virtual CFStringRef CopyDisplayNameRef() const;
    virtual void Reset();
    // Text: this text, '/', then the relative text literally; the file spec is resolved
    // through ".." steps and names when this directory exists.
    virtual KroYPathSpecDirA operator+(KroYPathSpecDirR const& relative) const;
    virtual KroYPathSpecA operator+(KroYPathSpecFile const& file) const;
    virtual KroYPathSpecA operator+(KroYPathSpecR const& relative) const;
    // The relative directory from base down to this one: 0; 1 (target unchanged) when base is
    // this directory; -1 when base is not above it.
    virtual int16_t GetDelta(KroYPathSpecDirA const& base, KroYPathSpecDirR& relative) const;
    virtual operator KroYPathSpecFolder() const;
    // Back-slash form (no final separator), owned by the object until it next changes.
    virtual char const* GetFileAccessObject() const;
    // Full path of the file spec as it stands, owned likewise.
    virtual char const* GetFileAccessObjectSlash() const;
    // 1 when the directory and every missing parent exist afterwards; 0 otherwise (what was made
    // stays). Reached from the root, name by name; links along the way are followed.
    virtual int16_t CreateDirectoryRecursive();
    // Removes the directory only when it exists and is empty (rmdir); 1 when removed, else 0.
    virtual int16_t RemoveDirectory();
    // True also for a directory that does not exist or cannot be listed.
    virtual bool IsEmptyDirA() const;

    int16_t Set(KroZString const& text);
    // Sets the directory again from its text: 1 when it exists, else 0.
    int16_t Validate();
    // The text without its final separator.
    KroZString GetFullpathString() const;
    // The specification, filled from the text first when empty (a missing last name allowed).
    tOSXFileSpec& GetOSXFSObject() const;
    // 1 with the reference when the directory exists, else 0.
    int16_t GetFSRef(FSRef& ref) const;
    // The display name, or the back-slash form when there is none.
    KroZString GetDisplayName() const;
    bool IsExistDirectory() const;
    bool IsRootDirectory() const;
    // 1 not writable, 4 missing, 8 a folder; from the file spec as it stands.
    int GetAttribute() const;
    int64_t GetAvailableBytes() const;  // -1
    KroYPathSpecDirA& operator+=(KroYPathSpecDirR const& relative);
    // With bEmpty set, deletes what the directory holds (links removed, never followed) and keeps
    // the directory: 1 on success. 0 otherwise. bUnused is not read.
    int16_t MakeEmpty(unsigned char& bEmpty, unsigned char& bUnused);

    // The directory as the path of its last component, which becomes the file name.
    KroYPathSpecA Xfer2PathSpecA() const;
    KroYPathSpecFile GetFolderName() const;
    KroYPathSpecDirA GetParent() const;
    // Writes, renames and deletes two probe files: 0 when all went well, else the failed step
    // (-1 no storage, -2 create, -3 write, -4 missing, -5 length, -6 reference or rename,
    // -7 renamed file missing, -8 old name still there, -9 delete).
    int16_t IsWritable() const;

    // The application's private frameworks folder; there is no application bundle here, so the
    // directory stays empty.
    static KroYPathSpecDirA GetFrameWorkDirA();

private:
    void ClearCaches() const;
    // The text without the file spec: '/' made sure at the end.
    void SetTextOnly(KroZString const& text);
    int16_t ReadRecords(char const* text);
    void ResolveRelative(KroYPathSpecDirR const& relative, KroYPathSpecDirA& result) const;

    mutable KroZString m_FileAccessObject;
    mutable KroZString m_FileAccessObjectSlash;
    mutable tOSXFileSpec m_osxfs;
};
