#include "KroZHuffman.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "KroZFileFormat.h"
#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStorageMemory.h"

namespace {

constexpr int32_t kCopyChunkBytes = 0x8000;
constexpr int32_t kRootNode = 0;
// Codes are sent in pieces that always fit beside the at most 8 bits left pending.
constexpr int kCodePieceBits = 24;

bool ProcessorIsBigEndian()
{
    uint16_t const probe = 0x0100;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first != 0;
}

uint32_t Swap32(uint32_t value)
{
    return __builtin_bswap32(value);
}

void SwapSessionHeader(_KROZFILEFORMAT_SESSIONHEADER* pHeader)
{
    pHeader->length = Swap32(pHeader->length);
    pHeader->one = Swap32(pHeader->one);
    pHeader->type = Swap32(pHeader->type);
    pHeader->subType = Swap32(pHeader->subType);
    pHeader->headerSize = Swap32(pHeader->headerSize);
}

// Puts the source's marker back on every failure of UncompressHuffman.
class MarkerRestore {
public:
    explicit MarkerRestore(KroZStorage* pStorage) : m_pStorage(pStorage), m_nMarker(pStorage->GetMarker()) {}
    ~MarkerRestore()
    {
        if (!m_bKeep) {
            m_pStorage->SetMarker(m_nMarker, KroZStorage::EStorageFrom_Begin);
        }
    }
    MarkerRestore(MarkerRestore const&) = delete;
    MarkerRestore& operator=(MarkerRestore const&) = delete;
    int32_t Start() const { return m_nMarker; }
    void Keep() { m_bKeep = true; }

private:
    KroZStorage* m_pStorage;
    int32_t m_nMarker;
    bool m_bKeep = false;
};

}  // namespace

KroZHuffman::KroZHuffman()
    : m_Nodes(), m_Leaf(), m_nNextFree(0), m_pDst(nullptr), m_nBits(0), m_nBitCount(0), m_nLastWrite(KROZ_OK),
      m_Reader(nullptr)
{
}

KroZHuffman::~KroZHuffman()
{
    GiveBackReadAhead();
}

void KroZHuffman::GiveBackReadAhead()
{
    if (m_Reader.m_pStorage != nullptr) {
        m_Reader.m_pStorage->SetMarker(m_Reader.m_nPosition, KroZStorage::EStorageFrom_Begin);
        m_Reader.m_pStorage = nullptr;
    }
    m_Input = ByteReader();
}

void KroZHuffman::AttachReader(KroZStorage* source)
{
    m_Reader.m_pStorage = source;
    m_Reader.m_nPosition = source != nullptr ? source->GetMarker() : 0;
    m_Reader.m_nBufferFirst = 0;
    m_Reader.m_nBufferEnd = 0;
    m_Input = ByteReader();
}

void KroZHuffman::SetSrcStorage(KroZStorage* source)
{
    GiveBackReadAhead();
    AttachReader(source);
    m_nBits = 0;
    m_nBitCount = 0;
}

void KroZHuffman::SetDstStorage(KroZStorage* destination)
{
    m_pDst = destination;
    m_nBits = 0;
    m_nBitCount = 0;
}

void KroZHuffman::InitializeTree()
{
    std::fill(std::begin(m_Leaf), std::end(m_Leaf), -1);
    m_Nodes[kRootNode] = _NODE{2, -1, 0, 1};
    m_Nodes[1] = _NODE{1, kRootNode, 1, kEndOfStream};
    m_Nodes[2] = _NODE{1, kRootNode, 1, kEscape};
    m_Leaf[kEndOfStream] = 1;
    m_Leaf[kEscape] = 2;
    m_nNextFree = 3;
}

void KroZHuffman::AddNewNode(int symbol)
{
    int32_t const lightest = m_nNextFree - 1;
    int32_t const moved = m_nNextFree;
    int32_t const added = m_nNextFree + 1;
    m_nNextFree += 2;

    m_Nodes[moved] = m_Nodes[lightest];
    m_Nodes[moved].parent = lightest;
    m_Leaf[m_Nodes[moved].child] = moved;

    m_Nodes[lightest].childIsLeaf = 0;
    m_Nodes[lightest].child = moved;

    m_Nodes[added] = _NODE{0, lightest, 1, symbol};
    m_Leaf[symbol] = added;
}

void KroZHuffman::SwapNodes(int i, int j)
{
    auto relink = [this](int from, int to) {
        _NODE const& node = m_Nodes[from];
        if (node.childIsLeaf) {
            m_Leaf[node.child] = to;
        } else {
            m_Nodes[node.child].parent = to;
            m_Nodes[node.child + 1].parent = to;
        }
    };
    relink(i, j);
    relink(j, i);
    std::swap(m_Nodes[i].weight, m_Nodes[j].weight);
    std::swap(m_Nodes[i].childIsLeaf, m_Nodes[j].childIsLeaf);
    std::swap(m_Nodes[i].child, m_Nodes[j].child);
}

void KroZHuffman::UpdateTree(int symbol)
{
    int32_t x = m_Leaf[symbol];
    while (x != -1) {
        uint32_t const w = ++m_Nodes[x].weight;
        if (x > 1 && m_Nodes[x - 1].weight < w) {
            // The root never moves: a swap with it would hang the tree from its own leaf.
            int32_t j = x - 1;
            while (j > 1 && m_Nodes[j - 1].weight < w) {
                --j;
            }
            SwapNodes(x, j);
            x = j;
        }
        x = m_Nodes[x].parent;
    }
}

void KroZHuffman::RebuildTree()
{
    int32_t const n = m_nNextFree;
    int32_t k = n - 1;
    for (int32_t i = n - 1; i >= kRootNode; --i) {
        if (m_Nodes[i].childIsLeaf) {
            m_Nodes[k] = m_Nodes[i];
            m_Nodes[k].weight = (m_Nodes[k].weight + 1) / 2;
            --k;
        }
    }
    for (int32_t i = n - 2; k >= kRootNode; i -= 2, --k) {
        uint32_t const weight = m_Nodes[i].weight + m_Nodes[i + 1].weight;
        int32_t m = k + 1;
        while (m < n && weight < m_Nodes[m].weight) {
            ++m;
        }
        std::memmove(static_cast<void*>(&m_Nodes[k]), &m_Nodes[k + 1], static_cast<size_t>(m - 1 - k) * sizeof(_NODE));
        m_Nodes[m - 1] = _NODE{weight, -1, 0, i};
    }
    for (int32_t i = n - 1; i >= kRootNode; --i) {
        if (m_Nodes[i].childIsLeaf) {
            m_Leaf[m_Nodes[i].child] = i;
        } else {
            m_Nodes[m_Nodes[i].child].parent = i;
            m_Nodes[m_Nodes[i].child + 1].parent = i;
        }
    }
    m_Nodes[kRootNode].parent = -1;
}

int16_t KroZHuffman::WriteTopByte()
{
    uint8_t const byte = static_cast<uint8_t>(m_nBits >> 56);
    int32_t count = 1;
    int16_t status = m_pDst != nullptr ? m_pDst->Write(&byte, count) : static_cast<int16_t>(KROZ_ERR_FAILED);
    if (status == KROZ_OK && count != 1) {
        status = KROZ_ERR_FAILED;
    }
    m_nBits <<= 8;
    m_nBitCount -= 8;
    m_nLastWrite = status;
    return status;
}

int16_t KroZHuffman::FlushBuffer()
{
    int16_t status = KROZ_OK;
    while (m_nBitCount > 8) {
        status = WriteTopByte();
    }
    return status;
}

int16_t KroZHuffman::FlushBufferAll()
{
    int16_t status = FlushBuffer();
    if (m_nBitCount > 0 && status == KROZ_OK) {
        status = WriteTopByte();
        m_nBits = 0;
        m_nBitCount = 0;
    }
    return status;
}

int16_t KroZHuffman::OutputBits(unsigned int code, int bitCount)
{
    if (bitCount <= 0) {
        return KROZ_OK;
    }
    if (bitCount > 32) {
        return KROZ_ERR_INVALID_ARG;
    }
    int16_t status = KROZ_OK;
    if (bitCount > kCodePieceBits) {
        status = OutputBits(code >> kCodePieceBits, bitCount - kCodePieceBits);
        code &= (1u << kCodePieceBits) - 1;
        bitCount = kCodePieceBits;
    }
    uint64_t const value = static_cast<uint64_t>(code) & ((uint64_t{1} << bitCount) - 1);
    m_nBits |= value << (64 - m_nBitCount - bitCount);
    m_nBitCount += bitCount;
    int16_t const flushed = FlushBuffer();
    return flushed != KROZ_OK ? flushed : status;
}

int16_t KroZHuffman::EncodeSymbol(int symbol)
{
    int32_t const leaf = m_Leaf[symbol];
    int32_t node = leaf != -1 ? leaf : m_Leaf[kEscape];
    // The path is collected leaf end first and sent root end first; it may be far longer than
    // 32 bits when the counts stay flat.
    uint8_t path[kNodeNum];
    int32_t depth = 0;
    while (node != kRootNode) {
        path[depth++] = (node & 1) == 0 ? 1 : 0;
        node = m_Nodes[node].parent;
    }
    int16_t status = KROZ_OK;
    while (depth > 0) {
        int const piece = std::min<int32_t>(depth, kCodePieceBits);
        unsigned int code = 0;
        for (int b = 0; b < piece; ++b) {
            code = (code << 1) | path[--depth];
        }
        int16_t const written = OutputBits(code, piece);
        if (written != KROZ_OK) {
            status = written;
        }
    }
    if (leaf == -1) {
        int16_t const written = OutputBits(static_cast<unsigned int>(symbol), 8);
        if (written != KROZ_OK) {
            status = written;
        }
        AddNewNode(symbol);
    }
    return status;
}

int16_t KroZHuffman::TakeByte(uint8_t* pByte)
{
    KroZStorageReader& r = m_Reader;
    if (m_Input.AtEnd()) {
        if (r.ReadToBuffer() != KROZ_OK) {
            return KROZ_ERR_FAILED;
        }
        m_Input = ByteReader(r.m_Buffer.GetBuffer(), static_cast<size_t>(r.m_nBufferEnd - r.m_nBufferFirst));
    }
    if (m_Input.GetU8(pByte) != KROZ_OK) {
        return KROZ_ERR_FAILED;
    }
    ++r.m_nPosition;
    return KROZ_OK;
}

int16_t KroZHuffman::TakeBit(int* pBit)
{
    if (m_nBitCount == 0) {
        uint8_t byte = 0;
        if (TakeByte(&byte) != KROZ_OK) {
            return KROZ_ERR_FAILED;
        }
        m_nBits = static_cast<uint64_t>(byte) << 56;
        m_nBitCount = 8;
    }
    *pBit = static_cast<int>(m_nBits >> 63);
    m_nBits <<= 1;
    --m_nBitCount;
    return KROZ_OK;
}

int16_t KroZHuffman::DecodeSymbol(int* pSymbol)
{
    int32_t node = kRootNode;
    while (!m_Nodes[node].childIsLeaf) {
        int bit = 0;
        if (TakeBit(&bit) != KROZ_OK) {
            return KROZ_ERR_FAILED;
        }
        node = m_Nodes[node].child + bit;
    }
    int symbol = m_Nodes[node].child;
    if (symbol == kEscape) {
        symbol = 0;
        for (int b = 0; b < 8; ++b) {
            int bit = 0;
            if (TakeBit(&bit) != KROZ_OK) {
                return KROZ_ERR_FAILED;
            }
            symbol = (symbol << 1) | bit;
        }
        // An encoder escapes only new byte values, so this can only be a damaged stream.
        if (m_Leaf[symbol] != -1 || m_nNextFree + 2 > kNodeNum) {
            return KROZ_ERR_FAILED;
        }
        AddNewNode(symbol);
    }
    *pSymbol = symbol;
    return KROZ_OK;
}

void KroZHuffman::CountSymbol(int symbol, int rescalePeriod, int* pCounter)
{
    if (rescalePeriod <= 0) {
        return;
    }
    if (*pCounter == 0) {
        RebuildTree();
        *pCounter = rescalePeriod;
    }
    --*pCounter;
    UpdateTree(symbol);
}

bool KroZHuffman::StartSession(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                               KroZBuffer<int> const* frequencyTable)
{
    if ((rescalePeriod == 0 && frequencyTable == nullptr) || destination == nullptr) {
        return false;
    }
    InitializeTree();
    SetDstStorage(destination);
    SetSrcStorage(&source);
    return true;
}

int16_t KroZHuffman::Encode(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                            KroZBuffer<int> const* frequencyTable)
{
    if (!StartSession(source, destination, rescalePeriod, frequencyTable)) {
        return KROZ_ERR_FAILED;
    }
    m_nLastWrite = KROZ_OK;

    int16_t status = KROZ_OK;
    int counter = rescalePeriod;
    int32_t const length = source.GetLength();
    for (int32_t i = 0; i < length && status == KROZ_OK; ++i) {
        uint8_t byte = 0;
        if (TakeByte(&byte) != KROZ_OK) {
            status = KROZ_ERR_FAILED;
            break;
        }
        status = EncodeSymbol(byte);
        CountSymbol(byte, rescalePeriod, &counter);
    }
    if (status == KROZ_OK) {
        status = EncodeSymbol(kEndOfStream);
    }
    if (status == KROZ_OK) {
        status = FlushBufferAll();
    }
    GiveBackReadAhead();
    return status;
}

int16_t KroZHuffman::Decode(KroZStorage& source, KroZStorage* destination, int rescalePeriod,
                            KroZBuffer<int> const* frequencyTable)
{
    if (!StartSession(source, destination, rescalePeriod, frequencyTable)) {
        return KROZ_ERR_FAILED;
    }

    int16_t status = KROZ_OK;
    int counter = rescalePeriod;
    for (;;) {
        int symbol = 0;
        status = DecodeSymbol(&symbol);
        if (status != KROZ_OK || symbol == kEndOfStream) {
            break;
        }
        uint8_t const byte = static_cast<uint8_t>(symbol);
        int32_t count = 1;
        status = destination->Write(&byte, count);
        if (status == KROZ_OK && count != 1) {
            status = KROZ_ERR_FAILED;
        }
        if (status != KROZ_OK) {
            break;
        }
        CountSymbol(symbol, rescalePeriod, &counter);
    }
    GiveBackReadAhead();
    m_nBits = 0;
    m_nBitCount = 0;
    return status;
}

int16_t KroZHuffman::MakeFrequencyTable(KroZStorage& storage, KroZBuffer<int>* table)
{
    if (table == nullptr || table->NewFunc(256, 1) == nullptr) {
        return table == nullptr ? KROZ_ERR_FAILED : KROZ_ERR_NO_MEMORY;
    }
    int* counts = table->GetBuffer();
    std::fill(counts, counts + 256, 0);
    int32_t remain = 0;
    uint8_t const* p = storage.GetDataPtr(&remain);
    if (p != nullptr && remain == storage.GetLength() - storage.GetMarker()) {
        for (int32_t i = 0; i < remain; ++i) {
            ++counts[p[i]];
        }
        return KROZ_OK;
    }
    uint8_t chunk[4096];
    for (;;) {
        int32_t count = sizeof(chunk);
        int16_t status = storage.Read(chunk, count);
        for (int32_t i = 0; i < count; ++i) {
            ++counts[chunk[i]];
        }
        if (count == 0 || status == KROZ_ERR_STORAGE_END) {
            return KROZ_OK;
        }
        if (status != KROZ_OK) {
            return status;
        }
    }
}

int16_t KroZHuffman::CompressAdaptiveHuffman(KroZStorage* source, KroZStorage* destination,
                                             unsigned char forceCompression, int rescalePeriod,
                                             unsigned int type, unsigned int subType,
                                             unsigned char withFileHeader)
{
    if (source == nullptr || destination == nullptr) {
        return KROZ_ERR_FAILED;
    }
    int32_t const start = source->GetMarker();
    KroZStorageMemoryWrite coded;
    {
        KroZHuffman coder;
        int16_t status = coder.Encode(*source, &coded, rescalePeriod, nullptr);
        if (status != KROZ_OK) {
            return status;
        }
    }
    int64_t const codedBytes = coded.GetLength();
    int64_t const rawBytes = static_cast<int64_t>(source->GetMarker()) - start;
    bool const compress = forceCompression != 0 || codedBytes + 4 < rawBytes;
    int64_t const sessionBytes = compress ? codedBytes + 25 : rawBytes + 21;
    if (sessionBytes > UINT32_MAX) {
        return KROZ_ERR_FAILED;
    }

    int16_t status = KROZ_OK;
    if (withFileHeader) {
        _KROZFILEFORMAT_HEADER header;
        KroZFileFormat::InitFileHeader(&header);
        status = KroZStorageTools::WriteStorage(destination, &header, sizeof(header));
        if (status != KROZ_OK) {
            return status;
        }
    }
    _KROZFILEFORMAT_SESSIONHEADER const session{static_cast<uint32_t>(sessionBytes), 1, type, subType,
                                                sizeof(_KROZFILEFORMAT_SESSIONHEADER)};
    status = KroZStorageTools::WriteStorage(destination, &session, sizeof(session));
    if (status != KROZ_OK) {
        return status;
    }
    uint8_t const method = compress ? kMethodCompressed : kMethodStored;
    status = KroZStorageTools::WriteStorage(destination, &method, 1);
    if (status != KROZ_OK) {
        return status;
    }
    if (compress) {
        int32_t const period = rescalePeriod;
        status = KroZStorageTools::WriteStorage(destination, &period, sizeof(period));
        if (status != KROZ_OK) {
            return status;
        }
        coded.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        return KroZStorageTools::CopyStorage(&coded, destination, static_cast<int32_t>(codedBytes), kCopyChunkBytes);
    }
    status = source->SetMarker(start, KroZStorage::EStorageFrom_Begin);
    if (status != KROZ_OK) {
        return status;
    }
    // CopyStorage reads "the rest" for a count below 1; an empty source must fail instead.
    if (rawBytes <= 0) {
        return KROZ_ERR_FAILED;
    }
    return KroZStorageTools::CopyStorage(source, destination, static_cast<int32_t>(rawBytes), kCopyChunkBytes);
}

int16_t KroZHuffman::UncompressHuffman(KroZStorage* source, KroZStorage* destination, unsigned int type,
                                       unsigned int subType, unsigned char* byteOrder,
                                       unsigned int* foundSubType, unsigned char hasFileHeader)
{
    if (source == nullptr || destination == nullptr) {
        return KROZ_ERR_FAILED;
    }
    MarkerRestore restore(source);
    bool const bigEndian = ProcessorIsBigEndian();
    bool swap = false;
    int64_t position = restore.Start();

    if (hasFileHeader) {
        _KROZFILEFORMAT_HEADER header;
        int16_t status = KroZStorageTools::ReadStorage(source, &header, sizeof(header));
        if (status != KROZ_OK) {
            return status;
        }
        if (std::memcmp(header.magic, "KRO ", 4) != 0) {
            return KROZ_ERR_FAILED;
        }
        uint8_t orderByte = 0;
        std::memcpy(&orderByte, &header.byteOrder, 1);
        if (byteOrder != nullptr) {
            *byteOrder = orderByte;
        }
        swap = (header.byteOrder != 0) != bigEndian;
        uint32_t version = swap ? Swap32(header.version) : header.version;
        uint32_t headerSize = swap ? Swap32(header.headerSize) : header.headerSize;
        if (version != 1) {
            return KROZ_ERR_FAILED;
        }
        position += headerSize;
    } else {
        if (byteOrder == nullptr) {
            return KROZ_ERR_FAILED;
        }
        swap = (*byteOrder != 0) != bigEndian;
    }

    _KROZFILEFORMAT_SESSIONHEADER session{};
    for (;;) {
        if (position > INT32_MAX) {
            return KROZ_ERR_FAILED;
        }
        int16_t status = source->SetMarker(static_cast<int32_t>(position), KroZStorage::EStorageFrom_Begin);
        if (status == KROZ_OK) {
            status = KroZStorageTools::ReadStorage(source, &session, sizeof(session));
        }
        if (status != KROZ_OK) {
            return status;
        }
        if (swap) {
            SwapSessionHeader(&session);
        }
        if (session.one == 1 && session.type == type && (subType == kAnySubType || session.subType == subType)) {
            break;
        }
        if (session.length < sizeof(session)) {
            return KROZ_ERR_FAILED;
        }
        position += session.length;
    }

    int64_t const payload = static_cast<int64_t>(session.length) - session.headerSize;
    if (position + session.headerSize > INT32_MAX || payload < 2 || payload - 1 > INT32_MAX) {
        return KROZ_ERR_FAILED;
    }
    int16_t status = source->SetMarker(static_cast<int32_t>(position + session.headerSize), KroZStorage::EStorageFrom_Begin);
    uint8_t method = 0xFF;
    if (status == KROZ_OK) {
        status = KroZStorageTools::ReadStorage(source, &method, 1);
    }
    if (status != KROZ_OK) {
        return status;
    }
    if (method == kMethodCompressed && payload >= 5) {
        uint32_t period = 0;
        status = KroZStorageTools::ReadStorage(source, &period, sizeof(period));
        if (status == KROZ_OK) {
            KroZHuffman coder;
            status = coder.Decode(*source, destination, static_cast<int32_t>(swap ? Swap32(period) : period), nullptr);
        }
    } else if (method == kMethodStored) {
        status = KroZStorageTools::CopyStorage(source, destination, static_cast<int32_t>(payload - 1), kCopyChunkBytes);
    } else {
        status = KROZ_ERR_FAILED;
    }
    if (status != KROZ_OK) {
        return status;
    }
    if (foundSubType != nullptr) {
        *foundSubType = session.subType;
    }
    if (position + session.length > INT32_MAX) {
        return KROZ_ERR_FAILED;
    }
    restore.Keep();
    return source->SetMarker(static_cast<int32_t>(position + session.length), KroZStorage::EStorageFrom_Begin);
}
