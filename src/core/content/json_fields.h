#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/content/content_issues.h"

namespace hv::content {

// A number the game can compute with: at most 1e9 either way, so that squares and products of
// positions stay finite in single precision (a lane ending at 1e37 m has no direction, only NaN).
// And a whole number that an int holds (narrowed, 4294967796 would quietly read as 500).
inline constexpr double kLargestContentNumber = 1e9;
bool IsFloatNumber(const nlohmann::json& value);
bool IsIntNumber(const nlohmann::json& value);

// Reads fields of one JSON object into definition structs. A missing optional field keeps the
// struct's default; a missing required field or a value of the wrong type is reported with its path
// and also leaves the default in place, so one bad field never hides the others.
class JsonFields {
public:
    JsonFields(const nlohmann::json& object, std::string file, std::string path, ContentIssues& issues);

    bool IsObject() const { return object_.is_object(); }
    bool Has(std::string_view key) const { return object_.is_object() && object_.contains(key); }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }
    ContentIssues& issues() const { return issues_; }
    void Problem(std::string_view key, const std::string& message) const;

    bool Read(std::string_view key, float& out, bool required = false) const;
    bool Read(std::string_view key, int& out, bool required = false) const;
    bool Read(std::string_view key, bool& out, bool required = false) const;
    bool Read(std::string_view key, std::string& out, bool required = false) const;
    bool Read(std::string_view key, glm::vec2& out, bool required = false) const;
    bool Read(std::string_view key, glm::vec3& out, bool required = false) const;
    // "#rrggbb" or "#rrggbbaa".
    bool ReadColour(std::string_view key, glm::vec4& out, bool required = false) const;

    // The nested object at key (a null object when absent or not an object, with a problem when required).
    JsonFields Object(std::string_view key, bool required = false) const;
    // Calls each(element, elementPath) for every element of the array at key.
    void Array(std::string_view key,
               const std::function<void(const nlohmann::json&, const std::string&)>& each,
               bool required = false) const;
    JsonFields Element(const nlohmann::json& element, const std::string& elementPath) const {
        return JsonFields(element, file_, elementPath, issues_);
    }

    std::string PathOf(std::string_view key) const;

private:
    const nlohmann::json* Field(std::string_view key, bool required) const;
    void WrongType(std::string_view key, const char* expected, const nlohmann::json& found) const;

    const nlohmann::json& object_;
    std::string file_;
    std::string path_;
    ContentIssues& issues_;
};

// "#rrggbb[aa]" to 0..1 RGBA; false when malformed.
bool ParseColour(std::string_view text, glm::vec4& out);
bool ReadVec3(const nlohmann::json& value, glm::vec3& out);

}  // namespace hv::content
