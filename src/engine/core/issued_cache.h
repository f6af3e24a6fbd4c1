#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace hv {

// What callers build from the ids an issuer handed out (the sprites of a texture registry, the clips of
// a sound device), kept by the issuer itself. It dies with the issuer, so a new one, even at a freed
// one's address, starts empty instead of serving ids it never issued.
class IssuedCache {
public:
    template <class T>
    const T* Find(std::string_view key) const {
        const auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    // Stores (or replaces) the value under key; the reference lives as long as the issuer.
    template <class T>
    const T& Put(std::string key, T value) {
        std::any& slot = entries_[std::move(key)];
        slot = std::move(value);
        return *std::any_cast<T>(&slot);
    }

private:
    std::map<std::string, std::any, std::less<>> entries_;
};

}  // namespace hv
