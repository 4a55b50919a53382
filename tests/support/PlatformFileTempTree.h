#pragma once
// A private temporary folder for file-system tests, removed with everything in it at the end
// (links are removed, never followed).

#include <string>

class PlatformFileTempTree {
public:
    PlatformFileTempTree();
    ~PlatformFileTempTree();
    PlatformFileTempTree(const PlatformFileTempTree&) = delete;
    PlatformFileTempTree& operator=(const PlatformFileTempTree&) = delete;

    // The canonical path of the folder, without a trailing '/'.
    const std::string& Root() const { return m_Root; }
    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }

    void MakeFolder(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::string& contents = std::string()) const;
    void MakeLink(const std::string& relative, const std::string& target) const;
    bool Exists(const std::string& relative) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::string m_Root;
};
