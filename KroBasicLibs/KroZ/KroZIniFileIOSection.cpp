#include "KroZIniFileIOSection.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "KroZBase.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStorageMemory.h"
#include "KroZVectorN.h"
#include "ScopedCLocale.h"

namespace {

using CP = KroZStringTypeDefine;

constexpr char kEndMarker[] = "END_OF_INIFILE_AREA";

uint8_t HashOf(char const* text)
{
    return static_cast<uint8_t>(KroZString::CalcHashValue(text));
}

// The cached hash of the string when it holds one, else computed.
uint8_t HashOf(KroZString const& text)
{
    const int cached = text.GetHashValue();
    return cached >= 0 ? static_cast<uint8_t>(cached) : HashOf(static_cast<char const*>(text));
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

bool HasLineBreak(char const* text)
{
    return text != nullptr && std::strpbrk(text, "\r\n") != nullptr;
}

std::string_view TrimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Cuts a comment off the line: the first ';' that does not lie between paired double quotes.
// A quote left open means the line is kept whole.
std::string_view CutComment(std::string_view line, bool& skip)
{
    skip = false;
    size_t p = line.find(';');
    if (p == 0) {
        skip = true;
        return line;
    }
    if (p == std::string_view::npos)
        return line;
    size_t searchStart = 0;
    for (;;) {
        const size_t open = line.find('"', searchStart);
        if (open == std::string_view::npos || open >= p)
            break;
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos)
            return line;
        searchStart = close + 1;
        if (close < p)
            continue;
        p = line.find(';', close + 1);
        if (p == std::string_view::npos)
            return line;
    }
    return line.substr(0, p);
}

void AppendEscaped(std::string& out, char const* text)
{
    for (char const* p = text; *p != '\0'; ++p) {
        switch (*p) {
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += *p;
        }
    }
}

std::string Unescaped(char const* text)
{
    std::string out;
    for (char const* p = text; *p != '\0';) {
        if (*p != '\\') {
            out += *p++;
            continue;
        }
        const char next = p[1];
        if (next == 'r') {
            out += "\r\n";
            p += 2;
            if (p[0] == '\\' && p[1] == 'n')
                p += 2;
        } else if (next == 'n') {
            out += "\r\n";
            p += 2;
        } else if (next == '\\') {
            out += '\\';
            p += 2;
        } else {
            ++p;  // a stray backslash is dropped; the byte after it counts as usual
        }
    }
    return out;
}

template <class T>
void AppendFormatted(std::string& out, char const* format, T value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    if (n > 0)
        out.append(buffer, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buffer) - 1)));
}

// %g with the given significant digits, its exponent shortened to a plain integer.
void FormatRounded(char (&buffer)[64], double value, int digits)
{
    digits = std::clamp(digits, 1, 17);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dg", digits);
    {
        ScopedCLocale cLocale;
        std::snprintf(buffer, sizeof buffer, format, value);
    }
    const size_t length = std::strlen(buffer);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isSign = [](char c) { return c == '+' || c == '-'; };
    for (size_t expDigits : {size_t{3}, size_t{2}}) {
        if (length < 5 || length < expDigits + 2)
            continue;
        const size_t e = length - expDigits - 2;
        if (buffer[e] != 'e' || !isSign(buffer[e + 1]) ||
            !std::all_of(buffer + e + 2, buffer + length, isDigit))
            continue;
        const int exponent = std::atoi(buffer + e + 2) * (buffer[e + 1] == '-' ? -1 : 1);
        std::snprintf(buffer + e + 1, sizeof buffer - e - 1, "%d", exponent);
        return;
    }
}

void AppendRounded(std::string& out, double value, int digits)
{
    char buffer[64];
    FormatRounded(buffer, value, digits);
    out += buffer;
}

// Pieces of a comma-separated list: an upper bound on the numbers the text can hold.
int64_t PieceCount(char const* text)
{
    return 1 + std::count(text, text + std::strlen(text), ',');
}

// Reads up to groupSize × max numbers with parse, hands each whole group to store; the number
// of groups. The work array is bounded by the pieces the text holds, not by max.
template <class N, class Parse, class Store>
int ReadGroups(char const* text, int max, int groupSize, Parse parse, Store store)
{
    if (max <= 0)
        return 0;
    const int64_t want = std::min<int64_t>(static_cast<int64_t>(max) * groupSize, PieceCount(text));
    N* numbers = KroZNewArrayNoThrow<N>(static_cast<size_t>(want));
    if (numbers == nullptr)
        return 0;
    const int groups = parse(text, numbers, static_cast<int>(want)) / groupSize;
    for (int g = 0; g < groups; ++g)
        store(g, numbers + static_cast<ptrdiff_t>(g) * groupSize);
    delete[] numbers;
    return groups;
}

}  // namespace

KroZStringTypeDefine::_CODEPAGE KroZIniFileIOSection::ResolvedCodePage(_CODEPAGE codePage)
{
    return codePage == CP::CODEPAGE_ENGINE_DEFAULT ? KroZString::ms_DefaultCodePage.load(std::memory_order_relaxed)
                                                   : codePage;
}

uint8_t KroZIniFileIOSection::HashOfKey(KroZString const& key)
{
    return HashOf(key);
}

KroZString KroZIniFileIOSection::ITEM::GetValue() const
{
    return KroZString(m_Value.c_str(), INT_MAX, m_ValueCodePage);
}

KroZInitFileIOTypeDefine::_ENUM_TABLE const KroZIniFileIOSection::s_EnumTableBoolean[3] = {
    {"FALSE", 0},
    {"TRUE", 1},
    {nullptr, -1},
};

KroZIniFileIOSection::KroZIniFileIOSection() = default;

KroZIniFileIOSection::KroZIniFileIOSection(KroZIniFileIOSection const& other)
    : KroZStorageTools(), KroZObjContents(other), KroZInitFileIOTypeDefine()
{
    CopyFrom(other);
}

KroZIniFileIOSection& KroZIniFileIOSection::operator=(KroZIniFileIOSection const& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

KroZIniFileIOSection::~KroZIniFileIOSection() = default;

void KroZIniFileIOSection::CopyFrom(KroZIniFileIOSection const& other)
{
    KroZIniFileIOOwnedList<ITEM> items;
    items.Reserve(other.GetItemNum());
    for (int i = 0; i < other.GetItemNum(); ++i) {
        ITEM const* source = other.m_Items.Get(i);
        items.Insert(KroZNewNoThrow<ITEM>(*source), -1);
    }
    m_Items.Swap(items);
    m_Name = other.m_Name;
    m_NameHash = other.m_NameHash;
    m_bModified = other.m_bModified;
    m_bEscape = other.m_bEscape;
    m_CompareElm = other.m_CompareElm;
}

KroZIniFileIOSection* KroZIniFileIOSection::Dup() const
{
    return KroZNewNoThrow<KroZIniFileIOSection>(*this);
}

int KroZIniFileIOSection::FindItemLinear(char const* key, int hash) const
{
    for (int i = 0; i < m_Items.GetNum(); ++i) {
        ITEM const* item = m_Items.Get(i);
        if (item->m_KeyHash == hash && item->m_Key == key)
            return i;
    }
    return -1;
}

int16_t KroZIniFileIOSection::ReportFound(int found, KroZString* value, int* position) const
{
    if (found < 0)
        return KROZ_ERR_FAILED;
    if (value != nullptr)
        *value = m_Items.Get(found)->GetValue();
    if (position != nullptr)
        *position = found;
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SearchItem(char const* key, KroZString* value, int* position) const
{
    if (value != nullptr)
        value->Empty();
    if (position != nullptr)
        *position = -1;
    return key != nullptr ? ReportFound(FindItemLinear(key, HashOf(key)), value, position)
                          : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int16_t KroZIniFileIOSection::SearchItem(KroZString const& key, KroZString& value, int* position) const
{
    if (position != nullptr)
        *position = -1;
    return ReportFound(FindItemLinear(key, HashOf(key)), &value, position);
}

int16_t KroZIniFileIOSection::SetItem(char const* key, char const* value, int position, unsigned char add,
                                      _CODEPAGE codePage)
{
    if (key == nullptr || key[0] == '\0')
        return KROZ_ERR_FAILED;
    int found = -1;
    const bool present = SearchItem(key, nullptr, &found) == KROZ_OK && found >= 0;
    if (!present && add == 0)
        return KROZ_OK;
    ITEM* item = KroZNewNoThrow<ITEM>(key, HashOf(key), value != nullptr ? value : "", ResolvedCodePage(codePage));
    if (item == nullptr)
        return KROZ_ERR_FAILED;
    m_bModified = 1;
    if (present) {
        m_Items.Replace(found, item);
        return KROZ_OK;
    }
    return m_Items.Insert(item, position);
}

int16_t KroZIniFileIOSection::InsertItem(ITEM* item, int position)
{
    return m_Items.Insert(item, position);
}

int16_t KroZIniFileIOSection::GetItem(KroZString* key, KroZString* value, int position) const
{
    ITEM const* item = m_Items.Get(position);
    if (item == nullptr)
        return KROZ_ERR_FAILED;
    if (key != nullptr)
        *key = item->m_Key.c_str();
    if (value != nullptr)
        *value = item->GetValue();
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::DeleteItem(int position)
{
    m_bModified = 1;
    return m_Items.Delete(position);
}

int16_t KroZIniFileIOSection::DeleteItemAll()
{
    if (m_Items.GetNum() > 0)
        m_bModified = 1;
    m_Items.DeleteAll();
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::GetSectionName(KroZString* name) const
{
    if (name == nullptr)
        return KROZ_ERR_FAILED;
    *name = m_Name;
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SetSectionName(char const* name)
{
    m_Name = name;
    m_NameHash = HashOf(name);
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SetSectionNameString(KroZString const& name)
{
    m_Name = name;
    m_NameHash = name.IsEmpty() ? 0 : HashOf(name);
    return KROZ_OK;
}

bool KroZIniFileIOSection::CompareSectionName(char const* name, unsigned char prefix, unsigned char noCase) const
{
    if (name == nullptr)
        return false;
    std::string_view mine(m_Name);
    std::string_view given(name);
    if (prefix != 0) {
        if (mine.size() < given.size())
            return false;
        mine = mine.substr(0, given.size());
    }
    return noCase != 0 ? EqualNoCase(mine, given) : mine == given;
}

int16_t KroZIniFileIOSection::Import(KroZIniFileIOSection const* source, unsigned char add)
{
    if (source == nullptr || source->GetItemNum() == 0)
        return KROZ_ERR_FAILED;
    if (source == this)
        return KROZ_OK;
    for (int i = 0; i < source->GetItemNum(); ++i) {
        ITEM const* item = source->m_Items.Get(i);
        const KroZString value = m_bEscape != 0 ? XferStr4Import(item->GetValue()) : item->GetValue();
        const int16_t status = SetItem(item->m_Key.c_str(), value, -1, add, CP::CODEPAGE_ENGINE_DEFAULT);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

int KroZIniFileIOSection::Compare(KroZIniFileIOSection const& other) const
{
    KroZIniFileIOCompareElm const* mine = m_CompareElm.Get();
    KroZIniFileIOCompareElm const* theirs = other.m_CompareElm.Get();
    if (mine != nullptr && theirs != nullptr)
        return mine->Compare(*theirs);
    return std::strcmp(other.m_Name, m_Name);
}

KroZString KroZIniFileIOSection::XferStr4Write(KroZString const& text)
{
    std::string escaped;
    KroZString result(text.GetCodePage());
    if (KroZTryAllocate([&] { AppendEscaped(escaped, text); }))
        result = escaped.c_str();
    return result;
}

KroZString KroZIniFileIOSection::XferStr4Read(KroZString const& text)
{
    std::string unescaped;
    KroZString result(text.GetCodePage());
    if (KroZTryAllocate([&] { unescaped = Unescaped(text); }))
        result = unescaped.c_str();
    return result;
}

KroZString KroZIniFileIOSection::XferStr4Import(KroZString const& text)
{
    return XferStr4Read(text);
}

// ---------------------------------------------------------------------------------------------
// Text

bool KroZIniFileIOSection::HasRawLineBreak() const
{
    if (HasLineBreak(m_Name))
        return true;
    for (int i = 0; i < m_Items.GetNum(); ++i) {
        ITEM const* item = m_Items.Get(i);
        if (HasLineBreak(item->m_Key.c_str()) || (m_bEscape == 0 && HasLineBreak(item->m_Value.c_str())))
            return true;
    }
    return false;
}

std::string KroZIniFileIOSection::EndOfLineText()
{
    // The end of line is process-wide and private to the storage tools: ask them to end an empty
    // line into a small memory storage.
    KroZStorageMemoryWrite probe;
    probe.SetEstimateSize(4);
    std::string eol;
    if (WriteStringWithEOL(&probe, nullptr) == KROZ_OK && probe.GetLength() > 0)
        eol.assign(reinterpret_cast<char const*>(probe.GetPointer()), static_cast<size_t>(probe.GetLength()));
    return eol;
}

bool KroZIniFileIOSection::AppendText(std::string& out, std::string_view eol) const
{
    return KroZTryAllocate([&] {
        if (!m_Name.IsEmpty()) {
            out += '[';
            out += static_cast<char const*>(m_Name);
            out += ']';
            out += eol;
        }
        for (int i = 0; i < m_Items.GetNum(); ++i) {
            ITEM const* item = m_Items.Get(i);
            out += item->m_Key;
            out += '=';
            if (m_bEscape != 0)
                AppendEscaped(out, item->m_Value.c_str());
            else
                out += item->m_Value;
            out += eol;
        }
    });
}

int16_t KroZIniFileIOSection::Write(KroZStorage* storage) const
{
    if (HasRawLineBreak())
        return KROZ_ERR_FAILED;
    std::string text;
    if (!KroZTryAllocate([&] { text = EndOfLineText(); }))
        return KROZ_ERR_FAILED;
    const std::string eol = std::move(text);
    text.clear();
    if (!AppendText(text, eol) || text.size() > static_cast<size_t>(INT32_MAX))
        return KROZ_ERR_FAILED;
    if (!text.empty()) {
        const int16_t status = WriteStorage(storage, text.data(), static_cast<int32_t>(text.size()));
        if (status != KROZ_OK)
            return status;
    }
    m_bModified = 0;
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::Read(KroZStorageReader* reader, _CODEPAGE codePage)
{
    return ReadText(reader, codePage, &KroZIniFileIOSection::StoreReadItem);
}

int16_t KroZIniFileIOSection::StoreReadItem(char const* key, char const* value, _CODEPAGE codePage)
{
    if (m_bEscape == 0)
        return SetItem(key, value, -1, 1, codePage);
    std::string unescaped;
    if (!KroZTryAllocate([&] { unescaped = Unescaped(value); }))
        return KROZ_ERR_FAILED;
    return SetItem(key, unescaped.c_str(), -1, 1, codePage);
}

int16_t KroZIniFileIOSection::ReadText(KroZStorageReader* reader, _CODEPAGE codePage, StoreItem store)
{
    int16_t status = KROZ_ERR_FAILED;
    if (reader == nullptr)
        return status;
    bool headerRead = false;
    std::string line;
    std::string key;
    std::string value;
    const bool completed = KroZTryAllocate([&] {
        for (;;) {
            const int32_t lineStart = reader->GetPosition();
            if (reader->ReadString(&line) != KROZ_OK)
                break;
            bool skip = false;
            // Text ends at a NUL byte, as it would in an engine string.
            std::string_view text = CutComment(std::string_view(line.c_str()), skip);
            if (skip)
                continue;
            text = TrimBlanks(text);
            if (!text.empty() && text[0] == '[') {
                if (headerRead) {
                    reader->SetPosition(lineStart);  // the next section starts here
                    break;
                }
                const size_t close = text.find(']', 1);
                const std::string_view name = text.substr(1, close == std::string_view::npos ? text.npos : close - 1);
                if (EqualNoCase(name, kEndMarker))
                    break;
                key.assign(name);
                SetSectionName(key.c_str());
                if (codePage != CP::CODEPAGE_ENGINE_DEFAULT)
                    m_Name.SetCodePage(codePage);
                status = KROZ_OK;
                headerRead = true;
                continue;
            }
            if (!headerRead)
                continue;
            const size_t equal = text.find('=');
            if (equal == std::string_view::npos || equal == 0)
                continue;
            const std::string_view keyText = TrimBlanks(text.substr(0, equal));
            if (keyText.empty())
                continue;
            key.assign(keyText);
            value.assign(TrimBlanks(text.substr(equal + 1)));
            const int16_t stored = (this->*store)(key.c_str(), value.c_str(), codePage);
            if (stored != KROZ_OK) {
                status = stored;
                break;
            }
        }
    });
    m_bModified = 0;
    return completed ? status : static_cast<int16_t>(KROZ_ERR_FAILED);
}

// ---------------------------------------------------------------------------------------------
// Typed setters

int16_t KroZIniFileIOSection::SetValueText(char const* key, char const* text, int position)
{
    return SetItem(key, text, position, 1, CP::CODEPAGE_ENGINE_DEFAULT);
}

namespace {

// The values' texts joined by commas, each appended by append; false when memory ran out.
template <class V, class Append>
bool JoinValues(std::string& text, V const* values, int count, Append append)
{
    return KroZTryAllocate([&] {
        ScopedCLocale cLocale;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += ',';
            append(text, values[i]);
        }
    });
}

template <class V, class Append>
int16_t SetJoined(KroZIniFileIOSection& section, char const* key, V const* values, int count, int position,
                  Append append)
{
    if (count > 0 && values == nullptr)
        return KROZ_ERR_FAILED;
    std::string text;
    if (!JoinValues(text, values, count, append))
        return KROZ_ERR_FAILED;
    return section.SetItem(key, text.c_str(), position, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

void AppendDouble(std::string& s, double v)
{
    AppendFormatted(s, "%.15g", v);
}

}  // namespace

int16_t KroZIniFileIOSection::SetBoolean(char const* key, unsigned char value, int position)
{
    return SetValueText(key, s_EnumTableBoolean[value != 0 ? 1 : 0].m_pName, position);
}

int16_t KroZIniFileIOSection::SetBoolean(char const* key, unsigned char const* values, int count, int position)
{
    if (count <= 0)
        return KROZ_ERR_FAILED;
    return SetJoined(*this, key, values, count, position,
                     [](std::string& s, unsigned char v) { s += s_EnumTableBoolean[v != 0 ? 1 : 0].m_pName; });
}

int16_t KroZIniFileIOSection::SetINT32S(char const* key, int value, int position)
{
    return SetINT32S(key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetINT32S(char const* key, int const* values, int count, int position)
{
    return SetJoined(*this, key, values, count, position, [](std::string& s, int v) { AppendFormatted(s, "%d", v); });
}

int16_t KroZIniFileIOSection::SetINT32U(char const* key, unsigned int value, int position)
{
    return SetINT32U(key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetINT32U(char const* key, unsigned int const* values, int count, int position)
{
    return SetJoined(*this, key, values, count, position,
                     [](std::string& s, unsigned int v) { AppendFormatted(s, "%x", v); });
}

int16_t KroZIniFileIOSection::SetFLT64(char const* key, double value, int position)
{
    return SetFLT64(key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetFLT64(char const* key, double const* values, int count, int position)
{
    return SetJoined(*this, key, values, count, position, AppendDouble);
}

int16_t KroZIniFileIOSection::SetFLT64WithRound(int digits, char const* key, double value, int position)
{
    return SetFLT64WithRound(digits, key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetFLT64WithRound(int digits, char const* key, double const* values, int count,
                                                int position)
{
    return SetJoined(*this, key, values, count, position,
                     [digits](std::string& s, double v) { AppendRounded(s, v, digits); });
}

int16_t KroZIniFileIOSection::SetVector(char const* key, _KROZVECTOR2 const& value, int position)
{
    return SetVector(key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetVector(char const* key, _KROZVECTOR2 const* values, int count, int position)
{
    return SetJoined(*this, key, values, count, position, [](std::string& s, _KROZVECTOR2 const& v) {
        AppendDouble(s, v.x);
        s += ',';
        AppendDouble(s, v.y);
    });
}

int16_t KroZIniFileIOSection::SetVectorWithRound(int digits, char const* key, _KROZVECTOR2 const& value,
                                                 int position)
{
    return SetVectorWithRound(digits, key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetVectorWithRound(int digits, char const* key, _KROZVECTOR2 const* values,
                                                 int count, int position)
{
    return SetJoined(*this, key, values, count, position, [digits](std::string& s, _KROZVECTOR2 const& v) {
        AppendRounded(s, v.x, digits);
        s += ',';
        AppendRounded(s, v.y, digits);
    });
}

int16_t KroZIniFileIOSection::SetVector(char const* key, _KROZVECTOR3 const& value, int position)
{
    return SetVector(key, &value, 1, position);
}

int16_t KroZIniFileIOSection::SetVector(char const* key, _KROZVECTOR3 const* values, int count, int position)
{
    return SetJoined(*this, key, values, count, position, [](std::string& s, _KROZVECTOR3 const& v) {
        AppendDouble(s, v.v[0]);
        s += ',';
        AppendDouble(s, v.v[1]);
        s += ',';
        AppendDouble(s, v.v[2]);
    });
}

int16_t KroZIniFileIOSection::SetVector(char const* key, KroZVectorN const& value, int position)
{
    const int n = value.GetLength();
    std::string text;
    const bool built = KroZTryAllocate([&] {
        ScopedCLocale cLocale;
        AppendFormatted(text, "%d", n);
        for (int i = 0; i < n; ++i) {
            text += ',';
            AppendDouble(text, value[i]);
        }
    });
    if (!built)
        return KROZ_ERR_FAILED;
    return SetValueText(key, text.c_str(), position);
}

template <class S>
void KroZIniFileIOSection::FLT64ToStr(S* out, double const& value, int digits)
{
    if (out == nullptr)
        return;
    char buffer[64];
    FormatRounded(buffer, value, digits);
    *out = buffer;
}

template void KroZIniFileIOSection::FLT64ToStr<KroZString>(KroZString* out, double const& value, int digits);

// ---------------------------------------------------------------------------------------------
// Typed getters

int KroZIniFileIOSection::SearchINT32S(char const* key, int* values, int max) const
{
    KroZString text;
    return SearchItem(key, &text, nullptr) == KROZ_OK ? KroZBase::Str2INT32SArray(text, values, max) : 0;
}

int KroZIniFileIOSection::SearchFLT64(char const* key, double* values, int max) const
{
    KroZString text;
    return SearchItem(key, &text, nullptr) == KROZ_OK ? KroZBase::Str2FLT64Array(text, values, max) : 0;
}

int KroZIniFileIOSection::SearchINT32U(char const* key, unsigned int* values, int max) const
{
    KroZString text;
    return SearchItem(key, &text, nullptr) == KROZ_OK ? KroZBase::Str2INT32UArray(text, values, max) : 0;
}

int KroZIniFileIOSection::SearchVector(char const* key, _KROZVECTOR2* values, int max) const
{
    KroZString text;
    if (SearchItem(key, &text, nullptr) != KROZ_OK || values == nullptr)
        return 0;
    return ReadGroups<double>(text, max, 2, KroZBase::Str2FLT64Array,
                              [values](int g, double const* v) { values[g] = {v[0], v[1]}; });
}

int KroZIniFileIOSection::SearchVector(char const* key, _KROZVECTOR3* values, int max) const
{
    KroZString text;
    if (SearchItem(key, &text, nullptr) != KROZ_OK || values == nullptr)
        return 0;
    return ReadGroups<double>(text, max, 3, KroZBase::Str2FLT64Array,
                              [values](int g, double const* v) { values[g] = {{v[0], v[1], v[2]}}; });
}

int KroZIniFileIOSection::SearchSize(char const* key, _KROZPOINT* values, int max) const
{
    KroZString text;
    if (SearchItem(key, &text, nullptr) != KROZ_OK || values == nullptr)
        return 0;
    return ReadGroups<int>(text, max, 2, KroZBase::Str2INT32SArray,
                           [values](int g, int const* v) { values[g] = {v[0], v[1]}; });
}

int KroZIniFileIOSection::SearchRect(char const* key, _KROZRECT* values, int max) const
{
    KroZString text;
    if (SearchItem(key, &text, nullptr) != KROZ_OK || values == nullptr)
        return 0;
    return ReadGroups<int>(text, max, 4, KroZBase::Str2INT32SArray,
                           [values](int g, int const* v) { values[g] = {v[0], v[1], v[2], v[3]}; });
}

int KroZIniFileIOSection::SearchBoolean(char const* key, unsigned char* values, int max) const
{
    return SearchEnum<unsigned char>(key, values, s_EnumTableBoolean, max);
}

bool KroZIniFileIOSection::SearchVector(char const* key, KroZVectorN* value) const
{
    KroZString text;
    if (value == nullptr || SearchItem(key, &text, nullptr) != KROZ_OK)
        return false;
    int n = 0;
    KroZBase::Str2INT32SArray(text, &n, 1);
    // The count comes from the file: the text must hold that many numbers before anything is
    // allocated for them.
    if (n < 0 || static_cast<int64_t>(n) + 1 > PieceCount(text))
        return false;
    double* numbers = KroZNewArrayNoThrow<double>(static_cast<size_t>(n) + 1);
    if (numbers == nullptr)
        return false;
    bool ok = KroZBase::Str2FLT64Array(text, numbers, n + 1) == n + 1;
    KroZVectorN read;
    ok = ok && KroZTryAllocate([&] { read.SetLength(n); });
    if (ok) {
        for (int i = 0; i < n; ++i)
            read[i] = numbers[i + 1];
        *value = std::move(read);
    }
    delete[] numbers;
    return ok;
}

int16_t KroZIniFileIOSection::SearchBoolean(KroZString const& key, unsigned char& value) const
{
    KroZString text;
    if (SearchItem(key, text, nullptr) != KROZ_OK)
        return KROZ_ERR_FAILED;
    for (int i = 0; s_EnumTableBoolean[i].m_pName != nullptr; ++i) {
        if (text.CompareNoCase(s_EnumTableBoolean[i].m_pName) == 0) {
            value = static_cast<unsigned char>(s_EnumTableBoolean[i].m_nValue);
            return KROZ_OK;
        }
    }
    return KROZ_ERR_FAILED;
}

int16_t KroZIniFileIOSection::SearchINT32S(KroZString const& key, int& value) const
{
    KroZString text;
    if (SearchItem(key, text, nullptr) != KROZ_OK)
        return KROZ_ERR_FAILED;
    KroZBase::Str2INT32SArray(text, &value, 1);
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SearchFLT64(KroZString const& key, double& value) const
{
    KroZString text;
    if (SearchItem(key, text, nullptr) != KROZ_OK)
        return KROZ_ERR_FAILED;
    KroZBase::Str2FLT64Array(text, &value, 1);
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SearchINT32U(KroZString const& key, unsigned int& value) const
{
    KroZString text;
    if (SearchItem(key, text, nullptr) != KROZ_OK)
        return KROZ_ERR_FAILED;
    unsigned int read = 0;
    if (KroZBase::Str2INT32UArray(text, &read, 1) != 1)
        return -2;
    value = read;
    return KROZ_OK;
}

int16_t KroZIniFileIOSection::SearchVector(KroZString const& key, _KROZVECTOR2& value) const
{
    KroZString text;
    if (SearchItem(key, text, nullptr) != KROZ_OK)
        return KROZ_ERR_FAILED;
    double v[2] = {};
    if (KroZBase::Str2FLT64Array(text, v, 2) != 2)
        return -2;
    value = {v[0], v[1]};
    return KROZ_OK;
}

bool KroZIniFileIOSection::NextEnumValue(char const*& rest, _ENUM_TABLE const* table, int32_t& value)
{
    if (table == nullptr || rest == nullptr)
        return false;
    const size_t cut = std::strcspn(rest, " \t,");
    if (cut == 0 && rest[0] != '\0')
        return false;
    const std::string_view token(rest, cut);
    char const* next = rest + cut;
    if (*next != '\0') {
        ++next;
        while (*next == ' ' || *next == '\t')
            ++next;
    }
    for (_ENUM_TABLE const* entry = table; entry->m_pName != nullptr; ++entry) {
        if (EqualNoCase(token, entry->m_pName)) {
            value = entry->m_nValue;
            rest = next;
            return true;
        }
    }
    return false;
}
