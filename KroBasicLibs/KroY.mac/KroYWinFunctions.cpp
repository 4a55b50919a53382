#include "KroYWinFunctions.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CGdiObject.h"
#include "FileManager.h"
#include "FileTransfer.h"
#include "KroMBase.h"
#include "Locales.h"
#include "NamedProcessLock.h"
#include "TextEncoding.h"
#include "Timing.h"
#include "tOSXFileSpec.h"

namespace {

std::atomic<bool> g_wasHighPerformanceCounterInited{false};
std::atomic<bool> g_hasHighPerformanceCounter{false};

struct KeyMapping {
    int windowsKey;
    KroMBase::EMacKey macKey;
};

constexpr KeyMapping kKeyTable[] = {
    {9, KroMBase::KEY_TAB},       {12, KroMBase::KEY_KEYPAD_CLEAR}, {13, KroMBase::KEY_RETURN},
    {16, KroMBase::KEY_SHIFT},    {17, KroMBase::KEY_COMMAND},      {18, KroMBase::KEY_OPTION},
    {27, KroMBase::KEY_ESCAPE},   {32, KroMBase::KEY_SPACE},        {37, KroMBase::KEY_LEFT},
    {38, KroMBase::KEY_UP},       {39, KroMBase::KEY_RIGHT},        {40, KroMBase::KEY_DOWN},
    {46, KroMBase::KEY_DELETE},
};

void SplitInto(LARGE_INTEGER* out, uint64_t value)
{
    out->LowPart = uint32_t(value);
    out->HighPart = int64_t(value >> 32);
}

// Independent of the process locale.
int AsciiLower(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The text's code points, each folded to lower case; false when it cannot be converted.
bool FoldedCodePoints(const char* text, std::vector<uint32_t>& folded)
{
    std::string units;
    if (*text && TextEncodingConvert(CFStringGetSystemEncoding(), TextEncodingUTF16(), text, std::strlen(text), units) != 0)
        return false;
    const size_t count = units.size() / 2;
    std::vector<uint16_t> utf16(count);
    if (count > 0)
        std::memcpy(utf16.data(), units.data(), count * 2);
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count)
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00u);
        folded.push_back(FoldToLowerCase(c));
    }
    return true;
}

bool IsAscii(const char* text)
{
    for (; *text; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    }
    return true;
}

// Every encoding the system text may have keeps ASCII as it is, so texts that are ASCII
// throughout compare the same without conversion.
int CompareAscii(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int fa = AsciiLower(static_cast<unsigned char>(*a));
        const int fb = AsciiLower(static_cast<unsigned char>(*b));
        if (fa != fb || fa == 0)
            return fa == fb ? 0 : (fa < fb ? -1 : 1);
    }
}

} // namespace

uint64_t GetTickCount()
{
    return uint64_t(double(TickCount()) * 16.666666666666668);
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!g_wasHighPerformanceCounterInited.exchange(true))
        g_hasHighPerformanceCounter = true;
    if (frequency)
        SplitInto(frequency, 1000);
    return 1;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    if (counter)
        SplitInto(counter, uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    return 1;
}

void Sleep(unsigned long milliseconds)
{
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool IsDBCSLeadByte(unsigned char c)
{
    return (c >= 0x82 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

int16_t GetAsyncKeyState(int virtualKey)
{
    for (const KeyMapping& mapping : kKeyTable) {
        if (mapping.windowsKey == virtualKey)
            return KroMBase::IsPushedKey(mapping.macKey) ? int16_t(-32768) : int16_t(0);
    }
    return 0;
}

int stricmp(const char* a, const char* b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    if (IsAscii(a) && IsAscii(b))
        return CompareAscii(a, b);
    std::vector<uint32_t> first;
    std::vector<uint32_t> second;
    // A text the system encoding cannot read has no characters to compare: its bytes are.
    if (!FoldedCodePoints(a, first) || !FoldedCodePoints(b, second))
        return CompareAscii(a, b);
    if (first == second)
        return 0;
    return first < second ? -1 : 1;
}

HANDLE CreateMutex(void*, BOOL, const char* name)
{
    // Every byte after the first, the terminator included, enters the key.
    uint32_t key = 0x55555555u;
    if (name && *name) {
        for (const char* p = name + 1;; ++p) {
            key = key * 2u + uint32_t(int32_t(static_cast<signed char>(*p)));
            if (*p == '\0')
                break;
        }
    }
    const int lock = TakeNamedProcessLock(key);
    return lock < 0 ? nullptr : reinterpret_cast<HANDLE>(intptr_t(lock) + 1);
}

int DeleteFile(const char* path)
{
    tOSXFileSpec spec(path);
    return spec.DeleteFile() == 0 ? 0 : 1;
}

int RemoveDirectory(const char* path)
{
    tOSXFileSpec spec(path);
    FSRef folder;
    if (!spec.IsDirectory(false) || !spec.GetFSRef(folder))
        return 1;
    return FSDeleteObject(&folder) == kFMNoErr ? 0 : 1;
}

int CopyFile(const char* source, const char* destination, BOOL failIfExists)
{
    if (!source || !destination)
        return 1;
    return FSCopyFile(source, destination, !failIfExists) == kFMNoErr ? 0 : 1;
}

void FillMemory(void* buffer, long length, char value)
{
    if (buffer && length > 0)
        std::memset(buffer, value, size_t(length));
}

void ZeroMemory(void* buffer, long length)
{
    FillMemory(buffer, length, 0);
}

uint32_t GetSysColor(int)
{
    return 0xFF00FF00u;
}

int GetSystemMetrics(int)
{
    return 0;
}

BOOL GetDiskFreeSpace(const char*, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters)
{
    for (DWORD* out : {sectorsPerCluster, bytesPerSector, freeClusters, totalClusters}) {
        if (out)
            *out = 0;
    }
    return 1;
}

BOOL GetClientRect(CWnd*, tagRECT* rect)
{
    if (rect)
        *rect = tagRECT{0, 0, 0, 0};
    return 1;
}

BOOL GetCursorPos(tagPOINT* point)
{
    if (point)
        *point = tagPOINT{0, 0};
    return 1;
}

BOOL GdiFlush()
{
    return 1;
}

CGdiObject* SelectObject(CDC*, CGdiObject*)
{
    return nullptr;
}

BOOL DeleteObject(CGdiObject* object)
{
    delete object;
    return 1;
}

CDC* GetDC(CWnd*)
{
    return nullptr;
}

int ReleaseDC(CWnd*, CDC*)
{
    return 0;
}

BOOL PeekMessageA(tagMSG*, CWnd*, unsigned, unsigned, unsigned)
{
    return 0;
}

BOOL PeekMessageW(tagMSG*, CWnd*, unsigned, unsigned, unsigned)
{
    return 0;
}

DWORD GetFullPathName(const char*, DWORD, char*, char**)
{
    return 0;
}

HANDLE CreateFileA(const char*, DWORD, DWORD, _SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE)
{
    return nullptr;
}

HANDLE CreateFileMappingA(HANDLE, _SECURITY_ATTRIBUTES*, DWORD, DWORD, DWORD, const char*)
{
    return nullptr;
}

void* MapViewOfFile(HANDLE, DWORD, DWORD, DWORD, unsigned long)
{
    return nullptr;
}

BOOL UnmapViewOfFile(const void*)
{
    return 0;
}

BOOL CloseHandle(HANDLE)
{
    return 0;
}

DWORD GetLastError()
{
    return 0;
}

HANDLE GetCurrentThread()
{
    return nullptr;
}

int GetThreadPriority(HANDLE)
{
    return 0;
}

BOOL SetThreadPriority(HANDLE, int)
{
    return 0;
}

int wsprintf(char*, const char*, ...)
{
    return 0;
}
