#include "KroYPathSpecUtil.h"

#include <cstring>
#include <mutex>

#include "FileManager.h"
#include "FileTransfer.h"
#include "KroYWinFunctions.h"
#include "KroZDebug.h"
#include "KroZKanji.h"
#include "tOSXFileSpec.h"

namespace {

KroZString EngineText(std::string const& utf8)
{
    return KroZString(utf8.c_str(), 0x7FFFFFFF, KroZStringTypeDefine::CODEPAGE_UTF8)
        .Convert(KroZString::ms_DefaultCodePage.load());
}

// The engine's private temporary folder, made on first request and removed at shut-down.
class EngineTemporaryFolder {
public:
    ~EngineTemporaryFolder() { Release(); }

    bool Get(std::string& path)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Path.empty() && FSMakePrivateTemporaryFolder("lumivane", m_Path) != kFMNoErr)
            m_Path.clear();
        path = m_Path;
        return !path.empty();
    }

    void Release()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Path.empty())
            return;
        // Only the folder this process made goes, and links inside it are removed, not followed.
        // Named by reference, so that shut-down converts no text.
        FSRef ref;
        bool isFolder = false;
        if (FSPathMakeRef(m_Path.c_str(), &ref, &isFolder) == kFMNoErr && isFolder)
            tOSXFileSpec(ref).DeleteDirectory(true);
        m_Path.clear();
    }

    static EngineTemporaryFolder& Instance()
    {
        static EngineTemporaryFolder instance;
        return instance;
    }

private:
    std::mutex m_Lock;
    std::string m_Path;  // guarded by m_Lock
};

struct KindDescription {
    int id;
    char const* text;
};

constexpr KindDescription kKindDescriptions[] = {
    {100, "Tiff Image"}, {200, "Tiff Image"}, {210, "Tiff Image"}, {220, "Tiff Image"}, {230, "Tiff Image"},
    {240, "Tiff Image"}, {250, "Tiff Image"}, {260, "Tiff Image"}, {270, "Tiff Image"}, {280, "Tiff Image"},
    {300, "Tiff Image"}, {348, "Tiff Image"}, {400, "Tiff Image"},
    {101, "Jpeg Image"}, {201, "Jpeg Image"}, {211, "Jpeg Image"}, {221, "Jpeg Image"}, {231, "Jpeg Image"},
    {241, "Jpeg Image"}, {251, "Jpeg Image"}, {261, "Jpeg Image"}, {271, "Jpeg Image"}, {281, "Jpeg Image"},
    {301, "Jpeg Image"}, {349, "Jpeg Image"}, {401, "Jpeg Image"}, {610, "Jpeg Image"},
    {102, "Thumbnail Image"},
    {120, "Digital Negative"}, {121, "Digital Negative"},
    {150, "Photoshop Document"},
    {202, "Canon Raw Image"},
    {203, "Canon Raw Tiff Image"},
    {204, "Canon Raw Image Vol.2"},
    {212, "Nikon Raw Image"},
    {213, "Nikon Coolpix Raw Image"},
    {222, "Olympus Raw Image"},
    {232, "Minolta Raw Image"},
    {242, "Vorlan Raw Image"},
    {252, "Fuji Raw Image"},
    {272, "Kodak Raw Image"}, {273, "Kodak Raw Image"},
    {282, "Mamiya Raw Image"},
    {283, "Mamiya Raw(PRV) Image"},
    {302, "Epson Raw Image"},
    {312, "Panasonic Raw Image"}, {313, "Panasonic Raw Image"},
    {314, "Leica Raw Image"},
    {322, "Sony Raw Image"},
    {332, "Sony Raw Image Vol.2"},
    {352, "PhaseOne Raw Tiff Image"},
    {360, "Sigma Raw Image"},
    {370, "Leaf Raw Image"},
    {384, "SAMSUNG Raw Image"},
};

} // namespace

// The path as the system calls take it (UTF-8); empty when it has no text or cannot convert.
std::string KroYPathSpecUtil::SystemPath(KroZString const& text)
{
    if (text.IsEmpty())
        return std::string();
    const KroZString utf8 = text.Convert(KroZStringTypeDefine::CODEPAGE_UTF8);
    return std::string(static_cast<char const*>(utf8));
}

std::string KroYPathSpecUtil::SystemPath(KroYPathSpecA const& path)
{
    return SystemPath(path.GetFullpathString());
}


// ---- Creation, queries and special folders ----

int16_t KroYPathSpecUtil::CreateFile(KroYPathSpecA const& path, _CREATE_FILE_FLAG)
{
    tOSXFileSpec spec(*path.GetOSXFSObject());
    if (spec.IsEmpty())
        return kFMDirNotFoundErr;
    return spec.CreateFile();
}

int16_t KroYPathSpecUtil::CreateFileNoClose(KroYPathSpecA const& path, _CREATE_FILE_FLAG, _CREATE_FILE_ATTRIBUTE,
                                                 _CREATE_FILE_FILEFLAG, short& forkRefNum)
{
    tOSXFileSpec spec(*path.GetOSXFSObject());
    spec.CreateFile();
    return spec.OpenFork(fsRdWrPerm, forkRefNum) == 0 ? 0 : -1;
}

int16_t KroYPathSpecUtil::WriteFile(KroYPathSpecA const& path, char const* text)
{
    if (!text)
        return -1;
    const std::string target = SystemPath(path);
    if (target.empty())
        return -1;
    return FSWriteFileAtomically(target.c_str(), text, std::strlen(text)) == kFMNoErr ? 0 : -1;
}

bool KroYPathSpecUtil::IsExistFile(KroYPathSpecA const& path)
{
    return path.GetOSXFSObject()->IsExistFileOrDirectory();
}

bool KroYPathSpecUtil::IsValidFile(KroYPathSpecA const& path)
{
    return IsExistFile(path);
}

bool KroYPathSpecUtil::IsValidDirectory(KroYPathSpecDirA const& folder)
{
    return folder.GetOSXFSObject().IsExistFileOrDirectory();
}

bool KroYPathSpecUtil::IsValidFilePath(KroYPathSpecA const&)
{
    KroZDebug::Assert(0, "KroBasicLibs/KroY.mac/KroYPathSpec", __LINE__,
                      "KroYPathSpecUtil::IsValidFilePath() : There is no coding.", 1);
    return true;
}

bool KroYPathSpecUtil::IsAbsolutePath(char const* text)
{
    return text && text[0] == '/';
}

int KroYPathSpecUtil::CompFilePath(char const* first, char const* second)
{
    return KroZKanji::jstricmp(first, second);
}

int KroYPathSpecUtil::GetFileSize(KroYPathSpecA const& path)
{
    uint64_t length = 0;
    if (path.GetOSXFSObject()->GetLogicalFileLength(length) != 0)
        return -1;
    return static_cast<int>(static_cast<uint32_t>(length));
}

uint64_t KroYPathSpecUtil::GetFileSize64U(KroYPathSpecA const& path)
{
    uint64_t length = 0;
    return path.GetOSXFSObject()->GetLogicalFileLength(length) == 0 ? length : UINT64_MAX;
}

KroZDateTime KroYPathSpecUtil::GetUpdateTime(KroYPathSpecA const& path)
{
    KroZDateTime result;
    DateTimeRec modified;
    if (path.GetOSXFSObject()->GetCreateAndModifyDateTime(nullptr, &modified) == 0)
        result.SetTime(modified.year, modified.month, modified.day, modified.hour, modified.minute, modified.second,
                       KroZDateTime::ISDST_AUTO);
    return result;
}

KroZDateTime KroYPathSpecUtil::GetCreateTime(KroYPathSpecA const&)
{
    return KroZDateTime();
}

int16_t KroYPathSpecUtil::SetFileUpdateTime(KroYPathSpecA const& path)
{
    const std::string target = SystemPath(path);
    return !target.empty() && FSTouchModificationTime(target.c_str()) == kFMNoErr ? 0 : -1;
}

int16_t KroYPathSpecUtil::SetFileUpdateTime(KroZListTemplate<KroYPathSpecA> const&)
{
    return 0;
}

int16_t KroYPathSpecUtil::GetOSTemporaryDirA(KroYPathSpecDirA* folder)
{
    std::string path;
    if (!folder || !EngineTemporaryFolder::Instance().Get(path))
        return -1;
    return folder->Set(EngineText(path));
}

void KroYPathSpecUtil::ReleaseTemporaryFolder()
{
    EngineTemporaryFolder::Instance().Release();
}

int16_t KroYPathSpecUtil::GetTemporaryDirA(KroYPathSpecDirA* folder, char* const* entries)
{
    if (!folder || !entries || !entries[0])
        return -1;
    int16_t status = -1;
    for (char* const* entry = entries; *entry; ++entry) {
        char const* value = nullptr;
        if (KroZString::strnicmp(*entry, "tmp=", 4) == 0)
            value = *entry + 4;
        else if (KroZString::strnicmp(*entry, "temp=", 5) == 0)
            value = *entry + 5;
        if (!value)
            continue;
        status = folder->Set(value);
        if (status == 0)
            return 0;
    }
    return status;
}

int16_t KroYPathSpecUtil::GetCurrentDirectoryA(KroYPathSpecDirA* folder)
{
    std::string path;
    if (!folder || FSGetWorkingFolder(path) != kFMNoErr)
        return -1;
    return folder->Set(EngineText(path));
}

KroZString KroYPathSpecUtil::GetFileKindDescriptionString(_APPFILEKIND_ID id)
{
    for (KindDescription const& entry : kKindDescriptions) {
        if (entry.id == static_cast<int>(id))
            return KroZString(entry.text);
    }
    return KroZString("Unknown");
}
