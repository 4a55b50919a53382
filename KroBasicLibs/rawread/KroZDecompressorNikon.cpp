#include "KroZDecompressorNikon.h"

#include <algorithm>
#include <cstring>

#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZTiffExifNikonDecodeData.h"
#include "RawHuffmanCode.h"

uint8_t const KroZDecompressorNikon::nikon_tree[kTreeCount][kTreeBytes] = {
    // 12-bit lossy
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00, 0x00, 0x00},
    // 12-bit lossless
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00},
    // 14-bit lossy
    {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00},
    // 14-bit lossless
    {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0,
     0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0A, 0x03, 0x0B, 0x0C, 0x02, 0x00, 0x01, 0x0D, 0x0E, 0x00},
    // 12-bit lossy from the split line
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x39, 0x5A, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0B, 0x0C, 0x0C, 0x00, 0x00},
    // 14-bit lossy from the split line
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0,
     0x08, 0x5C, 0x4B, 0x3A, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0D, 0x0E, 0x00},
};

int32_t const KroZDecompressorNikon::nMSBMask[24] = {
    0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800,
    0x1000, 0x2000, 0x4000, 0x8000, 0, 0, 0, 0, 0, 0, 0,
};

int32_t const KroZDecompressorNikon::nNegData[18] = {
    0x0, 0x1, 0x3, 0x7, 0xF, 0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF,
    0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF, 0,
};

KroZDecompressorNikon::NikonDecodeDecoder::NikonDecodeDecoder() : m_nLeafCount(0), m_pFree(m_Pool)
{
    std::memset(static_cast<void*>(m_Pool), 0, sizeof(m_Pool));
}

bool KroZDecompressorNikon::NikonDecodeDecoder::Make(std::span<uint8_t const> table, NikonDecodeDecoderItem* node,
                                                     int32_t level)
{
    return RawHuffmanCode::MakeSubtree({m_nLeafCount, m_pFree, m_Pool + kPoolNodes}, table, node, level);
}

KroZDecompressorNikon::KroZDecompressorNikon()
    : m_pStorage(nullptr),
      m_pDecoder(nullptr),
      m_pCurve(nullptr),
      m_nReadPos(0),
      m_nReadSize(0),
      m_nBitBuffer(0),
      m_nBitCount(0),
      m_nVPred{{0, 0}, {0, 0}},
      m_nHPred{0, 0},
      m_nLine(0),
      m_nShift(2),
      m_nSplitLine(kNoSplitLine),
      m_nSplitTree(0)
{
}

KroZDecompressorNikon::~KroZDecompressorNikon() { FreeDecoder(); }

void KroZDecompressorNikon::FreeDecoder()
{
    delete m_pDecoder;
    m_pDecoder = nullptr;
}

int16_t KroZDecompressorNikon::BuildTable(int32_t table)
{
    FreeDecoder();
    m_pDecoder = KroZNewNoThrow<NikonDecodeDecoder>();
    if (m_pDecoder == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    m_pDecoder->Make(std::span<uint8_t const>(nikon_tree[table]), m_pDecoder->Root(), 0);
    if (InitHaffmanTable(m_pDecoder->Root()) < 0) {
        FreeDecoder();
        return KROZ_ERR_NO_MEMORY;
    }
    return KROZ_OK;
}

int16_t KroZDecompressorNikon::Open(KroZStorage* pStorage, KroZTiffExifNikonDecodeData* pData, int32_t table)
{
    if (pStorage == nullptr || table < 0 || table >= kTreeCount) {
        return KROZ_ERR_FAILED;
    }
    Close();
    m_pCurve = nullptr;
    m_nSplitLine = kNoSplitLine;
    m_nSplitTree = table;
    if (pData != nullptr && pData->m_nSplitLine >= 1 && pData->m_nSplitLine <= kNoSplitLine - 1) {
        m_nSplitLine = pData->m_nSplitLine;
        if (table == 0) {
            m_nSplitTree = 4;
        } else if (table == 2) {
            m_nSplitTree = 5;
        }
    }
    m_nShift = (table >= 1 && table <= 3) ? 0 : 2;
    if (m_ReadBuffer.GetCount() != RawHuffmanCode::kInputBlockBytes &&
        m_ReadBuffer.NewFunc(RawHuffmanCode::kInputBlockBytes, 1) == nullptr) {
        return KROZ_ERR_NO_MEMORY;
    }
    int16_t const status = BuildTable(table);
    if (status != KROZ_OK) {
        return status;
    }
    m_nReadPos = m_nReadSize = 0;
    m_nLine = 0;
    m_nBitCount = 0;
    m_nBitBuffer = 0;
    m_nVPred[0][0] = m_nVPred[0][1] = m_nVPred[1][0] = m_nVPred[1][1] = 0;
    m_nHPred[0] = m_nHPred[1] = 0;
    m_pStorage = pStorage;
    for (int32_t i = 0; i < 4; ++i) {
        m_nBitBuffer = m_nBitBuffer << 8 | FetchByte();
    }
    m_nBitCount = 32;
    if (pData != nullptr && pData->m_bValid != 0) {
        m_pCurve = &pData->m_Curve;
        m_nVPred[0][0] = pData->m_nVPredictor[0];
        m_nVPred[0][1] = pData->m_nVPredictor[1];
        m_nVPred[1][0] = pData->m_nVPredictor[2];
        m_nVPred[1][1] = pData->m_nVPredictor[3];
    }
    return KROZ_OK;
}

int16_t KroZDecompressorNikon::Close()
{
    FreeDecoder();
    m_pStorage = nullptr;
    return KROZ_OK;
}

int32_t KroZDecompressorNikon::InitHaffmanTable(NikonDecodeDecoderItem* node)
{
    return RawHuffmanCode::FillLookupTable(m_HuffmanTable, node);
}

void KroZDecompressorNikon::SetHaffmanTable(NikonDecodeDecoderItem* node, unsigned short code, unsigned short length)
{
    if (node != nullptr && length >= 1 && length <= 16 && code < (1u << length) &&
        m_HuffmanTable.GetCount() == RawHuffmanCode::kLookupEntries) {
        RawHuffmanCode::FillEntries(m_HuffmanTable.GetBuffer(), node, code, length);
    }
}

uint8_t KroZDecompressorNikon::FetchByte()
{
    return RawHuffmanCode::FetchBlockByte(m_pStorage, m_ReadBuffer, m_nReadPos, m_nReadSize);
}

void KroZDecompressorNikon::ConsumeBits(int32_t n)
{
    m_nBitBuffer = n >= 32 ? 0 : m_nBitBuffer << n;
    m_nBitCount -= n;
    while (m_nBitCount <= 24) {
        m_nBitBuffer |= static_cast<uint32_t>(FetchByte()) << (24 - m_nBitCount);
        m_nBitCount += 8;
    }
}

uint32_t KroZDecompressorNikon::TakeBits(int32_t n)
{
    uint32_t const bits = m_nBitBuffer >> (32 - n);
    ConsumeBits(n);
    return bits;
}

int32_t KroZDecompressorNikon::Difference(int32_t leaf, bool bSplit)
{
    if (!bSplit) {
        if (leaf <= 0 || leaf > 16) {
            return 0;
        }
        int32_t const bits = static_cast<int32_t>(TakeBits(leaf));
        return (bits & nMSBMask[leaf]) != 0 ? bits : bits - nNegData[leaf];
    }
    int32_t const length = leaf & 15;
    int32_t const shift = (leaf >> 4) & 15;
    int32_t const n = length - shift;
    int32_t const bits = n > 0 ? static_cast<int32_t>(TakeBits(n)) : 0;
    int32_t d = bits;
    if (shift > 0) {
        d = ((2 * bits + 1) << shift) >> 1;
        if (length > 0 && (d & (1 << (length - 1))) == 0) {
            d -= 1 << length;
        }
    } else if (length > 0 && (d & nMSBMask[length]) == 0) {
        d -= nNegData[length];
    }
    return d;
}

unsigned short KroZDecompressorNikon::Output(int32_t sum) const
{
    int32_t const curveLength = m_pCurve != nullptr ? m_pCurve->GetCount() : 0;
    if (curveLength <= 0 || m_pCurve->GetBuffer() == nullptr) {
        return static_cast<unsigned short>(static_cast<uint32_t>(sum) << m_nShift);
    }
    return m_pCurve->GetBuffer()[std::min(sum, curveLength - 1)];
}

int16_t KroZDecompressorNikon::Read(unsigned short* pDst, int32_t count)
{
    if (m_pStorage == nullptr || m_pDecoder == nullptr || (pDst == nullptr && count > 0)) {
        return KROZ_ERR_FAILED;
    }
    if (m_nLine == m_nSplitLine) {
        int16_t const status = BuildTable(m_nSplitTree);
        if (status != KROZ_OK) {
            Close();
            return status;
        }
    }
    bool const bSplit = m_nLine >= m_nSplitLine;
    int32_t* const vPred = m_nVPred[m_nLine & 1];
    _NikonHuffmanTableItem const* const table = m_HuffmanTable.GetBuffer();
    for (int32_t i = 0; i < count; ++i) {
        _NikonHuffmanTableItem const& entry = table[m_nBitBuffer >> 16];
        if (entry.length > 0) {
            ConsumeBits(entry.length);
        }
        int32_t const d = Difference(entry.value, bSplit);
        if (i < 2) {
            vPred[i] = RawHuffmanCode::WrappingAdd(vPred[i], d);
            m_nHPred[i] = vPred[i];
        } else {
            m_nHPred[i & 1] = RawHuffmanCode::WrappingAdd(m_nHPred[i & 1], d);
        }
        pDst[i] = Output(std::max(m_nHPred[i & 1], 0));
    }
    m_nLine = RawHuffmanCode::WrappingAdd(m_nLine, 1);
    return KROZ_OK;
}
