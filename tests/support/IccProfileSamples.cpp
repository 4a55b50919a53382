#include "IccProfileSamples.h"

#include <lcms2.h>

#include <cstdlib>
#include <utility>

#include "CodecsTestData.h"
#include "TestData.h"

std::vector<IccSampleFile> const& IccSampleFiles()
{
    static std::vector<IccSampleFile> const files = {
        {"Reagan.jpg", "Adobe RGB (1998)"},
        {"rgb16-raw-affinityphoto-1.8.5.psd", "sRGB IEC61966-2.1"},
        {"16bit-rle.psd", "GIMP built-in sRGB"},
        {"ReaganLargeJpg.jpg", "MOAB Anasazi Canvas IPF5000.icc"},
        {"Photoshop.psd", "Apple RGB"},
        {"test.tiff", "Camera RGB Profile"},
        {"16bit-rle.png", "GIMP built-in sRGB"},
    };
    return files;
}

std::vector<uint8_t> IccExtractedProfile(std::string const& sampleName)
{
    int exit = 0;
    std::string const icc = CodecsRunCommand("exiftool -icc_profile -b '" + TestDataPath(sampleName) + "'", &exit);
    return std::vector<uint8_t>(icc.begin(), icc.end());
}

std::vector<uint8_t> IccLcmsSRGB(double version)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, version);
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsCloseProfile(profile);
    return bytes;
}

uint32_t IccBigEndian32(std::vector<uint8_t> const& bytes, std::size_t at)
{
    return static_cast<uint32_t>(bytes.at(at)) << 24 | static_cast<uint32_t>(bytes.at(at + 1)) << 16 |
           static_cast<uint32_t>(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
}

void IccPutBigEndian32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (24 - 8 * i));
}

IccProfileBuilder& IccProfileBuilder::Tag(uint32_t signature, std::vector<uint8_t> const& bytes)
{
    while (data.size() % 4 != 0)
        data.push_back(0);
    entries.push_back({signature, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(bytes.size()), true});
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> IccProfileBuilder::Build() const
{
    std::size_t const tableEnd = 132 + 12 * entries.size();
    std::vector<uint8_t> bytes(tableEnd, 0);
    IccPutBigEndian32(bytes, 8, 0x02100000);
    IccPutBigEndian32(bytes, 12, 0x6D6E7472);  // 'mntr'
    IccPutBigEndian32(bytes, 16, 0x52474220);  // 'RGB '
    IccPutBigEndian32(bytes, 20, 0x58595A20);  // 'XYZ '
    IccPutBigEndian32(bytes, 36, 0x61637370);  // 'acsp'
    IccPutBigEndian32(bytes, 128, tagCountOverride != UINT32_MAX ? tagCountOverride
                                                                 : static_cast<uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        uint32_t const base = entries[i].inData ? static_cast<uint32_t>(tableEnd) : 0;
        IccPutBigEndian32(bytes, 132 + 12 * i, entries[i].signature);
        IccPutBigEndian32(bytes, 136 + 12 * i, base + entries[i].offset);
        IccPutBigEndian32(bytes, 140 + 12 * i, entries[i].size);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    IccPutBigEndian32(bytes, 0, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

IccProfileFolderEnvironment::IccProfileFolderEnvironment(std::string const& home, std::string const& dataHome,
                                                         std::string const& dataDirs)
{
    std::pair<char const*, std::string const*> const settings[] = {
        {"HOME", &home}, {"XDG_DATA_HOME", &dataHome}, {"XDG_DATA_DIRS", &dataDirs}};
    for (auto const& [name, value] : settings) {
        char const* old = std::getenv(name);
        m_Saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
        setenv(name, value->c_str(), 1);
    }
}

IccProfileFolderEnvironment::~IccProfileFolderEnvironment()
{
    for (Saved const& saved : m_Saved) {
        if (saved.set)
            setenv(saved.name.c_str(), saved.value.c_str(), 1);
        else
            unsetenv(saved.name.c_str());
    }
}

std::vector<std::string> IccPathsUnder(std::string const& root, std::vector<std::string> const& paths)
{
    std::vector<std::string> under;
    for (std::string const& path : paths) {
        if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/')
            under.push_back(path.substr(root.size() + 1));
    }
    return under;
}
