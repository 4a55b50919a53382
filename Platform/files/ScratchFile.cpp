#include "ScratchFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileManager.h"

namespace {

constexpr OSErr kNoErr = 0;
constexpr OSErr kFileNotOpenErr = -38;
constexpr OSErr kEndOfFileErr = -39;
constexpr OSErr kParamErr = -50;

// Positions beyond what off_t holds cannot be addressed.
bool FitsOffset(uint64_t position, size_t size)
{
    return position <= static_cast<uint64_t>(LLONG_MAX) && size <= static_cast<uint64_t>(LLONG_MAX) - position;
}

} // namespace

ScratchFile::~ScratchFile() { Close(); }

OSErr ScratchFile::Create(const char* path)
{
    if (IsOpen() || path == nullptr)
        return kParamErr;
    const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return FSErrorFromErrno(errno);
    m_nFd = fd;
    return kNoErr;
}

OSErr ScratchFile::Open(const char* path)
{
    if (IsOpen() || path == nullptr)
        return kParamErr;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return FSErrorFromErrno(errno);
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FSErrorFromErrno(EISDIR);
    }
    m_nFd = fd;
    return kNoErr;
}

OSErr ScratchFile::Close()
{
    if (!IsOpen())
        return kFileNotOpenErr;
    const int fd = m_nFd;
    m_nFd = -1;
    // The descriptor is gone whatever close answers; EINTR must not be retried on Linux.
    return close(fd) == 0 || errno == EINTR ? kNoErr : FSErrorFromErrno(errno);
}

OSErr ScratchFile::ReadAt(void* pBuffer, size_t size, uint64_t position)
{
    return Transfer(pBuffer, size, position, false);
}

OSErr ScratchFile::WriteAt(const void* pBuffer, size_t size, uint64_t position)
{
    return Transfer(const_cast<void*>(pBuffer), size, position, true);
}

OSErr ScratchFile::Transfer(void* pBuffer, size_t size, uint64_t position, bool bWrite)
{
    if (!IsOpen())
        return kFileNotOpenErr;
    if (!FitsOffset(position, size))
        return kParamErr;
    auto* p = static_cast<unsigned char*>(pBuffer);
    while (size > 0) {
        const ssize_t n = bWrite ? pwrite(m_nFd, p, size, static_cast<off_t>(position))
                                 : pread(m_nFd, p, size, static_cast<off_t>(position));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FSErrorFromErrno(errno);
        }
        // A read that meets the end is short; a write that makes no progress cannot go on.
        if (n == 0)
            return bWrite ? FSErrorFromErrno(EIO) : kEndOfFileErr;
        p += n;
        size -= static_cast<size_t>(n);
        position += static_cast<uint64_t>(n);
    }
    return kNoErr;
}

OSErr ScratchFile::SetLength(uint64_t length)
{
    if (!IsOpen())
        return kFileNotOpenErr;
    if (!FitsOffset(length, 0))
        return kParamErr;
    int result;
    do {
        result = ftruncate(m_nFd, static_cast<off_t>(length));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? kNoErr : FSErrorFromErrno(errno);
}

OSErr ScratchFile::GetLength(uint64_t* pLength) const
{
    if (!IsOpen())
        return kFileNotOpenErr;
    struct stat info;
    if (fstat(m_nFd, &info) != 0)
        return FSErrorFromErrno(errno);
    if (pLength != nullptr)
        *pLength = static_cast<uint64_t>(info.st_size);
    return kNoErr;
}

OSErr ScratchFile::Flush() { return IsOpen() ? kNoErr : kFileNotOpenErr; }

OSErr ScratchFile::Remove(const char* path)
{
    if (path == nullptr)
        return kParamErr;
    return unlink(path) == 0 ? kNoErr : FSErrorFromErrno(errno);
}

bool ScratchFile::Exists(const char* path)
{
    struct stat info;
    return path != nullptr && lstat(path, &info) == 0;
}
