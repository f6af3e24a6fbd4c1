#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hv {

// A problem with a settings file: the field at fault (a dotted JSON path, "" for the whole text) and why.
// Every settings reader reports in this one shape, so content check and the launch log name file and
// field the same way.
struct SettingsProblem {
    std::string path;
    std::string message;
};

// The opening every settings file shares: the text must be JSON, and a JSON object. Anything else is
// one problem of the whole text ("not valid JSON", "expected an object") and nothing is returned.
std::optional<nlohmann::json> OpenSettingsObject(std::string_view text,
                                                 std::vector<SettingsProblem>& problems);

// A settings file's whole text; one that cannot be read is the problem "cannot be read".
std::optional<std::string> ReadSettingsText(const std::filesystem::path& file,
                                            std::vector<SettingsProblem>& problems);

// Reads the fields of one JSON object over defaults the caller holds, collecting a problem with its
// dotted path for each bad value; a missing field keeps its default. Unknown() then reports every field
// nobody asked about, so a misspelt key is refused instead of silently ignored.
class SettingsFields {
public:
    SettingsFields(const nlohmann::json& object, std::string where, std::vector<SettingsProblem>& problems)
        : object_(object), where_(std::move(where)), problems_(problems) {}

    std::string Path(std::string_view key) const;
    void Problem(std::string_view key, std::string message);
    // The field's value, or null when absent; either way the key counts as known.
    const nlohmann::json* Find(const char* key);

    void Bool(const char* key, bool& out);
    // A finite number, 0 or more.
    void Seconds(const char* key, float& out);
    void Seconds(const char* key, double& out);
    // A whole number from `lowest` to `highest`.
    void Count(const char* key, int& out, int lowest = 0, int highest = 1000);
    void Text(const char* key, std::string& out);
    // A list of texts; with `nonEmpty` an empty entry is a problem too (an ad-unit id, a name).
    void Texts(const char* key, std::vector<std::string>& out, bool nonEmpty, const char* what = "a text");
    // The field is an object (a problem when present but something else); null when absent or wrong.
    const nlohmann::json* Object(const char* key);
    void Unknown();

    std::vector<SettingsProblem>& problems() { return problems_; }

private:
    const nlohmann::json& object_;
    std::string where_;
    std::vector<SettingsProblem>& problems_;
    std::set<std::string, std::less<>> known_;
};

}  // namespace hv
