/*
 * Parses settings text and copies its fields over values the caller already holds, adding to a
 * shared problem list instead of throwing or stopping at the first fault. The typed readers go
 * through Find, which also notes the key as known. Unknown therefore has to run after the last
 * read, or it would report fields that had yet to be asked for.
 */
#include "engine/core/settings_json.h"

#include <cmath>

#include "engine/core/file_text.h"

namespace hv {

using Json = nlohmann::json;

std::optional<Json> OpenSettingsObject(std::string_view text, std::vector<SettingsProblem>& problems) {
    // With exceptions turned off, a syntax error yields a discarded value, which is tested before
    // anything else looks at the document.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problems.push_back({"", "not valid JSON"});
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problems.push_back({"", "expected an object"});
        return std::nullopt;
    }
    return doc;
}

std::optional<std::string> ReadSettingsText(const std::filesystem::path& file,
                                            std::vector<SettingsProblem>& problems) {
    std::optional<std::string> text = ReadFileText(file);
    if (!text) problems.push_back({"", "cannot be read"});
    return text;
}

// With where_ "ui" and key "scale" this gives "ui.scale"; with an empty where_ it gives just
// "scale".
std::string SettingsFields::Path(std::string_view key) const {
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
}

void SettingsFields::Problem(std::string_view key, std::string message) {
    problems_.push_back({Path(key), std::move(message)});
}

// The pointer leads into object_, which is held by reference, so the caller's JSON must outlive
// it.
const Json* SettingsFields::Find(const char* key) {
    known_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void SettingsFields::Bool(const char* key, bool& out) {
    if (const Json* v = Find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Problem(key, "expected true or false");
    }
}

void SettingsFields::Seconds(const char* key, double& out) {
    if (const Json* v = Find(key)) {
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0.0)
            out = v->get<double>();
        else
            Problem(key, "expected a number of seconds, 0 or more");
    }
}

// Runs the double version on a copy and takes a longer problem list as the sign of failure.
void SettingsFields::Seconds(const char* key, float& out) {
    double value = out;
    const std::size_t before = problems_.size();
    Seconds(key, value);
    if (problems_.size() == before) out = static_cast<float>(value);
}

void SettingsFields::Count(const char* key, int& out, int lowest, int highest) {
    if (const Json* v = Find(key)) {
        // The range is tested as long long before narrowing, so 5000000000 is refused rather than
        // cut down to an int. A value written 3.0 is not an integer here and is refused too.
        if (v->is_number_integer() && v->get<long long>() >= lowest && v->get<long long>() <= highest)
            out = v->get<int>();
        else
            Problem(key, "expected a whole number from " + std::to_string(lowest) + " to " +
                             std::to_string(highest));
    }
}

void SettingsFields::Text(const char* key, std::string& out) {
    if (const Json* v = Find(key)) {
        if (v->is_string())
            out = v->get<std::string>();
        else
            Problem(key, "expected a text");
    }
}

void SettingsFields::Texts(const char* key, std::vector<std::string>& out, bool nonEmpty, const char* what) {
    const Json* v = Find(key);
    if (v == nullptr) return;
    if (!v->is_array()) {
        Problem(key, "expected a list of texts");
        return;
    }
    // Cleared only once the value is known to be a list: a wrong type keeps the defaults, while an
    // empty list replaces them with nothing.
    out.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const Json& item = (*v)[i];
        if (!item.is_string() || (nonEmpty && item.get<std::string>().empty()))
            Problem(std::string(key) + "[" + std::to_string(i) + "]", std::string("expected ") + what);
        else
            out.push_back(item.get<std::string>());
    }
}

const Json* SettingsFields::Object(const char* key) {
    const Json* v = Find(key);
    if (v == nullptr) return nullptr;
    if (v->is_object()) return v;
    Problem(key, "expected an object");
    return nullptr;
}

void SettingsFields::Unknown() {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!known_.contains(it.key())) Problem(it.key(), "unknown field");
}

}  // namespace hv
