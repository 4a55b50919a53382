#pragma once
// ColorSync's profile services over Little CMS 2: profile locations, profile references opened
// from a buffer, and the iteration over the installed profiles, which on this platform are the
// ICC files in the freedesktop.org profile folders:
//   $XDG_DATA_HOME/icc (default ~/.local/share/icc), ~/.color/icc,
//   each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share) with /icc and /color/icc,
//   /var/lib/color/icc.
// Folders are searched with their subfolders (symbolic links to folders are not followed).

#include <cstdint>

#include "MacTypes.h"

typedef int32_t CMError;

enum : int16_t {
    cmNoProfileBase = 0,
    cmFileBasedProfile = 1,
    cmHandleBasedProfile = 2,
    cmPtrBasedProfile = 3,
    cmProcedureBasedProfile = 4,
    cmPathBasedProfile = 5,
    cmBufferBasedProfile = 6,
};

enum : CMError {
    cmProfileError = -170,
    cmParameterError = -4200,
};

struct CMBufferLocation {
    void* buffer;
    uint32_t size;
};

struct CMPathLocation {
    char path[4096];
};

struct CMProfileLocation {
    int16_t locType;
    union {
        CMBufferLocation bufferLoc;
        CMPathLocation pathLoc;
    } u;
};

// The header fields of an iterated profile, decoded to host order.
struct CM2Header {
    uint32_t size;
    uint32_t CMMType;
    uint32_t profileVersion;
    uint32_t profileClass;
    uint32_t dataColorSpace;
    uint32_t profileConnectionSpace;
};

struct CMProfileIterateData {
    uint32_t dataVersion;
    CM2Header header;
    CMProfileLocation location;
};

// Called once per installed profile; a non-zero answer stops the iteration and is its result.
typedef OSErr (*CMProfileIterateProcPtr)(CMProfileIterateData* iterateData, void* refCon);

typedef struct OpaqueCMProfileRef* CMProfileRef;

// A reference to the profile at the location (buffer-based only; the bytes are copied).
CMError CMOpenProfile(CMProfileRef* prof, CMProfileLocation const* theProfile);
CMError CMCloseProfile(CMProfileRef prof);
// The Little CMS profile behind a reference, for the colour transforms; null for null.
void* CMGetLcmsProfile(CMProfileRef prof);

// Calls proc for every ICC file in the profile folders, in folder order and then by name. seed
// and count may be null; *count receives the number of profiles visited.
OSErr CMIterateColorSyncFolder(CMProfileIterateProcPtr proc, uint32_t* seed, uint32_t* count, void* refCon);
