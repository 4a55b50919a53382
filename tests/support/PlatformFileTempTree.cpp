#include "PlatformFileTempTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

PlatformFileTempTree::PlatformFileTempTree()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/lumivane-fs-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_Root = std::filesystem::canonical(pattern).string();
}

PlatformFileTempTree::~PlatformFileTempTree()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Root, ignored);
}

void PlatformFileTempTree::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(Path(relative));
}

void PlatformFileTempTree::WriteFile(const std::string& relative, const std::string& contents) const
{
    std::ofstream(Path(relative), std::ios::binary) << contents;
}

void PlatformFileTempTree::MakeLink(const std::string& relative, const std::string& target) const
{
    std::filesystem::create_symlink(target, Path(relative));
}

bool PlatformFileTempTree::Exists(const std::string& relative) const
{
    struct stat info;
    return lstat(Path(relative).c_str(), &info) == 0;
}

std::string PlatformFileTempTree::ReadFile(const std::string& relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
