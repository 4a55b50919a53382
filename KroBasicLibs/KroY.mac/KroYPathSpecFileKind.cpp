#include "KroYPathSpecFileKind.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>

#include "KroZBuffer.h"
#include "TextEncoding.h"

namespace {

using KindID = KroZPathSpecTypeDefine::_FILEKIND_ID;
using AppID = KroZPathSpecTypeDefine::_APPFILEKIND_ID;

struct KindRow {
    KindID id;
    std::initializer_list<char const*> extensions;
    bool listed;  // CreateFileKindListFromID knows it
    std::initializer_list<int> appIDs;
};

// The file types the engine knows by name. Extensions are compared without regard to case and
// are all distinct; a listed row gives its extensions in this order.
const std::array<KindRow, 35> kKinds = {{
    {KroZPathSpecTypeDefine::FILEKIND_ID_TIFF, {".tif", ".tiff"}, true,
     {100, 200, 210, 220, 230, 240, 250, 260, 270, 280, 300, 348, 400}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_JPEG, {".jpg", ".jpeg", ".jpe"}, true,
     {101, 201, 211, 221, 231, 241, 251, 261, 271, 281, 301, 349, 401, 610}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_THM, {".thm"}, true, {102}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_RAW, {".raw"}, true, {110, 262, 292}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_GROVENIK_RAW, {".grovenikraw", ".bay", ".by2"}, true, {111}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_DNG, {".dng"}, true, {120, 121}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_PSD, {".psd"}, true, {150}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_CRW, {".crw"}, true, {202}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_CR2, {".cr2"}, true, {204}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_NEF, {".nef"}, true, {212}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_NRW, {".nrw"}, true, {213}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_ORF, {".orf"}, true, {222}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_MRW, {".mrw"}, true, {232}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_TOB, {".tob"}, true, {242}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_RAF, {".raf"}, true, {252}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_DCR, {".dcr"}, true, {272}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_KDC, {".kdc"}, true, {273}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_MEF, {".mef"}, true, {282}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_PRV, {".prv"}, true, {283}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_ERF, {".erf"}, true, {302}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_RW2, {".rw2"}, true, {313}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_RWL, {".rwl"}, true, {314}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_SR2, {".sr2"}, true, {322}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_ARW, {".arw"}, true, {332}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_PHASEONE_TIFF, {}, false, {352}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_X3F, {".x3f"}, true, {360}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_MOS, {".mos"}, true, {370}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_SRW, {".srw"}, true, {384}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_QMD, {".qmd"}, false, {}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_QMT, {".qmt"}, false, {}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_QMJ, {".qmj"}, false, {}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_QMO, {".qmo"}, false, {}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_QMI, {".qmi"}, false, {}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_PGM, {".pgm"}, true, {600}},
    {KroZPathSpecTypeDefine::FILEKIND_ID_NONE, {}, false, {}},
}};

// The table's extensions are ASCII in small letters: a byte outside ASCII never matches, so
// comparing upper-cased letters byte for byte is the whole rule.
bool EqualsExtension(char const* text, char const* extension)
{
    for (; *text != '\0' && *extension != '\0'; ++text, ++extension) {
        if (std::toupper(static_cast<unsigned char>(*text)) != std::toupper(static_cast<unsigned char>(*extension)))
            return false;
    }
    return *text == *extension;
}

KindRow const* FindRow(KindID id)
{
    for (KindRow const& row : kKinds) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

} // namespace

KroYPathSpecFileKind::KroYPathSpecFileKind() : m_AppKind(AppID::APPFILEKIND_ID_UNSET), m_KindStringRef(nullptr) {}

KroYPathSpecFileKind::KroYPathSpecFileKind(char const* kind) : KroYPathSpecFileKind()
{
    SetKindString(kind);
}

KroYPathSpecFileKind::KroYPathSpecFileKind(CFStringRef kind) : KroYPathSpecFileKind()
{
    SetKindStringRef(kind);
}

KroYPathSpecFileKind::KroYPathSpecFileKind(KroYPathSpecFileKind const& other)
    : KroYPathSpecBasicFunctions(), KroYPathSpecUnicode(), m_KindString(other.m_KindString),
      m_AppKind(other.m_AppKind), m_KindStringRef(nullptr)
{
}

KroYPathSpecFileKind::~KroYPathSpecFileKind()
{
    DropStringRef();
}

KroYPathSpecFileKind& KroYPathSpecFileKind::operator=(KroYPathSpecFileKind const& other)
{
    if (this != &other) {
        DropStringRef();
        m_KindString = other.m_KindString;
        m_AppKind = other.m_AppKind;
    }
    return *this;
}

bool KroYPathSpecFileKind::operator==(KroYPathSpecFileKind const& other) const
{
    return EqualPathNames(m_KindString, other.m_KindString);
}

bool KroYPathSpecFileKind::operator!=(KroYPathSpecFileKind const& other) const
{
    return !(*this == other);
}

KroZString KroYPathSpecFileKind::GetDisplayString(int) const
{
    return GetKindString();
}

int16_t KroYPathSpecFileKind::Read(char const* text)
{
    return SetKindString(text);
}

int16_t KroYPathSpecFileKind::Write(KroZString* target) const
{
    *target = GetKindString();
    return 0;
}

int16_t KroYPathSpecFileKind::SetKindString(char const* kind)
{
    DropStringRef();
    m_KindString.SetCodePage(GetCodePageLabel());
    if (kind == nullptr)
        m_KindString.Empty();
    else
        m_KindString = kind;
    m_AppKind = AppID::APPFILEKIND_ID_UNSET;
    return 0;
}

KroZString KroYPathSpecFileKind::GetKindString() const
{
    return m_KindString;
}

int16_t KroYPathSpecFileKind::SetKindStringRef(CFStringRef kind)
{
    if (kind == nullptr)
        return SetKindString(nullptr);
    const int codePage = GetCodePage();
    const CFIndex units = CFStringGetLength(kind);
    if (units > (INT32_MAX - 1) / 6)
        return -1;
    KroZBuffer<unsigned char> bytes;
    const int32_t size = static_cast<int32_t>(units * 6 + 1);
    if (bytes.NewFunc(size, 1) == nullptr)
        return -1;
    char* text = reinterpret_cast<char*>(bytes.GetBuffer());
    if (!CFStringGetCString(kind, text, size, TextEncodingForCodePage(codePage)))
        return -1;
    return SetKindString(text);
}

CFStringRef KroYPathSpecFileKind::GetKindStringRef() const
{
    if (m_KindStringRef == nullptr)
        m_KindStringRef = CreateStringRef(m_KindString, GetCodePage());
    return m_KindStringRef;
}

void KroYPathSpecFileKind::Reset()
{
    SetKindString(nullptr);
}

void KroYPathSpecFileKind::MakeUpper()
{
    DropStringRef();
    m_KindString.MakeUpper();
}

void KroYPathSpecFileKind::MakeLower()
{
    DropStringRef();
    m_KindString.MakeLower();
}

int KroYPathSpecFileKind::GetFileKindID() const
{
    const KroZString kind = GetKindString();
    if (kind.IsEmpty())
        return KroZPathSpecTypeDefine::FILEKIND_ID_NONE;
    char const* text = kind;
    for (KindRow const& row : kKinds) {
        for (char const* extension : row.extensions) {
            if (EqualsExtension(text, extension))
                return row.id;
        }
    }
    return KroZPathSpecTypeDefine::FILEKIND_ID_UNKNOWN;
}

int16_t KroYPathSpecFileKind::SetAppFileKindID(_APPFILEKIND_ID id)
{
    m_AppKind = id;
    return 0;
}

KroYPathSpecFileKind::_APPFILEKIND_ID KroYPathSpecFileKind::GetAppFileKindID() const
{
    return static_cast<_APPFILEKIND_ID>(m_AppKind);
}

KroYPathSpecFileKind::_FILEKIND_ID KroYPathSpecFileKind::CnvToFileKindID(_APPFILEKIND_ID id)
{
    for (KindRow const& row : kKinds) {
        for (int appID : row.appIDs) {
            if (appID == id)
                return row.id;
        }
    }
    return KroZPathSpecTypeDefine::FILEKIND_ID_UNKNOWN;
}

int16_t KroYPathSpecFileKind::CreateFileKindListFromID(KroZListTemplate<KroYPathSpecFileKind>* list, _FILEKIND_ID id)
{
    if (list == nullptr)
        return -1;
    list->DelAll();
    KindRow const* row = FindRow(id);
    if (row == nullptr || !row->listed)
        return -1;
    for (char const* extension : row->extensions)
        list->InsBottom(KroYPathSpecFileKind(extension));
    return 0;
}

void KroYPathSpecFileKind::DropStringRef() const
{
    CFRelease(m_KindStringRef);
    m_KindStringRef = nullptr;
}
