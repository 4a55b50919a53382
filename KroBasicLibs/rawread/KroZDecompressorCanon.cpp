#include "KroZDecompressorCanon.h"

#include <array>
#include <cstring>

#include "ByteReader.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "RawHuffmanCode.h"

uint8_t const KroZDecompressorCanon::CanonDecodeDecoder::first_tree[kTreeRows][kFirstTreeBytes] = {
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x04, 0x03, 0x05, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x00, 0x0A, 0x0B, 0xFF},
    {0, 2, 2, 3, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0,
     0x03, 0x02, 0x04, 0x01, 0x05, 0x00, 0x06, 0x07, 0x09, 0x08, 0x0A, 0x0B, 0xFF},
    {0, 0, 6, 3, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x06, 0x05, 0x07, 0x04, 0x08, 0x03, 0x09, 0x02, 0x00, 0x0A, 0x01, 0x0B, 0xFF},
};

// Each row counts 162 codes; the places its counts leave free at 16 bits take the row's two
// closing FF bytes and then leaves of value 0.
uint8_t const KroZDecompressorCanon::CanonDecodeDecoder::second_tree[kTreeRows][kSecondTreeBytes] = {
    {0, 2, 2, 2, 1, 4, 2, 1, 2, 5, 1, 1, 0, 0, 0, 139,
     0x03, 0x04, 0x02, 0x05, 0x01, 0x06, 0x07, 0x08, 0x12, 0x13, 0x11, 0x14, 0x09, 0x15, 0x22, 0x00,
     0x21, 0x16, 0x0A, 0xF0, 0x23, 0x17, 0x24, 0x31, 0x32, 0x18, 0x19, 0x33, 0x25, 0x41, 0x34, 0x42,
     0x35, 0x51, 0x36, 0x37, 0x38, 0x29, 0x79, 0x26, 0x1A, 0x39, 0x56, 0x57, 0x28, 0x27, 0x52, 0x55,
     0x58, 0x43, 0x76, 0x59, 0x77, 0x54, 0x61, 0xF9, 0x71, 0x78, 0x75, 0x96, 0x97, 0x49, 0xB7, 0x53,
     0xD7, 0x74, 0xB6, 0x98, 0x47, 0x48, 0x95, 0x69, 0x99, 0x91, 0xFA, 0xB8, 0x68, 0xB5, 0xB9, 0xD6,
     0xF7, 0xD8, 0x67, 0x46, 0x45, 0x94, 0x89, 0xF8, 0x81, 0xD5, 0xF6, 0xB4, 0x88, 0xB1, 0x2A, 0x44,
     0x72, 0xD9, 0x87, 0x66, 0xD4, 0xF5, 0x3A, 0xA7, 0x73, 0xA9, 0xA8, 0x86, 0x62, 0xC7, 0x65, 0xC8,
     0xC9, 0xA1, 0xF4, 0xD1, 0xE9, 0x5A, 0x92, 0x85, 0xA6, 0xE7, 0x93, 0xE8, 0xC1, 0xC6, 0x7A, 0x64,
     0xE1, 0x4A, 0x6A, 0xE6, 0xB3, 0xF1, 0xD3, 0xA5, 0x8A, 0xB2, 0x9A, 0xBA, 0x84, 0xA4, 0x63, 0xE5,
     0xC5, 0xF3, 0xD2, 0xC4, 0x82, 0xAA, 0xDA, 0xE4, 0xF2, 0xCA, 0x83, 0xA3, 0xA2, 0xC3, 0xEA, 0xC2,
     0xE2, 0xE3, 0xFF, 0xFF},
    {0, 2, 2, 1, 4, 1, 4, 1, 3, 3, 1, 0, 0, 0, 0, 140,
     0x02, 0x03, 0x01, 0x04, 0x05, 0x12, 0x11, 0x06, 0x13, 0x07, 0x08, 0x14, 0x22, 0x09, 0x21, 0x00,
     0x23, 0x15, 0x31, 0x32, 0x0A, 0x16, 0xF0, 0x24, 0x33, 0x41, 0x42, 0x19, 0x17, 0x25, 0x18, 0x51,
     0x34, 0x43, 0x52, 0x29, 0x35, 0x61, 0x39, 0x71, 0x62, 0x36, 0x53, 0x26, 0x38, 0x1A, 0x37, 0x81,
     0x27, 0x91, 0x79, 0x55, 0x45, 0x28, 0x72, 0x59, 0xA1, 0xB1, 0x44, 0x69, 0x54, 0x58, 0xD1, 0xFA,
     0x57, 0xE1, 0xF1, 0xB9, 0x49, 0x47, 0x63, 0x6A, 0xF9, 0x56, 0x46, 0xA8, 0x2A, 0x4A, 0x78, 0x99,
     0x3A, 0x75, 0x74, 0x86, 0x65, 0xC1, 0x76, 0xB6, 0x96, 0xD6, 0x89, 0x85, 0xC9, 0xF5, 0x95, 0xB4,
     0xC7, 0xF7, 0x8A, 0x97, 0xB8, 0x73, 0xB7, 0xD8, 0xD9, 0x87, 0xA7, 0x7A, 0x48, 0x82, 0x84, 0xEA,
     0xF4, 0xA6, 0xC5, 0x5A, 0x94, 0xA4, 0xC6, 0x92, 0xC3, 0x68, 0xB5, 0xC8, 0xE4, 0xE5, 0xE6, 0xE9,
     0xA2, 0xA3, 0xE3, 0xC2, 0x66, 0x67, 0x93, 0xAA, 0xD4, 0xD5, 0xE7, 0xF8, 0x88, 0x9A, 0xD7, 0x77,
     0xC4, 0x64, 0xE2, 0x98, 0xA5, 0xCA, 0xDA, 0xE8, 0xF3, 0xF6, 0xA9, 0xB2, 0xB3, 0xF2, 0xD2, 0x83,
     0xBA, 0xD3, 0xFF, 0xFF},
    {0, 0, 6, 2, 1, 3, 3, 2, 5, 1, 2, 2, 8, 10, 0, 117,
     0x04, 0x05, 0x03, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x12, 0x13, 0x14, 0x11, 0x15, 0x0A, 0x16,
     0x17, 0xF0, 0x00, 0x22, 0x21, 0x18, 0x23, 0x19, 0x24, 0x32, 0x31, 0x25, 0x33, 0x38, 0x37, 0x34,
     0x35, 0x36, 0x39, 0x79, 0x57, 0x58, 0x59, 0x28, 0x56, 0x78, 0x27, 0x41, 0x29, 0x77, 0x26, 0x42,
     0x76, 0x99, 0x1A, 0x55, 0x98, 0x97, 0xF9, 0x48, 0x54, 0x96, 0x89, 0x47, 0xB7, 0x49, 0xFA, 0x75,
     0x68, 0xB6, 0x67, 0x69, 0xB9, 0xB8, 0xD8, 0x52, 0xD7, 0x88, 0xB5, 0x74, 0x51, 0x46, 0xD9, 0xF8,
     0x3A, 0xD6, 0x87, 0x45, 0x7A, 0x95, 0xD5, 0xF6, 0x86, 0xB4, 0xA9, 0x94, 0x53, 0x2A, 0xA8, 0x43,
     0xF5, 0xF7, 0xD4, 0x66, 0xA7, 0x5A, 0x44, 0x8A, 0xC9, 0xE8, 0xC8, 0xE7, 0x9A, 0x6A, 0x73, 0x4A,
     0x61, 0xC7, 0xF4, 0xC6, 0x65, 0xE9, 0x72, 0xE6, 0x71, 0x91, 0x93, 0xA6, 0xDA, 0x92, 0x85, 0x62,
     0xF3, 0xC5, 0xB2, 0xA4, 0x84, 0xBA, 0x64, 0xA5, 0xB3, 0xD2, 0x81, 0xE5, 0xD3, 0xAA, 0xC4, 0xCA,
     0xF2, 0xB1, 0xE4, 0xD1, 0x83, 0x63, 0xEA, 0xC3, 0xE2, 0x82, 0xF1, 0xA3, 0xC2, 0xA1, 0xC1, 0xE3,
     0xA2, 0xE1, 0xFF, 0xFF},
};

namespace {

// Camera models whose files are known to carry low bits, and those known not to.
constexpr uint32_t kModelsWithLowBits[] = {0x1140000, 0x1190000, 0x1210000, 0x1290000, 0x1310000,
                                           0x1370000, 0x1400000, 0x1668000, 0x80000168, 0x80000170};
constexpr uint32_t kModelsWithoutLowBits[] = {0x1100000, 0x1110000, 0x1120000, 0x3010000, 0x4040000};

template <size_t N>
bool Listed(uint32_t const (&models)[N], uint32_t model)
{
    for (uint32_t listed : models) {
        if (listed == model) {
            return true;
        }
    }
    return false;
}

constexpr int64_t kMaxPosition = INT32_MAX;

}  // namespace

KroZDecompressorCanon::CanonDecodeDecoder::CanonDecodeDecoder()
    : m_nLeafCount(0), m_pFree(m_FirstPool), m_pPoolEnd(m_FirstPool + kFirstPoolNodes)
{
    std::memset(static_cast<void*>(m_FirstPool), 0, sizeof(m_FirstPool));
    std::memset(static_cast<void*>(m_SecondPool), 0, sizeof(m_SecondPool));
}

bool KroZDecompressorCanon::CanonDecodeDecoder::Make(std::span<uint8_t const> table, CanonDecodeDecoderItem* node,
                                                     int32_t level)
{
    return RawHuffmanCode::MakeSubtree({m_nLeafCount, m_pFree, m_pPoolEnd}, table, node, level);
}

bool KroZDecompressorCanon::CanonDecodeDecoder::MakeDecoder(unsigned int table)
{
    unsigned int const row = table > 2 ? 2 : table;
    std::memset(static_cast<void*>(m_FirstPool), 0, sizeof(m_FirstPool));
    m_pFree = m_FirstPool;
    m_pPoolEnd = m_FirstPool + kFirstPoolNodes;
    bool const bFirst = Make(std::span<uint8_t const>(first_tree[row]), m_FirstPool, 0);
    std::memset(static_cast<void*>(m_SecondPool), 0, sizeof(m_SecondPool));
    m_pFree = m_SecondPool;
    m_pPoolEnd = m_SecondPool + kSecondPoolNodes;
    bool const bSecond = Make(std::span<uint8_t const>(second_tree[row]), m_SecondPool, 0);
    return bFirst && bSecond;
}

KroZDecompressorCanon::KroZDecompressorCanon()
    : m_pStorage(nullptr),
      m_nBasePos(0),
      m_nDataPos(0),
      m_bLowBits(0),
      m_pDecoder(KroZNewNoThrow<CanonDecodeDecoder>()),
      m_nCarry(0),
      m_nSampleCount(0),
      m_nBase{kLineStartBase, kLineStartBase},
      m_nBitBuffer(0),
      m_nBitCount(0),
      m_pBand(nullptr),
      m_nLine(0),
      m_CameraInfo{0, 0},
      m_nReadPos(0),
      m_nReadSize(0),
      m_pProgress(nullptr),
      m_nBandWidth(0),
      m_bOpen(false)
{
}

KroZDecompressorCanon::~KroZDecompressorCanon()
{
    FreeBand();
    delete m_pDecoder;
}

void KroZDecompressorCanon::FreeBand()
{
    delete[] m_pBand;
    m_pBand = nullptr;
    m_nBandWidth = 0;
}

int16_t KroZDecompressorCanon::Open(KroZStorage* pStorage, unsigned char const* pRecord, int32_t recordBytes,
                                    KroZProgress* pProgress)
{
    if (pStorage == nullptr) {
        return KROZ_ERR_FAILED;
    }
    m_bOpen = false;
    m_pStorage = pStorage;
    m_pProgress = pProgress;
    m_nBasePos = pStorage->GetMarker();
    auto fail = [this](int16_t status) {
        m_pStorage = nullptr;
        m_pProgress = nullptr;
        return status;
    };
    if (pRecord == nullptr || recordBytes < kRecordBytes) {
        m_nDataPos = 0;
        return fail(KROZ_ERR_FAILED);
    }
    ByteReader record(pRecord, static_cast<size_t>(recordBytes));
    auto const order =
        __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? ByteReader::ByteOrder::Big : ByteReader::ByteOrder::Little;
    uint32_t table = 0;
    uint32_t unused = 0;
    uint32_t dataOffset = 0;
    if (record.GetU32(order, &table) != KROZ_OK || record.GetU32(order, &unused) != KROZ_OK ||
        record.GetU32(order, &dataOffset) != KROZ_OK) {
        return fail(KROZ_ERR_FAILED);
    }
    int64_t const dataPos = static_cast<int64_t>(m_nBasePos) + dataOffset;
    if (dataPos > kMaxPosition) {
        return fail(KROZ_ERR_FAILED);
    }
    if (m_pDecoder == nullptr) {
        m_pDecoder = KroZNewNoThrow<CanonDecodeDecoder>();
        if (m_pDecoder == nullptr) {
            return fail(KROZ_ERR_NO_MEMORY);
        }
    }
    m_pDecoder->MakeDecoder(table);
    m_nDataPos = static_cast<int32_t>(dataPos);
    m_nBitCount = 0;
    m_nBitBuffer = 0;
    m_nSampleCount = 0;
    m_nCarry = 0;
    m_nBase[0] = m_nBase[1] = kLineStartBase;
    FreeBand();
    m_nLine = 0;
    for (int32_t tree = 0; tree < 2; ++tree) {
        if (InitHaffmanTable(tree, m_pDecoder->Root(tree)) < 0) {
            return fail(KROZ_ERR_NO_MEMORY);
        }
    }
    if (m_ReadBuffer.GetCount() != RawHuffmanCode::kInputBlockBytes &&
        m_ReadBuffer.NewFunc(RawHuffmanCode::kInputBlockBytes, 1) == nullptr) {
        return fail(KROZ_ERR_NO_MEMORY);
    }
    m_nReadPos = m_nReadSize = 0;
    m_bOpen = true;
    return KROZ_OK;
}

int16_t KroZDecompressorCanon::Close()
{
    FreeBand();
    m_pStorage = nullptr;
    m_pProgress = nullptr;
    m_bOpen = false;
    return KROZ_OK;
}

int32_t KroZDecompressorCanon::InitHaffmanTable(int32_t table, CanonDecodeDecoderItem* node)
{
    if (table < 0 || table > 1) {
        return 0;
    }
    return RawHuffmanCode::FillLookupTable(m_HuffmanTable[table], node);
}

void KroZDecompressorCanon::SetHaffmanTable(int32_t table, CanonDecodeDecoderItem* node, unsigned short code,
                                            unsigned short length)
{
    if (table >= 0 && table <= 1 && node != nullptr && length >= 1 && length <= 16 && code < (1u << length) &&
        m_HuffmanTable[table].GetCount() == RawHuffmanCode::kLookupEntries) {
        RawHuffmanCode::FillEntries(m_HuffmanTable[table].GetBuffer(), node, code, length);
    }
}

int16_t KroZDecompressorCanon::checkLoBit()
{
    uint32_t const model = m_CameraInfo.nModelID;
    if (Listed(kModelsWithLowBits, model)) {
        return 1;
    }
    if (Listed(kModelsWithoutLowBits, model) || m_pStorage == nullptr) {
        return 0;
    }
    std::array<uint8_t, kLowBitProbeBytes> probe;
    int32_t const mark = m_pStorage->GetMarker();
    int32_t count = kLowBitProbeBytes;
    int16_t const status = m_pStorage->Read(probe.data(), count);
    m_pStorage->SetMarker(mark, KroZStorage::EStorageFrom_Begin);
    if ((status != KROZ_OK && status != KROZ_ERR_STORAGE_END) || count < 2 || count > kLowBitProbeBytes) {
        return 0;
    }
    ByteReader bytes(probe.data(), static_cast<size_t>(count));
    uint8_t previous = 0;
    uint8_t byte = 0;
    while (bytes.GetU8(&byte) == KROZ_OK) {
        if (previous == 0xFF && byte != 0) {
            return 1;
        }
        previous = byte;
    }
    return 0;
}

uint8_t KroZDecompressorCanon::FetchByte()
{
    uint8_t const byte = RawHuffmanCode::FetchBlockByte(m_pStorage, m_ReadBuffer, m_nReadPos, m_nReadSize);
    if (byte == 0xFF) {
        RawHuffmanCode::FetchBlockByte(m_pStorage, m_ReadBuffer, m_nReadPos, m_nReadSize);
    }
    return byte;
}

void KroZDecompressorCanon::FillBits()
{
    while (m_nBitCount <= 24) {
        m_nBitBuffer |= static_cast<uint32_t>(FetchByte()) << (24 - m_nBitCount);
        m_nBitCount += 8;
    }
}

void KroZDecompressorCanon::ConsumeBits(int32_t n)
{
    m_nBitBuffer = n >= 32 ? 0 : m_nBitBuffer << n;
    m_nBitCount -= n;
    FillBits();
}

uint32_t KroZDecompressorCanon::TakeBits(int32_t n)
{
    uint32_t const bits = m_nBitBuffer >> (32 - n);
    ConsumeBits(n);
    return bits;
}

int32_t KroZDecompressorCanon::NextLeaf(int32_t tree)
{
    _CanonHuffmanTableItem const& entry = m_HuffmanTable[tree].GetBuffer()[m_nBitBuffer >> 16];
    if (entry.length > 0) {
        ConsumeBits(entry.length);
        return entry.value;
    }
    // Codes beyond 16 bits: one bit at a time, stopping where the tree has no child.
    CanonDecodeDecoderItem const* node = m_pDecoder->Root(tree);
    while (!RawHuffmanCode::IsLeaf(node)) {
        CanonDecodeDecoderItem const* child = node->branch[TakeBits(1)];
        if (child == nullptr) {
            break;
        }
        node = child;
    }
    return node->value;
}

void KroZDecompressorCanon::decompress(unsigned short* pBand, int32_t blocks, int32_t width)
{
    if (pBand == nullptr || width < 1 || m_pDecoder == nullptr) {
        return;
    }
    for (int32_t block = 0; block < blocks; ++block) {
        int32_t diff[kBlockSamples] = {};
        for (int32_t i = 0; i < kBlockSamples; ++i) {
            int32_t const leaf = NextLeaf(i == 0 ? 0 : 1);
            if (leaf == 0 && i > 0) {
                break;
            }
            if (leaf == 0xFF) {
                continue;
            }
            i += leaf >> 4;
            int32_t const n = leaf & 15;
            if (n > 0) {
                int32_t const d = RawHuffmanCode::ExtendDifference(TakeBits(n), n);
                if (i < kBlockSamples) {
                    diff[i] = d;
                }
            }
        }
        diff[0] = RawHuffmanCode::WrappingAdd(diff[0], m_nCarry);
        m_nCarry = diff[0];
        unsigned short* const samples = pBand + static_cast<size_t>(block) * kBlockSamples;
        for (int32_t p = 0; p < kBlockSamples; ++p) {
            if (static_cast<uint32_t>(m_nSampleCount) % static_cast<uint32_t>(width) == 0) {
                m_nBase[0] = m_nBase[1] = kLineStartBase;
            }
            m_nSampleCount = RawHuffmanCode::WrappingAdd(m_nSampleCount, 1);
            m_nBase[p & 1] = RawHuffmanCode::WrappingAdd(m_nBase[p & 1], diff[p]);
            samples[p] = static_cast<unsigned short>(m_nBase[p & 1]);
        }
    }
}

int16_t KroZDecompressorCanon::StartImage(int32_t width, int32_t height)
{
    int64_t const bandSamples = static_cast<int64_t>(width) * kBandLines;
    if (bandSamples > kMaxPosition) {
        return KROZ_ERR_FAILED;
    }
    m_pBand = KroZNewArrayNoThrow<unsigned short>(static_cast<size_t>(bandSamples));
    if (m_pBand == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    m_nLine = 0;
    m_bLowBits = static_cast<uint8_t>(checkLoBit());
    int64_t const dataPos = m_nDataPos + (m_bLowBits ? static_cast<int64_t>(width) * height / 4 : 0);
    int16_t const status = dataPos > kMaxPosition
                               ? static_cast<int16_t>(KROZ_ERR_FAILED)
                               : m_pStorage->SetMarker(static_cast<int32_t>(dataPos), KroZStorage::EStorageFrom_Begin);
    if (status != KROZ_OK) {
        FreeBand();
        return status;
    }
    m_nBandWidth = width;
    FillBits();
    return KROZ_OK;
}

int16_t KroZDecompressorCanon::AddLowBits(int32_t width)
{
    int64_t const position = m_nBasePos + static_cast<int64_t>(width) * static_cast<uint32_t>(m_nLine) / 4;
    int32_t const bytes = 2 * width;  // the band holds 8 x width samples, so this fits
    KroZBuffer<uint8_t> low;
    if (low.NewFunc(bytes, 1) == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    int32_t const mark = m_pStorage->GetMarker();
    int32_t count = bytes;
    bool const bRead =
        position <= kMaxPosition &&
        m_pStorage->SetMarker(static_cast<int32_t>(position), KroZStorage::EStorageFrom_Begin) == KROZ_OK &&
        m_pStorage->Read(low.GetBuffer(), count) == KROZ_OK && count == bytes;
    m_pStorage->SetMarker(mark, KroZStorage::EStorageFrom_Begin);
    if (!bRead) {
        return KROZ_OK;
    }
    ByteReader lowBits(low.GetBuffer(), static_cast<size_t>(bytes));
    uint8_t byte = 0;
    for (int32_t k = 0; lowBits.GetU8(&byte) == KROZ_OK; ++k) {
        for (int32_t j = 0; j < 4; ++j) {
            unsigned short& sample = m_pBand[4 * k + j];
            sample = static_cast<unsigned short>(sample << 2 | ((byte >> (2 * j)) & 3));
        }
    }
    return KROZ_OK;
}

int16_t KroZDecompressorCanon::Read(unsigned short* pDst, int32_t width, int32_t height)
{
    if (!m_bOpen || m_pStorage == nullptr || pDst == nullptr || width < 1) {
        return KROZ_ERR_FAILED;
    }
    if (m_pBand == nullptr) {
        int16_t const status = height < 0 ? static_cast<int16_t>(KROZ_ERR_FAILED) : StartImage(width, height);
        if (status != KROZ_OK) {
            return status;
        }
    } else if (width != m_nBandWidth) {
        return KROZ_ERR_FAILED;
    }
    if ((m_nLine & (kBandLines - 1)) == 0) {
        decompress(m_pBand, width / kBandLines, width);
        if (m_bLowBits) {
            int16_t const status = AddLowBits(width);
            if (status != KROZ_OK) {
                return status;
            }
        }
    }
    unsigned short const* const line = m_pBand + static_cast<size_t>(m_nLine & (kBandLines - 1)) * width;
    for (int32_t x = 0; x < width; ++x) {
        pDst[x] = m_bLowBits ? line[x] : static_cast<unsigned short>(line[x] << 2);
    }
    m_nLine = RawHuffmanCode::WrappingAdd(m_nLine, 1);
    return KROZ_OK;
}
