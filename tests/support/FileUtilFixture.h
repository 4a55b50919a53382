#pragma once
// A file-utility test: engine texts in UTF-8 (as the engine start sets them) and a private
// temporary folder, with path objects made for names inside it.

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "KroYPathSpecA.h"
#include "KroYPathSpecDirA.h"
#include "KroZList.h"
#include "PathSpecTestSupport.h"
#include "PlatformFileTempTree.h"

class FileUtilFixture : public PathSpecEngineStarted {
protected:
    KroYPathSpecA File(const std::string& relative) const
    {
        KroYPathSpecA path;
        EXPECT_EQ(path.Set(m_Tree.Path(relative).c_str()), 0) << relative;
        return path;
    }
    // The folder itself for an empty relative name.
    KroYPathSpecDirA Dir(const std::string& relative) const
    {
        KroYPathSpecDirA dir;
        dir.Set((relative.empty() ? m_Tree.Root() + "/" : m_Tree.Path(relative) + "/").c_str());
        return dir;
    }
    // Writes a file, making its folders first.
    void Put(const std::string& relative, const std::string& contents = std::string()) const
    {
        const size_t slash = relative.rfind('/');
        if (slash != std::string::npos)
            m_Tree.MakeFolder(relative.substr(0, slash));
        m_Tree.WriteFile(relative, contents);
    }
    // Full texts relative to the tree, in list order.
    template <class T>
    std::vector<std::string> Relative(const KroZListTemplate<T>& list) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetNum(); ++i) {
            std::string text = static_cast<const char*>(list.Get(i)->m_Value.GetFullpathString());
            names.push_back(text.compare(0, m_Tree.Root().size() + 1, m_Tree.Root() + "/") == 0
                                ? text.substr(m_Tree.Root().size() + 1)
                                : text);
        }
        return names;
    }
    template <class T>
    std::vector<std::string> Sorted(const KroZListTemplate<T>& list) const
    {
        std::vector<std::string> names = Relative(list);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every item below the folder, relative and sorted.
    static std::vector<std::string> Listing(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    PlatformFileTempTree m_Tree;
};
