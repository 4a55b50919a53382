#include "KroZConstStringTable.h"

#include <cstring>
#include <string>

#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorageFile.h"
#include "KroZUnicode.h"

namespace {

constexpr uint32_t kGrowSlots = 1000;
constexpr char kNoDataKey[] = "TVQ_NODATSTR";

struct Placeholder {
    char const* name;
    char const* replacement;
};

// Resolved in this order; no replacement is longer than its placeholder.
constexpr Placeholder kPlaceholders[] = {
    {"<<CR>>", "\r"},          {"<<LF>>", "\n"},          {"<<NL>>", "\r"},        {"<<TAB>>", "\t"},
    {"<<SPACE>>", " "},        {"<<NULL>>", ""},          {"<<DIGIT>>", "%d"},     {"<<DIGIT02D>>", "%02d"},
    {"<<STRING>>", "%s"},      {"<<DIGITF>>", "%f"},      {"<<DIGITD2F>>", "%.2f"}, {"<<DIGIT2D>>", "%2d"},
    {"<<DIGIT0D2F>>", "%0.2f"}, {"<<DIGITD1F>>", "%.1f"}, {"<<DIGITD0F>>", "%.0f"}, {"<<NOTUSED>>", ""},
};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

std::string ResolveEscapes(char const* value)
{
    std::string out;
    for (char const* p = value; *p; ++p) {
        if (*p != '\\' || p[1] == '\0') {
            out += *p;
            continue;
        }
        switch (p[1]) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += p[0];
            out += p[1];
            break;
        }
        ++p;
    }
    return out;
}

// Closes the file side on every way out.
class OpenForRead {
public:
    explicit OpenForRead(KroZStorageFile* pFile) : m_pFile(pFile)
    {
        m_bOpen = static_cast<KroZFile4html*>(pFile)->Open(KroZFile::EOpenPerm_Read) == KROZ_OK;
    }
    ~OpenForRead()
    {
        if (m_bOpen)
            static_cast<KroZFile4html*>(m_pFile)->Close();
    }
    OpenForRead(OpenForRead const&) = delete;
    OpenForRead& operator=(OpenForRead const&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    KroZStorageFile* m_pFile;
    bool m_bOpen;
};

// The whole file as UTF-16 units in the processor's order, ending with a zero unit; empty on
// any failure.
std::vector<unsigned short> ReadUnits(KroZStorageFile* pFile)
{
    OpenForRead file(pFile);
    if (!file.IsOpen())
        return {};
    const int32_t length = pFile->GetLength();
    if (length < 2 || length % 2 != 0)
        return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    int32_t count = length;
    if (pFile->Read(bytes.data(), count) != KROZ_OK || count != length)
        return {};
    const bool littleEndian = bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
    if (!littleEndian && !bigEndian)
        return {};
    std::vector<unsigned short> units;
    units.reserve(size_t(length) / 2);
    for (size_t i = 2; i < bytes.size(); i += 2) {
        const unsigned short unit = littleEndian ? uint16_t(bytes[i] | bytes[i + 1] << 8)
                                                 : uint16_t(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    units.push_back(0);
    return units;
}

} // namespace

KroZConstStringTable::KroZConstStringTableItem::KroZConstStringTableItem(char const* key, int keyBytes,
                                                                          KroZString const& value)
    : m_Key(key, keyBytes), m_Value(value)
{
}

int KroZConstStringTable::KroZConstStringTableItem::Compare(KroZString const& key) const
{
    return std::strcmp(m_Key, key);
}

int KroZConstStringTable::KroZConstStringTableItem::Compare(KroZConstStringTableItem const* other) const
{
    return std::strcmp(other->m_Key, m_Key);
}

KroZConstStringTable::KroZConstStringTable()
    : m_nCapacity(0), m_nCount(0), m_LoadCodePage(KroZStringTypeDefine::CODEPAGE_SYSTEM)
{
}

KroZConstStringTable::~KroZConstStringTable()
{
    purgeData();
}

void KroZConstStringTable::purgeData()
{
    m_Items.clear();
    m_Items.shrink_to_fit();
    m_nCapacity = 0;
    m_nCount = 0;
}

bool KroZConstStringTable::expandTbl()
{
    if (!KroZTryAllocate([&] { m_Items.reserve(m_nCapacity + kGrowSlots); }))
        return false;
    m_nCapacity += kGrowSlots;
    return true;
}

uint32_t KroZConstStringTable::getMask() const
{
    if (m_nCount <= 1)
        return 0;
    if (m_nCount > 0x80000000u)
        return 0x80000000u;
    uint32_t mask = 1;
    while (mask * 2 < m_nCount)
        mask *= 2;
    return mask;
}

int64_t KroZConstStringTable::Find(char const* key) const
{
    uint32_t base = 0;
    for (uint32_t step = getMask(); step >= 1; step >>= 1) {
        const uint32_t probe = base + step;
        if (probe >= m_nCount)
            continue;
        const int order = std::strcmp(m_Items[probe]->m_Key, key);
        if (order == 0)
            return probe;
        if (order > 0)
            base = probe;
    }
    if (base < m_nCount && std::strcmp(m_Items[base]->m_Key, key) == 0)
        return base;
    return -1;
}

bool KroZConstStringTable::addItem(ItemPtr& item)
{
    // With the room reserved the insertion below cannot run out of memory.
    if (m_nCount >= m_nCapacity && !expandTbl())
        return false;
    char const* key = item->m_Key;
    uint32_t base = 0;
    bool equalSeen = false;
    for (uint32_t step = getMask(); step >= 1; step >>= 1) {
        const uint32_t probe = base + step;
        if (probe >= m_nCount)
            continue;
        const int order = std::strcmp(m_Items[probe]->m_Key, key);
        equalSeen = equalSeen || order == 0;
        if (order > 0)
            base = probe;
    }
    uint32_t position = 0;
    if (base < m_nCount) {
        const int order = std::strcmp(m_Items[base]->m_Key, key);
        if (order == 0)
            return false;
        position = order > 0 ? base + 1 : base;
    }
    if (equalSeen)
        return false;
    m_Items.insert(m_Items.begin() + position, std::move(item));
    ++m_nCount;
    return true;
}

KroZConstStringTable::ItemPtr KroZConstStringTable::mkItem(char const* line, char const* lineEnd) const
{
    char const* tab = static_cast<char const*>(std::memchr(line, '\t', size_t(lineEnd - line)));
    if (!tab)
        return nullptr;
    char const* hash = static_cast<char const*>(std::memchr(line, '#', size_t(tab - line)));
    char const* keyEnd = hash ? hash : tab;
    char const* value = tab;
    while (value < lineEnd && *value == '\t')
        ++value;
    // Emptiness is judged before the value is resolved: "<<NULL>>" alone makes an empty value.
    if (keyEnd == line || value == lineEnd)
        return nullptr;
    KroZString resolved;
    ConvertData(resolved, std::string(value, lineEnd).c_str());
    return std::make_unique<KroZConstStringTableItem>(line, int(keyEnd - line), resolved);
}

char const* KroZConstStringTable::analizeLine(char const* text)
{
    char const* lineEnd = text;
    while (*lineEnd && !IsLineEnd(*lineEnd))
        ++lineEnd;
    // A last line without a line end is loaded like the others.
    ItemPtr item = mkItem(text, lineEnd);
    if (item)
        addItem(item);
    while (IsLineEnd(*lineEnd))
        ++lineEnd;
    return *lineEnd ? lineEnd : nullptr;
}

bool KroZConstStringTable::analize(char const* text)
{
    while (text && *text)
        text = analizeLine(text);
    return true;
}

bool KroZConstStringTable::LoadData(KroZString const& text)
{
    bool loaded = false;
    return KroZTryAllocate([&] {
        const KroZString copy(text);
        loaded = analize(copy);
    }) && loaded;
}

int16_t KroZConstStringTable::LoadDataFile(KroZStorageFile* pFile)
{
    if (!pFile)
        return KROZ_ERR_FAILED;
    return KroZTryAllocateStatus([&] {
        const std::vector<unsigned short> units = ReadUnits(pFile);
        if (units.empty())
            return int16_t{KROZ_ERR_FAILED};
        KroZString text(KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        if (units.front() != 0
            && KroZUnicode::Unicode2MBCS(&text, units.data(), 0, m_LoadCodePage) != KROZ_OK)
            return int16_t{KROZ_ERR_FAILED};
        purgeData();
        analize(text);
        return int16_t{KROZ_OK};
    }, KROZ_ERR_FAILED);
}

bool KroZConstStringTable::LoadDataFile(KroZFileSpecify4html const& spec)
{
    KroZStorageFile file(spec);
    return LoadDataFile(&file) == KROZ_OK;
}

bool KroZConstStringTable::Convert(KroZString const& key, KroZString& value) const
{
    const int64_t index = Find(key);
    if (index < 0)
        return false;
    value = m_Items[size_t(index)]->m_Value;
    return true;
}

char const* KroZConstStringTable::Convert2(char const* text) const
{
    if (!text)
        return nullptr;
    std::string key(text);
    const size_t hash = key.find('#');
    if (hash != std::string::npos) {
        key.resize(hash);
        if (key == kNoDataKey)
            return text + hash + 1;
    }
    const int64_t index = Find(key.c_str());
    return index < 0 ? text : static_cast<char const*>(m_Items[size_t(index)]->m_Value);
}

bool KroZConstStringTable::ConvertData(KroZString& out, char const* value) const
{
    std::string text = ResolveEscapes(value);
    for (Placeholder const& placeholder : kPlaceholders) {
        const size_t nameLength = std::strlen(placeholder.name);
        for (size_t at = text.find(placeholder.name); at != std::string::npos; at = text.find(placeholder.name))
            text.replace(at, nameLength, placeholder.replacement);
    }
    out = text.c_str();
    return true;
}

bool KroZConstStringTable::SetDataPair(KroZString const&, KroZString const&, bool)
{
    return false;
}

bool KroZConstStringTable::DeleteData(KroZString const&)
{
    return false;
}

KroZConstStringTable::KroZConstStringTableItem const* KroZConstStringTable::GetItem(uint32_t index) const
{
    return index < m_nCount ? m_Items[index].get() : nullptr;
}
