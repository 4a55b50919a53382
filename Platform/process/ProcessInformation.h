#pragma once
// The one Process Manager question the path classes ask: where the application of a process
// lives. Only this process is known here; its application is its executable.
#include <cstdint>
#include "FileManager.h"

struct ProcessSerialNumber {
    uint32_t highLongOfPSN;
    uint32_t lowLongOfPSN;
};

constexpr OSErr procNotFound = -600;

enum : uint32_t {
    kNoProcess = 0,
    kSystemProcess = 1,
    kCurrentProcess = 2,
};

struct ProcessInfoRec {
    uint32_t processInfoLength = sizeof(ProcessInfoRec);
    unsigned char* processName = nullptr;  // not filled
    FSRef* processAppRef = nullptr;        // filled when not null
};

// The process {0, kCurrentProcess} answers with its executable; any other gives procNotFound
// (-600), a null argument paramErr.
OSErr GetProcessInformation(const ProcessSerialNumber* process, ProcessInfoRec* info);
