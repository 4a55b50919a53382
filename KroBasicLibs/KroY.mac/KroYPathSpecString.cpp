#include "KroYPathSpecString.h"

#include <string>

#include "CFStringOperations.h"
#include "KroZUnicode.h"

namespace {

constexpr size_t kMaxNameBytes = 255;

} // namespace

KroYPathSpecString::KroYPathSpecString() : m_String(KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT), m_stringRef(nullptr)
{
}

KroYPathSpecString::KroYPathSpecString(char const* text) : m_stringRef(nullptr)
{
    LabelText();
    SetString(text);
}

KroYPathSpecString::KroYPathSpecString(KroYPathSpecString const& other)
    : KroYPathSpecBase(other), m_String(other.m_String), m_stringRef(CFStringCreateCopy(nullptr, other.m_stringRef))
{
}

KroYPathSpecString::~KroYPathSpecString()
{
    CFRelease(m_stringRef);
}

KroYPathSpecString& KroYPathSpecString::operator=(KroYPathSpecString const& other)
{
    if (this == &other)
        return *this;
    KroYPathSpecBase::operator=(other);
    m_String = other.m_String;
    ReplaceStringRef(other.m_stringRef);
    return *this;
}

bool KroYPathSpecString::operator==(KroYPathSpecString const& other) const
{
    if (m_stringRef == nullptr && other.m_stringRef == nullptr)
        return EqualPathNames(m_String, other.m_String);
    // Once a CFString is involved the comparison is exact, as the system compares its strings.
    auto compareTextWith = [](KroYPathSpecString const& textSide, CFStringRef string) {
        CFStringRef made = textSide.CreateFromMBSCString();
        const bool equal = made != nullptr && CFStringCompare(made, string, 0) == kCFCompareEqualTo;
        CFRelease(made);
        return equal;
    };
    if (m_stringRef == nullptr && !m_String.IsEmpty())
        return compareTextWith(*this, other.m_stringRef);
    if (other.m_stringRef == nullptr && !other.m_String.IsEmpty())
        return compareTextWith(other, m_stringRef);
    return m_stringRef != nullptr && other.m_stringRef != nullptr &&
           CFStringCompare(m_stringRef, other.m_stringRef, 0) == kCFCompareEqualTo;
}

bool KroYPathSpecString::operator!=(KroYPathSpecString const& other) const
{
    return !(*this == other);
}

bool KroYPathSpecString::IsValid() const
{
    return m_stringRef != nullptr || !m_String.IsEmpty();
}

KroZString KroYPathSpecString::GetDisplayString(int) const
{
    return GetString();
}

int16_t KroYPathSpecString::Read(char const* text)
{
    return SetString(text);
}

int16_t KroYPathSpecString::Write(KroZString* target) const
{
    *target = GetString();
    return 0;
}

int16_t KroYPathSpecString::SetString(char const* text)
{
    LabelText();
    if (text == nullptr) {
        m_String.Empty();
        return 0;
    }
    return MakeUpSlushPathString(&m_String, text, 0);
}

int16_t KroYPathSpecString::SetString(KroZString const& text)
{
    return MakeUpSlushPathString(m_String, text);
}

int16_t KroYPathSpecString::SetStringWithSlush(char const* text)
{
    SetString(text);
    const int length = m_String.GetLength();
    if (length > 0) {
        const char last = m_String.GetAt(length - 1);
        if (last != '/' && last != '\\')
            m_String += '/';
    }
    return 0;
}

int16_t KroYPathSpecString::SetStringNoConvertSlash(char const* text)
{
    if (text == nullptr) {
        m_String.Empty();
        return 0;
    }
    ReplaceStringRef(nullptr);
    LabelText();
    m_String = text;
    return 0;
}

int16_t KroYPathSpecString::SetStringRef(CFStringRef string)
{
    ReplaceStringRef(string);
    if (string != nullptr)
        m_String.Empty();
    return 0;
}

CFStringRef KroYPathSpecString::GetStringRef(unsigned char bCreate) const
{
    if (bCreate == 0)
        return m_stringRef;
    if (m_stringRef != nullptr && CFStringGetLength(m_stringRef) != 0)
        return m_stringRef;
    CFRelease(m_stringRef);
    m_stringRef = CreateFromMBSCString();
    return m_stringRef;
}

KroZString KroYPathSpecString::GetString() const
{
    if (m_String.IsEmpty() && m_stringRef != nullptr) {
        KroZString text = KroZUnicode::StringRef2MBCS(m_stringRef, GetCodePage());
        text.SetCodePage(GetCodePageLabel());
        m_String = text;
    }
    return m_String;
}

CFStringRef KroYPathSpecString::CreateFromMBSCString() const
{
    return CreateStringRef(m_String, GetCodePage());
}

void KroYPathSpecString::DeleteInstance()
{
    ReplaceStringRef(nullptr);
}

void KroYPathSpecString::LabelText() const
{
    m_String.SetCodePage(GetCodePageLabel());
}

void KroYPathSpecString::ReplaceStringRef(CFStringRef copyOf)
{
    CFStringRef copy = CFStringCreateCopy(nullptr, copyOf);
    CFRelease(m_stringRef);
    m_stringRef = copy;
}

unsigned char ConvAscii2Hex4PathSpec(char const* text)
{
    const char c = text == nullptr ? '\0' : *text;
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 255;
}

KroZString ConvHex2Ascii4PathSpec(unsigned char value)
{
    char c = ' ';
    if (value < 10)
        c = static_cast<char>('0' + value);
    else if (value < 36)
        c = static_cast<char>('A' + value - 10);
    return KroZString(c, 1);
}

bool AddDirR(FSRef& folder, CFStringRef name, FSRef& result)
{
    // Linux names are at most 255 bytes and never hold '/'.
    std::string bytes;
    const CFIndex units = CFStringGetLength(name);
    if (name == nullptr || !HFSUniStr255ToUTF8(name->m_units.data(), static_cast<size_t>(units), bytes) ||
        bytes.size() > kMaxNameBytes || bytes.find('/') != std::string::npos)
        return false;
    return FSMakeFSRefUnicode(&folder, static_cast<UniCharCount>(units), name->m_units.data(), 0, &result) == noErr;
}
