#include "ProcessInformation.h"

#include <cerrno>
#include <climits>
#include <unistd.h>

OSErr GetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info)
{
    if (process == nullptr || info == nullptr)
        return paramErr;
    if (process->highLongOfPSN != 0 || process->lowLongOfPSN != kCurrentProcess)
        return procNotFound;
    if (info->processAppRef == nullptr)
        return noErr;
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return FSErrorFromErrno(errno);
    path[length] = '\0';
    return FSPathMakeRef(path, info->processAppRef, nullptr);
}
