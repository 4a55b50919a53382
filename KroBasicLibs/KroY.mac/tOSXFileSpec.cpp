#include "tOSXFileSpec.h"

#include <cstring>
#include <vector>

#include "CalendarTime.h"
#include "FileStatus.h"
#include "tTextConvert.h"

namespace {

constexpr ItemCount kDeleteBatch = 100;
constexpr int16_t kLargestForkRefNum = 32767;

TextEncoding EngineTextEncoding()
{
    return KroZString::ms_DefaultCodePage.load() == KroZStringTypeDefine::CODEPAGE_UTF8 ? kCFStringEncodingUTF8
                                                                                        : CFStringGetSystemEncoding();
}

// Engine text into a name; false when it cannot be converted or needs more than 255 units.
bool EngineTextToName(const char* text, HFSUniStr255& name)
{
    if (!text)
        return false;
    std::string utf8;
    if (TextEncodingConvert(EngineTextEncoding(), kCFStringEncodingUTF8, text, std::strlen(text), utf8) != 0)
        return false;
    return UTF8ToHFSUniStr255(utf8, name);
}

bool UTF8ToEngineText(const std::string& utf8, std::string& text)
{
    return TextEncodingConvert(kCFStringEncodingUTF8, EngineTextEncoding(), utf8.data(), utf8.size(), text) == 0;
}

bool NameFromUnits(const UniChar* units, size_t count, HFSUniStr255& name)
{
    if (count > 255 || (count > 0 && !units))
        return false;
    HFSUniStr255 out;
    if (count > 0)
        std::memcpy(out.unicode, units, count * sizeof(UniChar));
    out.length = uint16_t(count);
    name = out;
    return true;
}

DateTimeRec BreakDownGMT(const UTCDateTime& date)
{
    CalendarFields fields {};
    int weekday = 0;
    UTCCalendarFromSeconds(int64_t(date.seconds) - kSecondsFrom1904To1970, fields, weekday);
    DateTimeRec record;
    record.year = int16_t(fields.year);
    record.month = int16_t(fields.month);
    record.day = int16_t(fields.day);
    record.hour = int16_t(fields.hour);
    record.minute = int16_t(fields.minute);
    record.second = int16_t(fields.second);
    record.dayOfWeek = int16_t(weekday);
    return record;
}

// The creation and content-modification dates of the object this file spec names.
bool GetDates(const tOSXFileSpec& spec, FSCatalogInfo& info)
{
    FSRef ref;
    return spec.GetFSRef(ref) &&
           FSGetCatalogInfo(&ref, kFSCatInfoCreateDate | kFSCatInfoContentMod, &info, nullptr, nullptr) == kFMNoErr;
}

// Splits a file name at its last '.'; npos when there is none.
size_t LastDot(const std::string& name)
{
    return name.rfind('.');
}

} // namespace

tOSXFileSpec::tOSXFileSpec() : m_VolumeNameFlag(-1) {}

tOSXFileSpec::tOSXFileSpec(const char* path) : tOSXFileSpec()
{
    InitializeWithUTF8String(path);
}

tOSXFileSpec::tOSXFileSpec(CFStringRef path) : tOSXFileSpec()
{
    InitializeWithCFStringRef(path);
}

tOSXFileSpec::tOSXFileSpec(const FSRef& ref) : tOSXFileSpec()
{
    SetAndNormalizeByFSRef(ref);
}

tOSXFileSpec::tOSXFileSpec(const FSRef& folder, const char* name) : tOSXFileSpec()
{
    InitializeWithFSRefAndUTF8Name(folder, name);
}

tOSXFileSpec::tOSXFileSpec(const FSRef& folder, CFStringRef name) : tOSXFileSpec()
{
    InitializeWithFSRefAndCFStringRef(folder, name);
}

tOSXFileSpec::tOSXFileSpec(const FSSpec&) : tOSXFileSpec() {}

tOSXFileSpec::tOSXFileSpec(int16_t, int32_t) : tOSXFileSpec() {}

tOSXFileSpec::tOSXFileSpec(const tOSXFileSpec& other) : tOSXFileSpec()
{
    *this = other;
}

tOSXFileSpec& tOSXFileSpec::operator=(const tOSXFileSpec& other)
{
    if (this == &other)
        return *this;
    m_VolumeNameFlag = other.m_VolumeNameFlag;
    if (!other.m_pFolderRef) {
        Clear();
        return *this;
    }
    m_pFolderRef = std::make_unique<FSRef>(*other.m_pFolderRef);
    m_Name = other.m_Name;
    return *this;
}

tOSXFileSpec::~tOSXFileSpec() = default;

bool tOSXFileSpec::InitializeWithUTF8String(const char* path)
{
    if (!path || !*path)
        return false;
    std::string text(path);
    if (text == "/")
        return true;
    if (text[0] == '/')
        text.erase(0, 1);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', start)) {
        pieces.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    std::vector<std::string> components;
    for (const std::string& piece : pieces) {
        if (piece.empty() || (piece == ".." && components.empty())) {
            Clear();
            return false;
        }
        if (piece == "..")
            components.pop_back();
        else if (piece != ".")
            components.push_back(piece);
    }
    if (components.empty())
        return true;
    std::vector<HFSUniStr255> names(components.size());
    for (size_t i = 0; i < components.size(); ++i) {
        if (!EngineTextToName(components[i].c_str(), names[i])) {
            Clear();
            return false;
        }
    }
    if (!InitializeFromNames(names, false)) {
        Clear();
        return false;
    }
    return true;
}

bool tOSXFileSpec::InitializeWithCFStringRef(CFStringRef path)
{
    if (!path)
        return false;
    const CFIndex length = CFStringGetLength(path);
    const UniChar* units = CFStringGetCharactersPtr(path);
    if (length == 1 && units[0] == '/') {
        FSRef root;
        return FSMakeRootRef(&root) == kFMNoErr && SetAndNormalizeByFSRef(root);
    }
    std::vector<HFSUniStr255> names;
    CFIndex start = 0;
    for (CFIndex i = 0; i <= length; ++i) {
        if (i < length && units[i] != '/')
            continue;
        HFSUniStr255 name;
        if (!NameFromUnits(units ? units + start : nullptr, size_t(i - start), name))
            return false;
        names.push_back(name);
        start = i + 1;
    }
    return InitializeFromNames(names, true);
}

bool tOSXFileSpec::InitializeFromNames(const std::vector<HFSUniStr255>& names, bool resolveLastAlias)
{
    FSRef current;
    if (names.empty() || FSMakeRootRef(&current) != kFMNoErr)
        return false;
    for (size_t i = 0; i < names.size(); ++i) {
        bool isAlias = false;
        if (FSIsAliasFile(&current, &isAlias, nullptr) != kFMNoErr)
            return false;
        if (isAlias && FSResolveAliasFile(&current, nullptr, nullptr) != kFMNoErr)
            return false;
        FSRef found;
        const OSErr err = LookUp(current, names[i], found);
        const bool last = i + 1 == names.size();
        if (err == kFMNoErr && !last) {
            current = found;
        } else if (err == kFMNoErr) {
            if (resolveLastAlias) {
                if (FSIsAliasFile(&found, &isAlias, nullptr) != kFMNoErr)
                    return false;
                if (isAlias && FSResolveAliasFile(&found, nullptr, nullptr) != kFMNoErr)
                    return false;
            }
            tOSXFileSpec normalised;
            if (!normalised.SetAndNormalizeByFSRef(found))
                return false;
            SetParentFSRef(*normalised.m_pFolderRef);
            m_Name = normalised.m_Name;
            return true;
        } else if (err == kFMFileNotFoundErr && last) {
            SetParentFSRef(current);
            m_Name = ConvertFileNameForBSD(names[i]);
            return true;
        } else {
            return false;
        }
    }
    return false;
}

bool tOSXFileSpec::InitializeWithFSRef(const FSRef& ref)
{
    return SetAndNormalizeByFSRef(ref);
}

bool tOSXFileSpec::SetAndNormalizeByFSRef(const FSRef& ref)
{
    FSCatalogInfo info;
    HFSUniStr255 name;
    FSRef parent;
    if (FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info, &name, &parent) != kFMNoErr) {
        Clear();
        return false;
    }
    if (info.nodeFlags & kFSNodeIsDirectoryMask) {
        SetParentFSRef(ref);
        ClearName();
    } else {
        SetParentFSRef(parent);
        m_Name = ConvertFileNameForBSD(name);
    }
    return true;
}

bool tOSXFileSpec::InitializeWithFSRefAndUTF8Name(const FSRef& folder, const char* name)
{
    SetParentFSRef(folder);
    SetFileNameUTF8String(name);
    return true;
}

bool tOSXFileSpec::InitializeWithFSRefAndCFStringRef(const FSRef& folder, CFStringRef name)
{
    SetParentFSRef(folder);
    SetFileNameCFStringRef(name);
    return true;
}

bool tOSXFileSpec::InitializeWithFSSpec(const FSSpec&)
{
    return false;
}

bool tOSXFileSpec::InitializeWithVRefNumAndDirectoryID(int16_t, int32_t)
{
    return false;
}

void tOSXFileSpec::SetParentFSRef(const FSRef& folder)
{
    if (m_pFolderRef)
        *m_pFolderRef = folder;
    else
        m_pFolderRef = std::make_unique<FSRef>(folder);
}

void tOSXFileSpec::SetName(const HFSUniStr255& name)
{
    if (name.length <= 255)
        m_Name = name;
}

void tOSXFileSpec::ClearName()
{
    m_Name = HFSUniStr255();
}

void tOSXFileSpec::SetFileNameUTF8String(const char* name)
{
    HFSUniStr255 converted;
    if (EngineTextToName(name, converted))
        m_Name = converted;
}

void tOSXFileSpec::SetFileNameCFStringRef(CFStringRef name)
{
    HFSUniStr255 converted;
    if (name && NameFromUnits(CFStringGetCharactersPtr(name), size_t(CFStringGetLength(name)), converted))
        m_Name = converted;
}

void tOSXFileSpec::Clear()
{
    m_pFolderRef.reset();
    ClearName();
}

bool tOSXFileSpec::EnterDirectoryUTF8String(const char* utf8Name)
{
    if (!IsFolderForm() && !(m_pFolderRef && IsVolumeName()))
        return false;
    tTextConvert convert;
    HFSUniStr255 name;
    convert.UTF8StringToHFSUniStr255(utf8Name ? utf8Name : "", name);
    FSRef found;
    if (LookUp(*m_pFolderRef, name, found) != kFMNoErr)
        return false;
    return SetAndNormalizeByFSRef(found);
}

int16_t tOSXFileSpec::CombineFSRefAsDir()
{
    if (!m_pFolderRef || IsFolderForm())
        return STATUS_REFUSED_FORM;
    // Only a volume's name under the node above the volume roots could be combined, and that
    // node does not exist here.
    return IsVolumeName() ? STATUS_FAILED : STATUS_NOT_A_VOLUME_NAME;
}

int16_t tOSXFileSpec::ResolveAlias()
{
    if (!m_pFolderRef)
        return STATUS_FAILED;
    AliasHandle alias = nullptr;
    if (FSNewAlias(nullptr, m_pFolderRef.get(), &alias) != kFMNoErr)
        return STATUS_REFUSED_FORM;
    HLock(alias);
    FSRef resolved;
    bool wasChanged = false;
    const OSErr err = FSResolveAlias(nullptr, alias, &resolved, &wasChanged);
    DisposeHandle(alias);
    if (err != kFMNoErr || !wasChanged)
        return STATUS_FAILED;
    *m_pFolderRef = resolved;
    return 0;
}

bool tOSXFileSpec::IsEmpty() const
{
    return !m_pFolderRef;
}

bool tOSXFileSpec::FolderAnswers() const
{
    FSCatalogInfo info;
    return m_pFolderRef && FSGetCatalogInfo(m_pFolderRef.get(), kFSCatInfoNone, &info, nullptr, nullptr) == kFMNoErr;
}

bool tOSXFileSpec::IsExistParent() const
{
    return FolderAnswers();
}

OSErr tOSXFileSpec::LookUp(const FSRef& folder, const HFSUniStr255& name, FSRef& found) const
{
    const HFSUniStr255 fsName = ConvertFileNameForFSFunction(name);
    return FSMakeFSRefUnicode(&folder, fsName.length, fsName.unicode, kTextEncodingUnknown, &found);
}

bool tOSXFileSpec::IsExistFileOrDirectory() const
{
    FSRef ref;
    return GetFSRef(ref);
}

bool tOSXFileSpec::IsVolumeName()
{
    if (m_VolumeNameFlag == -1)
        m_VolumeNameFlag = 0;
    return m_VolumeNameFlag == 1;
}

bool tOSXFileSpec::IsDirectory(bool countVolumes)
{
    if (!m_pFolderRef)
        return false;
    if (IsFolderForm())
        return true;
    return countVolumes && IsVolumeName();
}

bool tOSXFileSpec::IsWritable() const
{
    FSRef ref;
    return GetFSRef(ref) && FSCanWrite(ref.path.c_str());
}

int tOSXFileSpec::GetPathAttribute()
{
    int attribute = 0;
    if (!IsWritable())
        attribute |= 1;
    if (!IsExistFileOrDirectory())
        attribute |= 4;
    if (IsDirectory(true))
        attribute |= 8;
    return attribute;
}

bool tOSXFileSpec::GetFSRef(FSRef& ref) const
{
    if (!FolderAnswers())
        return false;
    if (IsFolderForm()) {
        ref = *m_pFolderRef;
        return true;
    }
    FSRef found;
    if (LookUp(*m_pFolderRef, m_Name, found) != kFMNoErr)
        return false;
    ref = found;
    return true;
}

bool tOSXFileSpec::GetFSSpec(FSSpec&) const
{
    return false;
}

AliasHandle tOSXFileSpec::GetAliasHandle() const
{
    FSRef ref;
    AliasHandle alias = nullptr;
    if (!GetFSRef(ref) || FSNewAlias(nullptr, &ref, &alias) != kFMNoErr)
        return nullptr;
    return alias;
}

int16_t tOSXFileSpec::GetLogicalFileLength(uint64_t& length) const
{
    FSRef ref;
    if (!GetFSRef(ref))
        return kFMFileNotFoundErr;
    FSCatalogInfo info;
    const OSErr err = FSGetCatalogInfo(&ref, kFSCatInfoDataSizes, &info, nullptr, nullptr);
    if (err == kFMNoErr)
        length = info.dataLogicalSize;
    return err;
}

int16_t tOSXFileSpec::GetCreateAndModifyDateTime(DateTimeRec* created, DateTimeRec* modified) const
{
    FSCatalogInfo info;
    if (!GetDates(*this, info))
        return STATUS_NO_DATE;
    if (created)
        *created = BreakDownGMT(info.createDate);
    if (modified)
        *modified = BreakDownGMT(info.contentModDate);
    return 0;
}

int16_t tOSXFileSpec::GetCreateAndModifySeconds(unsigned long* created, unsigned long* modified) const
{
    FSCatalogInfo info;
    if (!GetDates(*this, info))
        return STATUS_NO_DATE;
    // Dates before 1904 cannot be told as unsigned seconds; they become the epoch itself.
    if (created)
        *created = info.createDate.seconds > 0 ? (unsigned long)info.createDate.seconds : 0;
    if (modified)
        *modified = info.contentModDate.seconds > 0 ? (unsigned long)info.contentModDate.seconds : 0;
    return 0;
}

bool tOSXFileSpec::operator==(const tOSXFileSpec& other) const
{
    if (!m_pFolderRef || !other.m_pFolderRef)
        return false;
    if ((m_Name.length > 0) != (other.m_Name.length > 0)) {
        FSRef mine;
        FSRef theirs;
        return GetFSRef(mine) && other.GetFSRef(theirs) && FSCompareFSRefs(&mine, &theirs) == kFMNoErr;
    }
    return FSCompareFSRefs(m_pFolderRef.get(), other.m_pFolderRef.get()) == kFMNoErr &&
           m_Name.length == other.m_Name.length &&
           std::memcmp(m_Name.unicode, other.m_Name.unicode, m_Name.length * sizeof(UniChar)) == 0;
}

bool tOSXFileSpec::FullPathUTF8(std::string& path) const
{
    if (!m_pFolderRef)
        return false;
    std::vector<char> folder(m_pFolderRef->path.size() + 1);
    if (FSRefMakePath(m_pFolderRef.get(), folder.data(), folder.size()) != kFMNoErr)
        return false;
    std::string result = folder.data();
    if (m_Name.length > 0) {
        std::string name;
        if (!HFSUniStr255ToUTF8(m_Name.unicode, m_Name.length, name))
            return false;
        if (result != "/")
            result += '/';
        result += name;
    }
    path = std::move(result);
    return true;
}

CFStringRef tOSXFileSpec::CopyFullPathCFStringRef() const
{
    std::string path;
    return FullPathUTF8(path) ? CFStringCreateWithCString(kCFAllocatorDefault, path.c_str(), kCFStringEncodingUTF8) : nullptr;
}

int16_t tOSXFileSpec::GetFullPath(KroZBuffer<unsigned char>& buffer) const
{
    const std::string path = GetFullPathUTF8String();
    if (path.empty() || path.size() >= size_t(INT32_MAX))
        return STATUS_FAILED;
    unsigned char* bytes = buffer.NewFunc(int32_t(path.size() + 1), 1);
    if (!bytes)
        return STATUS_FAILED;
    std::memcpy(bytes, path.c_str(), path.size() + 1);
    return 0;
}

KroZString tOSXFileSpec::GetFullPath() const
{
    return KroZString(GetFullPathUTF8String().c_str());
}

std::string tOSXFileSpec::GetFullPathUTF8String() const
{
    std::string utf8;
    std::string text;
    if (!FullPathUTF8(utf8) || !UTF8ToEngineText(utf8, text))
        return std::string();
    return text;
}

bool tOSXFileSpec::FileNameUnits(HFSUniStr255& name) const
{
    if (m_Name.length > 0 || !m_pFolderRef) {
        name = m_Name;
        return true;
    }
    HFSUniStr255 own;
    if (FSGetCatalogInfo(m_pFolderRef.get(), kFSCatInfoNone, nullptr, &own, nullptr) != kFMNoErr)
        return false;
    name = ConvertFileNameForBSD(own);
    return true;
}

CFStringRef tOSXFileSpec::CopyFilenameCFStringRef() const
{
    HFSUniStr255 name;
    return FileNameUnits(name) ? CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, name.length) : nullptr;
}

std::string tOSXFileSpec::GetFileNameUTF8String() const
{
    HFSUniStr255 name;
    std::string utf8;
    std::string text;
    if (!FileNameUnits(name) || !HFSUniStr255ToUTF8(name.unicode, name.length, utf8) || !UTF8ToEngineText(utf8, text))
        return std::string();
    return text;
}

KroZString tOSXFileSpec::GetFileName() const
{
    return KroZString(GetFileNameUTF8String().c_str());
}

KroZString tOSXFileSpec::GetFileExtension() const
{
    const std::string name = GetFileNameUTF8String();
    const size_t dot = LastDot(name);
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return KroZString();
    return KroZString(name.substr(dot + 1).c_str());
}

KroZString tOSXFileSpec::GetFileNameWithoutExtension() const
{
    const std::string name = GetFileNameUTF8String();
    const size_t dot = LastDot(name);
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return KroZString();
    return KroZString(name.substr(0, dot).c_str());
}

std::string tOSXFileSpec::GetFileExtensionUTF8String() const
{
    const std::string name = GetFileNameUTF8String();
    const size_t dot = LastDot(name);
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string tOSXFileSpec::GetFileNameWithoutExtensionUTF8String() const
{
    const std::string name = GetFileNameUTF8String();
    const size_t dot = LastDot(name);
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int16_t tOSXFileSpec::CreateFile()
{
    if (IsExistFileOrDirectory())
        return 0;
    if (!FolderAnswers())
        return kFMFileNotFoundErr;
    if (IsFolderForm() || IsVolumeName())
        return STATUS_REFUSED_FORM;
    const HFSUniStr255 fsName = ConvertFileNameForFSFunction(m_Name);
    return FSCreateFileUnicode(m_pFolderRef.get(), fsName.length, fsName.unicode, nullptr);
}

int16_t tOSXFileSpec::CreateDirectoryWithUTF8String(const char* utf8Name, tOSXFileSpec* created)
{
    if (!m_pFolderRef || (m_Name.length > 0 && !IsVolumeName()))
        return STATUS_REFUSED_FORM;
    tTextConvert convert;
    HFSUniStr255 name;
    convert.UTF8StringToHFSUniStr255(utf8Name ? utf8Name : "", name);
    const HFSUniStr255 fsName = ConvertFileNameForFSFunction(name);
    FSRef folder;
    const int16_t status = GetFSRef(folder) ? FSCreateDirectoryUnicode(&folder, fsName.length, fsName.unicode, nullptr)
                                            : int16_t(STATUS_FAILED);
    if (created) {
        *created = *this;
        created->EnterDirectoryUTF8String(utf8Name);
    }
    return status;
}

int16_t tOSXFileSpec::OpenFork(int8_t permission, int16_t& forkRefNum)
{
    if (IsFolderForm() || (m_pFolderRef && IsVolumeName()) || !IsExistFileOrDirectory())
        return kFMFileNotFoundErr;
    FSRef ref;
    if (LookUp(*m_pFolderRef, m_Name, ref) != kFMNoErr)
        return kFMFileNotFoundErr;
    HFSUniStr255 forkName;
    FSGetDataForkName(&forkName);
    FSIORefNum opened = -1;
    const OSErr err = FSOpenFork(&ref, forkName.length, forkName.unicode, permission, &opened);
    if (err != kFMNoErr)
        return err;
    if (opened > kLargestForkRefNum) {
        FSCloseFork(opened);
        return STATUS_FAILED;
    }
    forkRefNum = int16_t(opened);
    return 0;
}

int16_t tOSXFileSpec::DeleteFile()
{
    if (!IsExistFileOrDirectory())
        return kFMFileNotFoundErr;
    if (IsFolderForm() || IsVolumeName())
        return STATUS_REFUSED_FORM;
    FSRef ref;
    if (LookUp(*m_pFolderRef, m_Name, ref) != kFMNoErr)
        return kFMFileNotFoundErr;
    return FSDeleteObject(&ref);
}

int16_t tOSXFileSpec::DeleteDirectory(bool deleteFolderToo)
{
    if (!IsExistFileOrDirectory())
        return kFMFileNotFoundErr;
    if (m_Name.length > 0 || IsVolumeName())
        return STATUS_REFUSED_FORM;
    FSRef folder;
    if (!GetFSRef(folder))
        return STATUS_REFUSED_FORM;
    const int16_t status = EmptyFolder(folder);
    if (status != 0 || !deleteFolderToo)
        return status;
    const OSErr err = FSDeleteObject(&folder);
    if (err == kFMNoErr)
        Clear();
    return err;
}

int16_t tOSXFileSpec::EmptyFolder(const FSRef& folder)
{
    // Walks again until a walk finds nothing, as a listing may skip entries while its folder
    // shrinks.
    for (;;) {
        FSIterator iterator = nullptr;
        const OSErr openErr = FSOpenIterator(&folder, &iterator);
        if (openErr != kFMNoErr)
            return openErr;
        std::vector<FSRef> refs(kDeleteBatch);
        size_t handled = 0;
        int16_t status = 0;
        OSErr bulk = kFMNoErr;
        while (status == 0 && bulk == kFMNoErr) {
            ItemCount count = 0;
            bulk = FSGetCatalogInfoBulk(iterator, kDeleteBatch, &count, refs.data());
            if (bulk != kFMNoErr && bulk != kFMNoMoreItemsErr) {
                status = bulk;
                break;
            }
            for (ItemCount i = 0; i < count && status == 0; ++i, ++handled) {
                tOSXFileSpec item;
                item.SetAndNormalizeByFSRef(refs[i]);
                status = item.IsFolderForm() ? item.DeleteDirectory(true) : item.DeleteFile();
            }
        }
        FSCloseIterator(iterator);
        if (status != 0 || handled == 0)
            return status;
    }
}

int16_t tOSXFileSpec::RenameFileUTF8String(const char* newName)
{
    FSRef ref;
    if (!GetFSRef(ref))
        return kFMFileNotFoundErr;
    HFSUniStr255 name;
    if (!EngineTextToName(newName, name))
        return STATUS_FAILED;
    FSRef renamed;
    const OSErr err = FSRenameUnicode(&ref, name.length, name.unicode, kTextEncodingUnknown, &renamed);
    if (err == kFMNoErr)
        SetAndNormalizeByFSRef(renamed);
    return err;
}

int16_t tOSXFileSpec::RemoveACL(const tOSXFileSpec&)
{
    return STATUS_FAILED;
}
