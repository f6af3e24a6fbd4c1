/*
 * Keeps typed preferences in one map from key to variant. The getters share Find, the setters
 * share Store, and a value is returned only as the type it was set with: after SetInt, GetFloat on
 * that key gives the fallback, with no conversion.
 */
#include "engine/prefs/memory_preference_store.h"

namespace hv {
namespace {
// Null means either no such key or a value of another type, which the getters treat alike. The
// pointer refers into the map, so it must be used before the entry changes.
template <class T>
const T* Find(const MemoryPreferenceStore::ValueMap& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

PreferenceStore::Type MemoryPreferenceStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Type::None;
    // The cases follow the order of the alternatives in Value; reordering those means changing
    // these.
    switch (it->second.index()) {
        case 0:
            return Type::Int;
        case 1:
            return Type::Float;
        default:
            return Type::String;
    }
}

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(values_, key);
    return value ? *value : fallback;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(values_, key);
    return value ? *value : fallback;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find<std::string>(values_, key);
    return value ? *value : std::string(fallback);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map is ordered by key, so the names come out sorted.
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

void MemoryPreferenceStore::Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    // The key is copied into a string only for a new entry; an existing one takes the new value
    // even when its type differs.
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

}  // namespace hv
