#pragma once
// The storage whose bytes are a file on disk. It is at once a storage and a counted engine file:
// a caller constructs it for a file, opens it through its file side, and hands it to any reader
// or writer as a plain KroZStorage.
//
// It keeps its own copy of the position, so GetMarker never asks the file system; the file is
// asked only after a failure or after a move from the end. No lock of its own.

#include <cstdint>

#include "KroZCacheManKey.h"
#include "KroZFile4html.h"
#include "KroZStorage.h"

class KroZStorageFile : public KroZStorage, public KroZFile4html {
public:
    explicit KroZStorageFile(KroZFileSpecify4html const& spec);
    explicit KroZStorageFile(KroZFileSpecify4html const* pSpec);
    ~KroZStorageFile() override;

    // The storage status for a file status: end of file -10605, disk full -10606, other
    // failures -10001.
    static int16_t ConvertErrorNumber(int32_t fileStatus);

    // Takes the given key only while the own key is still empty: 1 when taken, 0 otherwise.
    int16_t SetCacheManKey(KroZCacheManKey& key);

    // A new opening starts at the beginning of the file, and so does the marker.
    int16_t Open(EOpenPerm perm) override;

    int32_t GetType() const override;
    // Origin 2 counts from the end of the file: end + offset. A position outside the file is
    // refused by the file system (-10605 beyond the end); any origin value other than 1, 2 or 3
    // counts from the start.
    int16_t SetMarker(int32_t offset, EStorageFrom from) override;
    int32_t GetMarker() const override;  // -1 while the position is unknown
    int16_t SetMarker64(int64_t offset, EStorageFrom from) override;
    int64_t GetMarker64() const override;
    int16_t SetLength(int32_t length) override;
    // 0 when the file cannot report its length or it does not fit 31 bits.
    int32_t GetLength() const override;
    // A failed transfer leaves in count what the file's position says was moved.
    int16_t Write(void const* pSrc, int32_t& count) override;
    // At the end of the file the bytes read are counted and the answer is -10605.
    int16_t Read(void* pDst, int32_t& count) override;
    // Also the file side's Flush; the file status unconverted (-10503 when not open).
    int16_t Flush() override;
    int32_t GetAttribute() const override;
    int16_t GetItsFileLocation(KroZFileSpecify4html* pSpec) const override;
    // The key made from the file's full path; -1 when it is empty (no trace).
    int16_t GetCacheManKey(KroZCacheManKey* pKey) const override;

    using KroZFile::GetLength;
    using KroZFile::Read;
    using KroZFile::SetLength;
    using KroZFile::Write;

private:
    int16_t MoveMarker(int64_t offset, EStorageFrom from);
    // Re-reads the position from the file; -1 when it cannot be had.
    void RereadMarker();
    void Advance(int32_t bytes);
    int32_t CountAfterFailure();

    int64_t m_nFileMarker;
    KroZCacheManKey m_CacheManKey;
};
