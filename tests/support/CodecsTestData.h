#pragma once
// Sample files from other programs and the independent tools that read them, for the tests of
// the binary formats (Photoshop blocks, bzip2).

#include <cstdint>
#include <string>
#include <vector>

// The paths of the Photoshop sample files that are present (TestDataPresent decides for each).
std::vector<std::string> CodecsPsdSamplePaths();
std::vector<uint8_t> CodecsReadFile(std::string const& path);
void CodecsWriteFile(std::string const& path, std::vector<uint8_t> const& bytes);
// True when the program can be found on the search path.
bool CodecsToolAvailable(char const* tool);
// Runs a shell command and returns its standard output; the exit status goes to *pExit.
std::string CodecsRunCommand(std::string const& command, int* pExit);
// A path for a scratch file, removed by the caller.
std::string CodecsTempPath(char const* stem);

struct CodecsResourceTag {
    uint16_t id;
    uint32_t bytes;
    bool operator==(CodecsResourceTag const&) const = default;
};
struct CodecsIptcDataSet {
    int record;
    int dataSet;
    uint32_t bytes;
    bool operator==(CodecsIptcDataSet const&) const = default;
};

// The image resources exiftool lists in the first Photoshop directory of a file, in order.
std::vector<CodecsResourceTag> CodecsExiftoolResources(std::string const& path);
// The IPTC envelope (1) and application (2) data sets exiftool lists, in order.
std::vector<CodecsIptcDataSet> CodecsExiftoolIptc(std::string const& path);
