#include "KroZFileSpecify.h"

namespace {

// Byte position of the dot that starts the extension; -1 when the name has none (no dot, or only
// a leading one).
int ExtensionDot(KroZString const& name)
{
    const int dot = name.ReverseFind('.');
    return dot >= 1 ? dot : -1;
}

} // namespace

KroZFileSpecify::KroZFileSpecify() = default;

KroZFileSpecify::KroZFileSpecify(char const* path)
{
    SetFullPathName(path);
}

KroZFileSpecify::KroZFileSpecify(tOSXFileSpec const& spec)
{
    SetMacFileSpec(spec);
}

KroZFileSpecify::KroZFileSpecify(KroZFileSpecify const* pOther)
{
    if (pOther)
        *this = *pOther;
}

KroZFileSpecify::KroZFileSpecify(KroZFileSpecify const& other) : m_MacFileSpec(other.m_MacFileSpec)
{
    m_FullPathName = other.m_FullPathName;
}

KroZFileSpecify::KroZFileSpecify(KroZFileSpecify const& folder, unsigned char const* name)
{
    char const* text = name ? reinterpret_cast<char const*>(name) : "";
    m_FullPathName = folder.m_FullPathName;
    m_FullPathName += "/";
    m_FullPathName += text;
    tOSXFileSpec folderSpec(folder.m_MacFileSpec);
    FSRef folderRef;
    if (folderSpec.IsDirectory(true) && folderSpec.GetFSRef(folderRef))
        m_MacFileSpec.InitializeWithFSRefAndUTF8Name(folderRef, text);
}

KroZFileSpecify& KroZFileSpecify::operator=(KroZFileSpecify const& other)
{
    if (this != &other) {
        m_MacFileSpec = other.m_MacFileSpec;
        m_FullPathName = other.m_FullPathName;
    }
    return *this;
}

KroZFileSpecify::~KroZFileSpecify() = default;

void KroZFileSpecify::SetFullPathName(char const* path)
{
    if (path && *path)
        m_MacFileSpec.InitializeWithUTF8String(path);
    m_FullPathName = path ? path : "";
}

void KroZFileSpecify::SetMacFileSpec(tOSXFileSpec const& spec)
{
    m_MacFileSpec = spec;
    m_FullPathName = m_MacFileSpec.GetFullPath();
}

void KroZFileSpecify::SetName(char const* name)
{
    m_MacFileSpec.SetFileNameUTF8String(name);
    m_FullPathName = m_MacFileSpec.GetFullPath();
}

KroZString KroZFileSpecify::GetName() const
{
    return m_MacFileSpec.GetFileName();
}

KroZString KroZFileSpecify::GetExtension() const
{
    const KroZString name = GetName();
    const int dot = ExtensionDot(name);
    return dot < 0 ? KroZString("", 0x7FFFFFFF, name.GetCodePage()) : name.Mid(dot);
}

KroZString KroZFileSpecify::GetNameWithoutExtension() const
{
    const KroZString name = GetName();
    const int dot = ExtensionDot(name);
    return dot < 0 ? name : name.Left(dot);
}
