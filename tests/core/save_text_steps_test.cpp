/*
 * Checks the text steps a save passes through, one at a time and then joined: Base64, an XOR
 * scramble over UTF-16 units and URL-style escaping. Storing scrambles and then escapes, and
 * loading undoes the two in reverse, so round trips are tested beside fixed expected strings.
 * Malformed text has to raise SaveDecodeError, while unusable settings give a result that tests
 * false. The codec tests and the shipped-settings test share one key through DefaultCodec.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/base64.h"
#include "core/save/save_codec.h"
#include "core/save/save_error.h"
#include "core/save/url_escape.h"
#include "core/save/utf16.h"
#include "core/save/xor_scramble.h"

namespace hv::core {
namespace {

// The settings test compares the shipped save_codec.json with this key, so the two have to change
// together. The § makes the key 14 UTF-16 units but 15 UTF-8 bytes.
SaveCodecSettings DefaultCodec() {
    return {Utf8ToUtf16("Wq§%hZ_e3&Rt9x"), 500};
}

TEST(Base64, KnownVectorsAndRoundTrip) {
    // Lengths 0 to 5 cover each padding case: "f" leaves one byte over and needs "==", "fo" leaves
    // two and needs "=", "foo" needs none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    for (const auto& [plain, encoded] : cases) {
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64Encode(bytes), encoded);
        EXPECT_EQ(Base64Decode(encoded), bytes);
    }
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, RejectsMalformedText) {
    // In order: a length that is no multiple of four, data after padding, too much padding, a
    // foreign character, leading padding, padding in the middle, and a space, which is not
    // skipped.
    for (const char* bad : {"Zg=", "Zg=a", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zm9v", "Zm 9"})
        EXPECT_THROW(Base64Decode(bad), SaveDecodeError) << bad;
}

TEST(XorScramble, StrideFollowsTheIterationLimit) {
    struct Case {
        std::size_t length;
        int limit;
        std::size_t stride;
    };
    // The stride is length / limit rounded down, but at least 1: 999 / 500 gives 1, 1499 / 500
    // gives 2. The count is rounded down too, so 1499 / 2 scrambles 749 characters.
    const Case cases[] = {{0, 500, 1},    {1, 500, 1},    {499, 500, 1},  {500, 500, 1},  {999, 500, 1},
                          {1000, 500, 2}, {1001, 500, 2}, {1499, 500, 2}, {1500, 500, 3}, {3001, 500, 6},
                          {9, 10, 1},     {10, 10, 1},    {25, 10, 2},    {5, 1, 5}};
    for (const Case& c : cases) {
        const ScrambleSpan span = ComputeScrambleSpan(c.length, c.limit);
        EXPECT_EQ(span.stride, c.stride) << c.length << " / " << c.limit;
        EXPECT_EQ(span.count, c.length / c.stride) << c.length << " / " << c.limit;
    }
}

TEST(XorScramble, ScramblesEveryStrideCharacterFromTheFirstAndUndoesItself) {
    const std::u16string key = u"\x01\x02\x03";
    for (const std::size_t length :
         {std::size_t{500}, std::size_t{999}, std::size_t{1000}, std::size_t{1499}, std::size_t{1500}}) {
        const std::u16string original(length, u'A');
        std::u16string text = original;
        XorScramble(text, key, 500);
        const std::size_t stride = length < 1000 ? 1 : length / 500;
        for (std::size_t i = 0; i < length; ++i) {
            // With length 1499 and stride 2, index 1498 lies on the stride, but 1498 / 2 = 749 is
            // not below the count of 749, so it stays plain.
            const bool scrambled = i % stride == 0 && i / stride < length / stride;
            EXPECT_EQ(text[i] != u'A', scrambled) << "length " << length << " index " << i;
            if (scrambled) {
                // The key is indexed by text position, not by how many characters were scrambled:
                // at stride 2, index 2 uses key[2], so 'A' becomes 0x41 ^ 3 = 'B'.
                EXPECT_EQ(text[i], u'A' ^ key[i % key.size()]);
            }
        }
        XorScramble(text, key, 500);
        EXPECT_EQ(text, original);
    }
}

TEST(SaveCodecText, ScrambledSpaceIsStoredAsPlusAndComesBack) {
    const SaveCodec codec(DefaultCodec());
    // 'w' ^ 'W' is a space.
    EXPECT_EQ(codec.ScrambleAndEscape("w"), "+");
    EXPECT_EQ(codec.UnescapeAndUnscramble("+"), "w");
    // The key's non-ASCII character turns into two escaped UTF-8 bytes and back.
    const std::string text = "AAAAAAAAAAAAAAAAAAAAAA==";
    const std::string stored = codec.ScrambleAndEscape(text);
    for (const char c : stored) EXPECT_TRUE(c > 0x20 && c < 0x7F) << stored;
    EXPECT_NE(stored.find("%c3%a6"), std::string::npos) << stored;  // 'A' ^ U+00A7 = U+00E6
    EXPECT_EQ(codec.UnescapeAndUnscramble(stored), text);
}

TEST(UrlEscape, EscapesTheListedCharactersControlAndHighBytes) {
    const std::string listed = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    ASSERT_EQ(listed.size(), 25u);
    for (const char c : listed) {
        char expected[4];
        std::snprintf(expected, sizeof expected, "%%%02x", static_cast<unsigned char>(c));
        EXPECT_EQ(UrlEscape(std::string(1, c)), expected) << c;
    }
    EXPECT_EQ(UrlEscape(" "), "+");
    EXPECT_EQ(UrlEscape("\n\x1f\x7f"), "%0a%1f%7f");
    EXPECT_EQ(UrlEscape("\xc2\xa7"), "%c2%a7");
    const std::string kept = "AZaz09-_.~()*";
    EXPECT_EQ(UrlEscape(kept), kept);

    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    const std::string escaped = UrlEscape(every);
    for (const char c : escaped) EXPECT_TRUE(c > 0x20 && c < 0x7F);
    EXPECT_EQ(UrlUnescape(escaped), every);
}

TEST(UrlEscape, UnescapeAcceptsEitherCaseAndRejectsBrokenEscapes) {
    EXPECT_EQ(UrlUnescape("%C2%a7+x"), "\xc2\xa7 x");
    for (const char* bad : {"%", "%4", "%zz", "ab%g1"})
        EXPECT_THROW(UrlUnescape(bad), SaveDecodeError) << bad;
}

TEST(Utf16, RejectsMalformedUtf8AndLoneSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Wq§%€😀")), "Wq§%€😀");
    // Truncated sequences, an overlong NUL (C0 80), an encoded surrogate (ED A0 80 is U+D800) and
    // the byte FF, which UTF-8 never uses.
    for (const char* bad : {"\xc2", "\xc0\x80", "\xed\xa0\x80", "\xff", "\xe2\x82"})
        EXPECT_THROW(Utf8ToUtf16(bad), SaveDecodeError);
    EXPECT_THROW(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), SaveDecodeError);
}

TEST(SaveCodecSettings, ShippedFileHasTheKeyAndLimit) {
    const auto settings =
        SaveCodecSettings::LoadFile(std::string(HAULVANE_CONTENT_DIR) + "/settings/save_codec.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->encryptionKey, DefaultCodec().encryptionKey);
    EXPECT_EQ(settings->encryptionKey.size(), 14u);
    EXPECT_EQ(settings->iterationLimit, 500);
}

TEST(SaveCodecSettings, RejectsUnusableValues) {
    // An empty key, a zero limit, a key character needing two UTF-16 units, a missing key and text
    // that is not JSON are each turned down.
    for (const char* json :
         {R"({"encryptionKey": "", "iterationLimit": 500})",
          R"({"encryptionKey": "abc", "iterationLimit": 0})",
          R"({"encryptionKey": "a😀", "iterationLimit": 5})", R"({"iterationLimit": 5})", "not json"})
        EXPECT_FALSE(SaveCodecSettings::FromJson(json)) << json;
}

}  // namespace
}  // namespace hv::core
