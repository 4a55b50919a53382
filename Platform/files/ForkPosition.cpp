#include "ForkPosition.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OSErr ForkSize(FSIORefNum forkRefNum, int64_t& size)
{
    struct stat info;
    if (fstat(forkRefNum, &info) != 0)
        return FSErrorFromErrno(errno);
    size = int64_t(info.st_size);
    return kFMNoErr;
}

// The absolute position a mode and offset name, without overflow.
OSErr ResolvePosition(FSIORefNum forkRefNum, uint16_t positionMode, int64_t positionOffset, int64_t& position)
{
    int64_t origin = 0;
    OSErr err = kFMNoErr;
    switch (positionMode) {
    case fsFromStart:
        break;
    case fsFromLEOF:
        err = ForkSize(forkRefNum, origin);
        break;
    case fsAtMark:
        positionOffset = 0;
        [[fallthrough]];
    case fsFromMark:
        err = FSGetForkPosition(forkRefNum, &origin);
        break;
    default:
        return kFMParamErr;
    }
    if (err != kFMNoErr)
        return err;
    if (__builtin_add_overflow(origin, positionOffset, &position))
        return kFMPositionErr;
    return position < 0 ? kFMPositionErr : kFMNoErr;
}

} // namespace

OSErr FSGetForkPosition(FSIORefNum forkRefNum, int64_t* position)
{
    if (!position)
        return kFMParamErr;
    const off_t mark = lseek(forkRefNum, 0, SEEK_CUR);
    if (mark < 0)
        return FSErrorFromErrno(errno);
    *position = int64_t(mark);
    return kFMNoErr;
}

OSErr FSSetForkPosition(FSIORefNum forkRefNum, uint16_t positionMode, int64_t positionOffset)
{
    int64_t position = 0;
    OSErr err = ResolvePosition(forkRefNum, positionMode, positionOffset, position);
    if (err != kFMNoErr)
        return err;
    int64_t size = 0;
    err = ForkSize(forkRefNum, size);
    if (err != kFMNoErr)
        return err;
    if (position > size)
        return kFMEndOfFileErr;
    return lseek(forkRefNum, off_t(position), SEEK_SET) < 0 ? FSErrorFromErrno(errno) : kFMNoErr;
}

OSErr FSSetForkSize(FSIORefNum forkRefNum, uint16_t positionMode, int64_t positionOffset)
{
    int64_t size = 0;
    OSErr err = ResolvePosition(forkRefNum, positionMode, positionOffset, size);
    if (err != kFMNoErr)
        return err;
    int64_t mark = 0;
    err = FSGetForkPosition(forkRefNum, &mark);
    if (err != kFMNoErr)
        return err;
    while (ftruncate(forkRefNum, off_t(size)) != 0) {
        if (errno != EINTR)
            return FSErrorFromErrno(errno);
    }
    if (mark > size && lseek(forkRefNum, off_t(size), SEEK_SET) < 0)
        return FSErrorFromErrno(errno);
    return kFMNoErr;
}

OSErr FSFlushFork(FSIORefNum forkRefNum)
{
    return fsync(forkRefNum) == 0 ? kFMNoErr : FSErrorFromErrno(errno);
}

OSErr FSReadForkAtMark(FSIORefNum forkRefNum, size_t requestCount, void* buffer, size_t* actualCount)
{
    if (!buffer && requestCount > 0)
        return kFMParamErr;
    size_t done = 0;
    OSErr err = kFMNoErr;
    while (done < requestCount) {
        const ssize_t n = read(forkRefNum, static_cast<char*>(buffer) + done, requestCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = FSErrorFromErrno(errno);
            break;
        }
        if (n == 0) {
            err = kFMEndOfFileErr;
            break;
        }
        done += size_t(n);
    }
    if (actualCount)
        *actualCount = done;
    return err;
}

OSErr FSWriteForkAtMark(FSIORefNum forkRefNum, size_t requestCount, const void* buffer, size_t* actualCount)
{
    if (!buffer && requestCount > 0)
        return kFMParamErr;
    size_t done = 0;
    OSErr err = kFMNoErr;
    while (done < requestCount) {
        const ssize_t n = write(forkRefNum, static_cast<const char*>(buffer) + done, requestCount - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? FSErrorFromErrno(errno) : kFMIOErr;
            break;
        }
        done += size_t(n);
    }
    if (actualCount)
        *actualCount = done;
    return err;
}
