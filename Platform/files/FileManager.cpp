#include "FileManager.h"

#include "NoThrowAlloc.h"
#include "TextEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

struct FSIteratorState {
    DIR* directory = nullptr;
    std::string path;
};

namespace {

std::string ChildPath(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string LastComponent(const std::string& path)
{
    return path == "/" ? std::string() : path.substr(path.rfind('/') + 1);
}

UTCDateTime DateFromTimestamp(const struct statx_timestamp& t)
{
    return UTCDateTime{t.tv_sec + kSecondsFrom1904To1970, t.tv_nsec};
}

// The object behind the reference, provided it is still the one the reference was made for.
OSErr StatRef(const FSRef* ref, struct statx& info)
{
    if (!ref || ref->path.empty() || ref->path[0] != '/')
        return kFMParamErr;
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    if (statx(AT_FDCWD, ref->path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &info) != 0)
        return FSErrorFromErrno(errno);
    if (makedev(info.stx_dev_major, info.stx_dev_minor) != ref->device || info.stx_ino != ref->inode)
        return kFMFileNotFoundErr;
    return kFMNoErr;
}

OSErr StatFolderRef(const FSRef* ref)
{
    struct statx info;
    const OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    return S_ISDIR(info.stx_mode) ? kFMNoErr : kFMDirNotFoundErr;
}

// Opens the object behind the reference without following a link, provided it is still the one
// the reference was made for (the path may have been replaced since the reference was checked).
// The descriptor, or -1 with *err set.
int OpenRef(const FSRef& ref, int flags, OSErr* err)
{
    const int fd = open(ref.path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *err = FSErrorFromErrno(errno);
        return -1;
    }
    struct stat opened;
    if (fstat(fd, &opened) != 0 || opened.st_dev != ref.device || opened.st_ino != ref.inode) {
        close(fd);
        *err = kFMFileNotFoundErr;
        return -1;
    }
    return fd;
}

OSErr MakeRefForPath(const std::string& path, FSRef* ref)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return FSErrorFromErrno(errno);
    ref->path = path;
    ref->device = info.st_dev;
    ref->inode = info.st_ino;
    return kFMNoErr;
}

// A name as it may stand in a folder: up to 255 units, no '/', no NUL.
OSErr NameFromUnicode(UniCharCount length, const UniChar* name, std::string& utf8)
{
    if (length > 255 || (length > 0 && !name))
        return kFMBadNameErr;
    if (!HFSUniStr255ToUTF8(name, length, utf8))
        return kFMBadNameErr;
    if (utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos)
        return kFMBadNameErr;
    return kFMNoErr;
}

// Creating and renaming accept real entry names only.
OSErr EntryNameFromUnicode(UniCharCount length, const UniChar* name, std::string& utf8)
{
    const OSErr err = NameFromUnicode(length, name, utf8);
    if (err != kFMNoErr)
        return err;
    return utf8.empty() || utf8 == "." || utf8 == ".." ? kFMBadNameErr : kFMNoErr;
}

} // namespace

bool HFSUniStr255ToUTF8(const UniChar* name, size_t length, std::string& utf8)
{
    if (length == 0) {
        utf8.clear();
        return true;
    }
    return TextEncodingConvert(TextEncodingUTF16(), kCFStringEncodingUTF8, name, length * sizeof(UniChar), utf8) == 0;
}

bool UTF8ToHFSUniStr255(const std::string& utf8, HFSUniStr255& name)
{
    std::string units;
    if (!utf8.empty() && TextEncodingConvert(kCFStringEncodingUTF8, TextEncodingUTF16(), utf8.data(), utf8.size(), units) != 0)
        return false;
    if (units.size() > sizeof(name.unicode))
        return false;
    HFSUniStr255 out;
    std::memcpy(out.unicode, units.data(), units.size());
    out.length = uint16_t(units.size() / sizeof(UniChar));
    name = out;
    return true;
}

OSErr FSErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return kFMFileNotFoundErr;
    case EEXIST:
        return kFMDuplicateNameErr;
    case EACCES:
    case EPERM:
        return kFMPermissionErr;
    case EROFS:
        return kFMWritePermissionErr;
    case ENOTEMPTY:
    case EBUSY:
        return kFMFileBusyErr;
    case ENOSPC:
    case EDQUOT:
        return kFMNotEnoughSpaceErr;
    case ENAMETOOLONG:
        return kFMBadNameErr;
    case EISDIR:
        return kFMNotAFileErr;
    case EINVAL:
        return kFMParamErr;
    default:
        return kFMIOErr;
    }
}

OSErr FSMakeRootRef(FSRef* ref)
{
    return ref ? MakeRefForPath("/", ref) : kFMParamErr;
}

OSErr FSPathMakeRef(const char* path, FSRef* ref, bool* isDirectory)
{
    if (!path || path[0] != '/' || !ref)
        return kFMParamErr;
    std::string text(path);
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    std::string canonical = "/";
    const std::string leaf = LastComponent(text);
    if (text != "/") {
        // The folder part is made canonical; the leaf itself is not followed, so a link is named
        // as the link.
        std::unique_ptr<char, decltype(&free)> folder(realpath(ParentPath(text).c_str(), nullptr), &free);
        if (!folder)
            return FSErrorFromErrno(errno);
        if (leaf == "." || leaf == "..") {
            std::unique_ptr<char, decltype(&free)> whole(realpath(text.c_str(), nullptr), &free);
            if (!whole)
                return FSErrorFromErrno(errno);
            canonical = whole.get();
        } else {
            canonical = ChildPath(folder.get(), leaf);
        }
    }
    const OSErr err = MakeRefForPath(canonical, ref);
    if (err == kFMNoErr && isDirectory) {
        struct stat info;
        *isDirectory = lstat(canonical.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    return err;
}

OSErr FSRefMakePath(const FSRef* ref, char* path, size_t maxPathSize)
{
    struct statx info;
    const OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    if (!path || ref->path.size() + 1 > maxPathSize)
        return kFMParamErr;
    std::memcpy(path, ref->path.c_str(), ref->path.size() + 1);
    return kFMNoErr;
}

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSRef* parentRef)
{
    struct statx info;
    OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    if (outName && !UTF8ToHFSUniStr255(LastComponent(ref->path), *outName))
        return kFMBadNameErr;
    if (parentRef) {
        FSRef parent;
        err = MakeRefForPath(ParentPath(ref->path), &parent);
        if (err != kFMNoErr)
            return err;
        *parentRef = parent;
    }
    if (catalogInfo && whichInfo != kFSCatInfoNone) {
        FSCatalogInfo result;
        result.nodeFlags = S_ISDIR(info.stx_mode) ? kFSNodeIsDirectoryMask : 0;
        result.volume = ref->device;
        result.nodeID = ref->inode;
        if (whichInfo & kFSCatInfoParentDirID) {
            struct stat parent;
            if (lstat(ParentPath(ref->path).c_str(), &parent) != 0)
                return FSErrorFromErrno(errno);
            result.parentDirID = parent.st_ino;
        }
        result.contentModDate = DateFromTimestamp(info.stx_mtime);
        result.createDate = (info.stx_mask & STATX_BTIME) ? DateFromTimestamp(info.stx_btime) : result.contentModDate;
        result.permissions = info.stx_mode;
        result.dataLogicalSize = info.stx_size;
        *catalogInfo = result;
    }
    return kFMNoErr;
}

OSErr FSMakeFSRefUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, TextEncoding,
                         FSRef* newRef)
{
    if (!newRef)
        return kFMParamErr;
    const OSErr folderErr = StatFolderRef(parentRef);
    if (folderErr != kFMNoErr)
        return folderErr;
    std::string leaf;
    const OSErr nameErr = NameFromUnicode(nameLength, name, leaf);
    if (nameErr != kFMNoErr)
        return nameErr;
    if (leaf.empty()) {
        *newRef = *parentRef;
        return kFMNoErr;
    }
    // "." and ".." are not entries of a folder.
    if (leaf == "." || leaf == "..")
        return kFMFileNotFoundErr;
    return MakeRefForPath(ChildPath(parentRef->path, leaf), newRef);
}

OSErr FSCompareFSRefs(const FSRef* ref1, const FSRef* ref2)
{
    struct statx info;
    OSErr err = StatRef(ref1, info);
    if (err == kFMNoErr)
        err = StatRef(ref2, info);
    if (err != kFMNoErr)
        return err;
    return ref1->device == ref2->device && ref1->inode == ref2->inode ? kFMNoErr : kFMRefsDifferentErr;
}

namespace {

enum class NewObject { File, Directory };

OSErr CreateObject(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, NewObject kind, FSRef* newRef)
{
    OSErr err = StatFolderRef(parentRef);
    if (err != kFMNoErr)
        return err;
    std::string leaf;
    err = EntryNameFromUnicode(nameLength, name, leaf);
    if (err != kFMNoErr)
        return err;
    const std::string path = ChildPath(parentRef->path, leaf);
    if (kind == NewObject::File) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            return FSErrorFromErrno(errno);
        close(fd);
    } else if (mkdir(path.c_str(), 0777) != 0) {
        return FSErrorFromErrno(errno);
    }
    FSRef made;
    err = MakeRefForPath(path, &made);
    if (err == kFMNoErr && newRef)
        *newRef = made;
    return err;
}

} // namespace

OSErr FSCreateFileUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, FSRef* newRef)
{
    return CreateObject(parentRef, nameLength, name, NewObject::File, newRef);
}

OSErr FSCreateDirectoryUnicode(const FSRef* parentRef, UniCharCount nameLength, const UniChar* name, FSRef* newRef)
{
    return CreateObject(parentRef, nameLength, name, NewObject::Directory, newRef);
}

OSErr FSDeleteObject(const FSRef* ref)
{
    struct statx info;
    const OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    if (ref->path == "/")
        return kFMFileBusyErr;
    const int result = S_ISDIR(info.stx_mode) ? rmdir(ref->path.c_str()) : unlink(ref->path.c_str());
    return result == 0 ? kFMNoErr : FSErrorFromErrno(errno);
}

OSErr FSRenameUnicode(const FSRef* ref, UniCharCount nameLength, const UniChar* name, TextEncoding, FSRef* newRef)
{
    struct statx info;
    OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    if (ref->path == "/")
        return kFMParamErr;
    std::string leaf;
    err = EntryNameFromUnicode(nameLength, name, leaf);
    if (err != kFMNoErr)
        return err;
    const std::string target = ChildPath(ParentPath(ref->path), leaf);
    if (target != ref->path && renameat2(AT_FDCWD, ref->path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return FSErrorFromErrno(errno);
    FSRef renamed;
    err = MakeRefForPath(target, &renamed);
    if (err == kFMNoErr && newRef)
        *newRef = renamed;
    return err;
}

OSErr FSGetDataForkName(HFSUniStr255* dataForkName)
{
    if (!dataForkName)
        return kFMParamErr;
    *dataForkName = HFSUniStr255();
    return kFMNoErr;
}

OSErr FSOpenFork(const FSRef* ref, UniCharCount forkNameLength, const UniChar*, int8_t permissions,
                 FSIORefNum* forkRefNum)
{
    if (!forkRefNum)
        return kFMParamErr;
    if (forkNameLength != 0)
        return kFMForkNotFoundErr;
    struct statx info;
    OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    if (S_ISDIR(info.stx_mode))
        return kFMNotAFileErr;
    int flags = O_RDONLY;
    if (permissions == fsWrPerm)
        flags = O_WRONLY;
    else if (permissions == fsRdWrPerm || permissions == fsCurPerm)
        flags = O_RDWR;
    else if (permissions != fsRdPerm)
        return kFMParamErr;
    const int fd = OpenRef(*ref, flags, &err);
    if (fd < 0)
        return err;
    *forkRefNum = fd;
    return kFMNoErr;
}

OSErr FSReadFork(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, void* buffer, size_t* actualCount)
{
    if (!buffer && requestCount > 0)
        return kFMParamErr;
    if (offset > uint64_t(INT64_MAX))
        return kFMParamErr;
    size_t done = 0;
    while (done < requestCount) {
        const ssize_t n = pread(forkRefNum, static_cast<char*>(buffer) + done, requestCount - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (actualCount)
                *actualCount = done;
            return FSErrorFromErrno(errno);
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    if (actualCount)
        *actualCount = done;
    return done == requestCount ? kFMNoErr : kFMEndOfFileErr;
}

OSErr FSWriteFork(FSIORefNum forkRefNum, uint64_t offset, size_t requestCount, const void* buffer, size_t* actualCount)
{
    if (!buffer && requestCount > 0)
        return kFMParamErr;
    if (offset > uint64_t(INT64_MAX))
        return kFMParamErr;
    size_t done = 0;
    while (done < requestCount) {
        const ssize_t n = pwrite(forkRefNum, static_cast<const char*>(buffer) + done, requestCount - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (actualCount)
                *actualCount = done;
            return n < 0 ? FSErrorFromErrno(errno) : kFMIOErr;
        }
        done += size_t(n);
    }
    if (actualCount)
        *actualCount = done;
    return kFMNoErr;
}

OSErr FSGetForkSize(FSIORefNum forkRefNum, uint64_t* forkSize)
{
    struct stat info;
    if (!forkSize)
        return kFMParamErr;
    if (fstat(forkRefNum, &info) != 0)
        return FSErrorFromErrno(errno);
    *forkSize = uint64_t(info.st_size);
    return kFMNoErr;
}

OSErr FSCloseFork(FSIORefNum forkRefNum)
{
    return close(forkRefNum) == 0 ? kFMNoErr : FSErrorFromErrno(errno);
}

OSErr FSOpenIterator(const FSRef* container, FSIterator* iterator)
{
    if (!iterator)
        return kFMParamErr;
    OSErr err = StatFolderRef(container);
    if (err != kFMNoErr)
        return err;
    const int fd = OpenRef(*container, O_RDONLY | O_DIRECTORY, &err);
    if (fd < 0)
        return err;
    DIR* directory = fdopendir(fd);
    if (!directory) {
        const int error = errno;
        close(fd);
        return FSErrorFromErrno(error);
    }
    *iterator = NewNoThrow<FSIteratorState>(FSIteratorState{directory, container->path});
    if (!*iterator) {
        closedir(directory);
        return memFullErr;
    }
    return kFMNoErr;
}

OSErr FSSetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, const FSCatalogInfo* catalogInfo)
{
    if (!catalogInfo || whichInfo != kFSCatInfoContentMod)
        return kFMParamErr;
    struct statx info;
    OSErr err = StatRef(ref, info);
    if (err != kFMNoErr)
        return err;
    const UTCDateTime& date = catalogInfo->contentModDate;
    if (date.nanoseconds >= 1000000000u)
        return kFMParamErr;
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(date.seconds - kSecondsFrom1904To1970);
    times[1].tv_nsec = long(date.nanoseconds);
    if (utimensat(AT_FDCWD, ref->path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return FSErrorFromErrno(errno);
    return kFMNoErr;
}

OSErr FSGetCatalogInfoBulk(FSIterator iterator, ItemCount maxObjects, ItemCount* actualObjects, FSRef* refs)
{
    if (!iterator || !actualObjects || (maxObjects > 0 && !refs))
        return kFMParamErr;
    *actualObjects = 0;
    while (*actualObjects < maxObjects) {
        errno = 0;
        const dirent* entry = readdir(iterator->directory);
        if (!entry)
            return errno == 0 ? kFMNoMoreItemsErr : FSErrorFromErrno(errno);
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info;
        // An entry that vanished since the listing is no longer an item.
        if (fstatat(dirfd(iterator->directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        refs[*actualObjects] = FSRef{ChildPath(iterator->path, name), info.st_dev, info.st_ino};
        ++*actualObjects;
    }
    return kFMNoErr;
}

OSErr FSCloseIterator(FSIterator iterator)
{
    if (!iterator)
        return kFMParamErr;
    closedir(iterator->directory);
    delete iterator;
    return kFMNoErr;
}

OSErr FSIsAliasFile(const FSRef* fileRef, bool* aliasFileFlag, bool* folderFlag)
{
    struct statx info;
    const OSErr err = StatRef(fileRef, info);
    if (err != kFMNoErr)
        return err;
    const bool isLink = S_ISLNK(info.stx_mode);
    struct stat target;
    if (aliasFileFlag)
        *aliasFileFlag = isLink;
    if (folderFlag)
        *folderFlag = isLink ? stat(fileRef->path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)
                             : S_ISDIR(info.stx_mode);
    return kFMNoErr;
}

OSErr FSResolveAliasFile(FSRef* theRef, bool* targetIsFolder, bool* wasAliased)
{
    struct statx info;
    const OSErr err = StatRef(theRef, info);
    if (err != kFMNoErr)
        return err;
    FSRef resolved = *theRef;
    const bool isLink = S_ISLNK(info.stx_mode);
    if (isLink) {
        std::unique_ptr<char, decltype(&free)> target(realpath(theRef->path.c_str(), nullptr), &free);
        if (!target)
            return FSErrorFromErrno(errno);
        const OSErr targetErr = MakeRefForPath(target.get(), &resolved);
        if (targetErr != kFMNoErr)
            return targetErr;
    }
    struct stat target;
    if (lstat(resolved.path.c_str(), &target) != 0)
        return FSErrorFromErrno(errno);
    *theRef = resolved;
    if (targetIsFolder)
        *targetIsFolder = S_ISDIR(target.st_mode);
    if (wasAliased)
        *wasAliased = isLink;
    return kFMNoErr;
}

namespace {

// Path, then device and inode, in the handle's block.
struct AliasIdentity {
    uint64_t device;
    uint64_t inode;
};

} // namespace

OSErr FSNewAlias(const FSRef*, const FSRef* target, AliasHandle* alias)
{
    struct statx info;
    if (!alias)
        return kFMParamErr;
    const OSErr err = StatRef(target, info);
    if (err != kFMNoErr)
        return err;
    const AliasIdentity identity{uint64_t(target->device), uint64_t(target->inode)};
    Handle record = NewHandle(Size(sizeof identity + target->path.size()));
    if (!record)
        return MemError();
    std::memcpy(*record, &identity, sizeof identity);
    std::memcpy(*record + sizeof identity, target->path.data(), target->path.size());
    *alias = record;
    return kFMNoErr;
}

OSErr FSResolveAlias(const FSRef*, AliasHandle alias, FSRef* target, bool* wasChanged)
{
    const Size size = GetHandleSize(alias);
    if (MemError() != 0 || size < Size(sizeof(AliasIdentity)) || !target)
        return kFMParamErr;
    AliasIdentity identity;
    std::memcpy(&identity, *alias, sizeof identity);
    const FSRef recorded{std::string(*alias + sizeof identity, size_t(size) - sizeof identity), dev_t(identity.device),
                         ino_t(identity.inode)};
    struct statx info;
    const OSErr err = StatRef(&recorded, info);
    if (err != kFMNoErr)
        return err;
    *target = recorded;
    if (wasChanged)
        *wasChanged = false;
    return kFMNoErr;
}

namespace {

} // namespace

