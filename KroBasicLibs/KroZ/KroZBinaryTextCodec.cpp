#include "KroZBinaryTextCodec.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "KroZCRC32.h"
#include "KroZNoThrowAlloc.h"
#include "KroZString.h"

namespace {

using Bytes = std::unique_ptr<unsigned char[]>;

// A zeroed work buffer of at least one byte, or null when memory is short.
Bytes WorkBuffer(size_t bytes)
{
    return Bytes(KroZNewArrayNoThrow<unsigned char>(bytes > 0 ? bytes : 1));
}

// Bit k of a stream is bit k mod 8 of byte k / 8.
class BitWriter {
public:
    explicit BitWriter(unsigned char* out) : m_pOut(out) {}
    void Put(unsigned bit)
    {
        if (bit != 0)
            m_pOut[m_nBit >> 3] |= static_cast<unsigned char>(1u << (m_nBit & 7));
        ++m_nBit;
    }
    size_t Bits() const { return m_nBit; }

private:
    unsigned char* m_pOut;
    size_t m_nBit = 0;
};

// Bits past the end read as 0.
class BitReader {
public:
    BitReader(unsigned char const* in, size_t bytes) : m_pIn(in), m_nTotal(8 * bytes) {}
    unsigned Get()
    {
        const size_t bit = m_nBit++;
        return bit < m_nTotal ? (m_pIn[bit >> 3] >> (bit & 7)) & 1u : 0u;
    }
    bool AtEnd() const { return m_nBit >= m_nTotal; }

private:
    unsigned char const* m_pIn;
    size_t m_nTotal;
    size_t m_nBit = 0;
};

// Character to value, -1 for anything outside the alphabet.
std::array<int8_t, 256> const& CharacterValues()
{
    static const std::array<int8_t, 256> values = [] {
        std::array<int8_t, 256> v{};
        v.fill(-1);
        for (int i = 0; i < 32; ++i)
            v[static_cast<unsigned char>(KroZBinaryTextCodec::kAlphabet[i])] = static_cast<int8_t>(i);
        return v;
    }();
    return values;
}

size_t CompressedCapacity(size_t count)
{
    return (5 * count + 4) / 4;
}

}  // namespace

int16_t KroZBinaryTextCodec::Compress(unsigned char const* input, unsigned int count, unsigned char* output,
                                      unsigned int* outputCount)
{
    std::memset(output, 0, CompressedCapacity(count));
    BitWriter bits(output);
    for (unsigned int i = 0; i < count; ++i) {
        for (unsigned nibble : {input[i] & 15u, static_cast<unsigned>(input[i]) >> 4}) {
            bits.Put(nibble != 0);
            if (nibble != 0) {
                for (int k = 0; k < 4; ++k)
                    bits.Put((nibble >> k) & 1u);
            }
        }
    }
    *outputCount = static_cast<unsigned int>((bits.Bits() + 7) / 8);
    return 0;
}

int16_t KroZBinaryTextCodec::Decompress(unsigned char const* input, unsigned int count, unsigned char* output,
                                        unsigned int* outputCount)
{
    BitReader bits(input, count);
    size_t nibbles = 0;
    while (!bits.AtEnd()) {
        unsigned nibble = 0;
        if (bits.Get() != 0) {
            for (int k = 0; k < 4; ++k)
                nibble |= bits.Get() << k;
        }
        if (nibbles % 2 == 0)
            output[nibbles / 2] = static_cast<unsigned char>(nibble);
        else
            output[nibbles / 2] |= static_cast<unsigned char>(nibble << 4);
        ++nibbles;
    }
    *outputCount = static_cast<unsigned int>((nibbles + 1) / 2);
    return 0;
}

int16_t KroZBinaryTextCodec::TransToText(unsigned char const* bytes, unsigned int count, KroZString* text)
{
    const size_t characters = (8 * static_cast<size_t>(count) + 4) / 5;
    std::string out;
    if (!KroZTryAllocate([&] { out.resize(characters); }))
        return -1;
    BitReader bits(bytes, count);
    for (size_t i = 0; i < characters; ++i) {
        unsigned value = 0;
        for (int k = 0; k < 5; ++k)
            value |= bits.Get() << k;
        out[i] = kAlphabet[value];
    }
    *text = out.c_str();
    return 0;
}

int16_t KroZBinaryTextCodec::TransFromText(KroZString const* text, unsigned char* output, unsigned int* outputCount)
{
    const size_t length = static_cast<size_t>(text->GetLength());
    if (length == 0)
        return -1;
    char const* characters = *text;
    const size_t bytes = (5 * length + 7) / 8;
    std::memset(output, 0, bytes + 1);
    BitWriter bits(output);
    for (size_t i = 0; i < length; ++i) {
        const int value = CharacterValues()[static_cast<unsigned char>(characters[i])];
        if (value < 0)
            return -1;
        for (int k = 0; k < 5; ++k)
            bits.Put((static_cast<unsigned>(value) >> k) & 1u);
    }
    *outputCount = static_cast<unsigned int>(bytes);
    return 0;
}

int16_t KroZBinaryTextCodec::EncodeBinaryData(KroZString* text, void const* data, unsigned short length)
{
    if (text == nullptr || (data == nullptr && length > 0))
        return -1;
    const size_t n = length;
    Bytes block = WorkBuffer(4 + n);
    Bytes once = WorkBuffer(CompressedCapacity(4 + n));
    if (block == nullptr || once == nullptr)
        return -1;
    if (n > 0)
        std::memcpy(block.get() + 4, data, n);
    const uint32_t crc = n > 0 ? static_cast<uint32_t>(KroZCRC32::CalcCRC32(block.get() + 4, static_cast<int>(n))) : 0;
    block[0] = static_cast<unsigned char>(crc ^ (crc >> 16));
    block[1] = static_cast<unsigned char>((crc >> 24) ^ (crc >> 8));
    block[2] = static_cast<unsigned char>(n & 0xFF);
    block[3] = static_cast<unsigned char>(n >> 8);
    unsigned int c1 = 0;
    Compress(block.get(), static_cast<unsigned int>(4 + n), once.get(), &c1);
    unsigned int c2 = 0;
    Bytes twice = WorkBuffer(CompressedCapacity(c1));
    if (twice != nullptr)
        Compress(once.get(), c1, twice.get(), &c2);
    KroZString result;
    const bool useTwice = twice != nullptr && c2 <= c1;
    if (useTwice ? TransToText(twice.get(), c2, &result) : TransToText(once.get(), c1, &result))
        return -1;
    result += useTwice ? 'D' : 'C';
    *text = result;
    return 0;
}

int16_t KroZBinaryTextCodec::DecodeBinaryData(KroZString const* text, void* data, unsigned short* length,
                                              unsigned int capacity)
{
    if (text == nullptr || data == nullptr || length == nullptr)
        return -1;
    const int textLength = text->GetLength();
    // Longer texts than the largest datum encodes to are refused before any buffer is sized.
    if (textLength < 2 || static_cast<unsigned int>(textLength) > kMaxTextLength)
        return -1;
    const KroZString whole(*text);
    char const* characters = whole;
    const char mode = characters[textLength - 1];
    if (mode != 'C' && mode != 'D')
        return -1;
    const KroZString body(characters, textLength - 1);
    const size_t coded = (5 * static_cast<size_t>(textLength - 1) + 7) / 8;
    Bytes packed = WorkBuffer(coded + 1);
    if (packed == nullptr)
        return -1;
    unsigned int packedCount = 0;
    if (TransFromText(&body, packed.get(), &packedCount) != 0)
        return -1;
    Bytes decoded = WorkBuffer(4 * static_cast<size_t>(packedCount));
    if (decoded == nullptr)
        return -1;
    unsigned int blockCount = 0;
    Decompress(packed.get(), packedCount, decoded.get(), &blockCount);
    if (mode == 'D') {
        Bytes again = WorkBuffer(4 * static_cast<size_t>(blockCount));
        if (again == nullptr)
            return -1;
        unsigned int againCount = 0;
        Decompress(decoded.get(), blockCount, again.get(), &againCount);
        decoded = std::move(again);
        blockCount = againCount;
    }
    if (blockCount < 4)
        return -1;
    const unsigned int n = decoded[2] | (static_cast<unsigned int>(decoded[3]) << 8);
    if (blockCount < 4 + n || capacity < n)
        return -1;
    KroZString reencoded;
    if (EncodeBinaryData(&reencoded, decoded.get() + 4, static_cast<unsigned short>(n)) != 0 ||
        reencoded.CompareNoCase(characters) != 0)
        return -1;
    if (n > 0)
        std::memcpy(data, decoded.get() + 4, n);
    *length = static_cast<unsigned short>(n);
    return 0;
}
