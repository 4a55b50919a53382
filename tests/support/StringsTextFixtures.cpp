#include "StringsTextFixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace strings_test {

bool IconvToolAvailable()
{
    return std::system("iconv --version >/dev/null 2>&1") == 0;
}

std::optional<std::string> RunIconvTool(std::string const& from, std::string const& to, std::string const& input)
{
    char path[] = "/tmp/strings-iconv-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return std::nullopt;
    const bool written = write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fd);
    std::optional<std::string> result;
    if (written) {
        const std::string command = "iconv -f " + from + " -t " + to + " " + path + " 2>/dev/null";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::string output;
            char chunk[4096];
            size_t n = 0;
            while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
                output.append(chunk, n);
            const int status = pclose(pipe);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                result = output;
        }
    }
    unlink(path);
    return result;
}

PinnedEncodings::PinnedEncodings(KroZStringTypeDefine::_CODEPAGE defaultCodePage, TextEncoding systemEncoding)
    : m_default(defaultCodePage), m_savedSystem(CFStringGetSystemEncoding())
{
    SetSystemTextEncoding(systemEncoding);
}

PinnedEncodings::~PinnedEncodings() { SetSystemTextEncoding(m_savedSystem); }

} // namespace strings_test
