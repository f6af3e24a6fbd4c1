#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/static_instance.h"

namespace hv {

// The key-value store the game keeps its progress and settings in. Values live in memory; Save()
// sends every change to disk (atomically: a crash leaves the values of one Save or an earlier one, never
// a mix). A key holds one type; reading it as another type returns the fallback.
class PreferenceStore : public StaticInstance<PreferenceStore> {
public:
    enum class Type { None, Int, Float, String };

    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual Type TypeOf(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Hands pending changes to storage; returns false (and logs) when they cannot reach it. A store
    // may write in the background: reads see the new values at once, Flush() waits for the disk.
    virtual bool Save() = 0;
    // Saves and waits until everything saved is stored; false when it could not be.
    virtual bool Flush() { return Save(); }
    virtual std::vector<std::string> Keys() const = 0;
    // Why changes cannot reach the disk, in a few words for the player ("the disk is full"); empty
    // while saving works (and for stores that are in memory by design).
    virtual std::string SaveProblem() const { return {}; }
};

}  // namespace hv
