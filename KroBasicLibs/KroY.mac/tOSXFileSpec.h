#pragma once
// The engine's handle on one file-system object: the reference of an existing folder plus,
// where needed, the name of an object inside it, so that it can also name an object still to be
// made. Read as one of four forms:
//   empty       no folder reference
//   folder      the folder's own reference, empty name
//   named       the containing folder's reference and the object's name (which may not exist)
//   volume name the node above the volume roots and a volume's name; no such node exists here,
//               so this form is never found (the flag always works out to 0)
// Names are kept in POSIX form. Text in the engine encoding is UTF-8 when the engine default
// code page is 65001, otherwise the system text encoding.
//
// A plain value: copied by value, no lock; one object is used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CFString.h"
#include "FileManager.h"
#include "KroZBuffer.h"
#include "KroZString.h"

class tOSXFileSpec {
public:
    enum : int16_t {
        STATUS_REFUSED_FORM = 1,
        STATUS_FAILED = -1,
        STATUS_NOT_A_VOLUME_NAME = -2,
        STATUS_NO_DATE = 32767,
    };

    tOSXFileSpec();
    explicit tOSXFileSpec(const char* path);
    explicit tOSXFileSpec(CFStringRef path);
    explicit tOSXFileSpec(const FSRef& ref);
    tOSXFileSpec(const FSRef& folder, const char* name);
    tOSXFileSpec(const FSRef& folder, CFStringRef name);
    // Classic forms are not supported: these make an empty specification.
    explicit tOSXFileSpec(const FSSpec& spec);
    tOSXFileSpec(int16_t vRefNum, int32_t dirID);
    tOSXFileSpec(const tOSXFileSpec& other);
    tOSXFileSpec& operator=(const tOSXFileSpec& other);
    ~tOSXFileSpec();

    bool InitializeWithUTF8String(const char* path);
    bool InitializeWithCFStringRef(CFStringRef path);
    bool InitializeWithFSRef(const FSRef& ref);
    bool SetAndNormalizeByFSRef(const FSRef& ref);
    // The reference is taken as it is; a name that cannot be set leaves the previous one.
    bool InitializeWithFSRefAndUTF8Name(const FSRef& folder, const char* name);
    bool InitializeWithFSRefAndCFStringRef(const FSRef& folder, CFStringRef name);
    bool InitializeWithFSSpec(const FSSpec& spec);
    bool InitializeWithVRefNumAndDirectoryID(int16_t vRefNum, int32_t dirID);
    void SetParentFSRef(const FSRef& folder);
    void SetName(const HFSUniStr255& name);
    void ClearName();
    void SetFileNameUTF8String(const char* name);
    void SetFileNameCFStringRef(CFStringRef name);
    void Clear();
    bool EnterDirectoryUTF8String(const char* utf8Name);
    int16_t CombineFSRefAsDir();
    int16_t ResolveAlias();

    bool IsEmpty() const;
    bool IsExistParent() const;
    bool IsExistFileOrDirectory() const;
    bool IsDirectory(bool countVolumes);
    // Whether this process may write the existing object.
    bool IsWritable() const;
    // The path classes' attribute bits: 1 not writable, 4 missing, 8 a folder.
    int GetPathAttribute();
    bool GetFSRef(FSRef& ref) const;
    // Classic specifications are not offered: false.
    bool GetFSSpec(FSSpec& spec) const;
    AliasHandle GetAliasHandle() const;
    int16_t GetLogicalFileLength(uint64_t& length) const;
    int16_t GetCreateAndModifyDateTime(DateTimeRec* created, DateTimeRec* modified) const;
    // Seconds since 1 January 1904, in full.
    int16_t GetCreateAndModifySeconds(unsigned long* created, unsigned long* modified) const;
    bool operator==(const tOSXFileSpec& other) const;
    bool operator!=(const tOSXFileSpec& other) const { return !(*this == other); }

    // The caller releases the string.
    CFStringRef CopyFullPathCFStringRef() const;
    int16_t GetFullPath(KroZBuffer<unsigned char>& path) const;
    KroZString GetFullPath() const;
    std::string GetFullPathUTF8String() const;
    CFStringRef CopyFilenameCFStringRef() const;
    KroZString GetFileName() const;
    std::string GetFileNameUTF8String() const;
    KroZString GetFileExtension() const;
    KroZString GetFileNameWithoutExtension() const;
    std::string GetFileExtensionUTF8String() const;
    std::string GetFileNameWithoutExtensionUTF8String() const;

    int16_t CreateFile();
    int16_t CreateDirectoryWithUTF8String(const char* utf8Name, tOSXFileSpec* created = nullptr);
    int16_t OpenFork(int8_t permission, int16_t& forkRefNum);
    int16_t DeleteFile();
    // Never follows a link: a link inside the folder is removed, not what it leads to.
    int16_t DeleteDirectory(bool deleteFolderToo);
    int16_t RenameFileUTF8String(const char* newName);
    // Access-control lists are not kept here: always -1.
    static int16_t RemoveACL(const tOSXFileSpec& spec);

    // Names are kept in POSIX form, which is also the form the file system calls take.
    static HFSUniStr255 ConvertFileNameForFSFunction(const HFSUniStr255& name) { return name; }
    static HFSUniStr255 ConvertFileNameForBSD(const HFSUniStr255& name) { return name; }

private:
    bool IsFolderForm() const { return m_pFolderRef && m_Name.length == 0; }
    bool IsVolumeName();
    bool FolderAnswers() const;
    // Walks the names down from the root folder; changes nothing when it fails.
    bool InitializeFromNames(const std::vector<HFSUniStr255>& names, bool resolveLastAlias);
    OSErr LookUp(const FSRef& folder, const HFSUniStr255& name, FSRef& found) const;
    bool FullPathUTF8(std::string& path) const;
    bool FileNameUnits(HFSUniStr255& name) const;
    int16_t EmptyFolder(const FSRef& folder);

    std::unique_ptr<FSRef> m_pFolderRef;
    HFSUniStr255 m_Name;
    int32_t m_VolumeNameFlag;  // -1 undetermined, 0 no, 1 yes
};
