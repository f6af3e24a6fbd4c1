/*
 * Turns JSON values into typed fields and records each value it rejects with its file and path.
 * The typed reads, Object and Array all look their key up through Field, check the shape, then the
 * range, and write the caller's variable only once both pass, so a default survives a bad value.
 * Object and Array lead into nested values, extending the path as they go while sharing one issue
 * list. A JsonFields refers to its JSON and does not copy it, so the document must outlive it.
 */
#include "core/content/json_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace hv::content {
namespace {

// Static because JsonFields keeps a reference: a local null would dangle as soon as Object
// returned.
const nlohmann::json& NullJson() {
    static const nlohmann::json null;
    return null;
}

// The default case covers the signed, unsigned and floating number kinds, which read the same to a
// content author.
const char* TypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        default:
            return "a number";
    }
}

// Checks all N elements before writing any, so a bad last element cannot leave out half filled.
template <int N>
bool ReadNumbers(const nlohmann::json& j, float* out) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
        if (!IsFloatNumber(j[static_cast<std::size_t>(i)])) return false;
    }
    for (int i = 0; i < N; ++i) out[i] = j[static_cast<std::size_t>(i)].get<float>();
    return true;
}

// Of the right shape, but with a number the game cannot compute with.
bool NumbersOutOfRange(const nlohmann::json& j, std::size_t n) {
    // Meaningful only after ReadNumbers has failed: the length is right and all elements are
    // numbers, so the limit must be what failed. For two numbers, [1, 2e9] gets the range message
    // while [1, "a"] is a wrong type.
    return j.is_array() && j.size() == n &&
           std::all_of(j.begin(), j.end(), [](const nlohmann::json& e) { return e.is_number(); });
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool IsFloatNumber(const nlohmann::json& value) {
    // Compared as a double, before any narrowing to float. A NaN fails the comparison too and is
    // refused.
    return value.is_number() && std::fabs(value.get<double>()) <= kLargestContentNumber;
}

bool IsIntNumber(const nlohmann::json& value) {
    // Unsigned values come first because is_number_integer is also true for them:
    // 18446744073709551615 read as int64 would turn into -1 and pass the range check below.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

bool ParseColour(std::string_view text, glm::vec4& out) {
    // Seven characters is "#" plus three pairs, nine adds a pair for alpha.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1 and stays there when the text has only three pairs.
    float c[4] = {0, 0, 0, 1};
    // Hex digits only: strtol alone would also take " f", "+1" or "-1" (a negative channel).
    if (!std::all_of(text.begin() + 1, text.end(), IsHexDigit)) return false;
    // Pair i starts at character 1 + 2i. "#ff8000" gives 255, 128 and 0, so out becomes (1, 0.502,
    // 0, 1).
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair(text.substr(1 + i * 2, 2));
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) return false;
        c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadVec3(const nlohmann::json& value, glm::vec3& out) {
    float v[3];
    if (!ReadNumbers<3>(value, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

JsonFields::JsonFields(const nlohmann::json& object, std::string file, std::string path,
                       ContentIssues& issues)
    : object_(object), file_(std::move(file)), path_(std::move(path)), issues_(issues) {}

// At the root the path is empty and the key stands alone; below it, "lanes[2]" and "width" give
// "lanes[2].width".
std::string JsonFields::PathOf(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// An empty key files the problem against the object itself instead of one of its fields.
void JsonFields::Problem(std::string_view key, const std::string& message) const {
    issues_.Add(file_, key.empty() ? path_ : PathOf(key), message);
}

const nlohmann::json* JsonFields::Field(std::string_view key, bool required) const {
    // Silent even for required fields: a parent that is missing or of the wrong type is dealt with
    // where it was looked up, and repeating that for each child would bury the real problem.
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) Problem(key, "missing field \"" + std::string(key) + "\"");
        return nullptr;
    }
    // A key that is present but holds null counts as found, so the typed reads report it as a
    // wrong type, not as missing.
    return &*it;
}

void JsonFields::WrongType(std::string_view key, const char* expected, const nlohmann::json& found) const {
    Problem(key, std::string("wrong type: expected ") + expected + ", found " + TypeName(found));
}

bool JsonFields::Read(std::string_view key, float& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    if (!f->is_number()) return WrongType(key, "a number", *f), false;
    // Kept apart from the type check so that 2e9 is reported as too large and not as "expected a
    // number, found a number".
    if (!IsFloatNumber(*f)) return Problem(key, "number out of range (at most 1e9 either way)"), false;
    out = f->get<float>();
    return true;
}

bool JsonFields::Read(std::string_view key, int& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    // A number written with a fraction, even 3.0, is stored as floating point and refused here,
    // never rounded.
    if (!f->is_number_integer()) return WrongType(key, "an integer", *f), false;
    if (!IsIntNumber(*f)) return Problem(key, "number out of range for an integer"), false;
    out = f->get<int>();
    return true;
}

bool JsonFields::Read(std::string_view key, bool& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    if (!f->is_boolean()) return WrongType(key, "a boolean", *f), false;
    out = f->get<bool>();
    return true;
}

bool JsonFields::Read(std::string_view key, std::string& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    if (!f->is_string()) return WrongType(key, "a string", *f), false;
    out = f->get<std::string>();
    return true;
}

bool JsonFields::Read(std::string_view key, glm::vec2& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    float v[2];
    if (!ReadNumbers<2>(*f, v)) {
        // ReadNumbers fails for shape and size alike; this second look only picks the message.
        if (NumbersOutOfRange(*f, 2))
            return Problem(key, "number out of range (at most 1e9 either way)"), false;
        return WrongType(key, "an array of 2 numbers", *f), false;
    }
    out = {v[0], v[1]};
    return true;
}

bool JsonFields::Read(std::string_view key, glm::vec3& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    // ReadVec3 leaves out alone on failure, so it can be handed the caller's variable directly.
    if (!ReadVec3(*f, out)) {
        if (NumbersOutOfRange(*f, 3))
            return Problem(key, "number out of range (at most 1e9 either way)"), false;
        return WrongType(key, "an array of 3 numbers", *f), false;
    }
    return true;
}

bool JsonFields::ReadColour(std::string_view key, glm::vec4& out, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return false;
    if (!f->is_string()) return WrongType(key, "a colour string \"#rrggbb\"", *f), false;
    // ParseColour assigns out only after the last pair, so malformed text keeps the default
    // colour.
    if (!ParseColour(f->get<std::string>(), out)) {
        Problem(key,
                "malformed colour \"" + f->get<std::string>() + "\": expected \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    return true;
}

// Always returns a usable reader. On the null object, optional and required reads alike return
// false without adding problems, so callers can read nested fields without testing first. A value
// that is present but not an object is reported even when the field is optional.
JsonFields JsonFields::Object(std::string_view key, bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return JsonFields(NullJson(), file_, PathOf(key), issues_);
    if (!f->is_object()) {
        WrongType(key, "an object", *f);
        return JsonFields(NullJson(), file_, PathOf(key), issues_);
    }
    return JsonFields(*f, file_, PathOf(key), issues_);
}

void JsonFields::Array(std::string_view key,
                       const std::function<void(const nlohmann::json&, const std::string&)>& each,
                       bool required) const {
    const auto* f = Field(key, required);
    if (f == nullptr) return;
    if (!f->is_array()) return WrongType(key, "an array", *f);
    const std::string base = PathOf(key);
    // Elements are passed on unchecked, whatever their type, so each has to test them, for
    // instance by wrapping them with Element. The index goes into the path, as in "lanes[0]"; an
    // empty array makes no calls.
    for (std::size_t i = 0; i < f->size(); ++i) each((*f)[i], base + "[" + std::to_string(i) + "]");
}

}  // namespace hv::content
