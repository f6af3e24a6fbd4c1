/*
 * Stores loaded content as one binary file, a fixed header followed by a payload, and gives it
 * back only when the header fits this build, this format and the current content files. The
 * payload is made by the Io overloads, which serve both directions: the archive passed in, Writer
 * or Reader, decides whether a field is stored or filled. Reader answers short data by clearing ok
 * and moving to its end, so the caller checks once after the whole read. The content hash is
 * computed separately, from the manifest and the files it names, and is compared before the
 * payload is touched.
 */
#include "core/content/content_cache.h"

#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::content {
namespace {

// Eight characters with no terminating zero, so it is compared by memcmp over its size and not as
// a string.
constexpr char kMagic[8] = {'H', 'V', 'C', 'O', 'N', 'T', 'N', 'T'};
// Bump when the stored layout changes (a field added to a definition must be added below too).
constexpr std::uint32_t kFormatVersion = 2;
// Catches a file from a machine of another byte order or word size.
constexpr std::uint32_t kByteOrderMark = 0x01020304u | (sizeof(void*) << 24);

// Written to the file as raw memory. The two 32-bit fields after the 8 characters put the first
// 64-bit field at offset 16, so no padding arises: 16 + 4 * 8 = 48 bytes. The payload fields
// describe only what follows the header.
struct Header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t byteOrder;
    std::uint64_t buildStamp;
    std::uint64_t contentHash;
    std::uint64_t payloadSize;
    std::uint64_t payloadHash;
};

// Eight bytes at a time with a strong mix: hashing the 3 MB of content costs well under a millisecond.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // Multiplication carries its mixing towards the high bits, so the rotation brings the top 31
    // bits down before the second multiplication spreads them again. Each step depends on the
    // previous h, which makes the order of the words count.
    h ^= v * 0x9e3779b97f4a7c15ull;
    h = (h << 31) | (h >> 33);
    return h * 0xbf58476d1ce4e5b9ull;
}

std::uint64_t HashBytes(std::uint64_t h, const char* data, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t v;
        // Copied rather than read through a cast pointer, since data + i need not be aligned for a
        // 64-bit value.
        std::memcpy(&v, data + i, 8);
        h = Mix(h, v);
    }
    // The last 0 to 7 bytes go into a zeroed word. The size mixed in afterwards separates inputs
    // that differ only by trailing zero bytes. For 19 bytes the loop takes the words at 0 and 8,
    // the tail takes 3 bytes, and 19 is mixed in last.
    std::uint64_t tail = 0;
    std::memcpy(&tail, data + i, size - i);
    h = Mix(h, tail);
    return Mix(h, size);
}

// The archive that appends to a string. Its kReading constant lets the Io templates choose a
// branch at compile time, so code that needs Reader's members is not instantiated for it.
class Writer {
public:
    template <class T>
    void Raw(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    bool Count(std::size_t n) {
        // A count takes four bytes in the file whatever the width of size_t, and Reader::Count
        // expects that width; n must fit in it.
        Raw(static_cast<std::uint32_t>(n));
        return true;
    }
    std::string out;
    static constexpr bool kReading = false;
};

// The archive that walks over bytes it does not own, so the buffer must outlive it. Once a read
// comes up short, ok stays false and the position is at the end, which makes later reads of values
// fail as well and leaves their targets unchanged.
class Reader {
public:
    Reader(const char* data, std::size_t size) : p_(data), end_(data + size) {}
    template <class T>
    void Raw(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // Compares the bytes left with the bytes needed instead of computing p_ + sizeof v, which
        // could point beyond the buffer.
        if (static_cast<std::size_t>(end_ - p_) < sizeof v) {
            ok = false;
            p_ = end_;
            return;
        }
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
    }
    // A count larger than the bytes left is damage: refused before anything is allocated for it.
    std::size_t Count() {
        std::uint32_t n = 0;
        Raw(n);
        // This relies on each stored element taking at least one byte: with 10 bytes left, a count
        // of 11 cannot be right.
        if (n > static_cast<std::size_t>(end_ - p_)) {
            ok = false;
            p_ = end_;
            return 0;
        }
        return n;
    }
    void Bytes(char* into, std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) {
            ok = false;
            p_ = end_;
            return;
        }
        std::memcpy(into, p_, n);
        p_ += n;
    }
    bool AtEnd() const { return p_ == end_; }
    bool ok = true;
    static constexpr bool kReading = true;

private:
    const char* p_;
    const char* end_;
};

// One function per definition lists its fields once; the same list writes and reads.
template <class A, class T>
requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) void Io(A& a, T& v) {
    a.Raw(v);
}
// Stored one component at a time, so the file holds exactly L floats whatever alignment glm gives
// the vector type.
template <class A, glm::length_t L>
void Io(A& a, glm::vec<L, float>& v) {
    for (glm::length_t i = 0; i < L; ++i) a.Raw(v[i]);
}
// Naming the components fixes their order in the file, independent of how glm arranges them in
// memory.
template <class A>
void Io(A& a, glm::quat& q) {
    a.Raw(q.x), a.Raw(q.y), a.Raw(q.z), a.Raw(q.w);
}
// Chosen over the arithmetic template for bool because it is more specialised. Going through a
// byte matters on reading: copying a value other than 0 or 1 straight into a bool would be
// undefined, while here any non-zero byte becomes true.
template <class A>
void Io(A& a, bool& v) {
    std::uint8_t b = v ? 1 : 0;
    a.Raw(b);
    v = b != 0;
}
template <class A>
void Io(A& a, std::string& s);
template <class A, class T>
void Io(A& a, std::vector<T>& v);
template <class A, class K, class V>
void Io(A& a, std::map<K, V>& m);
template <class A, class T>
void Io(A& a, std::optional<T>& o);
template <class A, class T, std::size_t N>
void Io(A& a, std::array<T, N>& arr);

// The calls below find every overload when instantiated, by the archive's namespace, whatever the
// order of declaration.
template <class A, class... T>
void Fields(A& a, T&... v) {
    (Io(a, v), ...);
}

// The bindings follow the order of the members, not their names: waitForClear in LaneDef is bound
// to waitForClearIntersection. Reordering the members of a struct therefore changes the stored
// layout and can still compile, so it calls for a new kFormatVersion too.
#define HV_CONTENT_FIELDS(Type, ...) \
    template <class A>               \
    void Io(A& a, Type& d) {         \
        auto& [__VA_ARGS__] = d;     \
        Fields(a, __VA_ARGS__);      \
    }

// Structured bindings name every member, so a definition that gains a field stops compiling here
// until the field is stored too (and kFormatVersion bumped).
HV_CONTENT_FIELDS(JointLaneData, road, lane)
HV_CONTENT_FIELDS(LaneCurve, points, controlCount, cachedLength, cachedDir)
HV_CONTENT_FIELDS(Pose, position, yaw)
HV_CONTENT_FIELDS(CameraPointDef, name, position, lookAt, lighting)
HV_CONTENT_FIELDS(FogDef, colour, start, end)
HV_CONTENT_FIELDS(LightingDef, sunDirection, sunColour, sunIntensity, ambientColour, skyColour, fog)
HV_CONTENT_FIELDS(LaneDef, curve, joints, waitForClear, dontWait, authoredDirs, paintLeft, paintRight)
HV_CONTENT_FIELDS(RoadDef, kind, name, intersectionId, lanes)
HV_CONTENT_FIELDS(JunctionPadDef, center, radius, kind)
HV_CONTENT_FIELDS(PavedAreaDef, name, center, size, yaw, kind)
HV_CONTENT_FIELDS(GroundPatchDef, kind, center, size, yaw, colour)
HV_CONTENT_FIELDS(BoxVolumeDef, center, size)
HV_CONTENT_FIELDS(TrailerSpotDef, pose, trailer, cargoLayout)
HV_CONTENT_FIELDS(YardDef, center, proximityThreshold, markerColour, goToYardPoint, gate, podium,
                  podiumRadius, showroomCamera, showroomLookAt, trailerSpots, highlightOffset)
HV_CONTENT_FIELDS(DestinationDef, name, pose, dropOffZone)
HV_CONTENT_FIELDS(FuelStationDef, name, pose, pumps, refuelZone)
HV_CONTENT_FIELDS(WaterDef, name, center, size)
HV_CONTENT_FIELDS(BuildingDef, kind, pose, size, colour)
HV_CONTENT_FIELDS(TreeDef, position, scale, kind)
HV_CONTENT_FIELDS(StreetLightDef, position, yaw)
HV_CONTENT_FIELDS(SignDef, text, kind, pose)
HV_CONTENT_FIELDS(MapDef, file, id, name, size, wrapsAround, groundColour, groundHeight, defaultLighting,
                  lightingPresets, spawn, cameraPoints, roads, junctionPads, pavedAreas, groundPatches, yard,
                  destinations, fuelStations, water, buildings, trees, streetLights, signs)
HV_CONTENT_FIELDS(TruckDef, name, priceToUnlock, mileageNeededToUse, maxDriveForce, topSpeed, fuelTankMiles,
                  sirens, speedPercent, accelerationPercent, handlingPercent, mass, length, width, cabHeight,
                  colour, cab, sleeper, imageSprite, camera3rdPerson, camera1stPerson, hitchForward,
                  hitchUpward, jointAnchor, connectedMassScale)
HV_CONTENT_FIELDS(CargoItemDef, name, shape, size, mass, colour, smashable)
HV_CONTENT_FIELDS(CargoSlotDef, position, scale, items)
HV_CONTENT_FIELDS(TrailerDef, name, length, width, deckHeight, mass, colour, kingpin, stakeHeight,
                  cargoLayouts, specialLayouts)
HV_CONTENT_FIELDS(TrafficCarModelDef, name, length, width, height, cabinStart, cabinEnd, wheelRadius, mass,
                  maxSpeed, weight)
HV_CONTENT_FIELDS(MissionDef, title, type, description, coinReward, minReward, earnedThreshold,
                  weightMultiplier, trailers, specificTrailer, specialLayout, timerSeconds, targets)
HV_CONTENT_FIELDS(PhysicsLayersDef, layers, ignoredCollisions, impactDamageLayers)
HV_CONTENT_FIELDS(LoadedContent, maps, physicsLayers, trucks, cargoItems, trailers, trafficCars,
                  trafficColours, defaultDeliveryMission, missions)
#undef HV_CONTENT_FIELDS

template <class A>
void Io(A& a, std::string& s) {
    if constexpr (A::kReading) {
        // Count has already bounded the size by the bytes left, and it gives 0 after a failure, so
        // the string then ends up empty.
        s.resize(a.Count());
        a.Bytes(s.data(), s.size());
    } else {
        a.Count(s.size());
        a.out.append(s);
    }
}
template <class A, class T>
void Io(A& a, std::vector<T>& v) {
    if constexpr (A::kReading) {
        // Grown as elements read, so a damaged count cannot ask for more than the file holds.
        const std::size_t n = a.Count();
        // Elements are appended, so v has to start empty, as it does in the fresh content of
        // ReadContentCache. The element at which a read fails stays half filled; the caller
        // discards the whole result.
        for (std::size_t i = 0; i < n && a.ok; ++i) Io(a, v.emplace_back());
    } else {
        a.Count(v.size());
        for (T& e : v) Io(a, e);
    }
}
template <class A, class K, class V>
void Io(A& a, std::map<K, V>& m) {
    if constexpr (A::kReading) {
        const std::size_t n = a.Count();
        for (std::size_t i = 0; i < n && a.ok; ++i) {
            // The key is read first because it decides which slot the value is read into. Writing
            // follows the sorted order of std::map, so equal maps give equal bytes.
            K key{};
            Io(a, key);
            Io(a, m[key]);
        }
    } else {
        a.Count(m.size());
        for (auto& [key, value] : m) {
            // Keys inside a map are const, while Io takes a mutable reference for both directions,
            // so a copy is passed.
            K k = key;
            Io(a, k);
            Io(a, value);
        }
    }
}
template <class A, class T>
void Io(A& a, std::optional<T>& o) {
    bool has = o.has_value();
    Io(a, has);
    // The presence byte comes first, so an absent yard gate takes one byte. Only a read can find
    // has set with o still empty; the value must then be created before it can be filled.
    if (has && !o) o.emplace();
    if (has) Io(a, *o);
}
template <class A, class T, std::size_t N>
void Io(A& a, std::array<T, N>& arr) {
    // No count is stored, since N is part of the type and both directions know it.
    for (T& e : arr) Io(a, e);
}

}  // namespace

std::string SerializeContent(const LoadedContent& content) {
    Writer w;
    Io(w, const_cast<LoadedContent&>(content));  // the writer only reads
    // A member is not moved implicitly on return, so without the move the whole payload would be
    // copied.
    return std::move(w.out);
}

std::optional<std::uint64_t> HashContentFiles(const std::filesystem::path& contentDir) {
    const auto manifestText = ReadFileText(contentDir / "manifest.json");
    if (!manifestText) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // ends at the next test.
    const nlohmann::json manifest = nlohmann::json::parse(*manifestText, nullptr, false);
    if (!manifest.is_object()) return std::nullopt;
    // Every file name the manifest holds, under any key, so a kind of content the loader learns to
    // read later is part of the key without anyone remembering to add it here.
    std::vector<std::string> files;
    for (const auto& [key, value] : manifest.items()) {
        if (value.is_string()) files.push_back(value.get<std::string>());
        if (value.is_array())
            for (const auto& e : value)
                if (e.is_string()) files.push_back(e.get<std::string>());
    }
    if (files.empty()) return std::nullopt;
    // The manifest goes in as raw text, so even a change of spacing there gives a new key.
    std::uint64_t h = HashBytes(0x48564354ull, manifestText->data(), manifestText->size());
    for (const std::string& rel : files) {
        h = HashBytes(h, rel.data(), rel.size());
        // A string that names no file (a missing content file is the loader's to report) counts as
        // absent; one that appears later changes the key.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(contentDir / rel, ec)) {
            h = Mix(h, 0);
            continue;
        }
        const auto text = ReadFileText(contentDir / rel);
        // A file that exists but cannot be read gives no key at all, rather than one that covers
        // just part of the content.
        if (!text) return std::nullopt;
        h = HashBytes(h, text->data(), text->size());
    }
    return h;
}

// The checks run from cheap to costly: the magic, the build, the content key, the payload's hash,
// and only then the decoding. The order also picks the log message, so a file left by an earlier
// build is noted as information and not reported as damage.
std::optional<LoadedContent> ReadContentCache(const std::filesystem::path& cacheFile,
                                              std::uint64_t buildStamp, std::uint64_t contentHash) {
    if (buildStamp == 0) return std::nullopt;
    const auto bytes = ReadFileText(cacheFile);
    if (!bytes) return std::nullopt;  // nothing cached yet
    Header h{};
    if (bytes->size() < sizeof h || std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0) {
        log::Warn("The content cache {} is not one; the content is loaded from its files",
                  cacheFile.string());
        return std::nullopt;
    }
    std::memcpy(&h, bytes->data(), sizeof h);
    if (h.format != kFormatVersion || h.byteOrder != kByteOrderMark || h.buildStamp != buildStamp) {
        log::Info("The content cache {} is from another build of the game; it is not used",
                  cacheFile.string());
        return std::nullopt;
    }
    if (h.contentHash != contentHash) {
        log::Info("The content has changed since it was cached; it is loaded from its files again");
        return std::nullopt;
    }
    const char* payload = bytes->data() + sizeof h;
    const std::size_t payloadSize = bytes->size() - sizeof h;
    // The size is compared first, so a file cut short or with bytes added is refused without
    // hashing it.
    if (h.payloadSize != payloadSize || HashBytes(0, payload, payloadSize) != h.payloadHash) {
        log::Warn("The content cache {} is damaged; the content is loaded from its files",
                  cacheFile.string());
        return std::nullopt;
    }
    LoadedContent content;
    Reader r(payload, payloadSize);
    Io(r, content);
    // Bytes left over mean that the stored layout and the field lists disagree, even though no
    // read came up short.
    if (!r.ok || !r.AtEnd()) {
        log::Warn("The content cache {} does not read back; the content is loaded from its files",
                  cacheFile.string());
        return std::nullopt;
    }
    log::Info("content: {} maps, {} trucks, {} trailers, {} car models, read from the cache {}",
              content.maps.size(), content.trucks.size(), content.trailers.size(), content.trafficCars.size(),
              cacheFile.string());
    return content;
}

bool WriteContentCache(const std::filesystem::path& cacheFile, std::uint64_t buildStamp,
                       std::uint64_t contentHash, const LoadedContent& content) {
    if (buildStamp == 0) return false;
    const std::string payload = SerializeContent(content);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormatVersion;
    h.byteOrder = kByteOrderMark;
    h.buildStamp = buildStamp;
    h.contentHash = contentHash;
    h.payloadSize = payload.size();
    h.payloadHash = HashBytes(0, payload.data(), payload.size());
    // Header and payload are joined in one string so that a single atomic write covers both.
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes += payload;
    std::error_code ec;
    // The error needs no test here, because the write below decides the result and gives the
    // reason.
    std::filesystem::create_directories(cacheFile.parent_path(), ec);
    std::string reason;
    if (!WriteFileAtomically(cacheFile, bytes, &reason)) {
        log::Warn("The content cache {} could not be written ({}); the next launch loads the files again",
                  cacheFile.string(), reason);
        return false;
    }
    return true;
}

}  // namespace hv::content
