#include "ColorSync.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <lcms2.h>

struct OpaqueCMProfileRef {
    cmsHPROFILE handle;
};

namespace {
constexpr int kMaxDepth = 8;
constexpr std::size_t kHeaderBytes = 128;
constexpr uint32_t kMagic = 0x61637370;  // 'acsp'

uint32_t BigEndian32(unsigned char const* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

std::string Environment(char const* name)
{
    char const* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> SplitFolders(std::string const& list)
{
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t const end = std::min(list.find(':', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

std::vector<std::string> ProfileFolders()
{
    std::vector<std::string> folders;
    std::string const home = Environment("HOME");
    std::string dataHome = Environment("XDG_DATA_HOME");
    if (dataHome.empty() && !home.empty())
        dataHome = home + "/.local/share";
    if (!dataHome.empty())
        folders.push_back(dataHome + "/icc");
    if (!home.empty())
        folders.push_back(home + "/.color/icc");
    std::string dataDirs = Environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    for (std::string const& dir : SplitFolders(dataDirs)) {
        folders.push_back(dir + "/icc");
        folders.push_back(dir + "/color/icc");
    }
    folders.push_back("/var/lib/color/icc");
    return folders;
}

// The header of an ICC file, or false when the file is none.
bool ReadHeader(std::string const& path, CM2Header& header)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    unsigned char bytes[kHeaderBytes];
    ssize_t const got = ::pread(fd, bytes, sizeof bytes, 0);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof bytes) || BigEndian32(bytes + 36) != kMagic)
        return false;
    header = {BigEndian32(bytes), BigEndian32(bytes + 4), BigEndian32(bytes + 8),
              BigEndian32(bytes + 12), BigEndian32(bytes + 16), BigEndian32(bytes + 20)};
    return true;
}

class FolderWalk {
public:
    FolderWalk(CMProfileIterateProcPtr proc, void* refCon) : m_Proc(proc), m_RefCon(refCon) {}

    // A non-zero answer of the callback, which ends the walk.
    OSErr Walk(std::string const& folder, int depth)
    {
        struct stat info;
        if (depth > kMaxDepth || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            !m_Seen.insert({info.st_dev, info.st_ino}).second)
            return noErr;
        for (std::string const& name : Names(folder)) {
            std::string const path = folder + "/" + name;
            if (::lstat(path.c_str(), &info) != 0)
                continue;
            if (S_ISDIR(info.st_mode)) {
                if (OSErr const r = Walk(path, depth + 1); r != noErr)
                    return r;
                continue;
            }
            // Only regular files (also through links): opening a FIFO or a device could block.
            if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            if (OSErr const r = Visit(path); r != noErr)
                return r;
        }
        return noErr;
    }

    uint32_t Count() const { return m_nCount; }

private:
    static std::vector<std::string> Names(std::string const& folder)
    {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr)
            return names;
        while (dirent const* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    OSErr Visit(std::string const& path)
    {
        CMProfileIterateData data{};
        if (path.size() >= sizeof data.location.u.pathLoc.path || !ReadHeader(path, data.header))
            return noErr;
        data.location.locType = cmPathBasedProfile;
        std::memcpy(data.location.u.pathLoc.path, path.c_str(), path.size() + 1);
        ++m_nCount;
        return m_Proc(&data, m_RefCon);
    }

    CMProfileIterateProcPtr m_Proc;
    void* m_RefCon;
    std::set<std::pair<dev_t, ino_t>> m_Seen;
    uint32_t m_nCount = 0;
};
} // namespace

CMError CMOpenProfile(CMProfileRef* prof, CMProfileLocation const* theProfile)
{
    if (prof == nullptr || theProfile == nullptr || theProfile->locType != cmBufferBasedProfile ||
        theProfile->u.bufferLoc.buffer == nullptr)
        return cmParameterError;
    cmsHPROFILE handle =
        cmsOpenProfileFromMemTHR(nullptr, theProfile->u.bufferLoc.buffer, theProfile->u.bufferLoc.size);
    if (handle == nullptr)
        return cmProfileError;
    auto* ref = new (std::nothrow) OpaqueCMProfileRef{handle};
    if (ref == nullptr) {
        cmsCloseProfile(handle);
        return cmProfileError;
    }
    *prof = ref;
    return noErr;
}

CMError CMCloseProfile(CMProfileRef prof)
{
    if (prof == nullptr)
        return cmParameterError;
    // A profile opened from memory has nothing to write back, so closing it cannot fail.
    cmsCloseProfile(prof->handle);
    delete prof;
    return noErr;
}

void* CMGetLcmsProfile(CMProfileRef prof) { return prof != nullptr ? prof->handle : nullptr; }

OSErr CMIterateColorSyncFolder(CMProfileIterateProcPtr proc, uint32_t* seed, uint32_t* count, void* refCon)
{
    if (proc == nullptr)
        return static_cast<OSErr>(paramErr);
    if (seed != nullptr)
        *seed = 0;
    FolderWalk walk(proc, refCon);
    OSErr result = noErr;
    try {
        for (std::string const& folder : ProfileFolders()) {
            result = walk.Walk(folder, 0);
            if (result != noErr)
                break;
        }
    } catch (std::bad_alloc const&) {
        result = static_cast<OSErr>(memFullErr);
    }
    if (count != nullptr)
        *count = walk.Count();
    return result;
}
