#include "KroYPathSpecA.h"

#include <new>
#include <string>

#include "KroYPathSpecUtil.h"
#include "KroYStorageFile2.h"
#include "KroZBuffer.h"
#include "KroZKanji.h"
#include "KroZStorageFile.h"
#include "KroZStorageTools.h"
#include "KroZStringUni16.h"
#include "KroZUnicode.h"
#include "ProcessInformation.h"

std::atomic<bool> KroYPathSpecA::ms_bUseKroYStorageFile2{false};

namespace {

constexpr size_t kMaxNameBytes = 255;

// A leaf name the file system can hold: 1 to 255 bytes of UTF-8, no '/'.
bool IsFileSystemName(CFStringRef name)
{
    std::string bytes;
    return name != nullptr && HFSUniStr255ToUTF8(name->m_units.data(), name->m_units.size(), bytes) &&
           !bytes.empty() && bytes.size() <= kMaxNameBytes && bytes.find('/') == std::string::npos;
}

} // namespace

KroYPathSpecA::KroYPathSpecA(KroYPathSpecA const& other)
    : KroYPathSpecBase(other), KroZPathSpecA(other), m_Dir(other.m_Dir), m_File(other.m_File), m_osxfs(other.m_osxfs)
{
}

KroYPathSpecA::KroYPathSpecA(KroYPathSpecDirA const& dir)
{
    tOSXFileSpec const& spec = dir.GetOSXFSObject();
    // A folder that does not exist yet is still named by its text.
    if (spec.IsEmpty())
        Set(dir.GetFullpathString());
    else
        Set(spec);
}

KroYPathSpecA::KroYPathSpecA(KroYPathSpecDirA const& dir, KroYPathSpecFile const& file) : m_Dir(dir), m_File(file)
{
    SyncMacFileSpecObject();
}

KroYPathSpecA::KroYPathSpecA(KroYPathSpecDirA const& dir, KroYPathSpecR const& relative)
    : m_Dir(dir + static_cast<KroYPathSpecDirR>(relative)), m_File(static_cast<KroYPathSpecFile>(relative))
{
    SyncMacFileSpecObject();
}

KroYPathSpecA& KroYPathSpecA::operator=(KroYPathSpecA const& other)
{
    if (this != &other) {
        KroYPathSpecBase::operator=(other);
        m_Dir = other.m_Dir;
        m_File = other.m_File;
        m_osxfs = other.m_osxfs;
    }
    return *this;
}

bool KroYPathSpecA::operator==(KroYPathSpecA const& other) const
{
    if (!IsValid() && !other.IsValid())
        return true;
    return m_Dir == other.m_Dir && m_File == other.m_File;
}

bool KroYPathSpecA::operator!=(KroYPathSpecA const& other) const
{
    return !(*this == other);
}

int KroYPathSpecA::CompareBaseName(KroYPathSpecA const& other) const
{
    const KroZString mine = GetBaseName(1);
    return KroZKanji::jstricmp(mine, other.GetBaseName(1), mine.GetCodePage());
}

bool KroYPathSpecA::IsValid() const
{
    return m_File.KroYPathSpecString::IsValid() && m_Dir.IsValid();
}

bool KroYPathSpecA::IsExist() const
{
    return GetOSXFSObject()->IsExistFileOrDirectory();
}

KroZString KroYPathSpecA::GetDisplayString(int width) const
{
    if (width < 0) {
        KroZString text = AddLastSlash(m_Dir.GetDisplayString(-1));
        text += m_File.GetDisplayString(-1);
        return text;
    }
    const KroZString file = m_File.GetDisplayString(width);
    const int room = width - file.GetLength();
    if (room < 2)
        return file;
    KroZString text = m_Dir.GetDisplayString(room - 1);
    text += '\\';
    text += file;
    return text;
}

int16_t KroYPathSpecA::Read(char const* text, unsigned char bSerialized)
{
    const int16_t status = bSerialized == 0 ? Set(text) : ReadRecords(text);
    if (status != 0)
        Reset();
    return status;
}

int16_t KroYPathSpecA::ReadRecords(char const* text)
{
    Reset();
    if (text == nullptr)
        return 0;
    char const* cursor = text;
    char const* const end = text + KroZString::strlen(text);
    int16_t status = 0;
    while (cursor < end && status == 0) {
        KroYPathSpecUtil::_RECORD record;
        switch (KroYPathSpecUtil::ReadSerializeRecord(&cursor, end, &record)) {
        case KroYPathSpecUtil::RECORD_BAD_TAG:
            return -1;
        case KroYPathSpecUtil::RECORD_OVERRUN:
            return STATUS_RECORD_OVERRUN;
        case KroYPathSpecUtil::RECORD_OK:
            break;
        }
        if (record.tag == '1')
            return STATUS_RENAME_REFUSED;
        KroZString payload(record.payload, record.length, GetCodePageLabel());
        payload.RemoveDoubleQuatation();
        status = Set(payload);
    }
    return status;
}

int16_t KroYPathSpecA::Write(KroZString* target, unsigned char bSerialized) const
{
    KroZString text = getDirectoryStr();
    text.SetCodePage(GetCodePageLabel());
    text += GetFileName();
    if (bSerialized == 0) {
        *target = text;
        return 0;
    }
    KroZString quoted("\"", 0x7FFFFFFF, GetCodePageLabel());
    quoted += text;
    quoted += '"';
    *target = KroYPathSpecUtil::CreateSerializeString('0', quoted);
    return 0;
}

int16_t KroYPathSpecA::Set(char const* text)
{
    if (text == nullptr || *text == '\0') {
        Reset();
        return 0;
    }
    tOSXFileSpec spec;
    if (spec.InitializeWithUTF8String(text))
        return Set(spec);
    // The folder does not exist: the path lives as text until it does.
    Reset();
    const int slash = FindLastDirectory(text);
    if (slash < 0)
        return -1;
    int16_t status = m_File.SetFileName(text + slash + 1);
    if (status == 0)
        status = m_Dir.Set(KroZString(text, slash + 1, GetCodePageLabel()));
    return status;
}

int16_t KroYPathSpecA::Set(tOSXFileSpec const& spec)
{
    m_osxfs = spec;
    if (m_osxfs.IsEmpty())
        return STATUS_NO_FOLDER_REFERENCE;
    int16_t status = 0;
    FSRef own;
    FSRef parent;
    FSCatalogInfo info;
    if (m_osxfs.IsDirectory(true) && m_osxfs.GetFSRef(own) &&
        FSGetCatalogInfo(&own, kFSCatInfoNodeFlags, &info, nullptr, &parent) == noErr) {
        if ((info.nodeFlags & kFSNodeIsDirectoryMask) != 0)
            status = m_Dir.Set(parent);
    } else {
        tOSXFileSpec folder(m_osxfs);
        folder.ClearName();
        FSRef folderRef;
        status = m_Dir.Set(folder.GetFSRef(folderRef) ? &folderRef : nullptr);
    }
    if (status != 0)
        return status;
    CFStringRef name = m_osxfs.CopyFilenameCFStringRef();
    if (CFStringGetLength(name) > 0)
        status = m_File.SetFileNameRef(name);
    else
        m_File.Reset();
    CFRelease(name);
    m_osxfs.ResolveAlias();
    return status;
}

int16_t KroYPathSpecA::Set(FSRef const& ref)
{
    tOSXFileSpec spec;
    spec.InitializeWithFSRef(ref);
    return Set(spec);
}

int16_t KroYPathSpecA::Set(ProcessSerialNumber const& process)
{
    FSRef application;
    ProcessInfoRec info;
    info.processAppRef = &application;
    GetProcessInformation(&process, &info);
    return Set(application);
}

int16_t KroYPathSpecA::Set(CFStringRef path)
{
    tOSXFileSpec spec;
    if (path != nullptr)
        spec.InitializeWithCFStringRef(path);
    return Set(spec);
}

CFStringRef KroYPathSpecA::CopyDispNameRef() const
{
    // No localised display names here: the display name is the catalogue name.
    FSRef ref;
    HFSUniStr255 name;
    if (GetOSXFSObject()->GetFSRef(ref)) {
        if (FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr) != noErr)
            return nullptr;
        return CFStringCreateWithCharacters(nullptr, name.unicode, name.length);
    }
    CFStringRef leaf = m_osxfs.CopyFilenameCFStringRef();
    if (CFStringGetLength(leaf) > 0)
        return leaf;
    CFRelease(leaf);
    return nullptr;
}

int16_t KroYPathSpecA::SetString(KroZString const& text)
{
    const int codePage = text.GetCodePage();
    if (codePage == KroZStringTypeDefine::CODEPAGE_UNSET)
        return -1;
    CFStringRef path = CreateStringRef(text, codePage);
    if (path == nullptr)
        return -1;
    const int16_t status = Set(path);
    CFRelease(path);
    return status;
}

int16_t KroYPathSpecA::Rename(KroYPathSpecA const& newPath)
{
    FSRef ref;
    if (!GetOSXFSObject()->GetFSRef(ref))
        return STATUS_NO_REFERENCE;
    CFStringRef name = newPath.GetOSXFSObject()->CopyFilenameCFStringRef();
    // The file system never renames over an existing item.
    FSRef renamed;
    const bool done = CFStringGetLength(name) > 0 &&
                      FSRenameUnicode(&ref, static_cast<UniCharCount>(CFStringGetLength(name)),
                                      CFStringGetCharactersPtr(name), kTextEncodingUnknown, &renamed) == noErr;
    CFRelease(name);
    return done ? 0 : STATUS_RENAME_REFUSED;
}

void KroYPathSpecA::Reset()
{
    m_Dir.Reset();
    m_File.Reset();
    m_File.DeleteInstance();
    m_osxfs.Clear();
}

int16_t KroYPathSpecA::SetFileName(char const* name)
{
    const int16_t status = m_File.SetFileName(name);
    SyncMacFileSpecObject();
    return status;
}

KroZString KroYPathSpecA::GetFileName() const
{
    return m_File.GetFileName();
}

KroZString KroYPathSpecA::GetDispName() const
{
    CFStringRef name = CopyDispNameRef();
    KroZString text = KroZUnicode::StringRef2MBCS(name, GetCodePage());
    CFRelease(name);
    text.SetCodePage(GetCodePageLabel());
    return text;
}

int16_t KroYPathSpecA::SetBaseName(char const* name)
{
    const int16_t status = m_File.SetBaseName(name);
    SyncMacFileSpecObject();
    return status;
}

int16_t KroYPathSpecA::SetBaseName(KroZString const& name)
{
    const int16_t status = m_File.SetBaseName(name);
    SyncMacFileSpecObject();
    return status;
}

KroZString KroYPathSpecA::GetBaseName(unsigned char bWithDirectory) const
{
    const KroZString base = m_File.GetBaseName();
    if (bWithDirectory == 0 || !m_Dir.IsValid())
        return base;
    // A directory that exists is named by its file-system path, one that does not by its text.
    KroZString text(m_Dir.GetFileAccessObjectSlash(), 0x7FFFFFFF, GetCodePageLabel());
    if (text.IsEmpty())
        text = m_Dir.GetFullpathString();
    text += '/';
    text += base;
    return text;
}

int16_t KroYPathSpecA::SetKind(KroYPathSpecFileKind const& kind)
{
    m_File.SetKind(kind);
    SyncMacFileSpecObject();
    return 0;
}

KroYPathSpecFileKind KroYPathSpecA::GetKind() const
{
    return m_File.GetKind();
}

int16_t KroYPathSpecA::SetAppFileKindID(_APPFILEKIND_ID id)
{
    m_File.SetAppFileKindID(id);
    return 0;
}

KroYPathSpecA::_APPFILEKIND_ID KroYPathSpecA::GetAppFileKindID() const
{
    return m_File.GetAppFileKindID();
}

void KroYPathSpecA::MakeUpperKind()
{
    m_File.MakeUpperKind();
}

void KroYPathSpecA::MakeLowerKind()
{
    m_File.MakeLowerKind();
}

bool KroYPathSpecA::IsDirectory() const
{
    return m_osxfs.IsDirectory(true);
}

bool KroYPathSpecA::Xfer2PathSpecDirA(KroYPathSpecDirA& dir) const
{
    if (!IsDirectory())
        return false;
    dir.Set(*GetOSXFS());
    return true;
}

KroYPathSpecA::operator KroYPathSpecFile() const
{
    return m_File;
}

KroYPathSpecA::operator KroYPathSpecDirA() const
{
    if (!IsDirectory())
        return m_Dir;
    KroYPathSpecDirA parentDir;
    FSRef own;
    FSRef parent;
    if (m_osxfs.GetFSRef(own) && FSGetCatalogInfo(&own, kFSCatInfoNone, nullptr, nullptr, &parent) == noErr)
        parentDir.Set(parent);
    return parentDir;
}

tOSXFileSpec* KroYPathSpecA::GetFileAccessObject() const
{
    return GetOSXFSObject();
}

KroZStorageFile* KroYPathSpecA::CreateStorageFile() const
{
    if (ms_bUseKroYStorageFile2.load())
        return new (std::nothrow) KroYStorageFile2(*this);
    return KroZStorageTools::CreateStorageFile(GetFileAccessObject());
}

int16_t KroYPathSpecA::CreateStorageFile(KroZObjContainer<KroZStorageFile>* holder) const
{
    KroZStorageFile* storage = CreateStorageFile();
    if (storage == nullptr)
        return -1;
    if (holder == nullptr) {
        delete storage;
        return -1;
    }
    holder->ReleaseAndSet(storage, sizeof(KroZStorageFile));
    return 0;
}

KroZDateTime KroYPathSpecA::GetUpdateDateTime() const
{
    KroZDateTime time;
    if (IsValid() && m_osxfs.IsExistFileOrDirectory() && GetOSXFSObject()->IsExistFileOrDirectory())
        time.SetFileLastModifiedDateTime(m_osxfs.GetFullPathUTF8String().c_str());
    return time;
}

int KroYPathSpecA::GetDriveNumber() const
{
    return -1;
}

int16_t KroYPathSpecA::SetDir(KroYPathSpecDirA const& dir)
{
    if (!dir.IsValid())
        return -1;
    m_Dir = dir;
    SyncMacFileSpecObject();
    return 0;
}

int16_t KroYPathSpecA::SetKindString(char const* kind)
{
    KroYPathSpecFileKind fileKind;
    const int16_t status = fileKind.SetKindString(kind);
    if (status != 0)
        return status;
    return SetKind(fileKind);
}

KroZString KroYPathSpecA::GetKindString() const
{
    return GetKind().GetKindString();
}

KroZString KroYPathSpecA::GetFullpathString() const
{
    KroZString text = m_Dir.GetFullpathString();
    text.SetCodePage(GetCodePageLabel());
    if (!text.IsEmpty())
        text += '/';
    text += GetFileName();
    return text;
}

KroZString KroYPathSpecA::getDirectoryStr() const
{
    return AddLastSlash(m_Dir.GetFullpathString());
}

KroZString KroYPathSpecA::GetDisplayStringMBCS(int width) const
{
    const KroZString display = GetDisplayString(width);
    const int codePage = display.GetCodePage();
    if (codePage == KroZStringTypeDefine::CODEPAGE_SYSTEM)
        return display;
    if (codePage != KroZStringTypeDefine::CODEPAGE_UNISHIFTJIS)
        return KroZString("Unrecognized code page.");
    KroZString result(KroZStringTypeDefine::CODEPAGE_SYSTEM);
    KroZStringUni16 units;
    if (KroZUnicode::UniShiftJIS2Unicode(&units, display) != 0 || units.GetLength() == 0)
        return result;
    if (units.GetLength() > (INT32_MAX - 6) / 6)
        return result;
    const int32_t size = units.GetLength() * 6 + 6;
    KroZBuffer<char> bytes;
    if (bytes.NewFunc(size, 1) == nullptr)
        return result;
    if (KroZUnicode::WideCharToMultiByte(units.GetString(), bytes.GetBuffer(), size, 0,
                                         KroZStringTypeDefine::CODEPAGE_SYSTEM, 0) == 0)
        result = bytes.GetBuffer();
    return result;
}

KroZCacheManKey KroYPathSpecA::GetCacheManKey() const
{
    KroZCacheManKey key;
    KroZString text;
    if (Write(&text, 0) != 0 || text.IsEmpty())
        return key;
    for (char const* p = text; *p != '\0'; ++p)
        key.Append16(static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(*p))));
    // An existing file is also known by its identity, so a file replaced under the same name
    // never shares the cached results of the one before.
    FSRef ref;
    FSCatalogInfo info;
    if (GetOSXFSObject()->GetFSRef(ref) &&
        FSGetCatalogInfo(&ref, kFSCatInfoVolume | kFSCatInfoNodeID | kFSCatInfoDataSizes | kFSCatInfoContentMod,
                         &info, nullptr, nullptr) == noErr) {
        key.SetINT64(static_cast<unsigned long long>(info.volume));
        key.SetINT64(static_cast<unsigned long long>(info.nodeID));
        key.SetINT64(info.dataLogicalSize);
        key.SetINT64(static_cast<unsigned long long>(info.contentModDate.seconds));
        key.Append(info.contentModDate.nanoseconds);
    }
    return key;
}

int KroYPathSpecA::GetAttribute() const { return m_osxfs.GetPathAttribute(); }

bool KroYPathSpecA::GetFSRef(FSRef& ref) const
{
    return GetOSXFSObject()->GetFSRef(ref);
}

tOSXFileSpec* KroYPathSpecA::GetOSXFSObject() const
{
    if (m_osxfs.IsEmpty() || !m_osxfs.IsExistParent()) {
        // The directory part may still name its folder by the parent and a name: once that
        // folder exists, its reference is found through them.
        FSRef folder;
        FSCatalogInfo info;
        if (m_Dir.GetOSXFSObject().GetFSRef(folder) &&
            FSGetCatalogInfo(&folder, kFSCatInfoNodeFlags, &info, nullptr, nullptr) == noErr &&
            (info.nodeFlags & kFSNodeIsDirectoryMask) != 0)
            TakeSpecFromDirectory(folder);
    }
    return &m_osxfs;
}

tOSXFileSpec* KroYPathSpecA::GetOSXFS() const
{
    if (m_osxfs.IsEmpty()) {
        const KroZString text = GetFullpathString();
        // The query rebuilds the object, as queries of a path do.
        if (!text.IsEmpty())
            const_cast<KroYPathSpecA*>(this)->SetString(text);
    }
    return &m_osxfs;
}

void KroYPathSpecA::SyncMacFileSpecObject()
{
    tOSXFileSpec& dirSpec = m_Dir.GetOSXFSObject();
    // A folder that is not there (not even its parent) leaves the path as text only, never
    // naming the item of an earlier directory.
    if (dirSpec.IsEmpty()) {
        m_osxfs.Clear();
        return;
    }
    tOSXFileSpec combined(dirSpec);
    switch (combined.CombineFSRefAsDir()) {
    case 0:
        m_Dir.Set(combined);
        break;
    case tOSXFileSpec::STATUS_REFUSED_FORM:
        break;
    case tOSXFileSpec::STATUS_NOT_A_VOLUME_NAME:
        m_osxfs.Clear();
        return;
    default:
        return;
    }
    FSRef folder;
    if (m_Dir.GetOSXFSObject().GetFSRef(folder))
        TakeSpecFromDirectory(folder);
    else
        m_osxfs.Clear();
}

void KroYPathSpecA::TakeSpecFromDirectory(FSRef const& folder) const
{
    CFStringRef name = m_File.GetFileNameRef();
    tOSXFileSpec spec;
    // A name the file system cannot hold names nothing: never the folder itself instead.
    if (!IsFileSystemName(name) || !spec.InitializeWithFSRefAndCFStringRef(folder, name)) {
        m_osxfs.Clear();
        return;
    }
    spec.ResolveAlias();
    m_osxfs = spec;
}
