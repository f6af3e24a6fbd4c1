#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace hv {

// A multicast event. Handlers may subscribe or unsubscribe (themselves or others) while the event is
// being raised: a handler removed during a raise is not called afterwards, one added during a raise is
// first called on the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Subscribe(Handler handler) {
        Token token = ++lastToken_;
        entries_.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto& entry : entries_) {
            if (entry.token == token) {
                entry.token = 0;
                entry.handler = nullptr;
                dirty_ = true;
            }
        }
        if (raising_ == 0) Compact();
    }

    bool HasSubscribers() const {
        for (const auto& entry : entries_)
            if (entry.token != 0) return true;
        return false;
    }

    // Calls every handler in subscription order. Returns false when nobody listened.
    bool Raise(Args... args) {
        if (!HasSubscribers()) return false;
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].token == 0) continue;
            Handler handler = entries_[i].handler;  // copy: the entry may be cleared by the call
            handler(args...);
        }
        --raising_;
        if (raising_ == 0) Compact();
        return true;
    }

    void Clear() {
        for (auto& entry : entries_) {
            entry.token = 0;
            entry.handler = nullptr;
        }
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    void Compact() {
        if (!dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    Token lastToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

// Unsubscribes on destruction; for components that listen for their whole life.
template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event), token_(event.Subscribe(std::move(handler))) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        Reset();
        event_ = std::exchange(other.event_, nullptr);
        token_ = std::exchange(other.token_, 0);
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (event_ != nullptr) event_->Unsubscribe(token_);
        event_ = nullptr;
    }

private:
    Event<Args...>* event_ = nullptr;
    typename Event<Args...>::Token token_ = 0;
};

}  // namespace hv
