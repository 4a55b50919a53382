#pragma once
// Small tools around storages: exact-count transfers, positioning shortcuts, text output with the
// process-wide end of line, chunked copying and a C-comment stripper for text files; and the
// buffered reader that takes bytes and lines from a storage.
//
// The tools keep no state of their own apart from the end-of-line sequence. Classes that do much
// storage work derive from KroZStorageTools to have the tools at hand.

#include <atomic>
#include <cstdint>
#include <string>

#include "KroZBuffer.h"
#include "KroZStorage.h"

class KroZStorageFile;
class KroZStringEx2;

enum : int16_t {
    KROZ_ERR_STRIP_NO_STORAGE = -10307,  // comment stripper without a source or target
};

class KroZStorageTools {
public:
    // Line ends of StripCComment's output; any other value means CR LF.
    enum _EOL_TYPE : int32_t {
        EOL_TYPE_LF = 1,
        EOL_TYPE_CR = 2,
        EOL_TYPE_CRLF = 3,
    };

    // Exact-count transfers: the storage's own failure, else -1 when fewer bytes moved.
    static int16_t ReadStorage(KroZStorage* pStorage, void* pDst, int32_t count);
    static int16_t WriteStorage(KroZStorage* pStorage, void const* pSrc, int32_t count);
    static int16_t SeekStorage(KroZStorage* pStorage, int32_t offset, KroZStorage::EStorageFrom from);
    static int32_t TellStorage(KroZStorage* pStorage);
    static int16_t SeekStorage64(KroZStorage* pStorage, int64_t offset, KroZStorage::EStorageFrom from);
    static int64_t TellStorage64(KroZStorage* pStorage);

    // The end of line written after text lines: at most 2 characters (-1 and nothing changes
    // for a longer text); null writes no end of line. LF at start.
    static int16_t SetEOL(char const* text);
    // The text's bytes without the terminator; 0 with nothing written for an empty text.
    static int16_t WriteString(KroZStorage* pStorage, char const* text);
    // The text (when not empty), then the end of line.
    static int16_t WriteStringWithEOL(KroZStorage* pStorage, char const* text);

    // A new, not yet opened file storage for a platform file specification (a tOSXFileSpec);
    // the caller owns it. Null for a null specification or when memory is short.
    static KroZStorageFile* CreateStorageFile(void const* pFileSpec);

    // count bytes (below 1: the rest of the source) from the source's marker to the target's,
    // through one buffer of at most chunkBytes (0 or less: one buffer for all). Both markers
    // advance. -1 for a missing storage, nothing to copy, no buffer or a short transfer.
    static int16_t CopyStorage(KroZStorage* pSource, KroZStorage* pTarget, int32_t count, int32_t chunkBytes);

    // Copies the text from the source's marker to the target's marker without C and C++
    // comments, then drops empty lines (keeps them with bKeepLines) and trailing blanks (with
    // bTrim), ending each line as eolType says. "/*$CommentStripOff$*/" and
    // "/*$CommentStripOn$*/" switch stripping off and on. Double-byte pairs are honoured when
    // the system text encoding is Shift-JIS. The source's marker is put back.
    static int16_t StripCComment(KroZStorage* pSource, KroZStorage* pTarget, unsigned char bKeepLines,
                                 _EOL_TYPE eolType, unsigned char bTrim);

private:
    static void ReadEOL(char (&eol)[3]);
    static char ms_EndOfLine[3];  // guarded by a lock of the source file
};

// Buffered reading from a storage, starting at its marker. The reader keeps its own position;
// when it goes away the storage's marker is set to that position, so read-ahead not taken is
// given back.
class KroZStorageReader : public KroZStorageTools {
public:
    static std::atomic<uint32_t> m_DefaultBufferingBytes;  // 4096 as the engine starts

    explicit KroZStorageReader(KroZStorage* pStorage);
    KroZStorageReader(KroZStorage* pStorage, uint32_t bufferingBytes);
    KroZStorageReader(KroZStorageReader const&) = delete;
    KroZStorageReader& operator=(KroZStorageReader const&) = delete;
    virtual ~KroZStorageReader();

    // Refills the buffer from the position: -1 without a storage, when nothing is left after the
    // position or when the buffer cannot be had; the seek or read failure otherwise; 0.
    int16_t ReadToBuffer();
    // The next line without its end (CR, LF, CR LF or LF CR) into *pText; -1, with the text
    // unchanged, when no byte is left.
    template <class S>
    int16_t ReadString(S* pText);

    int32_t GetPosition() const { return m_nPosition; }
    void SetPosition(int32_t position) { m_nPosition = position; }

    KroZStorage* m_pStorage;      // not owned; null when none
    int32_t m_nPosition;          // storage position of the next byte not yet taken
    KroZBuffer<uint8_t> m_Buffer;  // read-ahead
    int32_t m_nBufferFirst;       // storage position of the buffer's first byte
    int32_t m_nBufferEnd;         // storage position after the buffer's last byte
    uint32_t m_nBufferingBytes;

private:
    // The next line into line; false when no byte is left.
    bool ReadLine(std::string& line);
    bool InWindow() const { return m_nPosition >= m_nBufferFirst && m_nPosition < m_nBufferEnd; }
    uint8_t At(int32_t position) const { return m_Buffer.GetBuffer()[position - m_nBufferFirst]; }
};

template <>
int16_t KroZStorageReader::ReadString<KroZStringEx2>(KroZStringEx2* pText);
// The same line as a standard string, for readers that parse every line of a large text.
template <>
int16_t KroZStorageReader::ReadString<std::string>(std::string* pText);
