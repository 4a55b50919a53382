#include "KroZBinaryTextCodec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "KroZString.h"

namespace {

std::string Encoded(const std::vector<unsigned char>& data)
{
    KroZString text;
    EXPECT_EQ(KroZBinaryTextCodec::EncodeBinaryData(&text, data.data(), static_cast<unsigned short>(data.size())), 0);
    return std::string(static_cast<const char*>(text));
}

// The status; the decoded bytes in *data when it succeeds.
int16_t Decoded(const std::string& text, std::vector<unsigned char>* data, unsigned int capacity = 65535)
{
    const KroZString t(text.c_str());
    std::vector<unsigned char> out(capacity + 1, 0xEE);
    unsigned short length = 0xBEEF;
    const int16_t status = KroZBinaryTextCodec::DecodeBinaryData(&t, out.data(), &length, capacity);
    if (status == 0)
        *data = std::vector<unsigned char>(out.begin(), out.begin() + length);
    else
        EXPECT_EQ(length, 0xBEEF) << "the length stays untouched";
    return status;
}

TEST(KroZBinaryTextCodec, GoldenTextsFreezeTheAlphabet)
{
    EXPECT_STREQ(KroZBinaryTextCodec::kAlphabet, "0123456789ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(Encoded({}), "00D");
    EXPECT_EQ(Encoded({'A'}), "5BR93O82C");
    std::vector<unsigned char> data;
    ASSERT_EQ(Decoded("00D", &data), 0);
    EXPECT_TRUE(data.empty());
    ASSERT_EQ(Decoded("5BR93O82C", &data), 0);
    EXPECT_EQ(data, std::vector<unsigned char>{'A'});
    ASSERT_EQ(Decoded("5br93o82C", &data), -1) << "the body is read in upper case";
    EXPECT_EQ(Decoded("5BR93O82c", &data), -1) << "the mode letter must be upper case";
}

TEST(KroZBinaryTextCodec, NibbleCodingAndCharacters)
{
    unsigned char out[8] = {};
    unsigned int n = 0;
    const unsigned char five = 0x05, fifty = 0x50, eleven = 0x0B;
    ASSERT_EQ(KroZBinaryTextCodec::Compress(&five, 1, out, &n), 0);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(out[0], 0x0B);
    ASSERT_EQ(KroZBinaryTextCodec::Compress(&fifty, 1, out, &n), 0);
    EXPECT_EQ(out[0], 0x16);
    ASSERT_EQ(KroZBinaryTextCodec::Decompress(&eleven, 1, out, &n), 0);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(out[0], 0x05);
    EXPECT_EQ(out[1], 0x00);

    KroZString text;
    ASSERT_EQ(KroZBinaryTextCodec::TransToText(&eleven, 1, &text), 0);
    EXPECT_EQ(text, "B0");
    unsigned char back[3] = {};
    ASSERT_EQ(KroZBinaryTextCodec::TransFromText(&text, back, &n), 0);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(back[0], 0x0B);
    const KroZString empty, outside("B!");
    EXPECT_EQ(KroZBinaryTextCodec::TransFromText(&empty, back, &n), -1);
    EXPECT_EQ(KroZBinaryTextCodec::TransFromText(&outside, back, &n), -1);
    ASSERT_EQ(KroZBinaryTextCodec::TransToText(&eleven, 0, &text), 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(KroZBinaryTextCodec, RandomDataRoundTripsAndEveryChangeIsCaught)
{
    std::mt19937 random(111);
    for (size_t length : {size_t{1}, size_t{2}, size_t{3}, size_t{17}, size_t{255}, size_t{4096}, size_t{65535}}) {
        for (int sparse = 0; sparse < 2; ++sparse) {
            std::vector<unsigned char> data(length);
            for (auto& b : data)
                b = static_cast<unsigned char>(sparse != 0 ? (random() % 4 == 0 ? random() : 0) : random());
            const std::string text = Encoded(data);
            std::vector<unsigned char> back;
            ASSERT_EQ(Decoded(text, &back), 0) << length;
            ASSERT_EQ(back, data);
            EXPECT_EQ(crc32(0, back.data(), static_cast<uInt>(back.size())),
                      crc32(0, data.data(), static_cast<uInt>(data.size())));
            EXPECT_EQ(Decoded(text, &back, static_cast<unsigned int>(length - 1)), -1) << "capacity n - 1";

            if (length > 4096)
                continue;
            std::string changed = text;
            changed.back() = text.back() == 'C' ? 'D' : 'C';
            EXPECT_EQ(Decoded(changed, &back), -1);
            for (int trial = 0; trial < 8; ++trial) {
                changed = text;
                const size_t at = random() % (text.size() - 1);
                char c;
                do
                    c = KroZBinaryTextCodec::kAlphabet[random() % 32];
                while (c == text[at]);
                changed[at] = c;
                EXPECT_EQ(Decoded(changed, &back), -1) << "at " << at;
            }
        }
    }
}

TEST(KroZBinaryTextCodec, MalformedTextsAreRefused)
{
    std::vector<unsigned char> data;
    for (const char* text : {"", "0", "0C", "00", "0X", "00E", "V", "VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVD",
                             "00000000C", "!0D"})
        EXPECT_EQ(Decoded(text, &data), -1) << text;
    // Longer than the largest datum can encode to: refused before any work.
    EXPECT_EQ(Decoded(std::string(KroZBinaryTextCodec::kMaxTextLength, '0') + "D", &data), -1);
    const KroZString text("00D");
    unsigned short length = 0;
    unsigned char out[1];
    EXPECT_EQ(KroZBinaryTextCodec::DecodeBinaryData(nullptr, out, &length, 1), -1);
    EXPECT_EQ(KroZBinaryTextCodec::DecodeBinaryData(&text, nullptr, &length, 1), -1);
    EXPECT_EQ(KroZBinaryTextCodec::EncodeBinaryData(nullptr, out, 1), -1);
    KroZString keep("keep");
    EXPECT_EQ(KroZBinaryTextCodec::EncodeBinaryData(&keep, nullptr, 1), -1);
    EXPECT_EQ(keep, "keep");
}

TEST(KroZBinaryTextCodec, LongestDatumStaysWithinTheTextBound)
{
    // Every nibble non-zero is the worst case of the coding.
    const std::vector<unsigned char> data(65535, 0xFF);
    const std::string text = Encoded(data);
    EXPECT_LE(text.size(), KroZBinaryTextCodec::kMaxTextLength);
    std::vector<unsigned char> back;
    ASSERT_EQ(Decoded(text, &back), 0);
    EXPECT_EQ(back, data);
}

}  // namespace
