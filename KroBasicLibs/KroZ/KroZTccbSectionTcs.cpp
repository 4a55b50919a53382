// The section's tile-store file: what the paging file cannot tell, which images exist and which
// blocks each of them uses. All fields are 32-bit little-endian words.

#include "KroZTccbSection.h"

#include <cstring>
#include <memory>

#include "KroZMemVirtual.h"
#include "KroZMemVirtualFileIO.h"
#include "KroZNoThrowAlloc.h"
#include "KroZTccb.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZTccbSectionTcs";

using Lock = KroZStBlock<KroZBlockSemaphoreX>;

constexpr int32_t kTcsVersion = 1;
constexpr int kEntryWords = 10;
constexpr int kMaxPixelBytes = 8;

void PutWord(uint8_t* p, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t GetWord(const uint8_t* p)
{
    return static_cast<int32_t>(p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
                                (static_cast<uint32_t>(p[3]) << 24));
}

KROZSTATUS WriteWords(KroZMemVirtualFileIO& file, const int32_t* pWords, size_t n)
{
    uint8_t buffer[64];
    while (n > 0) {
        const size_t k = std::min<size_t>(n, sizeof buffer / 4);
        for (size_t i = 0; i < k; ++i)
            PutWord(buffer + 4 * i, pWords[i]);
        const KROZSTATUS status =
            file.Write(buffer, static_cast<int64_t>(4 * k), KroZMemVirtualFileIO::kCurrentPosition);
        if (status != KROZ_OK)
            return status;
        pWords += k;
        n -= k;
    }
    return KROZ_OK;
}

// Reads n words, never more than the file has left.
KROZSTATUS ReadWords(KroZMemVirtualFileIO& file, uint64_t* pnLeft, int32_t* pWords, size_t n)
{
    if (static_cast<uint64_t>(n) * 4 > *pnLeft)
        return KROZ_ERR_TCCB_TCS_FORMAT;
    const KROZSTATUS status = file.Read(pWords, static_cast<int64_t>(4 * n), KroZMemVirtualFileIO::kCurrentPosition);
    if (status != KROZ_OK)
        return status;
    *pnLeft -= 4 * static_cast<uint64_t>(n);
    auto* bytes = reinterpret_cast<uint8_t*>(pWords);
    for (size_t i = 0; i < n; ++i) {
        int32_t v = GetWord(bytes + 4 * i);
        std::memcpy(bytes + 4 * i, &v, 4);
    }
    return KROZ_OK;
}

bool FitsFrom(int32_t first, int32_t count) { return static_cast<int64_t>(first) + count - 1 <= INT32_MAX; }

}  // namespace

KROZSTATUS KroZTccbSection::WriteTCSFile(const KroZFileSpecify* pSpec)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    const KroZFileSpecify target = pSpec != nullptr ? *pSpec : m_TcsPath;
    KroZMemVirtualFileIO file;
    file.Delete(&target);
    KROZSTATUS status = file.Create(&target, 0);
    if (status != KROZ_OK)
        return status;
    const int n = m_TccbList.GetNum();
    const int32_t header[2] = {kTcsVersion, n};
    status = WriteWords(file, header, 2);
    for (int i = 0; i < n && status == KROZ_OK; ++i) {
        const auto* t = static_cast<const KroZTccb*>(m_TccbList.Get(i));
        const _KROZRECT& v = t->m_ValidRect;
        const int32_t entry[kEntryWords] = {t->m_nPixelBytes, t->m_nBlockWidth, t->m_nBlockHeight, t->m_nDefaultBlock,
                                            v.left, v.top, v.right, v.bottom, t->m_nFirstRow, t->m_nRowNum};
        status = WriteWords(file, entry, kEntryWords);
        for (int32_t r = 0; r < t->m_nRowNum && status == KROZ_OK; ++r) {
            const KroZTccbBlockLine& line = t->m_pLine[r];
            const int32_t row[2] = {line.m_nFirstColumn, line.m_nColumnNum};
            status = WriteWords(file, row, 2);
            if (status == KROZ_OK && line.m_nColumnNum > 0)
                status = WriteWords(file, line.m_pBlock, static_cast<size_t>(line.m_nColumnNum));
        }
    }
    const KROZSTATUS closed = file.Close();
    return status != KROZ_OK ? status : closed;
}

KROZSTATUS KroZTccbSection::FlushAll()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (m_pMemVirtual != nullptr) {
        const KROZSTATUS status = m_pMemVirtual->FlushAll();
        if (status != KROZ_OK)
            return status;
    }
    return WriteTCSFile(nullptr);
}

KROZSTATUS KroZTccbSection::Open(const char* pName, const KroZFileSpecify& spec)
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    KROZSTATUS status = SetNameAndPath(pName, spec);
    if (status != KROZ_OK)
        return status;
    KroZMemVirtualFileIO file;
    status = file.Open(&m_TcsPath, KroZMemVirtualFileIO::kAnyLength);
    if (status != KROZ_OK)
        return status;
    uint64_t left = file.GetFileSize();
    const int nBlockNum = m_pMemVirtual != nullptr ? m_pMemVirtual->GetBlockNum() : 0;
    int32_t header[2] = {};
    status = ReadWords(file, &left, header, 2);
    if (status == KROZ_OK && (header[0] != kTcsVersion || header[1] < 0))
        status = KROZ_ERR_TCCB_TCS_FORMAT;
    for (int32_t i = 0; i < header[1] && status == KROZ_OK; ++i)
        status = ReadTCSImage(file, &left, nBlockNum);
    const KROZSTATUS closed = file.Close();
    if (status != KROZ_OK)
        return status;
    if (closed != KROZ_OK)
        return closed;
    m_bOpened = 1;
    return KROZ_OK;
}

KROZSTATUS KroZTccbSection::ReadTCSImage(KroZMemVirtualFileIO& file, uint64_t* pnLeft, int nBlockNum)
{
    int32_t e[kEntryWords];
    KROZSTATUS status = ReadWords(file, pnLeft, e, kEntryWords);
    if (status != KROZ_OK)
        return status;
    const int32_t pixelBytes = e[0], width = e[1], height = e[2], defaultBlock = e[3], firstRow = e[8], rows = e[9];
    // A geometry that does not fill this section's blocks would overrun them on the first access.
    const int blockBytes = GetBlockSize();
    if (pixelBytes < 1 || pixelBytes > kMaxPixelBytes || width < 1 || height < 1 ||
        static_cast<int64_t>(width) * height * pixelBytes != blockBytes || defaultBlock < -1 ||
        defaultBlock >= nBlockNum || rows < 0 || !FitsFrom(firstRow, rows) ||
        static_cast<uint64_t>(rows) * 8 > *pnLeft)
        return KROZ_ERR_TCCB_TCS_FORMAT;

    KroZTccb* pTccb = NewTccb(0, nullptr);
    if (pTccb == nullptr)
        return KROZ_ERR_TCCB_TCS_NEW_IMAGE;
    if (!Insert(pTccb, -1)) {
        delete pTccb;
        return KROZ_ERR_TCCB_TCS_NEW_IMAGE;
    }
    pTccb->m_nPixelBytes = pixelBytes;
    pTccb->m_nBlockWidth = width;
    pTccb->m_nBlockHeight = height;
    pTccb->m_nDefaultBlock = defaultBlock;
    pTccb->m_ValidRect = {e[4], e[5], e[6], e[7]};
    if (rows == 0)
        return KROZ_OK;
    KroZTccbBlockLine* pLines = KroZNewArrayNoThrow<KroZTccbBlockLine>(static_cast<size_t>(rows));
    if (pLines == nullptr)
        return KROZ_ERR_NO_MEMORY;
    pTccb->m_pLine = pLines;
    pTccb->m_nFirstRow = firstRow;
    pTccb->m_nRowNum = rows;
    for (int32_t r = 0; r < rows; ++r) {
        int32_t row[2];
        status = ReadWords(file, pnLeft, row, 2);
        if (status != KROZ_OK)
            return status;
        const int32_t first = row[0], count = row[1];
        if (count <= 0)
            continue;
        if (!FitsFrom(first, count) || static_cast<uint64_t>(count) * 4 > *pnLeft)
            return KROZ_ERR_TCCB_TCS_FORMAT;
        int32_t* pBlocks = KroZNewArrayNoThrow<int32_t>(static_cast<size_t>(count));
        if (pBlocks == nullptr)
            return KROZ_ERR_NO_MEMORY;
        status = ReadWords(file, pnLeft, pBlocks, static_cast<size_t>(count));
        for (int32_t j = 0; j < count && status == KROZ_OK; ++j) {
            if (pBlocks[j] >= nBlockNum)
                status = KROZ_ERR_TCCB_TCS_FORMAT;
            else if (pBlocks[j] < 0)
                pBlocks[j] = -1;
        }
        if (status != KROZ_OK) {
            delete[] pBlocks;
            return status;
        }
        pLines[r].m_nFirstColumn = first;
        pLines[r].m_nColumnNum = count;
        pLines[r].m_pBlock = pBlocks;
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbSection::Close()
{
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    const KROZSTATUS status = FlushAll();
    const int n = m_TccbList.GetNum();
    for (int i = 0; i < n; ++i)
        delete static_cast<KroZTccb*>(m_TccbList.DelTop());
    m_bOpened = 0;
    return status;
}

KROZSTATUS KroZTccbSection::CopyToFile(const KroZFileSpecify*) { return -10006; }
