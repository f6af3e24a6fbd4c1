/*
 * Checks the save decoder against records built byte by byte with NrbfBytes and against records
 * from our own writer. Hand-made bytes go straight into nrbf::Read, or through StoredTextFor into
 * the text that the codec's Decode methods take. A good record has to arrive intact in
 * SettingsStore or AnalyticsStore, and a bad one has to end in SaveDecodeError. In the builders
 * the order of calls is the format: member names, kinds, type details, library id, then values in
 * member order, so moving one call changes what the later bytes mean.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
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
// The kind decides what a member's type detail looks like: a primitive has one type byte, a class
// has a class name and a library id.
constexpr std::uint8_t kPrimitive = 0, kClass = 4;
constexpr std::uint8_t kBoolean = 1, kInt32 = 8, kSingle = 11, kInt16 = 7;

// Encoding and decoding need equal settings, so the builders and the tests share this one codec
// setup.
SaveCodec DefaultCodec() {
    return SaveCodec({Utf8ToUtf16("Wq§%hZ_e3&Rt9x"), 500});
}

// Applies the codec's outer layers to raw record bytes, Base64 first and scrambling second,
// without nrbf::Write. A hand-made record can then enter through the same Decode methods as real
// stored text.
std::string StoredTextFor(const std::vector<std::uint8_t>& bytes) {
    return DefaultCodec().ScrambleAndEscape(Base64Encode(bytes));
}

// Another writer's settings record: its own library name and id, a namespace on the class name,
// members in another order, the enum's library declared just before it, and junk after the end.
std::vector<std::uint8_t> ForeignSettings(bool junkAfterEnd = true) {
    NrbfBytes b;
    b.Header().Library(7, "Other.Truck.Game, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
    b.U8(kClassWithMembersAndTypes).I32(1).Str("Trucks.SettingsStore").I32(4);
    // The values further down follow this order, so the decoder has to match them to fields by
    // name and not by position.
    b.Str("IsRightHanded").Str("ControlMethod").Str("MusicEnabled").Str("SoundEnabled");
    b.U8(kPrimitive).U8(kClass).U8(kPrimitive).U8(kPrimitive);
    // The details follow member order: Boolean, then the enum's class name with library id 9, then
    // two more Booleans. Id 9 is used here before its library record appears, and the reader has
    // to accept that.
    b.U8(kBoolean).Str("GameManager+ControlMethods").I32(9).U8(kBoolean).U8(kBoolean);
    b.I32(7);
    b.U8(0);  // IsRightHanded = false
    b.Library(9, "Enums, Version=1.0.0.0");
    // The enum travels as an object with one Int32 member, value__. The 9 is the library id that
    // closes its metadata and the 2 is the value itself.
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
    // TotalLevelsUnlocked is the eighth integer name, so it gets the Int16 type and takes two
    // bytes among the values where the others take four.
    b.U8(kInt16);
    b.U8(kSingle).U8(kBoolean).U8(kBoolean).Str("Point").I32(2);
    b.I32(2);
    for (int v : {11, 12, 13, -14, 15, 16, 17}) b.I32(v);
    // The low byte comes first, so 0x34 0x12 reads as 0x1234, or 4660, and has to widen into the
    // 32-bit field.
    b.U8(0x34).U8(0x12);  // Int16 0x1234
    b.F32(3600.5f).U8(1).U8(0);
    // The object for Extra brings its own metadata and the value 5. The reader has to consume it
    // in full although no field takes it, because the end record comes after it.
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
    EXPECT_TRUE(s.isSoundEnabled);
    EXPECT_FALSE(s.isMusicEnabled);
    EXPECT_EQ(s.controlMethod, ControlMethods::Wheel);
    EXPECT_FALSE(s.isRightHanded);

    const AnalyticsStore a =
        DefaultCodec().DecodeAnalytics(StoredTextFor(ForeignAnalytics()), AnalyticsStore{});
    EXPECT_EQ(a.totalPlays, 11);
    EXPECT_EQ(a.totalLaunches, 12);
    EXPECT_EQ(a.totalFailed, -14);
    EXPECT_EQ(a.lastSelectedVehicleId, 17);
    EXPECT_EQ(a.totalLevelsUnlocked, 0x1234);
    EXPECT_FLOAT_EQ(a.totalPlayTime, 3600.5f);
    EXPECT_TRUE(a.hasSeenIntroTutorial);
    EXPECT_FALSE(a.hasSelectedControls);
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
    // Object -3 takes its layout from object -2, so its bytes go straight to the value 2, with no
    // names, types or library id in between.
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
    // Half the capacity must have been too small: a length of 300 passes with a capacity of 512
    // but fails with 1024.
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
    // find returns the first match, and member names come before type details, so ControlMethod is
    // found as a member and not inside the enum's class name. The loop above has ruled out npos,
    // which would pass here as a very large right-hand value.
    EXPECT_LT(text.find("SoundEnabled"), text.find("MusicEnabled"));
    EXPECT_LT(text.find("ControlMethod"), text.find("IsRightHanded"));
}

// 300 bytes do not fit in 256, so the capacity becomes 512; 700 more make 1000, which needs 1024.
// Byte 1000 is the first one past the written data and must read as zero.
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
            s.isRightHanded = (flags & 4) != 0;
            const std::string stored = codec.Encode(s);
            // Stored text has to stay within visible ASCII. Where char is signed, bytes from 0x80
            // up are negative and fail the first comparison; where it is unsigned, they fail the
            // second.
            for (const char c : stored) ASSERT_TRUE(c > 0x20 && c < 0x7F);
            EXPECT_EQ(codec.DecodeSettings(stored, SettingsStore(false, false, ControlMethods::Tilt)), s);
        }

    const std::int32_t values[] = {0, 1, -1, 42, INT_MAX, INT_MIN, 1000000};
    const float times[] = {0.0f, 0.25f, -3.5f, 123456.78f, 1e-30f, 3.4e38f, 59.999f};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        AnalyticsStore a;
        a.totalPlays = values[i];
        a.totalPlayTime = times[i];
        // The index wraps at 7, the size of values, so neighbouring fields get different numbers
        // and a mix-up shows. With i = 5, totalPlays is INT_MIN, totalLaunches is 1000000 and
        // totalCompleted is 0.
        a.totalLaunches = values[(i + 1) % 7];
        a.totalCompleted = values[(i + 2) % 7];
        a.totalFailed = values[(i + 3) % 7];
        a.totalSkipped = values[(i + 4) % 7];
        a.totalRetries = values[(i + 5) % 7];
        a.lastSelectedVehicleId = values[(i + 6) % 7];
        a.totalLevelsUnlocked = values[i] / 2;
        a.hasSeenIntroTutorial = i % 2 == 0;
        a.hasSelectedControls = i % 3 == 0;
        EXPECT_EQ(codec.DecodeAnalytics(codec.Encode(a), AnalyticsStore{}), a) << i;
    }
}

TEST(SaveRecords, EmptyTextGivesTheFallback) {
    const SettingsStore fallback(false, true, ControlMethods::Tilt);
    EXPECT_EQ(DefaultCodec().DecodeSettings("", fallback), fallback);
}

TEST(SaveRecords, RejectsWrongTypesAndValuesOutOfRange) {
    // Writes ControlMethod as a bare Int32 where our writer emits an object holding value__. The
    // other three members are valid, so the method alone decides the outcome.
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
    EXPECT_EQ(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(1)), {}).controlMethod,
              ControlMethods::Tilt);
    // 3 is one past Wheel, which is 2, and -1 lies below the range, so both ends have to be
    // checked. A bad record throws even though a fallback was passed in.
    EXPECT_THROW(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(3)), {}), SaveDecodeError);
    EXPECT_THROW(DefaultCodec().DecodeSettings(StoredTextFor(settingsWithMethod(-1)), {}), SaveDecodeError);
    // The analytics record is not a settings record.
    EXPECT_THROW(DefaultCodec().DecodeSettings(DefaultCodec().Encode(AnalyticsStore{}), {}), SaveDecodeError);
}

TEST(NrbfReader, RejectsHostileSizesWithoutAllocating) {
    NrbfBytes hugeCount;
    // Claims INT_MAX members and then ends, so a reader that reserved room for the count before
    // checking it would ask for a huge block.
    hugeCount.Header().Library(2, "L").U8(kClassWithMembersAndTypes).I32(1).Str("SettingsStore").I32(INT_MAX);
    NrbfBytes hugeString;
    // The five prefix bytes give 28 one-bits plus 7 shifted left by 28, which is 2147483647, and
    // no characters follow.
    hugeString.Header().U8(0x0C).I32(2).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07);
    NrbfBytes endlessPrefix;
    endlessPrefix.Header().U8(0x0C).I32(2);
    // 0x80 adds nothing to the length but says that another byte follows; ten in a row run past
    // the five bytes that a 32-bit length needs.
    for (int i = 0; i < 10; ++i) endlessPrefix.U8(0x80);
    NrbfBytes deep;
    deep.Header().Library(2, "L");
    // The member n of one record takes the next record as its value, so the objects nest 100 deep
    // and a recursive reader would go one call deeper for each.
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
    // Record 0x09 refers to an object by id, here 5, while the one object defined in these bytes
    // has id 1.
    reference.Str("N").I32(2).I32(2).U8(0x09).I32(5).End();
    NrbfBytes version;
    version.U8(0).I32(1).I32(-1).I32(2).I32(0);
    for (const auto* b : {&hugeCount, &hugeString, &endlessPrefix, &deep, &reference, &version})
        EXPECT_THROW(nrbf::Read(b->bytes), SaveDecodeError);

    const std::string oversized(SaveCodec::kMaxStoredLength + 1, 'A');
    EXPECT_THROW(DefaultCodec().DecodeObject(oversized), SaveDecodeError);
}

// A holder whose members all use one class: the first defines it, the rest are ClassWithId records of
// a few bytes each that stand for the whole class again.
std::vector<std::uint8_t> SharedClassMany(int references, int membersPerClass, std::size_t nameLength) {
    NrbfBytes b;
    b.Header().Library(2, "L");
    b.U8(kClassWithMembersAndTypes).I32(1).Str("Holder").I32(references);
    for (int i = 0; i < references; ++i) b.Str("m" + std::to_string(i));
    for (int i = 0; i < references; ++i) b.U8(kClass);
    for (int i = 0; i < references; ++i) b.Str("Wide").I32(2);
    b.I32(2);
    b.U8(kClassWithMembersAndTypes).I32(-2).Str("Wide").I32(membersPerClass);
    for (int i = 0; i < membersPerClass; ++i) b.Str(std::string(nameLength, 'n') + std::to_string(i));
    for (int i = 0; i < membersPerClass; ++i) b.U8(kPrimitive);
    for (int i = 0; i < membersPerClass; ++i) b.U8(kBoolean);
    b.I32(2);
    for (int i = 0; i < membersPerClass; ++i) b.U8(0);
    for (int r = 1; r < references; ++r) {
        // The ids run on from -3 while the second number keeps pointing at -2. Such a record costs
        // 9 bytes plus one for each member.
        b.U8(kClassWithId).I32(-2 - r).I32(-2);
        // Ones here, against the zeros in object -2, let the test tell that these values were read
        // and not copied along with the metadata.
        for (int i = 0; i < membersPerClass; ++i) b.U8(1);
    }
    b.End();
    return b.bytes;
}

TEST(NrbfReader, SharedMetadataCannotMultiplyTheDecodingCost) {
    struct Case {
        const char* name;
        int references, membersPerClass;
        std::size_t nameLength;
        bool reads;
    };
    // The cost lies in the products, not in the input size. 100 objects of 100 members make 10,000
    // members, and 200 copies of a 10,001-character name come to about 2 MB from roughly 15 KB of
    // input.
    const Case cases[] = {
        {"a_few_shared_uses", 20, 20, 10, true},
        {"too_many_objects", 300, 1, 1, false},
        {"too_many_members_in_all", 100, 100, 1, false},
        {"names_copied_too_often", 200, 1, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = SharedClassMany(c.references, c.membersPerClass, c.nameLength);
        if (!c.reads) {
            EXPECT_THROW(nrbf::Read(bytes), SaveDecodeError);
            continue;
        }
        const nrbf::Object o = nrbf::Read(bytes);
        ASSERT_EQ(o.members.size(), static_cast<std::size_t>(c.references));
        EXPECT_EQ(o.members.back().object->className, "Wide");
        EXPECT_EQ(o.members.back().object->members.size(), static_cast<std::size_t>(c.membersPerClass));
        EXPECT_TRUE(o.members.back().object->members[0].boolean);
    }
}

// What another writer may put in an analytics record, and which of it we keep.
TEST(SaveRecords, DecidesOddValuesFromOtherWriters) {
    constexpr std::uint8_t kDouble = 6;
    struct Options {
        bool playTimeAsDouble = false;
        double playTime = 0.0;
        std::int32_t plays = 0;
        bool duplicatePlays = false;
        bool junkAfterEnd = false;
    };
    const auto analytics = [](const Options& o) {
        const char* ints[] = {
            "TotalPlays",   "TotalLaunches", "TotalCompleted",        "TotalFailed",
            "TotalSkipped", "TotalRetries",  "LastSelectedVehicleID", "TotalLevelsUnlocked"};
        // The count has to agree with the names, kinds, type codes and values, so a repeated
        // TotalPlays adds one entry to each of those lists below.
        const int count = 11 + (o.duplicatePlays ? 1 : 0);
        NrbfBytes b;
        b.Header().Library(2, "L");
        b.U8(kClassWithMembersAndTypes).I32(1).Str("AnalyticsStore").I32(count);
        for (const char* n : ints) b.Str(n);
        b.Str("TotalPlayTime").Str("HasSeenIntroTutorial").Str("HasSelectedControls");
        if (o.duplicatePlays) b.Str("TotalPlays");
        for (int i = 0; i < count; ++i) b.U8(kPrimitive);
        for (int i = 0; i < 8; ++i) b.U8(kInt32);
        // The type code chosen here and the value written further down have to agree: a Double
        // takes eight bytes and a Single four, so a mismatch would shift the two flags behind it.
        b.U8(o.playTimeAsDouble ? kDouble : kSingle).U8(kBoolean).U8(kBoolean);
        if (o.duplicatePlays) b.U8(kInt32);
        b.I32(2);
        b.I32(o.plays);
        for (int i = 1; i < 8; ++i) b.I32(-i);
        if (o.playTimeAsDouble)
            b.F64(o.playTime);
        else
            b.F32(static_cast<float>(o.playTime));
        b.U8(1).U8(0);
        if (o.duplicatePlays) b.I32(999);
        b.End();
        if (o.junkAfterEnd)
            for (int i = 0; i < 9; ++i) b.U8(static_cast<std::uint8_t>(0x5A + i));
        return b.bytes;
    };
    struct Case {
        const char* name;
        Options options;
        bool kept;
        float playTime = 0.0f;
    };
    const Case cases[] = {
        // A Double in the Single range loses only precision; counters may be negative (another
        // writer's 32-bit counters wrap) and are stored only; bytes after the end are padding.
        {"double_play_time", {.playTimeAsDouble = true, .playTime = 7200.25}, true, 7200.25f},
        {"largest_single_as_double",
         {.playTimeAsDouble = true, .playTime = std::numeric_limits<float>::max()},
         true,
         std::numeric_limits<float>::max()},
        {"negative_counters", {.plays = INT_MIN}, true},
        {"bytes_after_the_end", {.junkAfterEnd = true}, true},
        // Infinity once narrowed: the next stored record could not be read back.
        {"double_beyond_single", {.playTimeAsDouble = true, .playTime = 1e39}, false},
        {"negative_double_beyond_single", {.playTimeAsDouble = true, .playTime = -1e300}, false},
        // Which of two values counts would be a guess.
        {"member_named_twice", {.duplicatePlays = true}, false},
    };
    const SaveCodec codec = DefaultCodec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = StoredTextFor(analytics(c.options));
        if (!c.kept) {
            EXPECT_THROW(codec.DecodeAnalytics(stored, AnalyticsStore{}), SaveDecodeError);
            continue;
        }
        const AnalyticsStore a = codec.DecodeAnalytics(stored, AnalyticsStore{});
        EXPECT_EQ(a.totalPlays, c.options.plays);
        EXPECT_EQ(a.totalLevelsUnlocked, -7);
        EXPECT_EQ(a.totalPlayTime, c.playTime);
        EXPECT_TRUE(a.hasSeenIntroTutorial);
        // What was kept is stored again in a form the next load reads back.
        EXPECT_EQ(codec.DecodeAnalytics(codec.Encode(a), AnalyticsStore{}), a);
    }
}

// Every truncation and every single-bit flip of real records either reads or fails with a decode
// error; run under the sanitizer build this also shows no byte is read out of bounds.
TEST(NrbfReader, TruncatedAndBitFlippedInputFailsCleanly) {
    // The settings sample leaves out the junk because a cut within it would still hold a complete
    // record, which reads, while the loop below expects a throw for every cut.
    std::vector<std::vector<std::uint8_t>> samples = {ForeignSettings(false), ForeignAnalytics()};
    for (const auto& object : {ToObject(SettingsStore{}), ToObject(AnalyticsStore{})}) {
        const auto buffer = nrbf::Write(object);
        // Written() is used instead of WholeBuffer() for the same reason, to keep the zero fill
        // out of the sample. The copy also outlives this pass's buffer.
        samples.emplace_back(buffer.Written().begin(), buffer.Written().end());
    }
    // Goes on from the raw object to the typed record, chosen by the end of the class name so that
    // Trucks.SettingsStore matches too. The results are dropped, and an exception other than
    // SaveDecodeError escapes and fails the test.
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
        // Runs from empty input to one byte short. The last cut drops just the 0x0B end record, so
        // a record without it has to be refused.
        for (std::size_t n = 0; n < sample.size(); ++n) {
            const std::vector<std::uint8_t> cut(sample.begin(),
                                                sample.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(nrbf::Read(cut), SaveDecodeError) << "cut at " << n;
        }
        for (std::size_t i = 0; i < sample.size(); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                // A flip inside a value can still give a valid record, so no throw is demanded
                // here.
                auto flipped = sample;
                flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
                tryRead(flipped);
            }
    }

    // The stored text too: random edits reach every stage of the decoder.
    const SaveCodec codec = DefaultCodec();
    const std::string stored = codec.Encode(AnalyticsStore{});
    // The fixed seed gives the same edits on each run, so a failing round can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text = stored;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder needs a non-empty text; the break after the switch ends the edits once
            // a cut or an erase has emptied it.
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
