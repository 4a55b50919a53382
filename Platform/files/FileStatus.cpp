#include "FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FSCanWrite(const char* path)
{
    return path != nullptr && *path != '\0' && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

bool FSModificationSeconds(const char* path, int64_t& seconds)
{
    struct stat status {};
    if (path == nullptr || *path == '\0' || stat(path, &status) != 0)
        return false;
    seconds = static_cast<int64_t>(status.st_mtim.tv_sec);
    return true;
}
