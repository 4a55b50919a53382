#include "CodecsTestData.h"

#include "TestData.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/wait.h>

namespace {

std::string ShellQuote(std::string const& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::vector<std::string> ExiftoolLines(std::string const& path)
{
    int exitStatus = 0;
    std::string out = CodecsRunCommand("exiftool -v2 " + ShellQuote(path) + " 2>/dev/null", &exitStatus);
    std::vector<std::string> lines;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines that belong directly to the first Photoshop directory, with their prefix removed.
std::vector<std::string> PhotoshopDirectory(std::vector<std::string> const& lines)
{
    std::vector<std::string> children;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t const mark = lines[i].find("+ [Photoshop directory");
        if (mark == std::string::npos) {
            continue;
        }
        std::string const prefix = lines[i].substr(0, mark);
        for (size_t j = i + 1; j < lines.size(); ++j) {
            std::string const& line = lines[j];
            if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 2 ||
                (line.compare(prefix.size(), 2, "  ") != 0 && line.compare(prefix.size(), 2, "| ") != 0)) {
                break;
            }
            children.push_back(line.substr(prefix.size() + 2));
        }
        break;
    }
    return children;
}

}  // namespace

std::vector<std::string> CodecsPsdSamplePaths()
{
    std::vector<std::string> paths;
    for (char const* name : {"Photoshop.psd", "16bit-rle.psd", "indexed.psd", "rgb16-raw-affinityphoto-1.8.5.psd"}) {
        if (TestDataPresent({name})) {
            paths.push_back(TestDataPath(name));
        }
    }
    return paths;
}

std::vector<uint8_t> CodecsReadFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CodecsWriteFile(std::string const& path, std::vector<uint8_t> const& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool CodecsToolAvailable(char const* tool)
{
    int exitStatus = 0;
    CodecsRunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1", &exitStatus);
    return exitStatus == 0;
}

std::string CodecsRunCommand(std::string const& command, int* pExit)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *pExit = -1;
        return out;
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) {
        out.append(chunk, got);
    }
    int const status = pclose(pipe);
    *pExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string CodecsTempPath(char const* stem)
{
    char const* pDir = std::getenv("TMPDIR");
    return std::string(pDir != nullptr ? pDir : "/tmp") + "/" + stem + "-" + std::to_string(getpid()) + "-" +
           std::to_string(std::rand());
}

std::vector<CodecsResourceTag> CodecsExiftoolResources(std::string const& path)
{
    std::vector<CodecsResourceTag> tags;
    for (std::string const& line : PhotoshopDirectory(ExiftoolLines(path))) {
        unsigned int id = 0;
        unsigned int bytes = 0;
        int end = 0;
        if (std::sscanf(line.c_str(), "- Tag 0x%4x (%u bytes%n", &id, &bytes, &end) == 2 && end > 0) {
            tags.push_back({static_cast<uint16_t>(id), static_cast<uint32_t>(bytes)});
        }
    }
    return tags;
}

std::vector<CodecsIptcDataSet> CodecsExiftoolIptc(std::string const& path)
{
    std::vector<CodecsIptcDataSet> sets;
    for (std::string const& line : ExiftoolLines(path)) {
        size_t const at = line.find("- Tag 0x");
        unsigned int dataSet = 0;
        unsigned int bytes = 0;
        char record[12] = {};
        int end = 0;
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, "- Tag 0x%4x, IPTC%11[A-Za-z] record (%u bytes%n", &dataSet, record, &bytes,
                        &end) != 3 ||
            end == 0) {
            continue;
        }
        std::string const kind = record;
        if (kind == "Envelope" || kind == "Application") {
            sets.push_back({kind == "Envelope" ? 1 : 2, static_cast<int>(dataSet), static_cast<uint32_t>(bytes)});
        }
    }
    return sets;
}
