#include "KroMFinderFunctions.h"

#include <iterator>

namespace {

constexpr OSErr kFailed = -1;

struct GenericIcon {
    OSType type;
    int16_t id;
};

const GenericIcon kFinderIcons[] = {
    {FourCharCodeOf("ifil"), 12500}, {FourCharCodeOf("ifil"), 12500}, {FourCharCodeOf("sfil"), 14000},
    {FourCharCodeOf("ffil"), 14500}, {FourCharCodeOf("tfil"), 14501}, {FourCharCodeOf("kfil"), 14750},
    {FourCharCodeOf("FFIL"), 15500}, {FourCharCodeOf("DFIL"), 15750},
};

const GenericIcon kSystemIcons[] = {
    {FourCharCodeOf("fdrp"), -3999}, {FourCharCodeOf("trsh"), -3993}, {FourCharCodeOf("fasy"), -3983},
    {FourCharCodeOf("INIT"), -16415}, {FourCharCodeOf("APPL"), -3996}, {FourCharCodeOf("dfil"), -3991},
    {FourCharCodeOf("adrp"), -3996}, {FourCharCodeOf("fadr"), -3979}, {FourCharCodeOf("famn"), -3977},
    {FourCharCodeOf("pref"), -3971}, {FourCharCodeOf("faam"), -3982}, {FourCharCodeOf("fact"), -3976},
    {FourCharCodeOf("faex"), -3973}, {FourCharCodeOf("fapf"), -3974}, {FourCharCodeOf("fast"), -3981},
    {FourCharCodeOf("faet"), -3980}, {FourCharCodeOf("fash"), -3978},
};

const GenericIcon* FindIn(const GenericIcon* begin, const GenericIcon* end, OSType type)
{
    for (const GenericIcon* icon = begin; icon != end; ++icon) {
        if (icon->type == type)
            return icon;
    }
    return nullptr;
}

} // namespace

int64_t GetVolumeFreeBytes(int16_t)
{
    return 0;
}

OSErr UnixPathToFSSpec(const char*, int16_t, int32_t, FSSpec*)
{
    return kFailed;
}

OSErr UnixPathToFSSpec(const char*, FSSpec*)
{
    return kFailed;
}

OSErr FullPathToFSSpec(const char*, FSSpec*)
{
    return kFailed;
}

OSErr FullPathToFSSpecFromCurrentFolder(const char*, FSSpec*)
{
    return kFailed;
}

char* FSSpecToFullPath(const FSSpec*)
{
    return nullptr;
}

OSErr CreateUniqueFileName(FSSpec*)
{
    return 1;
}

OSErr CreateTemporaryFileSpec(FSSpec*)
{
    return kFailed;
}

OSErr NewLoadPictFile(const FSSpec*, Handle*)
{
    return kFailed;
}

OSErr CheckImageFileType(const FSSpec*, OSType*)
{
    return kFailed;
}

OSErr ResolveAliasFileMountOption(FSSpec*, bool, bool*, bool*, bool)
{
    return kFailed;
}

OSErr FSpCreateAlias(const FSSpec*, const FSSpec*)
{
    return kFailed;
}

OSErr GetParentFolderSpec(const FSSpec*, FSSpec*)
{
    return kFailed;
}

OSErr EraseFolder(const FSSpec*)
{
    return kFailed;
}

OSErr GetDirID(const FSSpec*, int32_t*)
{
    return kFailed;
}

OSErr GetFileSpecIndex(const FSSpec*, int16_t, FSSpec*)
{
    return kFailed;
}

OSErr FSpGetMoreFileInfo(const FSSpec*, void*)
{
    return kFailed;
}

OSErr GetIconProc(ResType, Handle*, void*)
{
    return kFailed;
}

OSErr GetCustomFolderIcon(const FSSpec*, Handle*)
{
    return kFailed;
}

OSErr GetFileIcon(const FSSpec*, Handle*)
{
    return kFailed;
}

OSErr CopyFile(const FSSpec*, const FSSpec*, uint32_t, KroMCallBackReceiver*, uint32_t)
{
    return kFailed;
}

bool IsDirectory(const FSSpec*)
{
    return false;
}

bool IsExistFile(const FSSpec*)
{
    return false;
}

bool IsFileLocked(const FSSpec*)
{
    return false;
}

bool IsVolumeLocked(int16_t)
{
    return false;
}

bool IsVolEjected(int16_t)
{
    return false;
}

int16_t VRefNumToDrvNum(int16_t)
{
    return 0;
}

bool InOneDesktop(int16_t)
{
    return false;
}

bool FindDesktopDatabase(int16_t)
{
    return false;
}

bool IsSuiteEmpty(Handle)
{
    return true;
}

void GetFinderFilename(const FSSpec*, unsigned char*) {}

void PathNameFromDirID(int32_t, int16_t, unsigned char*) {}

OSErr CopyEachIcon(Handle, Handle)
{
    return resNotFound;
}

OSErr Get1IconSuite(Handle*, int16_t)
{
    return Count1Resources(FourCharCodeOf("ICN#")) == 0 ? resNotFound : kFailed;
}

OSErr GetResourceIcons(Handle*, int16_t)
{
    return Count1Resources(FourCharCodeOf("ICN#")) == 0 ? resNotFound : kFailed;
}

OSErr GetCustomFileIcon(const FSSpec*, Handle*)
{
    return Count1Resources(FourCharCodeOf("ICN#")) == 0 ? resNotFound : kFailed;
}

OSErr TestHandle(ResType, Handle* handle, uint8_t* isEmpty)
{
    if (handle && *handle && isEmpty)
        *isEmpty = 0;
    return noErr;
}

OSErr Get1Icon(ResType type, Handle* icon, const int16_t* id)
{
    if (icon && id)
        *icon = Get1Resource(type, *id);
    return noErr;
}

OSErr CopyOneIcon(ResType, Handle* icon, void*)
{
    if (!icon || !*icon)
        return noErr;
    LoadResource(*icon);
    if (HandToHand(icon) != noErr)
        *icon = nullptr;
    return noErr;
}

int16_t FindGenericIconID(OSType type, uint8_t* inFinderTable)
{
    const GenericIcon* finder = FindIn(std::begin(kFinderIcons), std::end(kFinderIcons), type);
    const GenericIcon* icon = finder ? finder : FindIn(std::begin(kSystemIcons), std::end(kSystemIcons), type);
    if (inFinderTable)
        *inFinderTable = finder ? 1 : 0;
    return icon ? icon->id : kGenericDocumentIconResource;
}

OSErr FindAProcess(OSType, OSType, ProcessSerialNumber*)
{
    // Processes here carry no Mac type and signature, so the walk ends without a match.
    return procNotFound;
}

OSErr ShowByFinder(const FSSpec*, bool)
{
    ProcessSerialNumber finder;
    return FindAProcess(FourCharCodeOf("FNDR"), FourCharCodeOf("MACS"), &finder);
}

OSErr SendFinderOpenAE(const FSSpec*)
{
    ProcessSerialNumber finder;
    return FindAProcess(FourCharCodeOf("FNDR"), FourCharCodeOf("MACS"), &finder);
}
