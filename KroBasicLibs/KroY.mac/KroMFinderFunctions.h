#pragma once
// The classic Mac file-layer functions (file specifications of the FSSpec kind, volume numbers,
// icon suites, Finder events). The file layer works through tOSXFileSpec, so most of these stay
// as an interface that reports failure without changing their outputs. There is no Finder and no
// process list with Mac signatures here: the Finder events answer procNotFound and launch nothing.

#include <cstdint>

#include "FileManager.h"
#include "MacTypes.h"
#include "MemoryHandles.h"
#include "ProcessInformation.h"
#include "Resources.h"

class KroMCallBackReceiver;

constexpr int16_t kGenericDocumentIconResource = -4000;

int64_t GetVolumeFreeBytes(int16_t vRefNum);
OSErr UnixPathToFSSpec(const char* path, int16_t vRefNum, int32_t dirID, FSSpec* spec);
OSErr UnixPathToFSSpec(const char* path, FSSpec* spec);
OSErr FullPathToFSSpec(const char* path, FSSpec* spec);
OSErr FullPathToFSSpecFromCurrentFolder(const char* path, FSSpec* spec);
char* FSSpecToFullPath(const FSSpec* spec);
OSErr CreateUniqueFileName(FSSpec* spec);
OSErr CreateTemporaryFileSpec(FSSpec* spec);
OSErr NewLoadPictFile(const FSSpec* spec, Handle* picture);
OSErr CheckImageFileType(const FSSpec* spec, OSType* type);
OSErr ResolveAliasFileMountOption(FSSpec* spec, bool resolveChains, bool* isFolder, bool* wasAliased, bool mount);
OSErr FSpCreateAlias(const FSSpec* target, const FSSpec* alias);
OSErr GetParentFolderSpec(const FSSpec* spec, FSSpec* parent);
OSErr EraseFolder(const FSSpec* folder);
OSErr GetDirID(const FSSpec* spec, int32_t* dirID);
OSErr GetFileSpecIndex(const FSSpec* folder, int16_t index, FSSpec* spec);
OSErr FSpGetMoreFileInfo(const FSSpec* spec, void* info);
OSErr GetIconProc(ResType type, Handle* icon, void* data);
OSErr GetCustomFolderIcon(const FSSpec* folder, Handle* suite);
OSErr GetFileIcon(const FSSpec* spec, Handle* suite);
// Classic specifications are not offered: -1, nothing is copied.
OSErr CopyFile(const FSSpec* source, const FSSpec* destination, uint32_t flags, KroMCallBackReceiver* receiver,
               uint32_t moreFlags);
bool IsDirectory(const FSSpec* spec);
bool IsExistFile(const FSSpec* spec);
bool IsFileLocked(const FSSpec* spec);
bool IsVolumeLocked(int16_t vRefNum);
bool IsVolEjected(int16_t vRefNum);
int16_t VRefNumToDrvNum(int16_t vRefNum);
bool InOneDesktop(int16_t vRefNum);
bool FindDesktopDatabase(int16_t vRefNum);
bool IsSuiteEmpty(Handle suite);
void GetFinderFilename(const FSSpec* spec, unsigned char* name);
void PathNameFromDirID(int32_t dirID, int16_t vRefNum, unsigned char* path);

// Icon suites come from resources, of which there are none: resNotFound.
OSErr CopyEachIcon(Handle fromSuite, Handle toSuite);
OSErr Get1IconSuite(Handle* suite, int16_t id);
OSErr GetResourceIcons(Handle* suite, int16_t id);
OSErr GetCustomFileIcon(const FSSpec* spec, Handle* suite);

OSErr TestHandle(ResType type, Handle* handle, uint8_t* isEmpty);
OSErr Get1Icon(ResType type, Handle* icon, const int16_t* id);
// Replaces a non-null handle by a copy of it; a failed copy leaves null.
OSErr CopyOneIcon(ResType type, Handle* icon, void* data);
// The generic icon's resource id for a file type; inFinderTable tells which table held it.
int16_t FindGenericIconID(OSType type, uint8_t* inFinderTable);
OSErr FindAProcess(OSType processType, OSType signature, ProcessSerialNumber* process);
OSErr ShowByFinder(const FSSpec* spec, bool reveal);
OSErr SendFinderOpenAE(const FSSpec* spec);
