#include "KroYPathSpecR.h"

#include "CFStringOperations.h"

KroYPathSpecR::KroYPathSpecR(KroYPathSpecR const& other)
    : KroYPathSpecBase(other), m_Dir(other.m_Dir), m_File(other.m_File)
{
}

KroYPathSpecR::KroYPathSpecR(KroYPathSpecDirR const& dir, KroYPathSpecFile const& file) : m_Dir(dir), m_File(file)
{
}

KroYPathSpecR& KroYPathSpecR::operator=(KroYPathSpecR const& other)
{
    if (this != &other) {
        KroYPathSpecBase::operator=(other);
        m_Dir = other.m_Dir;
        m_File = other.m_File;
    }
    return *this;
}

bool KroYPathSpecR::operator==(KroYPathSpecR const& other) const
{
    return m_Dir.KroYPathSpecString::operator==(other.m_Dir) && m_File == other.m_File;
}

bool KroYPathSpecR::IsValid() const
{
    return m_File.KroYPathSpecString::IsValid();
}

KroZString KroYPathSpecR::GetDisplayString(int width) const
{
    const KroZString file = m_File.GetDisplayString(width < 0 ? -1 : width);
    if (width >= 0 && width - file.GetLength() < 2)
        return file;
    KroZString text = m_Dir.GetString();
    text += '\\';
    text += file;
    return text;
}

int16_t KroYPathSpecR::Read(char const* text)
{
    return Set(text);
}

int16_t KroYPathSpecR::Write(KroZString* target) const
{
    KroZString text = m_Dir.GetString();
    text += m_File.GetFileName();
    *target = text;
    return 0;
}

int16_t KroYPathSpecR::Set(char const* text)
{
    KroZString work(GetCodePageLabel());
    const int16_t converted = MakeUpSlushPathString(&work, text == nullptr ? "" : text, 0);
    if (converted != 0)
        return converted;
    const int slash = FindLastDirectory(work);
    if (slash < 0)
        return m_File.SetFileName(work);
    int16_t status = m_File.SetFileName(work.Mid(slash + 1));
    if (status == 0)
        status = m_Dir.SetStringWithSlush(work.Left(slash + 1));
    return status;
}

int16_t KroYPathSpecR::Set(CFStringRef text)
{
    CFStringRef last = CFStringCopyLastPathComponent(text);
    const CFIndex length = CFStringGetLength(text);
    const CFIndex lastLength = CFStringGetLength(last);
    int16_t status = 0;
    if (length == lastLength) {
        status = m_File.SetFileNameRef(text);
    } else {
        status = m_File.SetFileNameRef(last);
        if (status == 0) {
            CFStringRef dir = CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, length - lastLength));
            status = m_Dir.Set(dir);
            CFRelease(dir);
        }
    }
    CFRelease(last);
    return status;
}

KroYPathSpecR::operator KroYPathSpecFile() const
{
    return m_File;
}

KroYPathSpecR::operator KroYPathSpecDirR() const
{
    return m_Dir;
}
