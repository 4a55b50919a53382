#pragma once
// The engine's own container file: a 76-byte file header followed by a chain of sessions, each
// a 20-byte session header and the session's data. Header and session words are written in the
// writer's byte order and read on either; session data is never converted (its owners ask
// IsNeedLBConv and swap their own fields).
//
// KroZFileFormat works on an engine file it creates, opens and owns; KroZFileFormat_Storage puts
// the same format on a storage at the storage's marker. Positions are unsigned 32-bit container
// offsets, and a container never grows past 2 GiB - 1 (the file seeks with a signed 32-bit
// offset). No lock: one thread uses a container from construction to destruction.

#include <cstddef>
#include <cstdint>
#include <memory>

class KroZFile;
class KroZFileSpecify;
class KroZStorage;

// Container statuses.
enum : int16_t {
    KROZ_ERR_FORMAT_CREATE = -10701,        // open already; a file is attached already
    KROZ_ERR_FORMAT_OPEN = -10702,          // open already; a file is attached already
    KROZ_ERR_FORMAT_CLOSE = -10703,         // not open; no file attached
    KROZ_ERR_FORMAT_GET_POINTER = -10704,   // no file attached
    KROZ_ERR_FORMAT_SET_POINTER = -10705,   // no file attached
    KROZ_ERR_FORMAT_WRITE = -10706,         // not open, no session open, no file attached
    KROZ_ERR_FORMAT_READ = -10707,          // not open, no file attached, length not to be had
    KROZ_ERR_FORMAT_VERSION = -10708,       // a format or record version not known
    KROZ_ERR_FORMAT_BEGIN_SESSION = -10709, // not open, or a session is open already
    KROZ_ERR_FORMAT_END_SESSION = -10710,   // not open, or no session is open
    KROZ_ERR_FORMAT_SESSION_HEADER = -10711,// not open, no session header, or a damaged one
    KROZ_ERR_FORMAT_UNDO = -10713,          // no session header to give back
};

struct _KROZFILEFORMAT_HEADER {
    char magic[4];            // "KRO "
    char text[26];            // "Multi purpose file format."
    uint8_t eofMark;          // 0x1A
    uint8_t zero;
    uint8_t reserved[32];
    uint32_t byteOrder;       // 0 little-endian writer, 0xFFFFFFFF big-endian writer
    uint32_t version;         // 1
    uint32_t headerSize;      // 76, the offset of the first session
};

struct _KROZFILEFORMAT_SESSIONHEADER {
    uint32_t length;          // from this header's first byte to the session's last, header included
    uint32_t one;             // 1
    uint32_t type;
    uint32_t subType;
    uint32_t headerSize;      // 20
};

// Natural alignment already gives the stored layout: the words start at offset 64.
static_assert(sizeof(_KROZFILEFORMAT_HEADER) == 76 && offsetof(_KROZFILEFORMAT_HEADER, byteOrder) == 64,
              "file header layout");
static_assert(sizeof(_KROZFILEFORMAT_SESSIONHEADER) == 20, "session header layout");

class KroZFileFormat {
public:
    KroZFileFormat();
    KroZFileFormat(KroZFileFormat const&) = delete;
    KroZFileFormat& operator=(KroZFileFormat const&) = delete;

    // Back end, in slot order.
    virtual int16_t CreateFile(KroZFileSpecify const* pSpec);
    virtual int16_t OpenFileForRead(KroZFileSpecify const* pSpec);
    virtual int16_t OpenFileForWrite(KroZFileSpecify const* pSpec);
    virtual int16_t CloseFile();
    // Short transfers are failures (-1) unless the back end reports its own status.
    virtual int16_t WriteFile(void const* pData, uint32_t length);
    virtual int16_t ReadFile(void* pData, uint32_t length);
    virtual int16_t DeleteFile(KroZFileSpecify const* pSpec);
    virtual int16_t RenameFile(KroZFileSpecify const* pFrom, KroZFileSpecify const* pTo);
    virtual int16_t GetFilePointer(uint32_t* pPosition);
    virtual int16_t SetFilePointer(uint32_t position);
    // Closes an attached file when the container is open; a session still open keeps length 0.
    virtual ~KroZFileFormat();

    // Create refuses an existing file; OpenForWrite replaces its contents.
    int16_t Create(KroZFileSpecify const* pSpec);
    int16_t OpenForWrite(KroZFileSpecify const* pSpec);
    // Demands format version 1; magic and text are not compared.
    int16_t OpenForRead(KroZFileSpecify const* pSpec);
    int16_t Close();
    int16_t Delete(KroZFileSpecify const* pSpec);
    int16_t Rename(KroZFileSpecify const* pFrom, KroZFileSpecify const* pTo);

    void InitFileHeader();
    static void InitFileHeader(_KROZFILEFORMAT_HEADER* pHeader);

    int16_t BeginSession(uint32_t type, uint32_t subType);
    int16_t Write(void const* pData, uint32_t length);
    // Writes the session's length back into its header.
    int16_t EndSession();

    // Reads at the current position; needs no session.
    int16_t Read(void* pData, uint32_t length);
    // Moves to the next session and hands out its type, sub-type and data length (null pointers
    // are skipped); the position is then the first byte of the session's data. A stored length
    // below 20 (a session never ended, a damaged file) or one that leads past 2 GiB is refused
    // with -10711 instead of leading the walk nowhere.
    int16_t ReadSessionHeader(uint32_t* pType, uint32_t* pSubType, uint32_t* pDataLength);
    // The next ReadSessionHeader reads the same session header again.
    int16_t UndoReadSessionHeader();
    // Copies the source's current session as a new session of this container.
    int16_t CopyTheSession(KroZFileFormat& source);

    bool IsNeedLBConv() const;
    // The attached file's length, apart from the status: -10707 when there is no attached file
    // or its length cannot be had or does not fit 32 bits.
    int16_t GetFileSize(uint32_t* pSize) const;

protected:
    int16_t WriteHeaderAndOpen(int16_t openStatus);
    bool AttachFile(KroZFileSpecify const* pSpec);

    bool m_bOpen;
    bool m_bSessionOpen;
    _KROZFILEFORMAT_HEADER m_Header;
    _KROZFILEFORMAT_SESSIONHEADER m_SessionHeader;
    uint32_t m_nSessionCursor;  // position of the current session header; 0 = none yet
    std::unique_ptr<KroZFile> m_pFile;
};

// The format on a storage at its marker, for reading a container embedded in a byte stream.
// The storage is neither owned nor counted: the caller keeps it alive.
class KroZFileFormat_Storage : public KroZFileFormat {
public:
    // Reads the file header at the storage's marker at once; when it is not accepted the
    // container stays closed.
    explicit KroZFileFormat_Storage(KroZStorage& storage);
    // Leaves the storage's marker where it is; only Close moves it to the high-water mark.
    ~KroZFileFormat_Storage() override;

    int16_t CreateFile(KroZFileSpecify const* pSpec) override;
    int16_t OpenFileForRead(KroZFileSpecify const* pSpec) override;
    int16_t OpenFileForWrite(KroZFileSpecify const* pSpec) override;
    // Leaves the marker at the furthest point a backward seek had left behind.
    int16_t CloseFile() override;
    int16_t WriteFile(void const* pData, uint32_t length) override;
    int16_t ReadFile(void* pData, uint32_t length) override;
    int16_t DeleteFile(KroZFileSpecify const* pSpec) override;  // -10002
    int16_t RenameFile(KroZFileSpecify const* pFrom, KroZFileSpecify const* pTo) override;  // -10002
    int16_t GetFilePointer(uint32_t* pPosition) override;
    int16_t SetFilePointer(uint32_t position) override;
    virtual int16_t SetFileSpecify(char const* path);  // -10002

private:
    KroZStorage& m_Storage;
    int32_t m_nBaseOffset;     // the storage's marker at construction
    uint32_t m_nHighWaterMark; // absolute storage position
};
