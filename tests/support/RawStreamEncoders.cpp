#include "RawStreamEncoders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

uint8_t const kNefTables[6][32] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01, 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00, 0x00, 0x00},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x05, 0x04, 0x06, 0x03, 0x07, 0x02, 0x08, 0x01, 0x09, 0x00, 0x0A, 0x0B, 0x0C, 0x00, 0x00, 0x00},
    {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x05, 0x06, 0x04, 0x07, 0x08, 0x03, 0x09, 0x02, 0x01, 0x00, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00},
    {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0,
     0x07, 0x06, 0x08, 0x05, 0x09, 0x04, 0x0A, 0x03, 0x0B, 0x0C, 0x02, 0x00, 0x01, 0x0D, 0x0E, 0x00},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0,
     0x39, 0x5A, 0x38, 0x27, 0x16, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0B, 0x0C, 0x0C, 0x00, 0x00},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0,
     0x08, 0x5C, 0x4B, 0x3A, 0x29, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x0D, 0x0E, 0x00},
};

uint8_t const kCrwFirstTables[3][29] = {
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x04, 0x03, 0x05, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x00, 0x0A, 0x0B, 0xFF},
    {0, 2, 2, 3, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0,
     0x03, 0x02, 0x04, 0x01, 0x05, 0x00, 0x06, 0x07, 0x09, 0x08, 0x0A, 0x0B, 0xFF},
    {0, 0, 6, 3, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
     0x06, 0x05, 0x07, 0x04, 0x08, 0x03, 0x09, 0x02, 0x00, 0x0A, 0x01, 0x0B, 0xFF},
};

uint8_t const kCrwSecondTables[3][180] = {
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

void RawBitWriter::PutByte(uint8_t byte)
{
    m_Bytes.push_back(byte);
    if (m_bStuff && byte == 0xFF) {
        m_Bytes.push_back(0x00);
    }
}

void RawBitWriter::Put(uint32_t bits, int32_t count)
{
    for (int32_t i = count - 1; i >= 0; --i) {
        m_nPending = m_nPending << 1 | ((bits >> i) & 1u);
        ++m_nBits;
        if (++m_nPendingBits == 8) {
            PutByte(static_cast<uint8_t>(m_nPending));
            m_nPending = 0;
            m_nPendingBits = 0;
        }
    }
}

std::vector<uint8_t> RawBitWriter::Finish(size_t padBytes)
{
    if (m_nPendingBits > 0) {
        PutByte(static_cast<uint8_t>(m_nPending << (8 - m_nPendingBits)));
        m_nPending = 0;
        m_nPendingBits = 0;
    }
    m_Bytes.insert(m_Bytes.end(), padBytes, 0);
    return m_Bytes;
}

std::vector<RawCode> RawCanonicalCodes(std::span<uint8_t const> row)
{
    std::vector<RawCode> codes;
    uint32_t code = 0;
    size_t leaf = 16;
    for (int32_t length = 1; length <= 16; ++length) {
        for (int32_t n = 0; n < row[static_cast<size_t>(length - 1)]; ++n) {
            codes.push_back({row[leaf++], code++, length});
        }
        code <<= 1;
    }
    return codes;
}

int32_t RawDifferenceLength(int32_t d)
{
    uint32_t magnitude = static_cast<uint32_t>(d < 0 ? -static_cast<int64_t>(d) : d);
    int32_t n = 0;
    while (magnitude != 0) {
        ++n;
        magnitude >>= 1;
    }
    return n;
}

uint32_t RawDifferenceBits(int32_t d, int32_t n)
{
    return static_cast<uint32_t>(d >= 0 ? d : d + (1 << n) - 1);
}

namespace {

RawCode const& CodeOf(std::vector<RawCode> const& codes, int32_t value, int32_t mask = 0xFF)
{
    for (RawCode const& c : codes) {
        if ((c.value & mask) == value) {
            return c;
        }
    }
    throw std::logic_error("no code for this leaf");
}

int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The difference a split-table leaf with this length and shift gives for the wanted one, and
// the bits that carry it.
int32_t QuantisedDifference(int32_t wanted, int32_t length, int32_t shift, uint32_t* pBits, int32_t* pCount)
{
    int32_t const n = length - shift;
    *pCount = n > 0 ? n : 0;
    if (shift == 0) {
        *pBits = length > 0 ? RawDifferenceBits(wanted, length) : 0;
        return wanted;
    }
    int32_t b = 0;
    if (wanted > 0) {
        b = std::clamp(FloorDiv(wanted, 1 << shift), 1 << (n - 1), (1 << n) - 1);
    } else {
        b = std::clamp(FloorDiv(wanted + (1 << length), 1 << shift), 0, (1 << (n - 1)) - 1);
    }
    *pBits = static_cast<uint32_t>(b);
    int32_t d = b * (1 << shift) + (1 << (shift - 1));
    return (d & (1 << (length - 1))) != 0 ? d : d - (1 << length);
}

}  // namespace

NefStream NefEncode(std::vector<int32_t> const& samples, int32_t width, int32_t height, NefEncodeOptions const& options)
{
    int32_t const splitTable = options.table == 0 ? 4 : options.table == 2 ? 5 : options.table;
    std::vector<RawCode> const codes = RawCanonicalCodes(kNefTables[options.table]);
    std::vector<RawCode> const splitCodes = RawCanonicalCodes(kNefTables[splitTable]);
    int32_t vpred[2][2] = {{options.vpred[0], options.vpred[1]}, {options.vpred[2], options.vpred[3]}};
    int32_t hpred[2] = {0, 0};
    RawBitWriter writer;
    NefStream stream;
    for (int32_t y = 0; y < height; ++y) {
        bool const bSplit = y >= options.splitLine;
        for (int32_t x = 0; x < width; ++x) {
            int32_t const predicted = x < 2 ? vpred[y & 1][x] : hpred[x & 1];
            int32_t const wanted = samples[static_cast<size_t>(y) * width + x] - predicted;
            int32_t const length = RawDifferenceLength(wanted);
            uint32_t bits = 0;
            int32_t count = 0;
            int32_t d = wanted;
            if (bSplit) {
                RawCode const& code = CodeOf(splitCodes, length, 0x0F);
                writer.Put(code.code, code.length);
                d = QuantisedDifference(wanted, length, code.value >> 4, &bits, &count);
            } else {
                RawCode const& code = CodeOf(codes, length);
                writer.Put(code.code, code.length);
                bits = length > 0 ? RawDifferenceBits(wanted, length) : 0;
                count = length;
            }
            writer.Put(bits, count);
            if (x < 2) {
                vpred[y & 1][x] += d;
                hpred[x] = vpred[y & 1][x];
            } else {
                hpred[x & 1] += d;
            }
            stream.sums.push_back(hpred[x & 1]);
        }
    }
    stream.bytes = writer.Finish(4);
    return stream;
}

std::vector<uint8_t> CrwEncodeBlocks(std::vector<uint16_t> const& values, int32_t width, uint32_t table)
{
    uint32_t const row = table > 2 ? 2 : table;
    std::vector<RawCode> const first = RawCanonicalCodes(kCrwFirstTables[row]);
    std::vector<RawCode> const second = RawCanonicalCodes(kCrwSecondTables[row]);
    RawBitWriter writer(true);
    int32_t base[2] = {512, 512};
    int32_t carry = 0;
    size_t count = 0;
    for (size_t start = 0; start + 64 <= values.size(); start += 64) {
        int32_t diff[64];
        for (int32_t p = 0; p < 64; ++p) {
            if (count % static_cast<size_t>(width) == 0) {
                base[0] = base[1] = 512;
            }
            ++count;
            diff[p] = values[start + p] - base[p & 1];
            base[p & 1] = values[start + p];
        }
        int32_t const coded = diff[0] - carry;
        carry = diff[0];
        int32_t const firstLength = RawDifferenceLength(coded);
        RawCode const& code = CodeOf(first, firstLength);
        writer.Put(code.code, code.length);
        writer.Put(firstLength > 0 ? RawDifferenceBits(coded, firstLength) : 0, firstLength);
        int32_t run = 0;
        for (int32_t i = 1; i < 64; ++i) {
            if (diff[i] == 0) {
                ++run;
                continue;
            }
            for (; run > 15; run -= 16) {
                RawCode const& zeros = CodeOf(second, 0xF0);
                writer.Put(zeros.code, zeros.length);
            }
            int32_t const n = RawDifferenceLength(diff[i]);
            RawCode const& ac = CodeOf(second, run << 4 | n);
            writer.Put(ac.code, ac.length);
            writer.Put(RawDifferenceBits(diff[i], n), n);
            run = 0;
        }
        if (run > 0) {
            RawCode const& end = CodeOf(second, 0x00);
            writer.Put(end.code, end.length);
        }
    }
    return writer.Finish(8);
}

CrwFile CrwEncode(std::vector<uint16_t> const& samples, int32_t width, int32_t height, uint32_t table, bool bLowBits)
{
    CrwFile file;
    std::vector<uint16_t> values(samples);
    if (bLowBits) {
        file.bytes.assign(static_cast<size_t>(width) * height / 4, 0);
        for (size_t i = 0; i < samples.size(); ++i) {
            file.bytes[i / 4] |= static_cast<uint8_t>((samples[i] & 3) << (2 * (i % 4)));
            values[i] = static_cast<uint16_t>(samples[i] >> 2);
        }
    }
    std::vector<uint8_t> const stream = CrwEncodeBlocks(values, width, table);
    file.bytes.insert(file.bytes.end(), stream.begin(), stream.end());
    uint32_t const words[3] = {table, 0, 0};
    std::memcpy(file.record.data(), words, sizeof(words));
    return file;
}

std::vector<ArwCode> ArwCodes()
{
    static constexpr int32_t kList[][2] = {{15, 16}, {14, 15}, {13, 14}, {12, 13}, {11, 12}, {10, 11},
                                           {9, 10},  {8, 9},   {7, 8},   {6, 7},   {5, 6},   {4, 5},
                                           {3, 4},   {3, 3},   {3, 0},   {2, 2},   {2, 1}};
    std::vector<ArwCode> codes{{0, 15, 0}};
    uint32_t code = 0;
    int32_t length = 15;
    for (auto const& entry : kList) {
        code = (code + 1) >> (length - entry[0]);
        length = entry[0];
        codes.push_back({code, length, entry[1]});
    }
    return codes;
}

std::vector<uint8_t> ArwEncode(std::vector<uint16_t> const& image, int32_t width, int32_t lines)
{
    std::vector<ArwCode> const codes = ArwCodes();
    RawBitWriter writer;
    uint16_t sum = 0;
    for (int32_t column = width - 1; column >= 0; --column) {
        for (int32_t parity = 0; parity < 2; ++parity) {
            for (int32_t line = parity; line < lines; line += 2) {
                uint16_t const value = image[static_cast<size_t>(line) * width + column];
                int32_t const d = static_cast<int16_t>(static_cast<uint16_t>(value - sum));
                int32_t const g = RawDifferenceLength(d);
                for (size_t i = 1; i < codes.size(); ++i) {
                    if (codes[i].g == g) {
                        writer.Put(codes[i].code, codes[i].length);
                        break;
                    }
                }
                writer.Put(g > 0 ? RawDifferenceBits(d, g) : 0, g);
                sum = value;
            }
        }
    }
    return writer.Finish(8);
}
