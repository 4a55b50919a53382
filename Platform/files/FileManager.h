#pragma once
// The File Manager calls the engine's file layer makes, over POSIX.
//
// A reference (`FSRef`) is the canonical absolute path of an existing object together with its
// (device, inode) identity. A reference is only honoured while the path still leads to the same
// object, so a stale one answers "file not found" instead of naming whatever took its place.
// Forks are data forks, opened as file descriptors. Aliases are symbolic links. Names are kept in
// POSIX form throughout, so the Mac swap of ':' and '/' is the identity here and a name holding
// '/' is refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "CFBase.h"
#include "MacTypes.h"
#include "MemoryHandles.h"
#include "TextEncoding.h"

using UniCharCount = unsigned long;
using FSIORefNum = int;
using FSCatalogInfoBitmap = uint32_t;

constexpr OSErr kFMNoErr = 0;
constexpr OSErr kFMIOErr = -36;
constexpr OSErr kFMBadNameErr = -37;
constexpr OSErr kFMFileNotFoundErr = -43;
constexpr OSErr kFMWritePermissionErr = -61;
constexpr OSErr kFMPermissionErr = -54;
constexpr OSErr kFMFileBusyErr = -47;
constexpr OSErr kFMDuplicateNameErr = -48;
constexpr OSErr kFMParamErr = -50;
constexpr OSErr kFMEndOfFileErr = -39;
constexpr OSErr kFMNotAFileErr = -1302;
constexpr OSErr kFMForkNotFoundErr = -1409;
constexpr OSErr kFMNoMoreItemsErr = -1417;
constexpr OSErr kFMRefsDifferentErr = -1420;
constexpr OSErr kFMDirNotFoundErr = -120;
constexpr OSErr kFMNotEnoughSpaceErr = -34;

enum : TextEncoding {
    kTextEncodingUnknown = 0xFFFF,
};

// Catalogue information bits.
enum : FSCatalogInfoBitmap {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoVolume = 0x00000004,
    kFSCatInfoParentDirID = 0x00000008,
    kFSCatInfoNodeID = 0x00000010,
    kFSCatInfoCreateDate = 0x00000020,
    kFSCatInfoContentMod = 0x00000040,
    kFSCatInfoPermissions = 0x00000400,
    kFSCatInfoDataSizes = 0x00004000,
};

enum : uint16_t {
    kFSNodeIsDirectoryMask = 0x0010,
};

// Fork permissions.
enum : int8_t {
    fsCurPerm = 0,
    fsRdPerm = 1,
    fsWrPerm = 2,
    fsRdWrPerm = 3,
};

struct FSRef {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

struct HFSUniStr255 {
    uint16_t length = 0;
    UniChar unicode[255] = {};
};

// A moment as seconds since 1 January 1904 (UTC), the File Manager's epoch, with nanoseconds.
struct UTCDateTime {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
};

struct FSCatalogInfo {
    uint16_t nodeFlags = 0;
    dev_t volume = 0;
    ino_t parentDirID = 0;
    ino_t nodeID = 0;
    UTCDateTime createDate;      // the birth time where the file system keeps one, else the modification time
    UTCDateTime contentModDate;
    mode_t permissions = 0;      // the POSIX mode
    uint64_t dataLogicalSize = 0;
};

// The classic specification (volume, folder id, Pascal name). Nothing here makes one: only the
// shape remains for the interfaces that still name it.
struct FSSpec {
    int16_t vRefNum = 0;
    int32_t parID = 0;
    unsigned char name[64] = {};
};

// A date broken down into fields; day of week 1 (Monday) to 7 (Sunday).
struct DateTimeRec {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t dayOfWeek = 0;
};

// An alias record: a handle holding the object's path and identity.
using AliasHandle = Handle;

struct FSIteratorState;
using FSIterator = FSIteratorState*;

// Seconds between 1 January 1904 and 1 January 1970.
constexpr int64_t kSecondsFrom1904To1970 = 2082844800;

// Names: UTF-16 to UTF-8 and back, strictly (unpaired surrogates and malformed bytes fail).
bool HFSUniStr255ToUTF8(const UniChar* name, size_t length, std::string& utf8);
bool UTF8ToHFSUniStr255(const std::string& utf8, HFSUniStr255& name);

// The root folder of the boot volume ("/").
OSErr FSMakeRootRef(FSRef* ref);
// A reference to an existing object named by a POSIX path; symbolic links inside the path are
// followed, the last component is not.
OSErr FSPathMakeRef(const char* path, FSRef* ref, bool* isDirectory);
// The path of a reference, terminated, into a buffer of the given size.
OSErr FSRefMakePath(const FSRef* ref, char* path, size_t maxPathSize);

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSRef* parentRef);
// Sets the content-modification date of the object (kFSCatInfoContentMod), at nanosecond
// precision. Linux keeps no settable creation date: any other bit answers kFMParamErr and
// nothing is written.
OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo);
OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name,
                         TextEncoding textEncodingHint, FSRef* newRef);
OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2);

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, FSRef* newRef);
OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, FSRef* newRef);
// Deletes a file, a link or an empty folder.
OSErr FSDeleteObject(const FSRef* ref);
// Gives the object a new name in its folder; never replaces an existing object.
OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name,
                      TextEncoding textEncodingHint, FSRef* newRef);

// Forks: only the data fork exists; its name is empty.
OSErr FSGetDataForkName(HFSUniStr255* dataForkName);
OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar* forkName, int8_t permissions,
                 FSIORefNum* forkRefNum);
OSErr FSReadFork(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer, size_t* actualCount);
OSErr FSWriteFork(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, const void* buffer, size_t* actualCount);
OSErr FSGetForkSize(FSIORefNum forkRefNum, uint64_t* forkSize);
OSErr FSCloseFork(FSIORefNum forkRefNum);

// Flat iteration over a folder's entries ("." and ".." are not entries).
OSErr FSOpenIterator(const FSRef* container, FSIterator* iterator);
// Fills up to maxObjects references; kFMNoMoreItemsErr once the folder is exhausted (with the
// last items, if any, still delivered).
OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maxObjects, ItemCount* actualObjects, FSRef* refs);
OSErr FSCloseIterator(FSIterator iterator);

// Aliases are symbolic links.
OSErr FSIsAliasFile(const FSRef* fileRef, bool* aliasFileFlag, bool* folderFlag);
// Replaces a link by the object it leads to (chains followed); other objects are left as they are.
OSErr FSResolveAliasFile(FSRef* theRef, bool* targetIsFolder, bool* wasAliased);

// Alias records hold a reference; resolving one finds the same object again or fails, as the
// identity of a moved object cannot be followed here. The caller disposes of the handle.
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* alias);
OSErr FSResolveAlias(const FSRef* fromFile, AliasHandle alias, FSRef* target, bool* wasChanged);

// Maps an errno value to the File Manager's status.
OSErr FSErrorFromErrno(int error);
