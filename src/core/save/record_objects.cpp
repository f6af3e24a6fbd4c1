/*
 * Maps the settings and analytics records to generic binary-format objects and back. Writing
 * builds a member list from the struct fields; reading checks the class name, then fetches each
 * member through typed helpers that throw instead of substituting a default. The member names are
 * repeated as literals in both directions and must stay equal, or records already stored stop
 * loading.
 */
#include "core/save/record_objects.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/save/save_error.h"

namespace hv::core {
namespace {

// The full name is written, while ReadControlMethod asks only for the part after the plus sign and
// relies on NameMatches to accept the rest.
constexpr std::string_view kControlMethodsType = "GameManager+ControlMethods";

// Accepts the exact name or a qualified one. "GameManager+ControlMethods" matches "ControlMethods"
// because a plus sign stands before the suffix, while "MySettingsStore" does not match
// "SettingsStore" because a letter does.
bool NameMatches(std::string_view full, std::string_view expected) {
    if (full == expected) return true;
    // Another writer may qualify the name with a namespace or an enclosing class.
    if (full.size() <= expected.size() || !full.ends_with(expected)) return false;
    // The size check above guarantees at least one character before the suffix, so this index
    // cannot wrap below zero. For 26 characters against 14 it is 11, the plus sign.
    const char separator = full[full.size() - expected.size() - 1];
    return separator == '.' || separator == '+';
}

void ExpectClass(const nrbf::Object& object, std::string_view name) {
    if (!NameMatches(object.className, name))
        throw SaveDecodeError("expected a " + std::string(name) + " record, found " + object.className);
}

// Turns an absent member into an error, so the readers below can use the reference without a null
// check. Checking the member's type is left to them.
const nrbf::Member& Require(const nrbf::Object& object, std::string_view name) {
    const nrbf::Member* m = object.Find(name);
    if (m == nullptr) throw SaveDecodeError(object.className + " has no member " + std::string(name));
    return *m;
}

// Strict about the type: an integer 1 is refused, not taken as true.
bool ReadBool(const nrbf::Object& object, std::string_view name) {
    const nrbf::Member& m = Require(object, name);
    if (m.kind != nrbf::Member::Kind::Primitive || m.primitive != nrbf::PrimitiveType::Boolean)
        throw SaveDecodeError("member " + m.name + " is not a Boolean");
    return m.boolean;
}

// Boolean, Single and Double are left out, so ReadIntMember refuses them even when the value is a
// whole number.
bool IsInteger(nrbf::PrimitiveType t) {
    using P = nrbf::PrimitiveType;
    return t == P::Byte || t == P::SByte || t == P::Int16 || t == P::UInt16 || t == P::Int32 ||
           t == P::UInt32 || t == P::Int64 || t == P::UInt64;
}

// Accepts any integer width another writer chose, as long as the value fits.
std::int32_t ReadIntMember(const nrbf::Member& m) {
    if (m.kind != nrbf::Member::Kind::Primitive || !IsInteger(m.primitive))
        throw SaveDecodeError("member " + m.name + " is not an integer");
    // UInt64 is checked through its own unsigned field, the other widths through the signed one.
    // An Int64 of -5 fits, a UInt32 of 3000000000 does not.
    const bool fits = m.primitive == nrbf::PrimitiveType::UInt64
                          ? m.unsignedInteger <= 0x7FFFFFFFu
                          : m.integer >= INT32_MIN && m.integer <= INT32_MAX;
    if (!fits) throw SaveDecodeError("member " + m.name + " is out of range");
    return static_cast<std::int32_t>(m.integer);
}

std::int32_t ReadInt(const nrbf::Object& object, std::string_view name) {
    return ReadIntMember(Require(object, name));
}

float ReadFloat(const nrbf::Object& object, std::string_view name) {
    const nrbf::Member& m = Require(object, name);
    if (m.kind != nrbf::Member::Kind::Primitive ||
        (m.primitive != nrbf::PrimitiveType::Single && m.primitive != nrbf::PrimitiveType::Double))
        throw SaveDecodeError("member " + m.name + " is not a Single");
    // This has to come before the range test below: a NaN compares false with everything, so it
    // would pass that test.
    if (!std::isfinite(m.real)) throw SaveDecodeError("member " + m.name + " is not a finite number");
    // A Double beyond the Single range would become infinity here and make the record we store next
    // unreadable; within the range it only loses precision, as the other writer's own Single would.
    if (std::fabs(m.real) > std::numeric_limits<float>::max())
        throw SaveDecodeError("member " + m.name + " is too large for a Single");
    return static_cast<float>(m.real);
}

// Takes the enumeration either as a nested object holding value__, which is what ToObject writes,
// or as a plain integer member. A null member ends in ReadIntMember and is refused there as not an
// integer.
ControlMethods ReadControlMethod(const nrbf::Object& object, std::string_view name) {
    const nrbf::Member& m = Require(object, name);
    std::int32_t value = 0;
    if (m.kind == nrbf::Member::Kind::Object) {
        ExpectClass(*m.object, "ControlMethods");
        value = ReadInt(*m.object, "value__");
    } else {
        value = ReadIntMember(m);
    }
    // Checked before the cast, so the result is from 0 to kControlMethodCount - 1; a value equal
    // to the count is already refused.
    if (value < 0 || value >= kControlMethodCount)
        throw SaveDecodeError("control method " + std::to_string(value) + " does not exist");
    return static_cast<ControlMethods>(value);
}

}  // namespace

// The control method becomes an object of its own, as .NET serializes an enumeration as a class
// with one field named value__. The others are plain Booleans. The order of the list is the order
// in the message, though reading does not depend on it.
nrbf::Object ToObject(const SettingsStore& s) {
    auto method = std::make_shared<nrbf::Object>();
    method->className = kControlMethodsType;
    method->libraryName = kSaveLibraryName;
    method->members.push_back(nrbf::Member::Int32("value__", static_cast<std::int32_t>(s.controlMethod)));

    nrbf::Object o;
    o.className = "SettingsStore";
    o.libraryName = kSaveLibraryName;
    o.members = {nrbf::Member::Bool("SoundEnabled", s.isSoundEnabled),
                 nrbf::Member::Bool("MusicEnabled", s.isMusicEnabled),
                 nrbf::Member::Nested("ControlMethod", method),
                 nrbf::Member::Bool("IsRightHanded", s.isRightHanded)};
    return o;
}

// A flat record with no nested objects. The play time goes out as a Single, so ReadFloat gets back
// the same value without rounding.
nrbf::Object ToObject(const AnalyticsStore& a) {
    nrbf::Object o;
    o.className = "AnalyticsStore";
    o.libraryName = kSaveLibraryName;
    o.members = {nrbf::Member::Int32("TotalPlays", a.totalPlays),
                 nrbf::Member::Single("TotalPlayTime", a.totalPlayTime),
                 nrbf::Member::Int32("TotalLaunches", a.totalLaunches),
                 nrbf::Member::Int32("TotalCompleted", a.totalCompleted),
                 nrbf::Member::Int32("TotalFailed", a.totalFailed),
                 nrbf::Member::Int32("TotalSkipped", a.totalSkipped),
                 nrbf::Member::Int32("TotalRetries", a.totalRetries),
                 nrbf::Member::Int32("LastSelectedVehicleID", a.lastSelectedVehicleId),
                 nrbf::Member::Int32("TotalLevelsUnlocked", a.totalLevelsUnlocked),
                 nrbf::Member::Bool("HasSeenIntroTutorial", a.hasSeenIntroTutorial),
                 nrbf::Member::Bool("HasSelectedControls", a.hasSelectedControls)};
    return o;
}

// The class check comes first, so an analytics record passed here is reported as the wrong class
// and not as a missing member.
SettingsStore SettingsFromObject(const nrbf::Object& o) {
    ExpectClass(o, "SettingsStore");
    SettingsStore s;
    s.isSoundEnabled = ReadBool(o, "SoundEnabled");
    s.isMusicEnabled = ReadBool(o, "MusicEnabled");
    s.controlMethod = ReadControlMethod(o, "ControlMethod");
    s.isRightHanded = ReadBool(o, "IsRightHanded");
    return s;
}

// Each member is required. Adding a field here makes records stored without it throw, so a new
// field needs a way to handle its absence. A throw at any step discards the local struct, and the
// caller never sees a half-filled one.
AnalyticsStore AnalyticsFromObject(const nrbf::Object& o) {
    ExpectClass(o, "AnalyticsStore");
    AnalyticsStore a;
    a.totalPlays = ReadInt(o, "TotalPlays");
    a.totalPlayTime = ReadFloat(o, "TotalPlayTime");
    a.totalLaunches = ReadInt(o, "TotalLaunches");
    a.totalCompleted = ReadInt(o, "TotalCompleted");
    a.totalFailed = ReadInt(o, "TotalFailed");
    a.totalSkipped = ReadInt(o, "TotalSkipped");
    a.totalRetries = ReadInt(o, "TotalRetries");
    a.lastSelectedVehicleId = ReadInt(o, "LastSelectedVehicleID");
    a.totalLevelsUnlocked = ReadInt(o, "TotalLevelsUnlocked");
    a.hasSeenIntroTutorial = ReadBool(o, "HasSeenIntroTutorial");
    a.hasSelectedControls = ReadBool(o, "HasSelectedControls");
    return a;
}

}  // namespace hv::core
