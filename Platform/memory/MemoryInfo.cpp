#include "MemoryInfo.h"

#include <atomic>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::atomic<InstalledMemoryQuery> g_Query{nullptr};

// Version 1 reports "no limit" as the largest page-aligned signed value; anything this large is
// no real limit.
constexpr uint64_t kNoLimitThreshold = uint64_t(1) << 62;

std::optional<std::string> ReadSmallFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<uint64_t> LimitFromFile(const std::string& path)
{
    const std::optional<std::string> text = ReadSmallFile(path);
    return text ? ParseCgroupMemoryLimit(*text) : std::nullopt;
}

void KeepSmaller(std::optional<uint64_t>& limit, std::optional<uint64_t> candidate)
{
    if (candidate && (!limit || *candidate < *limit))
        limit = candidate;
}

// Looks in both hierarchies, at the process's own group and at the mount's root (inside a
// container the group is usually mapped to the root).
std::optional<uint64_t> CgroupMemoryLimit()
{
    std::optional<uint64_t> limit;
    KeepSmaller(limit, LimitFromFile("/sys/fs/cgroup/memory.max"));
    KeepSmaller(limit, LimitFromFile("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
    const std::optional<std::string> groups = ReadSmallFile("/proc/self/cgroup");
    if (!groups)
        return limit;
    std::istringstream lines(*groups);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        if (group.find("..") != std::string::npos)
            continue;
        if (controllers.empty())
            KeepSmaller(limit, LimitFromFile("/sys/fs/cgroup" + group + "/memory.max"));
        else if (controllers == "memory")
            KeepSmaller(limit, LimitFromFile("/sys/fs/cgroup/memory" + group + "/memory.limit_in_bytes"));
    }
    return limit;
}

} // namespace

std::optional<uint64_t> ParseCgroupMemoryLimit(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    uint64_t bytes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || bytes >= kNoLimitThreshold)
        return std::nullopt;
    return bytes;
}

std::optional<uint64_t> QuerySystemInstalledMemoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(uint64_t(pages), uint64_t(pageSize), &bytes))
        return std::nullopt;
    const std::optional<uint64_t> limit = CgroupMemoryLimit();
    if (limit && *limit < bytes)
        bytes = *limit;
    return bytes >> 20;
}

std::optional<uint64_t> GetInstalledMemoryMegabytes()
{
    const InstalledMemoryQuery query = g_Query.load();
    return query ? query() : QuerySystemInstalledMemoryMegabytes();
}

InstalledMemoryQuery SetInstalledMemoryQuery(InstalledMemoryQuery query)
{
    return g_Query.exchange(query);
}
