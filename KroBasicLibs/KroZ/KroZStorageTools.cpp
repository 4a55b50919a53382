#include "KroZStorageTools.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

#include "KroZKanji.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorageFile.h"
#include "KroZString.h"
#include "KroZStringEx2.h"
#include "KroZTextScan.h"

namespace {

std::mutex& EndOfLineLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

char KroZStorageTools::ms_EndOfLine[3] = {'\n', '\0', '\0'};

int16_t KroZStorageTools::ReadStorage(KroZStorage* pStorage, void* pDst, int32_t count)
{
    if (pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int32_t n = count;
    int16_t status = pStorage->Read(pDst, n);
    if (status != KROZ_OK) {
        return status;
    }
    return n < count ? KROZ_ERR_FAILED : KROZ_OK;
}

int16_t KroZStorageTools::WriteStorage(KroZStorage* pStorage, void const* pSrc, int32_t count)
{
    if (pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int32_t n = count;
    int16_t status = pStorage->Write(pSrc, n);
    if (status != KROZ_OK) {
        return status;
    }
    return n < count ? KROZ_ERR_FAILED : KROZ_OK;
}

int16_t KroZStorageTools::SeekStorage(KroZStorage* pStorage, int32_t offset, KroZStorage::EStorageFrom from)
{
    return pStorage != nullptr ? pStorage->SetMarker(offset, from) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int32_t KroZStorageTools::TellStorage(KroZStorage* pStorage)
{
    return pStorage != nullptr ? pStorage->GetMarker() : -1;
}

int16_t KroZStorageTools::SeekStorage64(KroZStorage* pStorage, int64_t offset, KroZStorage::EStorageFrom from)
{
    return pStorage != nullptr ? pStorage->SetMarker64(offset, from) : static_cast<int16_t>(KROZ_ERR_FAILED);
}

int64_t KroZStorageTools::TellStorage64(KroZStorage* pStorage)
{
    return pStorage != nullptr ? pStorage->GetMarker64() : -1;
}

int16_t KroZStorageTools::SetEOL(char const* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > 2) {
        return KROZ_ERR_FAILED;
    }
    std::lock_guard<std::mutex> guard(EndOfLineLock());
    std::memset(ms_EndOfLine, 0, sizeof(ms_EndOfLine));
    if (length > 0) {
        std::memcpy(ms_EndOfLine, text, length);
    }
    return KROZ_OK;
}

void KroZStorageTools::ReadEOL(char (&eol)[3])
{
    std::lock_guard<std::mutex> guard(EndOfLineLock());
    std::memcpy(eol, ms_EndOfLine, sizeof(eol));
}

int16_t KroZStorageTools::WriteString(KroZStorage* pStorage, char const* text)
{
    if (text == nullptr || text[0] == '\0') {
        return KROZ_OK;
    }
    size_t length = std::strlen(text);
    if (length > static_cast<size_t>(INT32_MAX)) {
        return KROZ_ERR_INVALID_ARG;
    }
    return WriteStorage(pStorage, text, static_cast<int32_t>(length));
}

int16_t KroZStorageTools::WriteStringWithEOL(KroZStorage* pStorage, char const* text)
{
    int16_t status = WriteString(pStorage, text);
    if (status != KROZ_OK) {
        return status;
    }
    char eol[3];
    ReadEOL(eol);
    return WriteString(pStorage, eol);
}

KroZStorageFile* KroZStorageTools::CreateStorageFile(void const* pFileSpec)
{
    if (pFileSpec == nullptr) {
        return nullptr;
    }
    KroZFileSpecify4html spec(KroZFileSpecify(*static_cast<tOSXFileSpec const*>(pFileSpec)));
    return new (std::nothrow) KroZStorageFile(spec);
}

int16_t KroZStorageTools::CopyStorage(KroZStorage* pSource, KroZStorage* pTarget, int32_t count, int32_t chunkBytes)
{
    if (pSource == nullptr || pTarget == nullptr) {
        return KROZ_ERR_FAILED;
    }
    if (count < 1) {
        count = pSource->GetLength() - pSource->GetMarker();
    }
    if (count < 1) {
        return KROZ_ERR_FAILED;
    }
    int32_t working = chunkBytes > 0 ? std::min(chunkBytes, count) : count;
    KroZBuffer<uint8_t> buffer;
    if (buffer.NewFunc(working, 1) == nullptr) {
        return KROZ_ERR_FAILED;
    }
    while (count > 0) {
        int32_t n = std::min(working, count);
        int16_t status = ReadStorage(pSource, buffer.GetBuffer(), n);
        if (status == KROZ_OK) {
            status = WriteStorage(pTarget, buffer.GetBuffer(), n);
        }
        if (status != KROZ_OK) {
            return status;
        }
        count -= n;
    }
    return KROZ_OK;
}

// ---------------------------------------------------------------------------------------------
// Comment stripping

namespace {

constexpr std::string_view kStripOn = "/*$CommentStripOn$*/";
constexpr std::string_view kStripOff = "/*$CommentStripOff$*/";

class CommentStripper {
public:
    CommentStripper(std::string_view text, bool bKeepLines, bool bDoubleByte)
        : m_Text(text), m_bKeepLines(bKeepLines), m_bDoubleByte(bDoubleByte)
    {
    }

    // Pass 1: the text without the comments that are stripped.
    std::string Run()
    {
        while (m_i < m_Text.size()) {
            char c = m_Text[m_i];
            if (c == '"' || c == '\'') {
                CopyLiteral(c);
            } else if (StartsWith(kStripOn)) {
                m_bStripping = true;
                m_i += kStripOn.size();
            } else if (StartsWith(kStripOff)) {
                m_bStripping = false;
                m_i += kStripOff.size();
            } else if (StartsWith("/*")) {
                BlockComment();
            } else if (m_bStripping && StartsWith("//")) {
                LineComment();
            } else {
                m_Out += c;
                ++m_i;
            }
        }
        return std::move(m_Out);
    }

private:
    bool StartsWith(std::string_view s) const { return m_Text.substr(m_i).starts_with(s); }

    // A Shift-JIS lead byte with its trail byte; such a pair is never a quote, backslash or
    // line end, whatever its second byte looks like.
    size_t PairAt(size_t i) const
    {
        if (!m_bDoubleByte || i + 1 >= m_Text.size()) {
            return 1;
        }
        auto lead = static_cast<unsigned char>(m_Text[i]);
        auto trail = static_cast<unsigned char>(m_Text[i + 1]);
        return (KroZKanji::IsLeadByte(lead) && (KroZKanji::m_kc_table[trail] & KroZKanji::KC_TRAIL) != 0) ? 2 : 1;
    }

    void Copy(size_t bytes)
    {
        m_Out.append(m_Text.substr(m_i, bytes));
        m_i += bytes;
    }

    // Up to and including the closing quote; a LF ends it unclosed and is left for the caller.
    void CopyLiteral(char quote)
    {
        Copy(1);
        while (m_i < m_Text.size()) {
            char d = m_Text[m_i];
            if (d == '\n') {
                return;
            }
            if (d == '\\' && m_i + 1 < m_Text.size()) {
                Copy(2);
                continue;
            }
            size_t pair = PairAt(m_i);
            Copy(pair);
            if (pair == 1 && d == quote) {
                return;
            }
        }
    }

    void BlockComment()
    {
        size_t close = m_Text.find("*/", m_i + 2);
        size_t end = close == std::string_view::npos ? m_Text.size() : close + 2;
        if (!m_bStripping) {
            Copy(end - m_i);
            return;
        }
        if (m_bKeepLines) {
            m_Out.append(static_cast<size_t>(std::count(m_Text.begin() + static_cast<std::ptrdiff_t>(m_i),
                                                        m_Text.begin() + static_cast<std::ptrdiff_t>(end), '\n')),
                         '\n');
        }
        m_i = end;
    }

    // To the LF that ends the line, which stays; a backslash before a LF continues the comment.
    void LineComment()
    {
        m_i += 2;
        while (m_i < m_Text.size() && m_Text[m_i] != '\n') {
            if (m_Text[m_i] == '\\' && m_i + 1 < m_Text.size()) {
                if (m_Text[m_i + 1] == '\n' && m_bKeepLines) {
                    m_Out += '\n';
                }
                m_i += 2;
                continue;
            }
            m_i += PairAt(m_i);
        }
    }

    std::string_view m_Text;
    size_t m_i = 0;
    std::string m_Out;
    bool m_bStripping = true;
    bool m_bKeepLines;
    bool m_bDoubleByte;
};

// Removes trailing blanks and tabs, and the ideographic space of the text's encoding, until the
// line ends in neither.
void TrimLine(std::string& line, bool bDoubleByte)
{
    std::string_view ideographic = bDoubleByte ? std::string_view("\x81\x40") : std::string_view("\xE3\x80\x80");
    for (;;) {
        size_t keep = line.find_last_not_of(" \t");
        line.resize(keep == std::string::npos ? 0 : keep + 1);
        if (!std::string_view(line).ends_with(ideographic)) {
            return;
        }
        line.resize(line.size() - ideographic.size());
    }
}

}  // namespace

int16_t KroZStorageTools::StripCComment(KroZStorage* pSource, KroZStorage* pTarget, unsigned char bKeepLines,
                                        _EOL_TYPE eolType, unsigned char bTrim)
{
    if (pSource == nullptr || pTarget == nullptr) {
        return KROZ_ERR_STRIP_NO_STORAGE;
    }
    int32_t savedMarker = pSource->GetMarker();
    bool bDoubleByte = KroZTextScanRuleFor(KroZStringTypeDefine::CODEPAGE_SYSTEM) == KroZTextScanRule::DoubleByte;
    char const* eol = eolType == EOL_TYPE_LF ? "\n" : eolType == EOL_TYPE_CR ? "\r" : "\r\n";
    std::string result;
    const bool bFitted = KroZTryAllocate([&] {
        std::string joined;
        {
            KroZStorageReader reader(pSource);
            KroZStringEx2 line;
            while (reader.ReadString(&line) == KROZ_OK) {
                joined.append(static_cast<char const*>(line), static_cast<size_t>(line.GetLength()));
                joined += '\n';
            }
        }
        std::string stripped = CommentStripper(joined, bKeepLines != 0, bDoubleByte).Run();
        std::string_view rest(stripped);
        while (!rest.empty()) {
            size_t lf = rest.find('\n');
            std::string line(rest.substr(0, lf));
            rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
            if (bTrim != 0) {
                TrimLine(line, bDoubleByte);
            }
            if (!line.empty() || bKeepLines != 0) {
                result += line;
                result += eol;
            }
        }
    });
    pSource->SetMarker(savedMarker, KroZStorage::EStorageFrom_Begin);
    if (!bFitted) {
        return KROZ_ERR_FAILED;
    }
    if (result.empty()) {
        return KROZ_OK;
    }
    if (result.size() > static_cast<size_t>(INT32_MAX)) {
        return KROZ_ERR_FAILED;
    }
    return WriteStorage(pTarget, result.data(), static_cast<int32_t>(result.size()));
}

// ---------------------------------------------------------------------------------------------
// Buffered reader

std::atomic<uint32_t> KroZStorageReader::m_DefaultBufferingBytes{4096};

KroZStorageReader::KroZStorageReader(KroZStorage* pStorage) : KroZStorageReader(pStorage, m_DefaultBufferingBytes) {}

KroZStorageReader::KroZStorageReader(KroZStorage* pStorage, uint32_t bufferingBytes)
    : m_pStorage(pStorage),
      m_nPosition(pStorage != nullptr ? pStorage->GetMarker() : 0),
      m_nBufferFirst(0),
      m_nBufferEnd(0),
      m_nBufferingBytes(bufferingBytes)
{
}

KroZStorageReader::~KroZStorageReader()
{
    if (m_pStorage != nullptr) {
        m_pStorage->SetMarker(m_nPosition, KroZStorage::EStorageFrom_Begin);
    }
}

int16_t KroZStorageReader::ReadToBuffer()
{
    if (m_pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int64_t remaining = static_cast<int64_t>(m_pStorage->GetLength()) - m_nPosition;
    if (remaining <= 0 || m_nBufferingBytes == 0 || m_nBufferingBytes > static_cast<uint32_t>(INT32_MAX)) {
        return KROZ_ERR_FAILED;
    }
    int32_t size = static_cast<int32_t>(m_nBufferingBytes);
    if (m_Buffer.GetCount() < size && m_Buffer.NewFunc(size, 1) == nullptr) {
        m_nBufferFirst = m_nBufferEnd = 0;
        return KROZ_ERR_FAILED;
    }
    int16_t status = m_pStorage->SetMarker(m_nPosition, KroZStorage::EStorageFrom_Begin);
    if (status != KROZ_OK) {
        return status;
    }
    int32_t n = static_cast<int32_t>(std::min<int64_t>(size, remaining));
    status = m_pStorage->Read(m_Buffer.GetBuffer(), n);
    if (status != KROZ_OK) {
        return status;
    }
    // A storage that delivers nothing has nothing left, whatever its length says.
    if (n <= 0) {
        return KROZ_ERR_FAILED;
    }
    m_nBufferFirst = m_nPosition;
    m_nBufferEnd = m_nPosition + n;
    return KROZ_OK;
}

bool KroZStorageReader::ReadLine(std::string& line)
{
    line.clear();
    if (m_pStorage == nullptr || (!InWindow() && ReadToBuffer() != KROZ_OK)) {
        return false;
    }
    for (;;) {
        int32_t start = m_nPosition;
        while (m_nPosition < m_nBufferEnd && At(m_nPosition) != '\n' && At(m_nPosition) != '\r') {
            ++m_nPosition;
        }
        line.append(reinterpret_cast<char const*>(m_Buffer.GetBuffer()) + (start - m_nBufferFirst),
                    static_cast<size_t>(m_nPosition - start));
        if (m_nPosition < m_nBufferEnd) {
            uint8_t end = At(m_nPosition++);
            if (InWindow() || ReadToBuffer() == KROZ_OK) {
                uint8_t next = At(m_nPosition);
                if ((next == '\n' || next == '\r') && next != end) {
                    ++m_nPosition;
                }
            }
            return true;
        }
        if (ReadToBuffer() != KROZ_OK) {
            return true;  // the data left at the end is the last line
        }
    }
}

template <>
int16_t KroZStorageReader::ReadString<KroZStringEx2>(KroZStringEx2* pText)
{
    std::string line;
    bool bRead = false;
    if (!KroZTryAllocate([&] { bRead = ReadLine(line); }) || !bRead) {
        return KROZ_ERR_FAILED;
    }
    pText->SetString(line.data(), static_cast<int>(line.size()));
    return KROZ_OK;
}

template <>
int16_t KroZStorageReader::ReadString<std::string>(std::string* pText)
{
    try {
        return ReadLine(*pText) ? static_cast<int16_t>(KROZ_OK) : static_cast<int16_t>(KROZ_ERR_FAILED);
    } catch (std::bad_alloc const&) {
        return KROZ_ERR_FAILED;
    }
}
