#pragma once

#include <memory>

namespace hv {

// A token that lives exactly as long as the object holding it. Made on first request, so the
// thousands of scene objects nobody watches pay for a null pointer only.
class Lifetime {
public:
    Lifetime() = default;
    // A copied or moved object is a new object: watchers of the old one must not see it.
    Lifetime(const Lifetime&) {}
    // Nothing is copied, so assigning an object to itself is as safe as any other assignment.
    Lifetime& operator=(const Lifetime&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

    std::weak_ptr<const char> Watch() const {
        if (token_ == nullptr) token_ = std::make_shared<const char>('\0');
        return token_;
    }

private:
    mutable std::shared_ptr<const char> token_;
};

}  // namespace hv
