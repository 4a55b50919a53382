#pragma once
// The Resource Manager. Programs here carry no resource forks, so every resource is missing:
// look-ups give null and ResError answers resNotFound.

#include "MacTypes.h"
#include "MemoryHandles.h"

using ResType = OSType;

constexpr OSErr resNotFound = -192;

// The four characters of a resource or file type, first character highest.
constexpr OSType FourCharCodeOf(const char* text)
{
    return OSType(uint8_t(text[0])) << 24 | OSType(uint8_t(text[1])) << 16 | OSType(uint8_t(text[2])) << 8 |
           OSType(uint8_t(text[3]));
}

Handle GetResource(ResType type, int16_t id);
Handle Get1Resource(ResType type, int16_t id);
int16_t Count1Resources(ResType type);
// Leaves a handle that is not a resource alone.
void LoadResource(Handle resource);
// No handle is a resource: 0 with resNotFound.
int16_t GetResAttrs(Handle resource);
// Leaves the handle alone (it is not a resource) and answers resNotFound.
void ReleaseResource(Handle resource);
OSErr ResError();
