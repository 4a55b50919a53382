#include "Trash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxNameTries = 10000;

bool IsRealFolder(const std::string& path, struct stat* info = nullptr)
{
    struct stat own;
    struct stat& st = info ? *info : own;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Parent(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The item's absolute path with its folder resolved and its own last name kept, so that a link
// is trashed as the link.
bool ItemPath(const char* path, std::string& item, struct stat& info)
{
    if (!path || !*path || lstat(path, &info) != 0)
        return false;
    std::string text = path;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const size_t slash = text.find_last_of('/');
    const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : text.substr(0, slash));
    if (name.empty() || name == "." || name == "..")
        return false;
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved))
        return false;
    item = std::string(resolved) == "/" ? "/" + name : std::string(resolved) + "/" + name;
    return true;
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsRealFolder(path));
}

// Makes the folder and its missing parents; each made one is private to the user.
bool MakeFolderChain(const std::string& path)
{
    if (IsRealFolder(path))
        return true;
    if (path == "/" || path.empty())
        return false;
    return MakeFolderChain(Parent(path)) && MakeFolder(path);
}

// The nearest existing folder at or above the path.
std::string ExistingAncestor(std::string path)
{
    struct stat info;
    while (path != "/" && stat(path.c_str(), &info) != 0)
        path = Parent(path);
    return path;
}

bool HomeTrash(dev_t device, std::string& trash)
{
    std::string data;
    const char* xdg = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    if (xdg && xdg[0] == '/')
        data = xdg;
    else if (home && home[0] == '/')
        data = std::string(home) + "/.local/share";
    else
        return false;
    while (data.size() > 1 && data.back() == '/')
        data.pop_back();
    const std::string candidate = data + "/Trash";
    struct stat info;
    if (stat(ExistingAncestor(candidate).c_str(), &info) != 0 || info.st_dev != device)
        return false;
    if (!MakeFolderChain(candidate) || stat(candidate.c_str(), &info) != 0 || info.st_dev != device)
        return false;
    trash = candidate;
    return true;
}

// The mount point of the item: the highest folder above it on the same device.
std::string TopFolder(const std::string& item, dev_t device)
{
    std::string top = Parent(item);
    struct stat info;
    while (top != "/") {
        const std::string up = Parent(top);
        if (stat(up.c_str(), &info) != 0 || info.st_dev != device)
            break;
        top = up;
    }
    return top;
}

bool TopTrash(const std::string& item, dev_t device, std::string& trash)
{
    const std::string top = TopFolder(item, device);
    const std::string base = top == "/" ? "" : top;
    const std::string uid = std::to_string(getuid());
    struct stat info;
    const std::string shared = base + "/.Trash";
    if (IsRealFolder(shared, &info) && (info.st_mode & S_ISVTX) && info.st_dev == device) {
        const std::string own = shared + "/" + uid;
        if (MakeFolder(own)) {
            trash = own;
            return true;
        }
    }
    const std::string own = base + "/.Trash-" + uid;
    if (IsRealFolder(own, &info) && info.st_uid == getuid() && info.st_dev == device) {
        trash = own;
        return true;
    }
    return false;
}

std::string EscapePath(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

std::string InfoText(const std::string& item)
{
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char date[32];
    strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + EscapePath(item) + "\nDeletionDate=" + date + "\n";
}

bool WriteAll(int fd, const std::string& text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += size_t(put);
    }
    return true;
}

std::string Candidate(const std::string& name, int attempt)
{
    if (attempt == 0)
        return name;
    const size_t dot = name.find_last_of('.');
    const std::string number = " " + std::to_string(attempt + 1);
    if (dot == std::string::npos || dot == 0)
        return name + number;
    return name.substr(0, dot) + number + name.substr(dot);
}

} // namespace

bool FSFindTrashFor(const char* path, std::string& trash)
{
    std::string item;
    struct stat info;
    if (!ItemPath(path, item, info))
        return false;
    return HomeTrash(info.st_dev, trash) || TopTrash(item, info.st_dev, trash);
}

OSErr FSMoveToTrash(const char* path)
{
    std::string item;
    struct stat info;
    if (!ItemPath(path, item, info))
        return path && *path ? kFMFileNotFoundErr : kFMParamErr;
    std::string trash;
    if (!HomeTrash(info.st_dev, trash) && !TopTrash(item, info.st_dev, trash))
        return kFMDirNotFoundErr;
    // The Trash itself is not trashed into itself.
    if (item == trash || item.compare(0, trash.size() + 1, trash + "/") == 0)
        return kFMParamErr;
    const std::string files = trash + "/files";
    const std::string infos = trash + "/info";
    if (!MakeFolder(files) || !MakeFolder(infos))
        return kFMDirNotFoundErr;
    const std::string name = item.substr(item.find_last_of('/') + 1);
    const std::string text = InfoText(item);
    for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
        const std::string chosen = Candidate(name, attempt);
        const std::string record = infos + "/" + chosen + ".trashinfo";
        // The record claims the name first, as every Trash user does.
        const int fd = open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return FSErrorFromErrno(errno);
        }
        const bool written = WriteAll(fd, text) && fsync(fd) == 0;
        const bool closed = close(fd) == 0;
        if (!written || !closed) {
            unlink(record.c_str());
            return kFMIOErr;
        }
        const std::string target = files + "/" + chosen;
        if (renameat2(AT_FDCWD, item.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return kFMNoErr;
        const int error = errno;
        unlink(record.c_str());
        if (error != EEXIST)
            return FSErrorFromErrno(error);
    }
    return kFMDuplicateNameErr;
}
