#pragma once
// Free functions named after Win32 calls, for the portable engine code. A few do real work (tick
// and performance counters, key state, case-insensitive comparison, the named inter-process lock,
// file deletion and copying); the rest give fixed answers so that ported code takes its
// non-Windows path.

#include <cstdint>

#include "KroYWinTypes.h"

class CWnd;
class CDC;
class CGdiObject;
struct tagMSG;
struct _SECURITY_ATTRIBUTES;

// Milliseconds since start-up, in steps of one tick (about 16.7 ms).
uint64_t GetTickCount();
// The counter counts milliseconds: 1000, and 1.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Milliseconds on the monotonic clock; 1.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
// Sleeps n milliseconds; 0 gives up the processor.
void Sleep(unsigned long milliseconds);
// The lead-byte range the develop-parameter comments are written and read with: 0x82-0x9F and
// 0xE0-0xFC (0x81 is not a lead byte here).
bool IsDBCSLeadByte(unsigned char c);
// -32768 when the mapped Mac key is down, else 0; keys without a mapping give 0.
int16_t GetAsyncKeyState(int virtualKey);
// Case-insensitive comparison of two texts in the system text encoding: -1, 0 or 1. Null sorts
// before any text. When either text cannot be converted, their bytes are compared (ASCII letters
// without case), so two different undecodable texts are never equal.
int stricmp(const char* a, const char* b);
// A named lock shared between processes, taken at once or not at all and held until the process
// ends; null when it is held already (in this process too) or cannot be made.
HANDLE CreateMutex(void* attributes, BOOL initialOwner, const char* name);

// 0 when the item was deleted, 1 otherwise. RemoveDirectory removes only an empty folder.
int DeleteFile(const char* path);
int RemoveDirectory(const char* path);
// Copies in-process; an existing destination is replaced atomically unless failIfExists is set,
// in which case nothing is done. 0 when copied, 1 otherwise.
int CopyFile(const char* source, const char* destination, BOOL failIfExists);

void FillMemory(void* buffer, long length, char value);
void ZeroMemory(void* buffer, long length);

uint32_t GetSysColor(int index);
int GetSystemMetrics(int index);
// No disk, window or pointer geometry is known here: the outputs are zeroed, never left unset.
BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters);
BOOL GetClientRect(CWnd* window, tagRECT* rect);
BOOL GetCursorPos(tagPOINT* point);
BOOL GdiFlush();
CGdiObject* SelectObject(CDC* dc, CGdiObject* object);
// Deletes the object (null is left alone); always 1.
BOOL DeleteObject(CGdiObject* object);
CDC* GetDC(CWnd* window);
int ReleaseDC(CWnd* window, CDC* dc);
BOOL PeekMessageA(tagMSG* message, CWnd* window, unsigned first, unsigned last, unsigned remove);
BOOL PeekMessageW(tagMSG* message, CWnd* window, unsigned first, unsigned last, unsigned remove);
DWORD GetFullPathName(const char* name, DWORD length, char* buffer, char** filePart);
HANDLE CreateFileA(const char* name, DWORD access, DWORD share, _SECURITY_ATTRIBUTES* security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
HANDLE CreateFileMappingA(HANDLE file, _SECURITY_ATTRIBUTES* security, DWORD protection, DWORD sizeHigh,
                          DWORD sizeLow, const char* name);
void* MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, unsigned long size);
BOOL UnmapViewOfFile(const void* address);
BOOL CloseHandle(HANDLE handle);
DWORD GetLastError();
HANDLE GetCurrentThread();
int GetThreadPriority(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int wsprintf(char* buffer, const char* format, ...);
