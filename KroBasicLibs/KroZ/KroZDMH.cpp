#include "KroZDMH.h"

#include <array>
#include <cstring>

namespace {

// The code, as ranges of symbols whose codes are consecutive numbers of one length.
struct CodeRange {
    uint16_t first;
    uint16_t last;
    uint8_t length;
    uint16_t firstCode;
};

constexpr CodeRange kCodeRanges[] = {
    {0, 0, 3, 0b011},
    {1, 1, 4, 0b1001},
    {2, 2, 4, 0b0001},
    {3, 3, 5, 0b11111},
    {4, 4, 5, 0b11010},
    {5, 5, 5, 0b00111},
    {6, 6, 6, 0b111001},
    {7, 8, 6, 0b101101},
    {9, 9, 6, 0b010010},
    {10, 10, 7, 0b1110110},
    {11, 12, 7, 0b1100011},
    {13, 13, 7, 0b0101001},
    {14, 14, 7, 0b0000110},
    {15, 16, 7, 0b0000001},
    {17, 17, 8, 0b11001111},
    {18, 18, 8, 0b11000101},
    {19, 19, 8, 0b01010001},
    {20, 20, 8, 0b01010110},
    {21, 21, 8, 0b00110110},
    {22, 22, 8, 0b00001011},
    {23, 26, 9, 0b111000010},
    {27, 30, 9, 0b010110000},
    {31, 31, 9, 0b000010101},
    {32, 35, 9, 0b001100010},
    {36, 36, 10, 0b0011010111},
    {37, 44, 10, 0b0101110000},
    {45, 168, 11, 0b10000000100},
    {169, 200, 11, 0b10110000000},
    {201, 208, 11, 0b11000100000},
    {209, 210, 10, 0b0000101000},
    {211, 218, 10, 0b0101111000},
    {219, 220, 10, 0b1000000000},
    {221, 225, 9, 0b001100110},
    {226, 229, 9, 0b010110100},
    {230, 231, 9, 0b111000110},
    {232, 233, 8, 0b00000000},
    {234, 234, 8, 0b00110000},
    {235, 235, 8, 0b00110111},
    {236, 236, 8, 0b01010000},
    {237, 237, 8, 0b01010111},
    {238, 238, 8, 0b11001110},
    {239, 239, 8, 0b11100000},
    {240, 241, 7, 0b0000011},
    {242, 242, 7, 0b0000111},
    {243, 243, 7, 0b0101010},
    {244, 245, 7, 0b1100101},
    {246, 246, 7, 0b1110111},
    {247, 247, 6, 0b010011},
    {248, 249, 6, 0b101111},
    {250, 250, 6, 0b111010},
    {251, 251, 5, 0b01000},
    {252, 252, 5, 0b11011},
    {253, 253, 5, 0b11110},
    {254, 254, 4, 0b0010},
    {255, 255, 4, 0b1010},
    {256, 256, 10, 0b0011010110},
};

constexpr uint16_t kUnset = 0xFFFF;

struct CodeTables {
    std::array<uint16_t, KroZDMH::kSymbolNum> code{};
    std::array<uint8_t, KroZDMH::kSymbolNum> length{};
    std::array<uint16_t, KroZDMH::kInternalNum> child1{};
    std::array<uint16_t, KroZDMH::kInternalNum> child2{};
};

// Throwing here stops the compilation: a table that is not a complete prefix code never builds.
constexpr CodeTables BuildTables()
{
    CodeTables t;
    for (int s = 0; s < KroZDMH::kSymbolNum; ++s)
        t.length[s] = 0;
    for (CodeRange const& r : kCodeRanges) {
        for (int s = r.first; s <= r.last; ++s) {
            if (t.length[s] != 0)
                throw "symbol coded twice";
            t.length[s] = r.length;
            t.code[s] = static_cast<uint16_t>(r.firstCode + (s - r.first));
        }
    }
    for (int n = 0; n < KroZDMH::kInternalNum; ++n)
        t.child1[n] = t.child2[n] = kUnset;
    int nextNode = KroZDMH::kRoot - 1;
    for (int s = 0; s < KroZDMH::kSymbolNum; ++s) {
        if (t.length[s] == 0)
            throw "symbol without a code";
        int node = KroZDMH::kRoot;
        for (int b = t.length[s] - 1; b >= 0; --b) {
            uint16_t& child = ((t.code[s] >> b) & 1) ? t.child2[node - KroZDMH::kSymbolNum]
                                                     : t.child1[node - KroZDMH::kSymbolNum];
            if (b == 0) {
                if (child != kUnset)
                    throw "code is a prefix of another";
                child = static_cast<uint16_t>(s);
            } else {
                if (child == kUnset) {
                    if (nextNode < KroZDMH::kSymbolNum)
                        throw "too many internal nodes";
                    child = static_cast<uint16_t>(nextNode--);
                } else if (child < KroZDMH::kSymbolNum) {
                    throw "code is a prefix of another";
                }
                node = child;
            }
        }
    }
    for (int n = 0; n < KroZDMH::kInternalNum; ++n)
        if (t.child1[n] == kUnset || t.child2[n] == kUnset)
            throw "code is not complete";
    return t;
}

constexpr CodeTables kTables = BuildTables();

// Channel order of the coded form: bytes 2, 1, 0, 3.
constexpr uint8_t _KROZPIXEL32::*kChannels[4] = {&_KROZPIXEL32::r, &_KROZPIXEL32::g, &_KROZPIXEL32::b,
                                                  &_KROZPIXEL32::a};

// Writes whole bytes and bit codes, most significant bit first; gives up (full) once the output
// would reach limit bytes.
class BitWriter {
public:
    BitWriter(uint8_t* pOutput, size_t limit) : m_pOutput(pOutput), m_Limit(limit) {}

    void Byte(uint8_t value)
    {
        if (m_Pos >= m_Limit) {
            m_Full = true;
            return;
        }
        m_pOutput[m_Pos++] = value;
        m_Used = 8;
    }
    void Symbol(int symbol)
    {
        const uint16_t code = kTables.code[symbol];
        for (int b = kTables.length[symbol] - 1; b >= 0 && !m_Full; --b) {
            if (m_Used == 8) {
                Byte(0);
                if (m_Full)
                    return;
                m_Used = 0;
            }
            if ((code >> b) & 1)
                m_pOutput[m_Pos - 1] |= static_cast<uint8_t>(0x80 >> m_Used);
            ++m_Used;
        }
    }
    bool Full() const { return m_Full; }
    size_t Length() const { return m_Pos; }

private:
    uint8_t* m_pOutput;
    size_t m_Limit;
    size_t m_Pos = 0;
    int m_Used = 8;  // bits used in the last byte written
    bool m_Full = false;
};

void WriteChannel(BitWriter& out, const _KROZPIXEL32* pPixels, int count, uint8_t _KROZPIXEL32::*channel)
{
    auto diff = [&](int i) { return static_cast<uint8_t>(pPixels[i].*channel - pPixels[i - 1].*channel); };
    out.Byte(pPixels[0].*channel);
    int i = 1;
    while (i <= count - 2 && !out.Full()) {
        const uint8_t d = diff(i);
        out.Symbol(d);
        int run = 0;
        for (int j = i + 1; j < count && diff(j) == d; ++j) {
            ++run;
            if (j >= count - 2 || run == KroZDMH::kRunMax)
                break;
        }
        if (run >= KroZDMH::kRunMin) {
            out.Symbol(KroZDMH::kEscape);
            out.Symbol(run - KroZDMH::kRunMin);
            i += run + 1;
        } else {
            ++i;
        }
    }
    if (count >= 2)
        out.Symbol(diff(count - 1));
}

// Coded form of the given channels, or 0 when it would not be shorter than 4 x count bytes.
size_t EncodeChannels(const _KROZPIXEL32* pPixels, uint8_t* pOutput, int count,
                      uint8_t _KROZPIXEL32::* const* channels, int channelNum)
{
    if (count < 2)
        return 0;
    BitWriter out(pOutput, 4 * static_cast<size_t>(count));
    out.Byte(1);
    for (int c = 0; c < channelNum && !out.Full(); ++c)
        WriteChannel(out, pPixels, count, channels[c]);
    return out.Full() ? 0 : out.Length();
}

class BitReader {
public:
    BitReader(const uint8_t* pData, size_t length) : m_pData(pData), m_Length(length) {}

    // -1 when the data has ended.
    int Byte()
    {
        if (m_Pos >= m_Length)
            return -1;
        m_Used = 8;
        return m_pData[m_Pos++];
    }
    int Symbol()
    {
        int node = KroZDMH::kRoot;
        while (node >= KroZDMH::kSymbolNum) {
            if (m_Used == 8) {
                if (m_Pos >= m_Length)
                    return -1;
                ++m_Pos;
                m_Used = 0;
            }
            const bool one = (m_pData[m_Pos - 1] >> (7 - m_Used++)) & 1;
            node = one ? kTables.child2[node - KroZDMH::kSymbolNum]
                       : kTables.child1[node - KroZDMH::kSymbolNum];
        }
        return node;
    }
    // The next channel starts on a whole byte.
    void EndStream() { m_Used = 8; }
    size_t Consumed() const { return m_Pos; }

private:
    const uint8_t* m_pData;
    size_t m_Length;
    size_t m_Pos = 0;
    int m_Used = 8;
};

bool ReadChannel(BitReader& in, _KROZPIXEL32* pPixels, int count, uint8_t _KROZPIXEL32::*channel,
                 uint8_t& lastDiff)
{
    const int first = in.Byte();
    if (first < 0)
        return false;
    uint8_t value = static_cast<uint8_t>(first);
    pPixels[0].*channel = value;
    int i = 1;
    while (i < count) {
        const int symbol = in.Symbol();
        if (symbol < 0)
            return false;
        if (symbol != KroZDMH::kEscape) {
            lastDiff = static_cast<uint8_t>(symbol);
            value = static_cast<uint8_t>(value + lastDiff);
            pPixels[i++].*channel = value;
            continue;
        }
        const int runSymbol = in.Symbol();
        if (runSymbol < 0 || runSymbol == KroZDMH::kEscape || runSymbol + KroZDMH::kRunMin > count - i)
            return false;
        for (int n = runSymbol + KroZDMH::kRunMin; n > 0; --n) {
            value = static_cast<uint8_t>(value + lastDiff);
            pPixels[i++].*channel = value;
        }
    }
    in.EndStream();
    return true;
}

int DecodeChannels(_KROZPIXEL32* pPixels, const uint8_t* pData, size_t length, int count,
                   uint8_t _KROZPIXEL32::* const* channels, int channelNum)
{
    BitReader in(pData, length);
    in.Byte();  // the flag, checked by the caller
    uint8_t lastDiff = 0;  // carried from one channel to the next
    for (int c = 0; c < channelNum; ++c)
        if (!ReadChannel(in, pPixels, count, channels[c], lastDiff))
            return -1;
    return static_cast<int>(in.Consumed());
}

}  // namespace

// Copies of compile-time constants: constant-initialised, never built at run time.
const std::array<uint16_t, KroZDMH::kSymbolNum> KroZDMH::m_HuffCode = kTables.code;
const std::array<uint8_t, KroZDMH::kSymbolNum> KroZDMH::m_HuffCodeLength = kTables.length;
const std::array<uint16_t, KroZDMH::kInternalNum> KroZDMH::m_NodeChild1 = kTables.child1;
const std::array<uint16_t, KroZDMH::kInternalNum> KroZDMH::m_NodeChild2 = kTables.child2;

unsigned int KroZDMH::Encode(const _KROZPIXEL32* pPixels, uint8_t* pOutput, int count)
{
    if (count < 1 || count > kMaxCount)
        return 0;
    const size_t coded = EncodeChannels(pPixels, pOutput, count, kChannels, 4);
    if (coded != 0)
        return static_cast<unsigned int>(coded);
    pOutput[0] = 0;
    std::memcpy(pOutput + 1, pPixels, 4 * static_cast<size_t>(count));
    return static_cast<unsigned int>(4 * static_cast<size_t>(count) + 1);
}

unsigned int KroZDMH::EncodeAlpha(const _KROZPIXEL32* pPixels, uint8_t* pOutput, int count)
{
    if (count < 1 || count > kMaxCount)
        return 0;
    const size_t coded = EncodeChannels(pPixels, pOutput, count, &kChannels[3], 1);
    if (coded != 0)
        return static_cast<unsigned int>(coded);
    pOutput[0] = 0;
    for (int i = 0; i < count; ++i)
        pOutput[i + 1] = pPixels[i].a;
    return static_cast<unsigned int>(count) + 1;
}

int KroZDMH::Decode(_KROZPIXEL32* pPixels, const uint8_t* pData, size_t length, int count)
{
    if (count < 1 || count > kMaxCount || length < 1)
        return -1;
    if (pData[0] == 1)
        return DecodeChannels(pPixels, pData, length, count, kChannels, 4);
    const size_t raw = 4 * static_cast<size_t>(count);
    if (pData[0] != 0 || length - 1 < raw)
        return -1;
    std::memcpy(pPixels, pData + 1, raw);
    return static_cast<int>(raw + 1);
}

int KroZDMH::DecodeAlpha(_KROZPIXEL32* pPixels, const uint8_t* pData, size_t length, int count)
{
    if (count < 1 || count > kMaxCount || length < 1)
        return -1;
    if (pData[0] == 1)
        return DecodeChannels(pPixels, pData, length, count, &kChannels[3], 1);
    if (pData[0] != 0 || length - 1 < static_cast<size_t>(count))
        return -1;
    for (int i = 0; i < count; ++i)
        pPixels[i].a = pData[i + 1];
    return count + 1;
}
