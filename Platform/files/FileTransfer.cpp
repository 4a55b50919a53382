#include "FileTransfer.h"

#include "NoThrowAlloc.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <tuple>
#include <unistd.h>

namespace {

constexpr char kTemporarySuffix[] = ".XXXXXX";
constexpr size_t kTemporarySuffixLength = sizeof kTemporarySuffix - 1;

// Taken while the engine's static data is set up, before any write of ours can have begun.
// File times come from the kernel's coarse clock, which may lag this reading by a tick: a second
// earlier keeps a file made just after the start from passing for an older one.
struct timespec ProcessStartTime()
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= 1;
    return now;
}
const struct timespec g_ProcessStart = ProcessStartTime();

bool IsBefore(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool IsTemporarySuffixCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes on every way out; Release hands the descriptor's close status to the caller.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    int Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd);
    }

private:
    int m_fd;
};

OSErr CopyWithReadWrite(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FSErrorFromErrno(errno);
        if (got == 0)
            return kFMNoErr;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(to, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? FSErrorFromErrno(errno) : kFMIOErr;
            done += put;
        }
    }
}

// The kernel copies (sharing extents where the file system can); file systems that refuse
// copy_file_range between these two files get the plain loop.
OSErr CopyContents(int from, int to)
{
    for (;;) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
        if (copied == 0)
            return kFMNoErr;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            break;
        return FSErrorFromErrno(errno);
    }
    // Nothing was copied yet when the kernel refuses at the first call.
    if (lseek(from, 0, SEEK_SET) < 0 || lseek(to, 0, SEEK_SET) < 0 || ftruncate(to, 0) != 0)
        return FSErrorFromErrno(errno);
    return CopyWithReadWrite(from, to);
}

// Our prefix, the destination's name cut to fit, and the six characters mkostemp fills in.
std::string TemporaryPathFor(const std::string& destination)
{
    const size_t room = NAME_MAX - (sizeof kFSTemporaryPrefix - 1) - kTemporarySuffixLength;
    return FolderOf(destination) + "/" + kFSTemporaryPrefix + NameOf(destination).substr(0, room) + kTemporarySuffix;
}

bool IsOurTemporaryName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t prefix = sizeof kFSTemporaryPrefix - 1;
    if (length < prefix + kTemporarySuffixLength || std::strncmp(name, kFSTemporaryPrefix, prefix) != 0)
        return false;
    const char* suffix = name + length - kTemporarySuffixLength;
    if (suffix[0] != '.')
        return false;
    for (size_t i = 1; i < kTemporarySuffixLength; ++i) {
        if (!IsTemporarySuffixCharacter(suffix[i]))
            return false;
    }
    return true;
}

bool IsStaleTemporary(const struct stat& info)
{
    return S_ISREG(info.st_mode) && info.st_uid == geteuid() && IsBefore(info.st_mtim, g_ProcessStart);
}

// One candidate: it must still be the regular file of ours that was listed, and no writer may
// hold it (a living writer keeps it locked until it is renamed into place).
void RemoveIfStale(int folder, const char* name)
{
    struct stat listed;
    if (fstatat(folder, name, &listed, AT_SYMLINK_NOFOLLOW) != 0 || !IsStaleTemporary(listed))
        return;
    Descriptor file(openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (file.Get() < 0 || fstat(file.Get(), &opened) != 0 || opened.st_dev != listed.st_dev ||
        opened.st_ino != listed.st_ino || flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat current;
    if (fstatat(folder, name, &current, AT_SYMLINK_NOFOLLOW) == 0 && current.st_dev == opened.st_dev &&
        current.st_ino == opened.st_ino)
        unlinkat(folder, name, 0);
}

// True the first time a folder is written: leftovers are older than this process, so one sweep
// per folder is enough, and writing many files into one folder does not list it every time.
// Named by path and identity, so a new folder that reuses a removed one's inode is swept too.
bool IsFirstSweepOf(int folder, const std::string& folderPath)
{
    struct stat info;
    if (fstat(folder, &info) != 0)
        return false;
    // Never destroyed: files may still be written while the process's statics are torn down.
    struct SweptFolders {
        std::mutex lock;
        std::set<std::tuple<dev_t, ino_t, std::string>> folders;  // guarded by lock
    };
    static SweptFolders* const s_pSwept = NewNoThrow<SweptFolders>();
    // Out of memory a folder is swept again, which is harmless.
    if (!s_pSwept)
        return true;
    std::lock_guard<std::mutex> guard(s_pSwept->lock);
    bool first = true;
    TryAllocate([&] { first = s_pSwept->folders.emplace(info.st_dev, info.st_ino, folderPath).second; });
    return first;
}

// What a write of ours cut short (a killed process) is cleared away when the folder is written
// next; nothing that is not ours, not a regular file or not older than this process is touched.
void RemoveStaleTemporaries(const std::string& folderPath)
{
    DIR* folder = opendir(folderPath.c_str());
    if (!folder)
        return;
    if (!IsFirstSweepOf(dirfd(folder), folderPath)) {
        closedir(folder);
        return;
    }
    while (const struct dirent* entry = readdir(folder)) {
        if (IsOurTemporaryName(entry->d_name))
            RemoveIfStale(dirfd(folder), entry->d_name);
    }
    closedir(folder);
}

// A temporary file beside the destination, filled by `fill`, made durable when asked, then put
// into place: without replacing anything, or atomically over the old file.
template <class Fill>
OSErr WriteBeside(const std::string& destination, mode_t mode, bool durable, bool replace, Fill fill)
{
    RemoveStaleTemporaries(FolderOf(destination));
    std::string temporary = TemporaryPathFor(destination);
    Descriptor target(mkostemp(temporary.data(), O_CLOEXEC));
    if (target.Get() < 0)
        return FSErrorFromErrno(errno);
    // The lock lives on the open file, which the second descriptor keeps open past the checked
    // close until the rename is over: a cleaner in another process then leaves the file alone.
    flock(target.Get(), LOCK_EX | LOCK_NB);
    Descriptor lockHolder(dup(target.Get()));
    OSErr err = fill(target.Get());
    if (err == kFMNoErr && fchmod(target.Get(), mode) != 0)
        err = FSErrorFromErrno(errno);
    if (err == kFMNoErr && durable && fsync(target.Get()) != 0)
        err = FSErrorFromErrno(errno);
    if (target.Close() != 0 && err == kFMNoErr)
        err = FSErrorFromErrno(errno);
    if (err == kFMNoErr) {
        const int renamed = replace ? rename(temporary.c_str(), destination.c_str())
                                    : renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(),
                                                RENAME_NOREPLACE);
        if (renamed != 0)
            err = FSErrorFromErrno(errno);
    }
    if (err != kFMNoErr)
        unlink(temporary.c_str());
    return err;
}

OSErr CopyFile(const char* sourcePath, const char* destinationPath, bool durable, bool replace)
{
    if (!sourcePath || !destinationPath || !*sourcePath || !*destinationPath)
        return kFMParamErr;
    Descriptor source(open(sourcePath, O_RDONLY | O_CLOEXEC));
    if (source.Get() < 0)
        return FSErrorFromErrno(errno);
    struct stat info;
    if (fstat(source.Get(), &info) != 0)
        return FSErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode))
        return kFMNotAFileErr;
    struct stat existing;
    if (!replace && lstat(destinationPath, &existing) == 0)
        return kFMDuplicateNameErr;
    // A copy keeps the source's times, as a copy made by hand would.
    return WriteBeside(destinationPath, info.st_mode & 07777, durable, replace, [&](int to) {
        const OSErr err = CopyContents(source.Get(), to);
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        return err != kFMNoErr || futimens(to, times) == 0 ? err : FSErrorFromErrno(errno);
    });
}

OSErr SyncFolder(const std::string& folder)
{
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || fsync(fd.Get()) != 0)
        return FSErrorFromErrno(errno);
    return kFMNoErr;
}

} // namespace

bool FSIsSameObject(const char* first, const char* second)
{
    struct stat a;
    struct stat b;
    if (!first || !second || stat(first, &a) != 0 || stat(second, &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

OSErr FSCopyFile(const char* sourcePath, const char* destinationPath, bool replaceExisting)
{
    if (replaceExisting && FSIsSameObject(sourcePath, destinationPath))
        return kFMDuplicateNameErr;
    return CopyFile(sourcePath, destinationPath, false, replaceExisting);
}

OSErr FSMoveObject(const char* sourcePath, const char* destinationPath, bool replaceExisting)
{
    if (!sourcePath || !destinationPath || !*sourcePath || !*destinationPath)
        return kFMParamErr;
    // Replacing an object by itself (through a link or another spelling) would lose it.
    if (replaceExisting && FSIsSameObject(sourcePath, destinationPath))
        return kFMDuplicateNameErr;
    const int moved = replaceExisting ? rename(sourcePath, destinationPath)
                                      : renameat2(AT_FDCWD, sourcePath, AT_FDCWD, destinationPath, RENAME_NOREPLACE);
    if (moved == 0)
        return kFMNoErr;
    if (errno != EXDEV)
        return FSErrorFromErrno(errno);
    struct stat info;
    if (lstat(sourcePath, &info) != 0)
        return FSErrorFromErrno(errno);
    if (!S_ISREG(info.st_mode))
        return kFMNotAFileErr;
    // The copy must be on disk before the only other copy goes.
    OSErr err = CopyFile(sourcePath, destinationPath, true, replaceExisting);
    if (err == kFMNoErr)
        err = SyncFolder(FolderOf(destinationPath));
    if (err == kFMNoErr && unlink(sourcePath) != 0)
        err = FSErrorFromErrno(errno);
    return err;
}

OSErr FSWriteFileAtomically(const char* path, const void* bytes, size_t count)
{
    if (!path || !*path || (!bytes && count > 0))
        return kFMParamErr;
    // Through a link, the file it leads to is the one replaced; the link stays a link.
    std::string target = path;
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path, resolved))
            return FSErrorFromErrno(errno);
        target = resolved;
    }
    mode_t mode = 0644;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return kFMNotAFileErr;
        mode = info.st_mode & 07777;
    }
    return WriteBeside(target, mode, true, true, [&](int to) {
        const char* from = static_cast<const char*>(bytes);
        for (size_t done = 0; done < count;) {
            const ssize_t put = write(to, from + done, count - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return put < 0 ? FSErrorFromErrno(errno) : kFMIOErr;
            done += size_t(put);
        }
        return kFMNoErr;
    });
}

OSErr FSTouchModificationTime(const char* path)
{
    if (!path || !*path)
        return kFMParamErr;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    return utimensat(AT_FDCWD, path, times, 0) == 0 ? kFMNoErr : FSErrorFromErrno(errno);
}

OSErr FSGetWorkingFolder(std::string& path)
{
    char* folder = getcwd(nullptr, 0);
    if (!folder)
        return FSErrorFromErrno(errno);
    path = folder;
    free(folder);
    return kFMNoErr;
}

std::string FSSystemTemporaryFolder()
{
    const char* variable = getenv("TMPDIR");
    struct stat info;
    if (variable && variable[0] == '/' && stat(variable, &info) == 0 && S_ISDIR(info.st_mode)) {
        std::string folder = variable;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
    return "/tmp";
}

OSErr FSMakePrivateTemporaryFolder(const char* prefix, std::string& path)
{
    if (!prefix || !*prefix || std::string(prefix).find('/') != std::string::npos)
        return kFMParamErr;
    std::string pattern = FSSystemTemporaryFolder() + "/" + prefix + ".XXXXXX";
    if (!mkdtemp(pattern.data()))
        return FSErrorFromErrno(errno);
    char resolved[PATH_MAX];
    if (!realpath(pattern.c_str(), resolved)) {
        const int error = errno;
        rmdir(pattern.c_str());
        return FSErrorFromErrno(error);
    }
    path = resolved;
    return kFMNoErr;
}
