#pragma once
// ICC profiles for the profile tests: those embedded in the sample files (extracted by exiftool),
// sRGB profiles made by Little CMS in a chosen version, and small profiles built field by field
// with tag tables that may lie.

#include <cstdint>
#include <string>
#include <vector>

// The sample files whose embedded profiles the tests read, with what they hold.
struct IccSampleFile {
    char const* name;
    char const* description;
};
std::vector<IccSampleFile> const& IccSampleFiles();

// The profile embedded in a sample file; empty when exiftool finds none.
std::vector<uint8_t> IccExtractedProfile(std::string const& sampleName);
// Little CMS's own sRGB profile saved as the given version (2.1, 4.3, ...).
std::vector<uint8_t> IccLcmsSRGB(double version);

// A profile of a 128-byte header (size field, 'acsp', RGB in XYZ) and a tag table written as
// given: offsets of entries added directly are taken literally, so a table may point anywhere.
struct IccProfileBuilder {
    struct Entry {
        uint32_t signature;
        uint32_t offset;
        uint32_t size;
        bool inData = false;  // the offset counts from the end of the table
    };
    std::vector<Entry> entries;
    std::vector<uint8_t> data;  // bytes placed right after the tag table
    uint32_t tagCountOverride = UINT32_MAX;

    // Appends a tag whose bytes go into the data, at the next multiple of 4.
    IccProfileBuilder& Tag(uint32_t signature, std::vector<uint8_t> const& bytes);
    std::vector<uint8_t> Build() const;
};

uint32_t IccBigEndian32(std::vector<uint8_t> const& bytes, std::size_t at);
void IccPutBigEndian32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value);

// Points HOME, XDG_DATA_HOME and XDG_DATA_DIRS elsewhere for the profile-folder searches and puts
// them back when it goes.
class IccProfileFolderEnvironment {
public:
    IccProfileFolderEnvironment(std::string const& home, std::string const& dataHome, std::string const& dataDirs);
    ~IccProfileFolderEnvironment();
    IccProfileFolderEnvironment(IccProfileFolderEnvironment const&) = delete;
    IccProfileFolderEnvironment& operator=(IccProfileFolderEnvironment const&) = delete;

private:
    struct Saved {
        std::string name;
        bool set;
        std::string value;
    };
    std::vector<Saved> m_Saved;
};

// The paths that lie under root, relative to it, in their order.
std::vector<std::string> IccPathsUnder(std::string const& root, std::vector<std::string> const& paths);
