/*
 * Builds small WAVE files byte by byte in memory and checks what DecodeWav makes of them: samples
 * converted to 16 bits, or a failure with a message. The Put helpers append fields to a byte
 * vector and Wav strings them into a file whose format, rate and data each test picks. Ogg
 * decoding and file loading are checked only for how they fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.h"

namespace hv {
namespace {

// Low byte first, as WAVE stores numbers: 0x7FFF becomes FF 7F.
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters without the terminating zero, so a tag must have at least four,
// and "fmt " needs its trailing space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A WAVE file with an odd-sized chunk before "fmt " (padding trap) and the given data bytes.
std::vector<std::uint8_t> Wav(std::uint16_t format, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data, bool withData = true) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size stays 0, yet these files must decode, so the decoder cannot rely on this
    // field.
    Put32(out, 0);
    PutTag(out, "WAVE");
    PutTag(out, "LIST");
    // The size says 3 although 4 bytes follow, since chunks are padded to an even length. A reader
    // that skips only 3 lands on the pad byte and never finds "fmt ".
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // 3 bytes plus the pad byte
    PutTag(out, "fmt ");
    // Size of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(out, 16);
    Put16(out, format);
    Put16(out, std::uint16_t(channels));
    Put32(out, std::uint32_t(rate));
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    Put32(out, std::uint32_t(rate * channels * bits / 8));
    Put16(out, std::uint16_t(channels * bits / 8));
    Put16(out, std::uint16_t(bits));
    if (withData) {
        PutTag(out, "data");
        Put32(out, std::uint32_t(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

TEST(DecodeWav, ReadsSampleFormats) {
    std::string error;
    auto pcm16 = DecodeWav(Wav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}), error);
    ASSERT_TRUE(pcm16) << error;
    EXPECT_EQ(pcm16->channels, 2);
    EXPECT_EQ(pcm16->sampleRate, 22050);
    EXPECT_EQ(pcm16->samples, (std::vector<std::int16_t>{1, 32767, -32768, 0}));
    EXPECT_EQ(pcm16->FrameCount(), 2u);

    // Expected value is (byte - 128) * 256, so 0 gives -32768 and 255 gives 32512.
    auto pcm8 = DecodeWav(Wav(1, 1, 8000, 8, {0, 128, 255}), error);  // 8-bit is unsigned around 128
    ASSERT_TRUE(pcm8) << error;
    EXPECT_EQ(pcm8->samples, (std::vector<std::int16_t>{-32768, 0, 127 << 8}));

    float one = 1.0f;
    std::vector<std::uint8_t> floatBytes(4);
    // Copies the float in the machine's own byte order, which matches the file's only on a
    // little-endian machine.
    std::memcpy(floatBytes.data(), &one, 4);
    auto pcmFloat = DecodeWav(Wav(3, 1, 8000, 32, floatBytes), error);
    ASSERT_TRUE(pcmFloat) << error;
    // Full scale maps to 32767, because 32768 does not fit in 16 signed bits.
    EXPECT_EQ(pcmFloat->samples, (std::vector<std::int16_t>{32767}));
}

TEST(DecodeWav, TruncatedDataKeepsWhatIsThere) {
    auto bytes = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3, 0});
    // The header still promises 6 bytes but 5 remain: two whole samples and a stray byte, which is
    // dropped.
    bytes.resize(bytes.size() - 1);  // cuts the last sample in half
    std::string error;
    auto clip = DecodeWav(bytes, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(DecodeWav, RejectsBrokenFiles) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no data chunk", Wav(1, 1, 8000, 16, {}, false)},
        {"adpcm", Wav(2, 1, 8000, 4, {1, 2, 3, 4})},
        {"six channels", Wav(1, 6, 8000, 16, {0, 0})},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by one cannot satisfy the check of the next.
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(DecodeOgg, RejectsGarbage) {
    // Begins with the real Ogg signature, so looking at the first four bytes is not enough to
    // reject it.
    std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    std::string error;
    EXPECT_FALSE(DecodeOgg(bytes, error));
    EXPECT_FALSE(error.empty());
}

TEST(LoadPcmClip, MissingFileIsReportedNotThrown) {
    EXPECT_FALSE(LoadPcmClip("/nonexistent/horn.ogg"));
}

}  // namespace
}  // namespace hv
