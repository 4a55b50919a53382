#include "KroYWinFunctions.h"

#include "CGdiObject.h"
#include "InputState.h"
#include "KroZString.h"
#include "PlatformFileTempTree.h"
#include "StringsTextFixtures.h"
#include "TextEncoding.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

TEST(KroYWinFunctions, IsDBCSLeadByteRange)
{
    const struct {
        unsigned char byte;
        bool lead;
    } cases[] = {{0x00, false}, {0x40, false}, {0x81, false}, {0x82, true}, {0x9F, true}, {0xA0, false},
                 {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDBCSLeadByte(c.byte), c.lead) << std::hex << int(c.byte);
}

TEST(KroYWinFunctions, StricmpTable)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"ABC", "abc", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"", "a", -1},
        {"Ärger.JPG", "ärger.jpg", 0},
        {nullptr, nullptr, 0},
        {nullptr, "x", -1},   // null no longer compares equal to a text
        {"x", nullptr, 1},
        {"bad\xFF", "x", -1}, // texts that cannot be converted compare by their bytes
        {"x", "bad\xFF", 1},
        {"bad\xFF", "bad\xFE", 1},
        {"bad\xFE", "bad\xFF", -1},
        {"Bad\xFF", "bAD\xFF", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stricmp(c.a, c.b), c.expected) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
}

TEST(KroYWinFunctions, StricmpInShiftJIS)
{
    SetSystemTextEncoding(kTextEncodingDOSJapanese);
    const int same = stricmp("\x83\x65\x83\x58\x83\x67.TXT", "\x83\x65\x83\x58\x83\x67.txt");  // "テスト"
    SetSystemTextEncoding(kCFStringEncodingUTF8);
    EXPECT_EQ(same, 0);
}

TEST(KroYWinFunctions, Counters)
{
    LARGE_INTEGER frequency{0, 7};
    EXPECT_EQ(QueryPerformanceFrequency(&frequency), 1);
    EXPECT_EQ(frequency.LowPart, 1000u);
    EXPECT_EQ(frequency.HighPart, 0);
    EXPECT_EQ(QueryPerformanceFrequency(&frequency), 1);
    EXPECT_EQ(frequency.LowPart, 1000u);
    LARGE_INTEGER first;
    LARGE_INTEGER second;
    EXPECT_EQ(QueryPerformanceCounter(&first), 1);
    Sleep(20);
    QueryPerformanceCounter(&second);
    const int64_t a = first.HighPart << 32 | first.LowPart;
    const int64_t b = second.HighPart << 32 | second.LowPart;
    EXPECT_GE(b - a, 20);  // Sleep takes milliseconds, not microseconds
    const uint64_t tick = GetTickCount();
    EXPECT_GE(GetTickCount(), tick);
}

TEST(KroYWinFunctions, AsyncKeyStateFollowsTheKeyTable)
{
    const KeyStateQuery previous = SetKeyStateQuery([](uint16_t) { return true; });
    EXPECT_EQ(GetAsyncKeyState(65), 0);  // unmapped, whatever is held
    EXPECT_EQ(GetAsyncKeyState(13), -32768);
    EXPECT_EQ(GetAsyncKeyState(17), -32768);
    SetKeyStateQuery([](uint16_t key) { return key == 126; });
    EXPECT_EQ(GetAsyncKeyState(38), -32768);  // Up
    EXPECT_EQ(GetAsyncKeyState(40), 0);
    SetKeyStateQuery(previous);
}

TEST(KroYWinFunctions, CreateMutexTwiceInOneProcess)
{
    const std::string name = "Lumivane-test-" + std::to_string(getpid());
    HANDLE first = CreateMutex(nullptr, 0, name.c_str());
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(CreateMutex(nullptr, 1, name.c_str()), nullptr);
    EXPECT_NE(CreateMutex(nullptr, 0, (name + "-other").c_str()), nullptr);
    EXPECT_EQ(CloseHandle(first), 0);
    EXPECT_EQ(CreateMutex(nullptr, 0, name.c_str()), nullptr);  // held until the process ends
}

TEST(KroYWinFunctions, FileFunctions)
{
    const strings_test::PinnedDefaultCodePage pinned(KroZStringTypeDefine::CODEPAGE_UTF8);
    PlatformFileTempTree tree;
    tree.WriteFile("source", "S");
    tree.WriteFile("dest", "D");
    tree.MakeFolder("full/inner");
    tree.MakeFolder("empty");
    EXPECT_EQ(CopyFile(tree.Path("source").c_str(), tree.Path("dest").c_str(), 1), 1);
    EXPECT_EQ(tree.ReadFile("dest"), "D");
    EXPECT_EQ(CopyFile(tree.Path("source").c_str(), tree.Path("dest").c_str(), 0), 0);
    EXPECT_EQ(tree.ReadFile("dest"), "S");
    EXPECT_EQ(CopyFile(tree.Path("source").c_str(), tree.Path("new").c_str(), 1), 0);
    EXPECT_EQ(tree.ReadFile("new"), "S");
    EXPECT_EQ(DeleteFile(tree.Path("new").c_str()), 0);
    EXPECT_FALSE(tree.Exists("new"));
    EXPECT_EQ(DeleteFile(tree.Path("new").c_str()), 1);
    EXPECT_EQ(RemoveDirectory(tree.Path("full").c_str()), 1);  // never recurses
    EXPECT_TRUE(tree.Exists("full/inner"));
    EXPECT_EQ(RemoveDirectory(tree.Path("empty").c_str()), 0);
    EXPECT_FALSE(tree.Exists("empty"));
    EXPECT_EQ(RemoveDirectory(tree.Path("source").c_str()), 1);
}

TEST(KroYWinFunctions, MemoryFillsAndFixedAnswers)
{
    char buffer[6] = "abcde";
    FillMemory(buffer, 3, 'x');
    EXPECT_STREQ(buffer, "xxxde");
    FillMemory(buffer, -1, 'y');
    ZeroMemory(buffer + 3, 2);
    EXPECT_EQ(std::string(buffer, 5), std::string("xxx\0\0", 5));
    EXPECT_EQ(GetSysColor(5), 0xFF00FF00u);
    EXPECT_EQ(GetSystemMetrics(0), 0);
    EXPECT_EQ(GdiFlush(), 1);
    char name[8] = "keep";
    EXPECT_EQ(GetFullPathName("x", 8, name, nullptr), 0u);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(wsprintf(name, "%d", 5), 0);
    EXPECT_STREQ(name, "keep");
    EXPECT_EQ(CreateFileA("x", 0, 0, nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(SetThreadPriority(GetCurrentThread(), 2), 0);
}

TEST(KroYWinFunctions, GeometryQueriesWriteEveryOutput)
{
    DWORD disk[4] = {7, 7, 7, 7};
    EXPECT_EQ(GetDiskFreeSpace("/", &disk[0], &disk[1], &disk[2], &disk[3]), 1);
    for (DWORD value : disk)
        EXPECT_EQ(value, 0u);
    EXPECT_EQ(GetDiskFreeSpace("/", nullptr, nullptr, nullptr, nullptr), 1);
    tagRECT rect{1, 2, 3, 4};
    EXPECT_EQ(GetClientRect(nullptr, &rect), 1);
    EXPECT_EQ(rect.left | rect.top | rect.right | rect.bottom, 0);
    tagPOINT point{5, 6};
    EXPECT_EQ(GetCursorPos(&point), 1);
    EXPECT_EQ(point.x | point.y, 0);
    EXPECT_EQ(GetClientRect(nullptr, nullptr) + GetCursorPos(nullptr), 2);
}

TEST(KroYWinFunctions, DeleteObjectDestroysTheObjectThroughItsDestructor)
{
    struct Counted : CGdiObject {
        explicit Counted(int& deleted) : m_Deleted(deleted) {}
        ~Counted() override { ++m_Deleted; }
        int& m_Deleted;
    };
    int deleted = 0;
    EXPECT_EQ(DeleteObject(new Counted(deleted)), 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(DeleteObject(nullptr), 1);
    EXPECT_EQ(deleted, 1);
}
