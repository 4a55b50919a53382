#pragma once
// The absolute path of one file or folder, kept as text (a directory part and a file-name part)
// and as a file specification (the containing folder's reference and the leaf name), in one of
// three states:
//   text only       the folder does not exist: the file spec is empty
//   missing leaf    the folder exists, the item does not: folder reference and name
//   existing item   a file as (folder, name), a folder as its own reference
// A folder is held as (directory part = its parent, file name = its name). Setters of a part
// re-derive the file spec; GetOSXFSObject and GetOSXFS repair it when the folder has come or
// gone since.
//
// No operation takes the object's own lock; each text locks itself per access, so a change and a
// read of one path from two threads are not atomic as a whole.
#include <atomic>
#include <cstdint>
#include "KroYPathSpecDirA.h"
#include "KroZCacheManKey.h"
#include "KroZDateTime.h"
#include "KroZObjContainer.h"
#include "KroZPathSpecA.h"

class KroZStorageFile;

class KroYPathSpecA : public KroYPathSpecBase, public KroZPathSpecA {
public:
    using _APPFILEKIND_ID = KroZPathSpecTypeDefine::_APPFILEKIND_ID;

    enum : int16_t {
        STATUS_NO_FOLDER_REFERENCE = 1,
        STATUS_NO_REFERENCE = -2,        // Rename of an item that does not exist
        STATUS_RENAME_REFUSED = -3,      // also a text-form record of type '1'
        STATUS_RECORD_OVERRUN = -4,
    };

    // Selects the access-locked storage in CreateStorageFile; off, and nothing turns it on.
    static std::atomic<bool> ms_bUseKroYStorageFile2;

    KroYPathSpecA() = default;
    KroYPathSpecA(KroYPathSpecA const& other);
    // The folder itself: directory part its parent, file name its name.
    explicit KroYPathSpecA(KroYPathSpecDirA const& dir);
    KroYPathSpecA(KroYPathSpecDirA const& dir, KroYPathSpecFile const& file);
    KroYPathSpecA(KroYPathSpecDirA const& dir, KroYPathSpecR const& relative);
    ~KroYPathSpecA() override = default;

    using KroYPathSpecBase::operator=;
    // Everything as it is, without re-deriving.
    virtual KroYPathSpecA& operator=(KroYPathSpecA const& other);
    // Two invalid paths are equal; else directory parts and file names (text without case).
    virtual bool operator==(KroYPathSpecA const& other) const;
    virtual bool operator!=(KroYPathSpecA const& other) const;
    // Base names with their directories, single-byte letters without case.
    virtual int CompareBaseName(KroYPathSpecA const& other) const;
    virtual bool IsValid() const;
    virtual bool IsExist() const;
    // Negative width: directory, '/', file name. Otherwise the file name shrinks first, then the
    // directory gets what is left, joined with '\'.
    virtual KroZString GetDisplayString(int width) const;
    // Plain (flag 0): a full path text. Serialised: records, the last '0' record counts;
    // -1 bad record type, -3 a '1' record, -4 a record longer than the text. A failure resets.
    virtual int16_t Read(char const* text, unsigned char bSerialized);
    virtual int16_t Write(KroZString* target, unsigned char bSerialized) const;
    // Empty or null: reset, 0. A text whose folder is missing stays text only; without any '/'
    // it fails with -1.
    virtual int16_t Set(char const* text);
    // 1 (parts unchanged, specification emptied) when the file spec has no folder reference.
    virtual int16_t Set(tOSXFileSpec const& spec);
    virtual int16_t Set(FSRef const& ref);
    virtual int16_t Set(ProcessSerialNumber const& process);
    virtual int16_t Set(CFStringRef path);
    // The caller releases it; the stored leaf name when the item does not exist; null if none.
    virtual CFStringRef CopyDispNameRef() const;
    // -1 for a string of unset code page (-2) or one that cannot be converted.
    virtual int16_t SetString(KroZString const& text);
    // Renames the item in its folder to the new path's leaf name, never over an existing item:
    // 0; -2 without a reference; -3 refused. This path keeps naming the old leaf.
    virtual int16_t Rename(KroYPathSpecA const& newPath);
    virtual void Reset();
    virtual int16_t SetFileName(char const* name);
    virtual KroZString GetFileName() const;
    virtual KroZString GetDispName() const;
    virtual int16_t SetBaseName(char const* name);
    virtual int16_t SetBaseName(KroZString const& name);
    // With bWithDirectory and a set directory: the directory's full path, '/', base name.
    virtual KroZString GetBaseName(unsigned char bWithDirectory) const;
    virtual int16_t SetKind(KroYPathSpecFileKind const& kind);
    virtual KroYPathSpecFileKind GetKind() const;
    // These three leave the file spec as it is.
    virtual int16_t SetAppFileKindID(_APPFILEKIND_ID id);
    virtual _APPFILEKIND_ID GetAppFileKindID() const;
    virtual void MakeUpperKind();
    virtual void MakeLowerKind();
    virtual bool IsDirectory() const;
    // False unless the path names an existing folder; then the folder itself.
    virtual bool Xfer2PathSpecDirA(KroYPathSpecDirA& dir) const;
    virtual operator KroYPathSpecFile() const;
    // The containing folder (for a folder, its parent as the catalogue reports it).
    virtual operator KroYPathSpecDirA() const;
    // Owned by the path.
    virtual tOSXFileSpec* GetFileAccessObject() const;
    KroZStorageFile* CreateStorageFile() const override;
    // 0 with the storage in the holder; -1, holder unchanged, when there is none.
    virtual int16_t CreateStorageFile(KroZObjContainer<KroZStorageFile>* holder) const;
    // Invalid unless the item exists.
    virtual KroZDateTime GetUpdateDateTime() const;
    virtual int GetDriveNumber() const;  // -1

    // -1 for an invalid directory.
    int16_t SetDir(KroYPathSpecDirA const& dir);
    int16_t SetKindString(char const* kind);
    KroZString GetKindString() const;
    // Directory without its final separator, '/', file name.
    KroZString GetFullpathString() const;
    // Directory with its final '/'.
    KroZString getDirectoryStr() const;
    // GetDisplayString in the system text encoding.
    KroZString GetDisplayStringMBCS(int width) const;
    // Mixed from the exact bytes of the plain text form: paths that compare equal may differ.
    KroZCacheManKey GetCacheManKey() const;
    // 1 not writable, 4 missing, 8 a folder; from the held specification.
    int GetAttribute() const;
    bool GetFSRef(FSRef& ref) const;
    // The held specification, repaired first from the directory part.
    tOSXFileSpec* GetOSXFSObject() const;
    // The held specification, rebuilt from the full text first when empty.
    tOSXFileSpec* GetOSXFS() const;
    void SyncMacFileSpecObject();

private:
    // Sets from a specification made by one of the Set overloads (false: none could be made).
    int16_t SetMadeSpec(bool made, tOSXFileSpec const& spec);
    int16_t ReadRecords(char const* text);
    void TakeSpecFromDirectory(FSRef const& folder) const;

    KroYPathSpecDirA m_Dir;
    KroYPathSpecFile m_File;
    mutable tOSXFileSpec m_osxfs;
};
