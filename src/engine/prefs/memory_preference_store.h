#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "engine/prefs/preference_store.h"

namespace hv {

// Values held in memory only: used by tests, by tools, and as the body of the on-disk store.
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    bool HasKey(std::string_view key) const override;
    Type TypeOf(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override { return true; }
    std::vector<std::string> Keys() const override;

protected:
    const ValueMap& Values() const { return values_; }
    // Fills the map from storage without counting as a change.
    void LoadValue(std::string key, Value value) {
        values_.insert_or_assign(std::move(key), std::move(value));
    }

private:
    void Store(std::string_view key, Value value);

    ValueMap values_;
};

}  // namespace hv
