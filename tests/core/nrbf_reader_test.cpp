#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "core/nrbf_fixture.h"
#include "core/save/base64.h"
#include "core/save/nrbf_reader.h"
#include "core/save/nrbf_writer.h"
#include "core/save/record_objects.h"
#include "core/save/save_codec.h"
#include "core/save/save_error.h"
#include "core/save/utf16.h"

namespace hv::core {
namespace {

using test::NrbfBytes;

constexpr std::uint8_t kClassWithMembersAndTypes = 0x05;
constexpr std::uint8_t kClassWithId = 0x01;
constexpr std::uint8_t kPrimitive = 0, kClass = 4;
constexpr std::uint8_t kBoolean = 1, kInt32 = 8, kSingle = 11, kInt16 = 7;

SaveCodec DefaultCodec() {
    return SaveCodec({Utf8ToUtf16("Wq§%hZ_e3&Rt9x"), 500});
}

std::string StoredTextFor(const std::vector<std::uint8_t>& bytes) {
    return DefaultCodec().ScrambleAndEscape(Base64Encode(bytes));
}

// Another writer's settings record: its own library name and id, a namespace on the class name,
// members in another order, the enum's library declared just before it, and junk after the end.
std::vector<std::uint8_t> ForeignSettings(bool junkAfterEnd = true) {
    NrbfBytes b;
    b.Header().Library(7, "Other.Truck.Game, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(kClassWithMembersAndTypes).I32(1).Str("Trucks.SettingsStore").I32(4);
    b.Str("IsRightHanded").Str("ControlMethod").Str("MusicEnabled").Str("SoundEnabled");
    b.U8(kPrimitive).U8(kClass).U8(kPrimitive).U8(kPrimitive);
    b.U8(kBoolean).Str("GameManager+ControlMethods").I32(9).U8(kBoolean).U8(kBoolean);
    b.I32(7);
    b.U8(0);  // IsRightHanded = false
    b.Library(9, "Enums, Version=1.0.0.0");
    b.U8(kClassWithMembersAndTypes).I32(-4).Str("GameManager+ControlMethods").I32(1).Str("value__");
    b.U8(kPrimitive).U8(kInt32).I32(9).I32(2);  // Wheel
    b.U8(0).U8(1);                              // music off, sound on
    b.End();
    if (junkAfterEnd)
        for (int i = 0; i < 40; ++i) b.U8(static_cast<std::uint8_t>(0xA5 ^ i));
    return b.bytes;
}

// Another writer's analytics record with a narrower integer for one field and a ClassWithId record
// reusing metadata; members missing from our record type are ignored.
std::vector<std::uint8_t> ForeignAnalytics() {
    const char* ints[] = {"TotalPlays",   "TotalLaunches", "TotalCompleted",        "TotalFailed",
                          "TotalSkipped", "TotalRetries",  "LastSelectedVehicleID", "TotalLevelsUnlocked"};
    NrbfBytes b;
    b.Header().Library(2, "Elsewhere");
    b.U8(kClassWithMembersAndTypes).I32(1).Str("AnalyticsStore").I32(12);
    for (const char* n : ints) b.Str(n);
    b.Str("TotalPlayTime").Str("HasSeenIntroTutorial").Str("HasSelectedControls").Str("Extra");
    for (int i = 0; i < 8; ++i) b.U8(kPrimitive);
    b.U8(kPrimitive).U8(kPrimitive).U8(kPrimitive).U8(kClass);
    for (int i = 0; i < 7; ++i) b.U8(kInt32);
    b.U8(kInt16);
    b.U8(kSingle).U8(kBoolean).U8(kBoolean).Str("Point").I32(2);
    b.I32(2);
    for (int v : {11, 12, 13, -14, 15, 16, 17}) b.I32(v);
    b.U8(0x34).U8(0x12);  // Int16 0x1234
    b.F32(3600.5f).U8(1).U8(0);
    b.U8(kClassWithMembersAndTypes)
        .I32(-3)
        .Str("Point")
        .I32(1)
        .Str("x")
        .U8(kPrimitive)
        .U8(kInt32)
        .I32(2)
        .I32(5);
    b.End();
    return b.bytes;
}

TEST(NrbfReader, ReadsRecordsWrittenByAnotherWriter) {
    const SettingsStore s = DefaultCodec().DecodeSettings(StoredTextFor(ForeignSettings()), SettingsStore{});
    EXPECT_TRUE(s.SoundEnabled);
    EXPECT_FALSE(s.MusicEnabled);
    EXPECT_EQ(s.ControlMethod, ControlMethods::Wheel);
    EXPECT_FALSE(s.IsRightHanded);

    const AnalyticsStore a =
        DefaultCodec().DecodeAnalytics(StoredTextFor(ForeignAnalytics()), AnalyticsStore{});
    EXPECT_EQ(a.TotalPlays, 11);
    EXPECT_EQ(a.TotalLaunches, 12);
    EXPECT_EQ(a.TotalFailed, -14);
    EXPECT_EQ(a.LastSelectedVehicleID, 17);
    EXPECT_EQ(a.TotalLevelsUnlocked, 0x1234);
    EXPECT_FLOAT_EQ(a.TotalPlayTime, 3600.5f);
    EXPECT_TRUE(a.HasSeenIntroTutorial);
    EXPECT_FALSE(a.HasSelectedControls);
}

TEST(NrbfReader, ReadsMetadataSharedThroughClassWithId) {
    NrbfBytes b;
    b.Header().Library(2, "L");
    b.U8(kClassWithMembersAndTypes).I32(1).Str("Holder").I32(2).Str("a").Str("b").U8(kClass).U8(kClass);
    b.Str("E").I32(2).Str("E").I32(2).I32(2);
    b.U8(kClassWithMembersAndTypes)
        .I32(-2)
        .Str("E")
        .I32(1)
        .Str("value__")
        .U8(kPrimitive)
        .U8(kInt32)
        .I32(2)
        .I32(1);
    b.U8(kClassWithId).I32(-3).I32(-2).I32(2);
    b.End();
    const nrbf::Object o = nrbf::Read(b.bytes);
    ASSERT_EQ(o.members.size(), 2u);
    EXPECT_EQ(o.members[1].object->className, "E");
    EXPECT_EQ(o.members[1].object->members[0].integer, 2);
}

TEST(NrbfWriter, WritesTheRecordLayoutAndPadsTheBuffer) {
    const GrowableBuffer buffer = nrbf::Write(ToObject(SettingsStore{}));
    // The buffer doubled from 256 only as far as needed.
    EXPECT_EQ(buffer.capacity() % 256, 0u);
    EXPECT_LT(buffer.capacity() / 2, buffer.length());
    const auto bytes = buffer.WholeBuffer();
    const std::vector<std::uint8_t> header = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                              1, 0, 0, 0, 0, 0,    0,    0,    0x0C};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_EQ(bytes[buffer.length() - 1], 0x0B);
    for (std::size_t i = buffer.length(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
    const std::string text(bytes.begin(), bytes.end());
    for (const char* name : {"SettingsStore", "SoundEnabled", "MusicEnabled", "ControlMethod",
                             "IsRightHanded", "GameManager+ControlMethods", "value__"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_LT(text.find("SoundEnabled"), text.find("MusicEnabled"));
    EXPECT_LT(text.find("ControlMethod"), text.find("IsRightHanded"));
}

TEST(GrowableBuffer, DoublesFrom256) {
    GrowableBuffer buffer;
    std::vector<std::uint8_t> chunk(300, 7);
    buffer.Append(chunk);
    EXPECT_EQ(buffer.capacity(), 512u);
    buffer.Append(std::vector<std::uint8_t>(700, 1));
    EXPECT_EQ(buffer.capacity(), 1024u);
    EXPECT_EQ(buffer.length(), 1000u);
    EXPECT_EQ(buffer.WholeBuffer()[1000], 0);
}

TEST(SaveRecords, RoundTripManyValues) {
    const SaveCodec codec = DefaultCodec();
    for (int method = 0; method < kControlMethodCount; ++method)
        for (int flags = 0; flags < 8; ++flags) {
            SettingsStore s((flags & 1) != 0, (flags & 2) != 0, static_cast<ControlMethods>(method));
            s.IsRightHanded = (flags & 4) != 0;
            const std::string stored = codec.Encode(s);
            for (const char c : stored) ASSERT_TRUE(c > 0x20 && c < 0x7F);
            EXPECT_EQ(codec.DecodeSettings(stored, SettingsStore(false, false, ControlMethods::Tilt)), s);
        }

    const std::int32_t values[] = {0, 1, -1, 42, INT_MAX, INT_MIN, 1000000};
    const float times[] = {0.0f, 0.25f, -3.5f, 123456.78f, 1e-30f, 3.4e38f, 59.999f};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        AnalyticsStore a;
        a.TotalPlays = values[i];
        a.TotalPlayTime = times[i];
        a.TotalLaunches = values[(i + 1) % 7];
        a.TotalCompleted = values[(i + 2) % 7];
        a.TotalFailed = values[(i + 3) % 7];
        a.TotalSkipped = values[(i + 4) % 7];
        a.TotalRetries = values[(i + 5) % 7];
        a.LastSelectedVehicleID = values[(i + 6) % 7];
        a.TotalLevelsUnlocked = values[i] / 2;
        a.HasSeenIntroTutorial = i % 2 == 0;
        a.HasSelectedControls = i % 3 == 0;
        EXPECT_EQ(codec.DecodeAnalytics(codec.Encode(a), AnalyticsStore{}), a) << i;
    }
}

TEST(SaveRecords, EmptyTextGivesTheFallback) {
    const SettingsStore fallback(false, true, ControlMethods::Tilt);
    EXPECT_EQ(DefaultCodec().DecodeSettings("", fallback), fallback);
}

TEST(SaveRecords, RejectsWrongTypesAndValuesOutOfRange) {
    const auto settingsWithMethod = [](std::int32_t method) {
        NrbfBytes b;
        b.Header().Library(2, "L");
        b.U8(kClassWithMembersAndTypes).I32(1).Str("SettingsStore").I32(4);
        b.Str("SoundEnabled").Str("MusicEnabled").Str("ControlMethod").Str("IsRightHanded");
        b.U8(kPrimitive)
            .U8(kPrimitive)
            .U8(kPrimitive)
            .U8(kPrimitive)
            .U8(kBoolean)
            .U8(kBoolean)
            .U8(kInt32)
            .U8(kBoolean);
        b.I32(2).U8(1).U8(1).I32(method).U8(1).End();
        return b.bytes;
    };
    // A plain Int32 for the enum is accepted; a value that names no method is not.
    EXPECT_EQ(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(1)), {}).ControlMethod,
              ControlMethods::Tilt);
    EXPECT_THROW(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(3)), {}), SaveDecodeError);
    EXPECT_THROW(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(-1)), {}), SaveDecodeError);
    // The analytics record is not a settings record.
    EXPECT_THROW(DefaultCodec().DecodeSettings(DefaultCodec().Encode(AnalyticsStore{}), {}), SaveDecodeError);
}

TEST(NrbfReader, RejectsHostileSizesWithoutAllocating) {
    NrbfBytes hugeCount;
    hugeCount.Header().Library(2, "L").U8(kClassWithMembersAndTypes).I32(1).Str("SettingsStore").I32(INT_MAX);
    NrbfBytes hugeString;
    hugeString.Header().U8(0x0C).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07);
    NrbfBytes endlessPrefix;
    endlessPrefix.Header().U8(0x0C).I32(2);
    for (int i = 0; i < 10; ++i) endlessPrefix.U8(0x80);
    NrbfBytes deep;
    deep.Header().Library(2, "L");
    for (int i = 0; i < 100; ++i)
        deep.U8(kClassWithMembersAndTypes)
            .I32(i + 1)
            .Str("N")
            .I32(1)
            .Str("n")
            .U8(kClass)
            .Str("N")
            .I32(2)
            .I32(2);
    NrbfBytes reference;
    reference.Header()
        .Library(2, "L")
        .U8(kClassWithMembersAndTypes)
        .I32(1)
        .Str("N")
        .I32(1)
        .Str("n")
        .U8(kClass);
    reference.Str("N").I32(2).I32(2).U8(0x09).I32(5).End();
    NrbfBytes version;
    version.U8(0).I32(1).I32(-1).I32(2).I32(0);
    for (const auto* b : {&hugeCount, &hugeString, &endlessPrefix, &deep, &reference, &version})
        EXPECT_THROW(nrbf::Read(b->bytes), SaveDecodeError);

    const std::string oversized(SaveCodec::kMaxStoredLength + 1, 'A');
    EXPECT_THROW(DefaultCodec().DecodeObject(oversized), SaveDecodeError);
}

// Every truncation and every single-bit flip of real records either reads or fails with a decode
// error; run under the sanitizer build this also shows no byte is read out of bounds.
TEST(NrbfReader, TruncatedAndBitFlippedInputFailsCleanly) {
    std::vector<std::vector<std::uint8_t>> samples = {ForeignSettings(false), ForeignAnalytics()};
    for (const auto& object : {ToObject(SettingsStore{}), ToObject(AnalyticsStore{})}) {
        const auto buffer = nrbf::Write(object);
        samples.emplace_back(buffer.Written().begin(), buffer.Written().end());
    }
    const auto tryRead = [](const std::vector<std::uint8_t>& bytes) {
        try {
            const nrbf::Object o = nrbf::Read(bytes);
            if (o.className.ends_with("SettingsStore"))
                SettingsFromObject(o);
            else
                AnalyticsFromObject(o);
        } catch (const SaveDecodeError&) {
        }
    };
    for (const auto& sample : samples) {
        for (std::size_t n = 0; n < sample.size(); ++n) {
            const std::vector<std::uint8_t> cut(sample.begin(),
                                                sample.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(nrbf::Read(cut), SaveDecodeError) << "cut at " << n;
        }
        for (std::size_t i = 0; i < sample.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                auto flipped = sample;
                flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
                tryRead(flipped);
            }
    }

    // The stored text too: random edits reach every stage of the decoder.
    const SaveCodec codec = DefaultCodec();
    const std::string stored = codec.Encode(AnalyticsStore{});
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text = stored;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.resize(at);
                    break;
            }
            if (text.empty()) break;
        }
        try {
            codec.DecodeAnalytics(text, AnalyticsStore{});
        } catch (const SaveDecodeError&) {
        }
    }
}

}  // namespace
}  // namespace hv::core
