#include "TextEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "StringsTextFixtures.h"

namespace {

struct NamedEncoding {
    const char* iconvName;
    TextEncoding encoding;
};

const NamedEncoding kShiftJIS{"CP932", kTextEncodingDOSJapanese};
const NamedEncoding kMacRoman{"MACINTOSH", kTextEncodingMacRoman};
const NamedEncoding kLatin1{"CP1252", kTextEncodingWindowsLatin1};
const NamedEncoding kUTF8{"UTF-8", kCFStringEncodingUTF8};

std::optional<std::string> Ours(TextEncoding from, TextEncoding to, std::string const& input)
{
    std::string output = "untouched";
    if (TextEncodingConvert(from, to, input.data(), input.size(), output) != 0) {
        EXPECT_EQ(output, "untouched") << "a failed conversion must leave its output alone";
        return std::nullopt;
    }
    return output;
}

struct CrossCheck {
    NamedEncoding from;
    NamedEncoding to;
    std::string input;
};

TEST(TextEncodingTest, AgreesWithIconvToolIncludingRefusals)
{
    if (!strings_test::IconvToolAvailable())
        GTEST_SKIP() << "iconv(1) is not installed";
    const std::vector<CrossCheck> cases = {
        {kUTF8, kShiftJIS, "日本語のテキスト ｱｲｳ ① 表示"},
        {kUTF8, kShiftJIS, "\xE2\x80\x94 em dash"},  // maps differently in CP932 and Shift_JIS
        {kUTF8, kShiftJIS, "Ω snow ☃"},               // the snowman is not in CP932
        {kShiftJIS, kUTF8, "\x95\x5C\x8E\xA6\x5C"},   // 表示 followed by a backslash
        {kShiftJIS, kUTF8, "ab\x81"},                  // input ends inside a character
        {kShiftJIS, kUTF8, "\x85\x40"},                // unassigned row
        {kUTF8, kMacRoman, "café déjà vu Ω ∑"},
        {kUTF8, kMacRoman, "€ 😀"},
        {kMacRoman, kUTF8, "caf\x8E \xBD \xF0"},
        {kUTF8, kLatin1, "café € œ"},
        {kUTF8, kLatin1, "café Ω"},
        {kLatin1, kUTF8, "caf\xE9 \x80 \x9C"},
        {kLatin1, kUTF8, "\x81\x8D"},                  // undefined in CP1252
        {kUTF8, kLatin1, "bad \xC3\x28 sequence"},
        {kUTF8, kShiftJIS, "truncated \xE6\x97"},
        {kUTF8, kUTF8, "\xED\xA0\x80 surrogate"},
    };
    for (CrossCheck const& c : cases) {
        SCOPED_TRACE(std::string(c.from.iconvName) + " -> " + c.to.iconvName + ": " + c.input);
        const std::optional<std::string> reference = strings_test::RunIconvTool(c.from.iconvName, c.to.iconvName, c.input);
        EXPECT_EQ(Ours(c.from.encoding, c.to.encoding, c.input), reference);
    }
}

TEST(TextEncodingTest, UTF16IsInProcessorOrderWithoutByteOrderMark)
{
    const std::optional<std::string> units = Ours(kCFStringEncodingUTF8, TextEncodingUTF16(), "A\xE6\x97\xA5");
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(*units, std::string("\x41\x00\xE5\x65", 4));
}

TEST(TextEncodingTest, ConvertTextReportsWhyItStopped)
{
    TECObjectRef converter = nullptr;
    ASSERT_EQ(TECCreateConverter(&converter, kCFStringEncodingUTF8, TextEncodingUTF16()), 0);
    uint8_t out[8];
    ByteCount read = 0;
    ByteCount written = 0;
    const std::string text = "abcdef";
    EXPECT_EQ(TECConvertText(converter, reinterpret_cast<ConstTextPtr>(text.data()), text.size(), &read, out, sizeof out,
                             &written),
              kTECOutputBufferFullStatus);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(written, 8u);

    const std::string cut = "a\xE6\x97";
    EXPECT_EQ(TECConvertText(converter, reinterpret_cast<ConstTextPtr>(cut.data()), cut.size(), &read, out, sizeof out,
                             &written),
              kTECPartialCharErr);
    EXPECT_EQ(read, 1u);

    const std::string bad = "\xFF";
    EXPECT_EQ(TECConvertText(converter, reinterpret_cast<ConstTextPtr>(bad.data()), bad.size(), &read, out, sizeof out,
                             &written),
              kTextMalformedInputErr);
    EXPECT_EQ(TECDisposeConverter(converter), 0);

    EXPECT_EQ(TECConvertText(nullptr, out, 0, nullptr, out, 0, nullptr), kTECNullObjectErr);
    EXPECT_EQ(TECCreateConverter(&converter, 0x7777, TextEncodingUTF16()), kTECNoConversionPathErr);
    EXPECT_EQ(converter, nullptr);
}

TEST(TextEncodingTest, ReusedConverterStartsFromAFreshState)
{
    // A converter handed back after a failure in the middle of a character must not carry that
    // state into the next text.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(Ours(kShiftJIS.encoding, kCFStringEncodingUTF8, "x\x95").has_value());
        EXPECT_EQ(Ours(kShiftJIS.encoding, kCFStringEncodingUTF8, "\x95\x5C"), "表");
    }
}

TEST(TextEncodingTest, CodePagesNameTheirEncodingsAndTheRestFollowTheSystem)
{
    const TextEncoding saved = CFStringGetSystemEncoding();
    SetSystemTextEncoding(kTextEncodingDOSJapanese);
    struct {
        int32_t codePage;
        TextEncoding expected;
    } const cases[] = {
        {65001, kCFStringEncodingUTF8}, {932, kTextEncodingDOSJapanese},  {1252, kTextEncodingWindowsLatin1},
        {10000, kTextEncodingMacRoman}, {-1, kTextEncodingDOSJapanese},   {-2, kTextEncodingDOSJapanese},
        {65530, kTextEncodingDOSJapanese}, {437, kTextEncodingDOSJapanese},
    };
    for (auto const& c : cases)
        EXPECT_EQ(TextEncodingForCodePage(c.codePage), c.expected) << c.codePage;
    SetSystemTextEncoding(saved);
    EXPECT_TRUE(TextEncodingIsUTF8(TextEncodingForCodePage(-1)));
}

TEST(TextEncodingTest, ThreadsConvertConcurrentlyWithTheirOwnConverters)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                std::string out;
                const std::string text = "表示 " + std::to_string(t * 1000 + i);
                if (TextEncodingConvert(kCFStringEncodingUTF8, kTextEncodingDOSJapanese, text.data(), text.size(), out) != 0 ||
                    out.substr(0, 4) != "\x95\x5C\x8E\xA6")
                    ++failures[t];
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace
