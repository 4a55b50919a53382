#include "KroZDecompressorSonyARW.h"

#include <climits>
#include <mutex>

#include "ByteReader.h"
#include "KroZNoThrowAlloc.h"
#include "KroZProgress.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "RawHuffmanCode.h"

int32_t const KroZDecompressorSonyARW::nSkipBit[9] = {3, 3, 4, 6, 7, 9, 11, 13, 15};

KroZObjContainer<KroZDecompressorSonyARW::KroZDCSonyARWHuffmanTable>& KroZDecompressorSonyARW::m_spHuffmanTable =
    *new KroZObjContainer<KroZDecompressorSonyARW::KroZDCSonyARWHuffmanTable>;

namespace {

using HuffmanTable = KroZDecompressorSonyARW::KroZDCSonyARWHuffmanTable;

// The codes after the one of fifteen zero bits, in the order they are assigned from the all-zero
// code upward: code length and difference bits g.
struct SonyCode {
    int32_t length;
    int32_t g;
};
constexpr SonyCode kCodes[] = {{15, 16}, {14, 15}, {13, 14}, {12, 13}, {11, 12}, {10, 11}, {9, 10},
                               {8, 9},   {7, 8},   {6, 7},   {5, 6},   {4, 5},   {3, 4},   {3, 3},
                               {3, 0},   {2, 2},   {2, 1}};
constexpr int32_t kZerosLength = 15;
constexpr short kZerosEntry = static_cast<short>(0x8000);  // difference -1024, g = 0
constexpr int32_t kTableGMask = 31;
constexpr int32_t kTableGBits = 5;

void FillTable(short* entries)
{
    for (int32_t i = 0; i < 1 << (16 - kZerosLength); ++i) {
        entries[i] = kZerosEntry;
    }
    uint32_t code = 0;
    int32_t length = kZerosLength;
    for (SonyCode const& next : kCodes) {
        code = (code + 1) >> (length - next.length);
        length = next.length;
        int32_t const first = static_cast<int32_t>(code << (16 - length));
        int32_t const span = 1 << (16 - length);
        if (length + next.g > 16) {
            // Too long for one lookup: the entry names g and the difference is read after it.
            for (int32_t i = 0; i < span; ++i) {
                entries[first + i] = static_cast<short>(next.g);
            }
            continue;
        }
        int32_t const repeat = span >> next.g;
        for (int32_t i = 0; i < span; ++i) {
            int32_t const difference = RawHuffmanCode::ExtendDifference(static_cast<uint32_t>(i / repeat), next.g);
            entries[first + i] = static_cast<short>(difference * (1 << kTableGBits) + next.g);
        }
    }
}

std::once_flag g_TableOnce;
struct TableUnavailable {};

// The shared table, built by the first caller; a failed build is tried again by the next one.
bool EnsureSharedTable()
{
    try {
        std::call_once(g_TableOnce, [] {
            HuffmanTable* table = KroZNewNoThrow<HuffmanTable>();
            if (table == nullptr || table->NewFunc(KroZDecompressorSonyARW::kTableEntries, 1) == nullptr) {
                delete table;
                throw TableUnavailable{};
            }
            FillTable(table->GetBuffer());
            KroZDecompressorSonyARW::m_spHuffmanTable.Set(table);
        });
    } catch (TableUnavailable const&) {
        return false;
    }
    return true;
}

// Holds the object's own lock for a scope.
class ExclusiveLock {
public:
    explicit ExclusiveLock(KroZSemaphoreX& lock) : m_Lock(lock) { m_Lock.LockExclusive(__LINE__, __FILE__); }
    ExclusiveLock(ExclusiveLock const&) = delete;
    ExclusiveLock& operator=(ExclusiveLock const&) = delete;
    ~ExclusiveLock() { m_Lock.UnlockExclusive(); }

private:
    KroZSemaphoreX& m_Lock;
};

}  // namespace

int16_t KroZDecompressorSonyARW::KroZDCSonyARWReader::NextByte(uint8_t* pByte)
{
    if (m_nPosition < m_nBufferFirst || m_nPosition >= m_nBufferEnd) {
        int16_t const status = ReadToBuffer();
        if (status != KROZ_OK) {
            return status;
        }
    }
    ByteReader window(m_Buffer.GetBuffer(), static_cast<size_t>(m_nBufferEnd - m_nBufferFirst));
    if (window.Seek(static_cast<size_t>(m_nPosition - m_nBufferFirst)) != KROZ_OK || window.GetU8(pByte) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    ++m_nPosition;
    return KROZ_OK;
}

KroZDecompressorSonyARW::KroZDecompressorSonyARW()
    : m_pStorage(nullptr),
      m_nWidth(0),
      m_nLines(0),
      m_nBitBuffer(0),
      m_nBitCount(0),
      m_bOpen(0),
      m_bError(0),
      m_pTable(nullptr),
      m_pProgress(nullptr),
      m_pImageData(nullptr)
{
}

KroZDecompressorSonyARW::~KroZDecompressorSonyARW()
{
    if (m_bOpen) {
        Close();
    }
}

int16_t KroZDecompressorSonyARW::Open(KroZStorage* pStorage, KroZSize size, int32_t offset, KroZProgress* pProgress)
{
    if (m_bOpen) {
        return KROZ_ERR_FAILED;
    }
    if (pStorage == nullptr || size.cx < 1 || size.cy < 1 || size.cy > INT32_MAX - (kLineRounding - 1) || offset < 0) {
        return KROZ_ERR_FAILED;
    }
    int32_t const lines = (size.cy + kLineRounding - 1) / kLineRounding * kLineRounding;
    int64_t const samples = static_cast<int64_t>(size.cx) * lines;
    int64_t const available = static_cast<int64_t>(pStorage->GetLength()) - offset;
    if (samples > INT32_MAX || available <= 0 || samples * kMinBitsPerSample > available * 8) {
        return kNoImage;
    }
    int16_t const status = pStorage->SetMarker(offset, KroZStorage::EStorageFrom_Begin);
    if (status != KROZ_OK) {
        return status;
    }
    if (!EnsureSharedTable()) {
        return KROZ_ERR_NO_MEMORY;
    }
    m_pStorage = pStorage;
    m_nWidth = size.cx;
    m_nLines = lines;
    m_pProgress = pProgress;
    m_bOpen = 1;
    m_bError.store(0, std::memory_order_release);
    m_nBitBuffer = 0;
    m_nBitCount = 0;
    m_pTable = m_spHuffmanTable.Get()->GetBuffer();
    return KROZ_OK;
}

int16_t KroZDecompressorSonyARW::Close()
{
    if (!m_bOpen) {
        return KROZ_ERR_FAILED;
    }
    m_pStorage = nullptr;
    m_pImageData.store(nullptr, std::memory_order_release);
    m_spImage.ReleaseAndSet(nullptr, 0);
    m_pTable = nullptr;
    m_pProgress = nullptr;
    m_bOpen = 0;
    return KROZ_OK;
}

unsigned short* KroZDecompressorSonyARW::GetLineDatePtr(int32_t line)
{
    if (Failed() || !m_bOpen || line < 0 || line >= m_nLines) {
        return nullptr;
    }
    unsigned short* image = m_pImageData.load(std::memory_order_acquire);
    if (image == nullptr) {
        ExclusiveLock lock(*this);
        if (m_pImageData.load(std::memory_order_acquire) == nullptr && !Failed() &&
            CreateReadBuffer() != KROZ_OK) {
            m_bError.store(1, std::memory_order_release);
        }
        image = m_pImageData.load(std::memory_order_acquire);
    }
    if (Failed() || image == nullptr) {
        return nullptr;
    }
    return image + static_cast<size_t>(line) * static_cast<size_t>(m_nWidth);
}

void KroZDecompressorSonyARW::FillBits()
{
    if (m_nBitCount > 15) {
        return;
    }
    KroZDCSonyARWReader* reader = m_spReader.Get();
    while (m_nBitCount <= 24) {
        uint8_t byte = 0;
        if (reader == nullptr || reader->NextByte(&byte) != KROZ_OK) {
            if (m_nBitCount <= 15) {
                m_bError.store(1, std::memory_order_release);
            }
            return;
        }
        m_nBitBuffer |= static_cast<uint32_t>(byte) << (24 - m_nBitCount);
        m_nBitCount += 8;
    }
}

void KroZDecompressorSonyARW::ConsumeBits(int32_t n)
{
    m_nBitBuffer = n >= 32 ? 0 : m_nBitBuffer << n;
    m_nBitCount -= n;
}

uint32_t KroZDecompressorSonyARW::TakeBits(int32_t n)
{
    if (n > 16) {
        uint32_t const high = TakeBits(n - 16);
        return high << 16 | TakeBits(16);
    }
    FillBits();
    if (Failed()) {
        return 0;
    }
    uint32_t const bits = m_nBitBuffer >> (32 - n);
    ConsumeBits(n);
    return bits;
}

int32_t KroZDecompressorSonyARW::DecodeTableDifference()
{
    FillBits();
    short const entry = m_pTable[m_nBitBuffer >> 16];
    int32_t const g = entry & kTableGMask;
    if (g > 8) {
        if (Failed()) {
            return 0;
        }
        ConsumeBits(g - 1);
        return RawHuffmanCode::ExtendDifference(TakeBits(g), g);
    }
    FillBits();
    if (!Failed()) {
        ConsumeBits(nSkipBit[g]);
    }
    return entry >> kTableGBits;
}

bool KroZDecompressorSonyARW::StartDecoding(KroZDCSonyARWBuffer** ppImage)
{
    KroZDCSonyARWBuffer* image = KroZNewNoThrow<KroZDCSonyARWBuffer>();
    if (image == nullptr || m_pTable == nullptr ||
        image->NewFunc(static_cast<int32_t>(static_cast<int64_t>(m_nWidth) * m_nLines), 1) == nullptr) {
        delete image;
        return false;
    }
    // The last line is decoded but never stored: it is handed out as zeros.
    unsigned short* const last = image->GetBuffer() + static_cast<size_t>(m_nLines - 1) * m_nWidth;
    for (int32_t x = 0; x < m_nWidth; ++x) {
        last[x] = 0;
    }
    KroZDCSonyARWReader* reader = KroZNewNoThrow<KroZDCSonyARWReader>(m_pStorage);
    if (reader == nullptr) {
        delete image;
        return false;
    }
    m_spReader.Set(reader);
    m_nBitBuffer = 0;
    m_nBitCount = 0;
    *ppImage = image;
    return true;
}

int16_t KroZDecompressorSonyARW::FinishDecoding(KroZDCSonyARWBuffer* pImage, int16_t result)
{
    m_spReader.ReleaseAndSet(nullptr, 0);
    if (result != KROZ_OK) {
        delete pImage;
        return result;
    }
    m_spImage.Set(pImage);
    m_pImageData.store(pImage->GetBuffer(), std::memory_order_release);
    return KROZ_OK;
}

int16_t KroZDecompressorSonyARW::CreateReadBuffer()
{
    KroZDCSonyARWBuffer* image = nullptr;
    if (!m_bOpen || !StartDecoding(&image)) {
        return kNoImage;
    }
    unsigned short* const samples = image->GetBuffer();
    size_t const width = static_cast<size_t>(m_nWidth);
    uint16_t sum = 0;
    int16_t result = KROZ_OK;
    for (int32_t column = m_nWidth - 1; column >= 0; --column) {
        if (m_pProgress != nullptr && m_pProgress->IsCancel()) {
            result = KROZ_CANCELLED;
            break;
        }
        for (int32_t parity = 0; parity < 2; ++parity) {
            for (int32_t line = parity; line < m_nLines; line += 2) {
                sum = static_cast<uint16_t>(sum + DecodeTableDifference());
                if (line != m_nLines - 1) {
                    samples[static_cast<size_t>(line) * width + static_cast<size_t>(column)] = sum;
                }
            }
        }
    }
    return FinishDecoding(image, result);
}

int32_t KroZDecompressorSonyARW::DecodeData()
{
    if (Failed()) {
        return 0;
    }
    uint32_t const prefix = TakeBits(2);
    int32_t g = 0;
    if (prefix == 0) {
        return 0;
    } else if (prefix == 1) {
        g = 1 + static_cast<int32_t>(TakeBits(1));
    } else if (prefix == 2) {
        g = 3 + static_cast<int32_t>(TakeBits(1));
    } else {
        int32_t ones = 0;
        while (ones < 12 && TakeBits(1) == 1) {
            ++ones;
        }
        g = 5 + ones;
    }
    return RawHuffmanCode::ExtendDifference(TakeBits(g), g);
}

int16_t KroZDecompressorSonyARW::CreateReadBufferTest()
{
    KroZDCSonyARWBuffer* image = nullptr;
    if (!m_bOpen || !StartDecoding(&image)) {
        return kNoImage;
    }
    unsigned short* const samples = image->GetBuffer();
    for (int32_t line = 0; line < m_nLines; ++line) {
        unsigned short* const row = samples + static_cast<size_t>(line) * m_nWidth;
        uint16_t sums[2] = {0, 0};
        for (int32_t j = 0; j < m_nWidth; j += 2) {
            for (int32_t k = 0; k < 2; ++k) {
                sums[k] = static_cast<uint16_t>(sums[k] + DecodeData());
                // An odd width decodes the pair's second value but has no column for it.
                if (j + k < m_nWidth) {
                    row[j + k] = sums[k];
                }
            }
        }
    }
    return FinishDecoding(image, KROZ_OK);
}
