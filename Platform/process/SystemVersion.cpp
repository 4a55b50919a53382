#include "SystemVersion.h"

#include <algorithm>
#include <cstdlib>
#include <sys/utsname.h>

namespace {

uint32_t Bcd(unsigned long value, unsigned long digits)
{
    value = std::min(value, digits == 2 ? 99ul : 9ul);
    return digits == 2 ? uint32_t((value / 10) << 4 | (value % 10)) : uint32_t(value);
}

} // namespace

uint32_t PackSystemVersion(const char* release)
{
    if (!release || *release < '0' || *release > '9')
        return 0;
    char* end = nullptr;
    const unsigned long major = std::strtoul(release, &end, 10);
    unsigned long minor = 0;
    unsigned long fix = 0;
    if (*end == '.') {
        minor = std::strtoul(end + 1, &end, 10);
        if (*end == '.')
            fix = std::strtoul(end + 1, &end, 10);
    }
    return Bcd(major, 2) << 8 | Bcd(minor, 1) << 4 | Bcd(fix, 1);
}

uint32_t QuerySystemVersion()
{
    struct utsname names;
    return uname(&names) == 0 ? PackSystemVersion(names.release) : 0;
}
