#pragma once
// Engine start as the path classes expect it: both default code pages UTF-8 (65001) for the
// test's duration, restored afterwards; and a private folder for file-system cases.
#include <gtest/gtest.h>
#include <string>
#include "KroYPathSpecBase.h"
#include "KroZString.h"
#include "PlatformFileTempTree.h"

class PathSpecEngineStarted : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    KroZString::_CODEPAGE m_PreviousStringCodePage = KroZStringTypeDefine::CODEPAGE_UNSET;
    int m_PreviousPathCodePage = KroZStringTypeDefine::CODEPAGE_SYSTEM;
};

class PathSpecFileSystem : public PathSpecEngineStarted {
protected:
    // The folder's path with a trailing '/', as directory texts read.
    std::string Dir(const std::string& relative = std::string()) const;
    PlatformFileTempTree m_Tree;
};

// The text of an engine string, for comparisons.
inline std::string Text(KroZString const& s)
{
    return std::string(static_cast<char const*>(s));
}
