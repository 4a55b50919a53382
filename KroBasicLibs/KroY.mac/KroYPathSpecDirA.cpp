#include "KroYPathSpecDirA.h"

#include <memory>
#include <string>
#include <vector>

#include "CFStringOperations.h"
#include "KroYPathSpecA.h"
#include "KroYPathSpecUtil.h"
#include "KroZStorageFile.h"
#include "KroZTextScan.h"
#include "KroZUnicode.h"
#include "ProcessInformation.h"

namespace {

constexpr size_t kMaxNameBytes = 255;
// Deeper than any real folder tree; bounds the walk up from a directory.
constexpr int kMaxDeltaSteps = 4096;

// A folder name as the file system takes it: at most 255 bytes of UTF-8, no '/'.
bool ToFileSystemName(KroZString const& name, int codePage, std::vector<UniChar>& units)
{
    CFStringRef string = KroYPathSpecBasicFunctions::CreateStringRef(name, codePage);
    if (string == nullptr)
        return false;
    std::string bytes;
    const bool fits = HFSUniStr255ToUTF8(string->m_units.data(), string->m_units.size(), bytes) &&
                      !bytes.empty() && bytes.size() <= kMaxNameBytes && bytes.find('/') == std::string::npos;
    if (fits)
        units = string->m_units;
    CFRelease(string);
    return fits;
}

bool IsFolder(FSRef const& ref)
{
    FSCatalogInfo info;
    return FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, nullptr, nullptr) == noErr &&
           (info.nodeFlags & kFSNodeIsDirectoryMask) != 0;
}

// The components of a directory text, top first.
std::vector<KroZString> SplitComponents(KroZString const& text)
{
    std::vector<KroZString> components;
    const int length = text.GetLength();
    int end = length;
    for (int i = length - 1; i >= -1; --i) {
        if (i >= 0 && text.GetAt(i) != '/')
            continue;
        if (end - i - 1 > 0)
            components.insert(components.begin(), text.Mid(i + 1, end - i - 1));
        end = i;
    }
    return components;
}

// The specification of a directory text; the root folder too, which the text form of the file
// specification leaves alone.
bool InitializeFromText(tOSXFileSpec& spec, KroZString const& text)
{
    FSRef root;
    if (text == "/")
        return FSMakeRootRef(&root) == noErr && spec.InitializeWithFSRef(root);
    return spec.InitializeWithUTF8String(text);
}

} // namespace

KroYPathSpecDirA::KroYPathSpecDirA() = default;

KroYPathSpecDirA::KroYPathSpecDirA(KroYPathSpecDirA const& other) : KroYPathSpecString(other), m_osxfs(other.m_osxfs) {}

bool KroYPathSpecDirA::operator==(KroYPathSpecString const& other) const
{
    if (!IsValid() && !other.IsValid())
        return true;
    return KroYPathSpecString::operator==(other);
}

bool KroYPathSpecDirA::operator!=(KroYPathSpecString const& other) const
{
    return !(*this == other);
}

bool KroYPathSpecDirA::IsValid() const
{
    return KroYPathSpecString::IsValid() || !m_osxfs.IsEmpty();
}

KroZString KroYPathSpecDirA::GetDisplayString(int width) const
{
    const KroZString text = GetString();
    if (width < 0)
        return text;
    if (width <= 2)
        return KroZString(GetCodePageLabel());
    const int length = text.GetLength();
    if (width >= length)
        return text;
    // The kept tail starts on a character boundary, never inside a character.
    const int wanted = length - (width - 3);
    const KroZTextScanRule rule = KroZTextScanRuleFor(text.GetCodePage());
    char const* bytes = text;
    int start = 0;
    while (start < wanted)
        start += KroZTextCharBytes(bytes + start, rule);
    KroZString shortened("...", 0x7FFFFFFF, text.GetCodePage());
    shortened += text.Mid(start);
    return shortened;
}

int16_t KroYPathSpecDirA::Read(char const* text)
{
    Reset();
    const int16_t status = (text == nullptr || *text == '\0') ? -1 : ReadRecords(text);
    if (status != 0)
        Reset();
    return status;
}

int16_t KroYPathSpecDirA::ReadRecords(char const* text)
{
    char const* cursor = text;
    char const* const end = text + KroZString::strlen(text);
    while (cursor < end) {
        KroYPathSpecUtil::_RECORD record;
        if (KroYPathSpecUtil::ReadSerializeRecord(&cursor, end, &record) != KroYPathSpecUtil::RECORD_OK)
            return -1;
        if (record.tag != '0')
            continue;
        KroZString payload(record.payload, record.length, GetCodePageLabel());
        payload.RemoveDoubleQuatation();
        Set(payload);
    }
    return 0;
}

int16_t KroYPathSpecDirA::Write(KroZString* target) const
{
    KroZString quoted("\"", 0x7FFFFFFF, GetCodePageLabel());
    quoted += GetString();
    quoted += '"';
    *target = KroYPathSpecUtil::CreateSerializeString('0', quoted);
    return 0;
}

KroYPathSpecDirA& KroYPathSpecDirA::operator=(KroYPathSpecDirA const& other)
{
    if (this != &other) {
        ClearCaches();
        KroYPathSpecString::operator=(other);
        m_osxfs = other.m_osxfs;
    }
    return *this;
}

bool KroYPathSpecDirA::operator!=(KroYPathSpecDirA const& other) const
{
    return !(*this == other);
}

bool KroYPathSpecDirA::operator==(KroYPathSpecDirA const& other) const
{
    if (!IsValid() && !other.IsValid())
        return true;
    if (m_osxfs.IsEmpty() || other.m_osxfs.IsEmpty()) {
        if (!KroYPathSpecString::IsValid() || !other.KroYPathSpecString::IsValid())
            return false;
        return KroYPathSpecString::operator==(other);
    }
    return m_osxfs == other.m_osxfs;
}

int KroYPathSpecDirA::GetDriveNumber() const
{
    return -1;
}

int16_t KroYPathSpecDirA::Set(char const* text)
{
    return Set(KroZString(text == nullptr ? "" : text, 0x7FFFFFFF, GetCodePageLabel()));
}

int16_t KroYPathSpecDirA::Set(KroZString const& text)
{
    KroZString work(text);
    if (text.GetCodePage() != GetCodePage()) {
        KroZString converted(GetCodePageLabel());
        if (KroZUnicode::MBCS2MBCS(&converted, GetCodePage(), text, text.GetCodePage(), 0) == 0)
            work = converted;
    }
    ClearCaches();
    if (work.IsEmpty()) {
        Reset();
        return 0;
    }
    SetTextOnly(work);
    tOSXFileSpec spec;
    if (InitializeFromText(spec, m_String) && spec.IsDirectory(true))
        return Set(spec);
    m_osxfs.Clear();
    return 0;
}

void KroYPathSpecDirA::SetTextOnly(KroZString const& text)
{
    // A text replaces whatever CFString the directory was given before.
    ReplaceStringRef(nullptr);
    SetStringWithSlush(text);
}

int16_t KroYPathSpecDirA::Set(CFStringRef path)
{
    tOSXFileSpec spec;
    if (path != nullptr && spec.InitializeWithCFStringRef(path))
        return Set(spec);
    ClearCaches();
    m_osxfs.Clear();
    SetStringRef(path);
    return 0;
}

int16_t KroYPathSpecDirA::Set(tOSXFileSpec const& spec)
{
    ClearCaches();
    m_osxfs = spec;
    ReplaceStringRef(nullptr);
    LabelText();
    // Names come from the file system as they are: a '\' in a name is part of it.
    KroZString path = spec.GetFullPath();
    path.SetCodePage(GetCodePageLabel());
    m_String = AddLastSlash(path);
    return 0;
}

int16_t KroYPathSpecDirA::Set(FSRef const* ref)
{
    if (ref == nullptr)
        return 1;
    tOSXFileSpec spec;
    spec.InitializeWithFSRef(*ref);
    return Set(spec);
}

int16_t KroYPathSpecDirA::Set(FSRef const& ref)
{
    return Set(&ref);
}

int16_t KroYPathSpecDirA::Set(CFURLRef url)
{
    FSRef ref;
    if (url == nullptr || !CFURLGetFSRef(url, &ref))
        return -1;
    return Set(&ref);
}

int16_t KroYPathSpecDirA::Set(ProcessSerialNumber const& process)
{
    // The application is its executable file here; its folder stands for the bundle.
    FSRef application;
    FSRef folder;
    ProcessInfoRec info;
    info.processAppRef = &application;
    if (GetProcessInformation(&process, &info) != noErr ||
        FSGetCatalogInfo(&application, kFSCatInfoNone, nullptr, nullptr, &folder) != noErr)
        return -1;
    return Set(&folder);
}

CFStringRef KroYPathSpecDirA::CopyDisplayNameRef() const
{
    // No localised display names here: the display name is the catalogue name.
    FSRef ref;
    HFSUniStr255 name;
    if (GetFSRef(ref) == 0 || FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, &name, nullptr) != noErr)
        return nullptr;
    return CFStringCreateWithCharacters(nullptr, name.unicode, name.length);
}

void KroYPathSpecDirA::Reset()
{
    ReplaceStringRef(nullptr);
    m_String.Empty();
    ClearCaches();
    m_osxfs.Clear();
}

KroYPathSpecDirA KroYPathSpecDirA::operator+(KroYPathSpecDirR const& relative) const
{
    KroYPathSpecDirA sum;
    sum.KroYPathSpecBase::operator=(*this);
    if (!m_osxfs.IsEmpty())
        ResolveRelative(relative, sum);
    // The text keeps the relative steps literally; the file spec holds where they lead.
    KroZString text = AddLastSlash(GetString());
    text += relative.GetString();
    sum.ClearCaches();
    sum.ReplaceStringRef(nullptr);
    sum.m_String = text;
    return sum;
}

void KroYPathSpecDirA::ResolveRelative(KroYPathSpecDirR const& relative, KroYPathSpecDirA& result) const
{
    FSRef current;
    if (!GetOSXFSObject().IsDirectory(true) || !m_osxfs.GetFSRef(current))
        return;
    KroZString text = relative.GetString();
    const int length = text.GetLength();
    if (length > 1 && text.GetAt(length - 1) == '/')
        text = text.Left(length - 1);
    CFStringRef string = CreateStringRef(text, GetCodePage());
    if (string == nullptr)
        return;
    const std::vector<std::vector<UniChar>> components = CFStringSplitAtUnit(string, '/');
    CFRelease(string);
    const std::vector<UniChar> parentStep = {'.', '.'};
    for (size_t i = 0; i < components.size(); ++i) {
        std::vector<UniChar> const& component = components[i];
        if (component.empty())
            continue;
        if (component == parentStep) {
            FSRef parent;
            if (FSGetCatalogInfo(&current, kFSCatInfoNone, nullptr, nullptr, &parent) != noErr)
                return;
            current = parent;
            continue;
        }
        std::string bytes;
        if (!HFSUniStr255ToUTF8(component.data(), component.size(), bytes) || bytes.size() > kMaxNameBytes)
            return;
        FSRef found;
        if (FSMakeFSRefUnicode(&current, component.size(), component.data(), 0, &found) != noErr) {
            if (i + 1 == components.size()) {
                CFStringRef name = CFStringCreateWithCharacters(nullptr, component.data(),
                                                                static_cast<CFIndex>(component.size()));
                tOSXFileSpec missing;
                if (missing.InitializeWithFSRefAndCFStringRef(current, name))
                    result.Set(missing);
                CFRelease(name);
            }
            return;
        }
        current = found;
    }
    tOSXFileSpec reached;
    if (reached.InitializeWithFSRef(current))
        result.Set(reached);
}

KroYPathSpecA KroYPathSpecDirA::operator+(KroYPathSpecFile const& file) const
{
    return KroYPathSpecA(*this, file);
}

KroYPathSpecA KroYPathSpecDirA::operator+(KroYPathSpecR const& relative) const
{
    return KroYPathSpecA(*this, relative);
}

int16_t KroYPathSpecDirA::GetDelta(KroYPathSpecDirA const& base, KroYPathSpecDirR& relative) const
{
    if (base == *this)
        return 1;
    KroYPathSpecDirA current(*this);
    KroZString steps(GetCodePageLabel());
    for (int i = 0; i < kMaxDeltaSteps; ++i) {
        FSRef ref;
        if (current.GetFSRef(ref) != 0 && current.IsRootDirectory())
            return -1;
        const KroYPathSpecA asPath = current.Xfer2PathSpecA();
        const KroYPathSpecDirA parent = static_cast<KroYPathSpecDirA>(asPath);
        if (parent == current)
            return -1;
        // The whole folder name is the step: a dot in a folder name starts no extension.
        KroZString step = asPath.GetFileName();
        step += '/';
        step += steps;
        steps = step;
        current = parent;
        if (current == base) {
            KroYPathSpecDirR delta;
            delta.KroYPathSpecBase::operator=(current);
            delta.SetStringNoConvertSlash(steps);
            relative = delta;
            return 0;
        }
    }
    return -1;
}

KroYPathSpecDirA::operator KroYPathSpecFolder() const
{
    // The name is taken as the file system holds it; a '\' in it is no separator.
    KroYPathSpecFolder folder;
    folder.SetBaseName(Xfer2PathSpecA().GetFileName());
    return folder;
}

char const* KroYPathSpecDirA::GetFileAccessObject() const
{
    if (m_FileAccessObject.IsEmpty()) {
        m_FileAccessObject.SetCodePage(GetCodePageLabel());
        MakeUpBackSlushPathString(&m_FileAccessObject, GetString());
    }
    return m_FileAccessObject;
}

char const* KroYPathSpecDirA::GetFileAccessObjectSlash() const
{
    if (m_FileAccessObjectSlash.IsEmpty())
        m_FileAccessObjectSlash = m_osxfs.GetFullPath();
    return m_FileAccessObjectSlash;
}

int16_t KroYPathSpecDirA::CreateDirectoryRecursive()
{
    const KroZString text = GetString();
    if (text.IsEmpty())
        return 0;
    if (text == "/")
        return 1;
    FSRef current;
    if (FSMakeRootRef(&current) != noErr)
        return 0;
    std::string runningPath;
    for (KroZString const& component : SplitComponents(text)) {
        std::vector<UniChar> units;
        if (!ToFileSystemName(component, GetCodePage(), units))
            return 0;
        runningPath += '/';
        runningPath += static_cast<char const*>(component);
        FSRef found;
        OSErr err = FSMakeFSRefUnicode(&current, units.size(), units.data(), 0, &found);
        if (err == fnfErr)
            err = FSCreateDirectoryUnicode(&current, units.size(), units.data(), &found);
        if (err != noErr && FSPathMakeRef(runningPath.c_str(), &found, nullptr) != noErr)
            return 0;
        bool isAlias = false;
        bool isFolder = false;
        if (FSIsAliasFile(&found, &isAlias, &isFolder) != noErr)
            return 0;
        bool wasAliased = false;
        if (isAlias && FSResolveAliasFile(&found, &isFolder, &wasAliased) != noErr)
            return 0;
        // A file on the way (or at the end) is no directory to go on in.
        if (!IsFolder(found))
            return 0;
        current = found;
    }
    Set(static_cast<char const*>(text));
    return 1;
}

int16_t KroYPathSpecDirA::RemoveDirectory()
{
    FSRef ref;
    if (!IsEmptyDirA() || !IsExistDirectory() || !m_osxfs.GetFSRef(ref))
        return 0;
    // Only an empty folder is removed; a folder that could not be listed is left alone.
    if (FSDeleteObject(&ref) != noErr)
        return 0;
    ClearCaches();
    m_osxfs.Clear();
    return 1;
}

bool KroYPathSpecDirA::IsEmptyDirA() const
{
    FSRef ref;
    FSIterator iterator = nullptr;
    if (GetFSRef(ref) == 0 || FSOpenIterator(&ref, &iterator) != noErr)
        return true;
    FSRef refs[10];
    ItemCount count = 0;
    const OSErr err = FSGetCatalogInfoBulk(iterator, 10, &count, refs);
    FSCloseIterator(iterator);
    if (err != noErr && err != kFMNoMoreItemsErr)
        return true;
    return count == 0;
}

int16_t KroYPathSpecDirA::Validate()
{
    ClearCaches();
    Set(GetString());
    return m_osxfs.IsEmpty() ? 0 : 1;
}

KroZString KroYPathSpecDirA::GetFullpathString() const
{
    KroZString text = GetString();
    text.SetCodePage(GetCodePageLabel());
    const int length = text.GetLength();
    if (length > 0 && (text.GetAt(length - 1) == '/' || text.GetAt(length - 1) == '\\'))
        return text.Left(length - 1);
    return text;
}

tOSXFileSpec& KroYPathSpecDirA::GetOSXFSObject() const
{
    if (m_osxfs.IsEmpty()) {
        ClearCaches();
        const KroZString text = GetString();
        if (!text.IsEmpty())
            InitializeFromText(m_osxfs, text);
    }
    return m_osxfs;
}

int16_t KroYPathSpecDirA::GetFSRef(FSRef& ref) const
{
    return IsExistDirectory() && m_osxfs.GetFSRef(ref) ? 1 : 0;
}

KroZString KroYPathSpecDirA::GetDisplayName() const
{
    CFStringRef name = CopyDisplayNameRef();
    KroZString text = KroZUnicode::StringRef2MBCS(name, GetCodePage());
    CFRelease(name);
    if (text.IsEmpty())
        text = GetFileAccessObject();
    text.SetCodePage(GetCodePageLabel());
    return text;
}

bool KroYPathSpecDirA::IsExistDirectory() const
{
    tOSXFileSpec& spec = GetOSXFSObject();
    return spec.IsDirectory(true) && spec.IsExistFileOrDirectory();
}

bool KroYPathSpecDirA::IsRootDirectory() const
{
    // The top of a volume: the root folder, or a folder mounted on a folder of another volume.
    FSRef ref;
    FSRef parent;
    FSCatalogInfo parentInfo;
    if (GetFSRef(ref) == 0)
        return false;
    if (ref.path == "/")
        return true;
    return FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &parent) == noErr &&
           FSGetCatalogInfo(&parent, kFSCatInfoVolume, &parentInfo, nullptr, nullptr) == noErr &&
           parentInfo.volume != ref.device;
}

int KroYPathSpecDirA::GetAttribute() const { return m_osxfs.GetPathAttribute(); }

int64_t KroYPathSpecDirA::GetAvailableBytes() const
{
    return -1;
}

KroYPathSpecDirA& KroYPathSpecDirA::operator+=(KroYPathSpecDirR const& relative)
{
    const KroYPathSpecDirA sum = *this + relative;
    *this = sum;
    return *this;
}

int16_t KroYPathSpecDirA::MakeEmpty(unsigned char& bEmpty, unsigned char&)
{
    if (bEmpty == 0 || !IsExistDirectory())
        return 0;
    return m_osxfs.DeleteDirectory(false) == noErr ? 1 : 0;
}

KroYPathSpecA KroYPathSpecDirA::Xfer2PathSpecA() const
{
    KroYPathSpecA path;
    FSRef ref;
    if (GetFSRef(ref) != 0) {
        tOSXFileSpec own;
        own.InitializeWithFSRef(ref);
        path.Set(own);
    } else if (m_osxfs.IsExistParent()) {
        path.Set(m_osxfs);
    } else {
        path.Set(GetFullpathString());
    }
    return path;
}

KroYPathSpecFile KroYPathSpecDirA::GetFolderName() const
{
    return static_cast<KroYPathSpecFile>(Xfer2PathSpecA());
}

KroYPathSpecDirA KroYPathSpecDirA::GetParent() const
{
    return static_cast<KroYPathSpecDirA>(Xfer2PathSpecA());
}

int16_t KroYPathSpecDirA::IsWritable() const
{
    KroYPathSpecA first = *this + KroYPathSpecFile("$$$KRO_WrChk00.$$$");
    KroYPathSpecA second(first);
    second.SetBaseName("$$$KRO_WrChk01");
    for (KroYPathSpecA const* probe : {&first, &second}) {
        tOSXFileSpec* spec = probe->GetOSXFSObject();
        if (spec->IsExistFileOrDirectory())
            spec->DeleteFile();
    }
    std::unique_ptr<KroZStorageFile> storage(first.CreateStorageFile());
    if (!storage)
        return -1;
    if (storage->Create(KroZFile::EOpenPerm_ReadWrite) != 0)
        return -2;
    static const char kProbe[] = "ABCDEFGHIJ";
    int32_t written = 0;
    const int16_t writeStatus = storage->KroZFile::Write(kProbe, 10, &written);
    storage->Close();
    if (writeStatus != 0 || written != 10)
        return -3;
    tOSXFileSpec* firstSpec = first.GetOSXFSObject();
    if (!firstSpec->IsExistFileOrDirectory())
        return -4;
    uint64_t length = 0;
    if (firstSpec->GetLogicalFileLength(length) != 0 || length != 10)
        return -5;
    FSRef ref;
    if (!firstSpec->GetFSRef(ref))
        return -6;
    if (first.Rename(second) != 0)
        return -6;
    if (!second.GetOSXFSObject()->IsExistFileOrDirectory())
        return -7;
    if (first.GetOSXFSObject()->IsExistFileOrDirectory())
        return -8;
    if (second.GetOSXFSObject()->DeleteFile() != noErr)
        return -9;
    return 0;
}

KroYPathSpecDirA KroYPathSpecDirA::GetFrameWorkDirA()
{
    return KroYPathSpecDirA();
}

void KroYPathSpecDirA::ClearCaches() const
{
    m_FileAccessObject.Empty();
    m_FileAccessObjectSlash.Empty();
}
