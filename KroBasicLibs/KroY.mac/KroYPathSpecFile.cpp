#include "KroYPathSpecFile.h"

#include "CFStringOperations.h"
#include "KroYPathSpecR.h"

KroYPathSpecFile::KroYPathSpecFile() : m_FileNameRef(nullptr) {}

KroYPathSpecFile::KroYPathSpecFile(char const* name) : m_FileNameRef(nullptr)
{
    SetFileName(name);
}

KroYPathSpecFile::KroYPathSpecFile(KroZString const& name) : m_FileNameRef(nullptr)
{
    SetFileName(name);
}

KroYPathSpecFile::KroYPathSpecFile(CFStringRef name) : m_FileNameRef(nullptr)
{
    SetFileNameRef(name);
}

KroYPathSpecFile::KroYPathSpecFile(KroYPathSpecFile const& other)
    : KroYPathSpecString(other), m_Kind(other.m_Kind), m_FileNameRef(nullptr)
{
}

KroYPathSpecFile::~KroYPathSpecFile()
{
    DropFileNameRef();
}

KroZString KroYPathSpecFile::GetDisplayString(int width) const
{
    const KroZString extension = m_Kind.GetKindString();
    if (width > 0 && width - extension.GetLength() < 1)
        return extension;
    return GetFileName();
}

int16_t KroYPathSpecFile::Read(char const* text)
{
    return SetFileName(text);
}

int16_t KroYPathSpecFile::Write(KroZString* target) const
{
    *target = GetFileName();
    return 0;
}

KroYPathSpecFile& KroYPathSpecFile::operator=(KroYPathSpecFile const& other)
{
    if (this != &other) {
        KroYPathSpecString::operator=(other);
        m_Kind = other.m_Kind;
    }
    return *this;
}

bool KroYPathSpecFile::operator==(KroYPathSpecFile const& other) const
{
    return KroYPathSpecString::operator==(other) && m_Kind == other.m_Kind;
}

int16_t KroYPathSpecFile::SetFileName(char const* name)
{
    return SetFileName(KroZString(name == nullptr ? "" : name, 0x7FFFFFFF, GetCodePageLabel()));
}

int16_t KroYPathSpecFile::SetBaseName(char const* name)
{
    return SetStringNoConvertSlash(name);
}

int16_t KroYPathSpecFile::SetFileName(KroZString const& name)
{
    const int dot = FindExtension(name);
    if (dot < 0) {
        const int16_t status = SetBaseName(name);
        if (status == 0)
            ResetKind();
        return status;
    }
    KroYPathSpecFileKind kind;
    int16_t status = kind.SetKindString(name.Mid(dot));
    if (status == 0)
        status = SetKind(kind);
    if (status == 0)
        status = SetBaseName(name.Left(dot));
    return status;
}

int16_t KroYPathSpecFile::SetBaseName(KroZString const& name)
{
    const int codePage = GetCodePage();
    if (name.GetCodePage() == codePage)
        return SetBaseName(static_cast<char const*>(name));
    return SetBaseName(static_cast<char const*>(name.Convert(static_cast<_CODEPAGE>(codePage))));
}

KroZString KroYPathSpecFile::GetFileName() const
{
    KroZString name = GetBaseName();
    name.SetCodePage(GetCodePageLabel());
    name += GetKind().GetKindString();
    return name;
}

KroZString KroYPathSpecFile::GetBaseName() const
{
    return GetString();
}

int16_t KroYPathSpecFile::SetFileNameRef(CFStringRef name)
{
    if (name == nullptr) {
        Reset();
        return 0;
    }
    CFStringRef extension = CFStringCopyPathExtension(name);
    const CFIndex extensionUnits = CFStringGetLength(extension);
    int16_t status = 0;
    if (extensionUnits == 0) {
        status = SetBaseNameRef(name);
        if (status == 0)
            ResetKind();
    } else {
        CFStringRef dot = CFStringCreateWithCString(nullptr, ".", kCFStringEncodingUTF8);
        CFStringRef dotted = CFStringCreateByJoining(dot, extension);
        KroYPathSpecFileKind kind;
        status = kind.SetKindStringRef(dotted);
        if (status == 0)
            status = SetKind(kind);
        if (status == 0) {
            CFStringRef base = CFStringCreateWithSubstring(
                nullptr, name, CFRangeMake(0, CFStringGetLength(name) - extensionUnits - 1));
            status = SetBaseNameRef(base);
            CFRelease(base);
        }
        CFRelease(dotted);
        CFRelease(dot);
    }
    CFRelease(extension);
    return status;
}

CFStringRef KroYPathSpecFile::GetFileNameRef() const
{
    DropFileNameRef();
    m_FileNameRef = CFStringCreateByJoining(GetBaseNameRef(), m_Kind.GetKindStringRef());
    return m_FileNameRef;
}

int16_t KroYPathSpecFile::SetBaseNameRef(CFStringRef name)
{
    return SetStringRef(name);
}

CFStringRef KroYPathSpecFile::GetBaseNameRef() const
{
    return GetStringRef(1);
}

int16_t KroYPathSpecFile::SetKind(KroYPathSpecFileKind const& kind)
{
    m_Kind = kind;
    return 0;
}

KroYPathSpecFileKind KroYPathSpecFile::GetKind() const
{
    return m_Kind;
}

int16_t KroYPathSpecFile::SetAppFileKindID(_APPFILEKIND_ID id)
{
    return m_Kind.SetAppFileKindID(id);
}

KroYPathSpecFile::_APPFILEKIND_ID KroYPathSpecFile::GetAppFileKindID() const
{
    return m_Kind.GetAppFileKindID();
}

void KroYPathSpecFile::Reset()
{
    m_String.Empty();
    ResetKind();
}

void KroYPathSpecFile::ResetKind()
{
    m_Kind.SetKindString(nullptr);
}

void KroYPathSpecFile::MakeUpperKind()
{
    m_Kind.MakeUpper();
}

void KroYPathSpecFile::MakeLowerKind()
{
    m_Kind.MakeLower();
}

KroYPathSpecDirR KroYPathSpecFile::Xfer2PathSpecDirR() const
{
    // A name from the file system may hold '\': it stays part of the name.
    KroZString text = GetBaseName();
    if (!text.IsEmpty())
        text += '/';
    KroYPathSpecDirR dir;
    dir.SetStringNoConvertSlash(text);
    return dir;
}

void KroYPathSpecFile::DropFileNameRef() const
{
    CFRelease(m_FileNameRef);
    m_FileNameRef = nullptr;
}

KroYPathSpecFolder& KroYPathSpecFolder::operator=(KroYPathSpecFolder const& other)
{
    KroYPathSpecFile::operator=(other);
    return *this;
}

int16_t KroYPathSpecFolder::Set(char const* name)
{
    return SetString(name);
}

int16_t KroYPathSpecFolder::Set(KroZString const& name)
{
    return SetString(name);
}

KroYPathSpecDirR& KroYPathSpecDirR::operator=(KroYPathSpecDirR const& other)
{
    KroYPathSpecString::operator=(other);
    return *this;
}

int16_t KroYPathSpecDirR::Read(char const* text)
{
    return Set(text);
}

int16_t KroYPathSpecDirR::Write(KroZString* target) const
{
    *target = GetString();
    return 0;
}

int16_t KroYPathSpecDirR::Set(char const* text)
{
    return SetStringWithSlush(text);
}

int16_t KroYPathSpecDirR::Set(KroZString const& text)
{
    return SetStringWithSlush(text);
}

int16_t KroYPathSpecDirR::Set(CFStringRef text)
{
    return SetStringRef(text);
}

KroYPathSpecDirR KroYPathSpecDirR::operator+(KroYPathSpecDirR const& other) const
{
    KroYPathSpecDirR sum;
    sum.SetStringWithSlush(GetString() + other.GetString());
    return sum;
}

KroYPathSpecR KroYPathSpecDirR::operator+(KroYPathSpecFile const& file) const
{
    return KroYPathSpecR(*this, file);
}

KroYPathSpecDirR& KroYPathSpecDirR::operator+=(KroYPathSpecDirR const& other)
{
    *this = *this + other;
    return *this;
}
