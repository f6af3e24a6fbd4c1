#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"

namespace hv {

// A multicast event. Handlers may subscribe or unsubscribe (themselves or others) while the event is
// being raised: a handler removed during a raise is not called afterwards, one added during a raise is
// first called on the next raise. An event may die before its subscribers (a button's click event goes
// with the button); their Subscriptions then end without touching it.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Event() = default;
    // Subscriptions point at the event they came from; a copy would leave them on the wrong one.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Expires when the event is destroyed; Subscriptions check it before unsubscribing.
    std::weak_ptr<const char> WatchLifetime() const { return lifetime_.Watch(); }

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
    Lifetime lifetime_;
};

// Unsubscribes on destruction; for components that listen for their whole life. When the event has
// gone first (the component that owned it was destroyed), there is nothing left to unsubscribe from.
template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : event_(&event),
          eventLifetime_(event.WatchLifetime()),
          token_(event.Subscribe(std::move(handler))) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        event_ = std::exchange(other.event_, nullptr);
        eventLifetime_ = std::move(other.eventLifetime_);
        token_ = std::exchange(other.token_, 0);
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (event_ != nullptr && !eventLifetime_.expired()) event_->Unsubscribe(token_);
        event_ = nullptr;
        eventLifetime_.reset();
    }
    // True while subscribed to an event that still exists.
    bool IsActive() const { return event_ != nullptr && !eventLifetime_.expired(); }

private:
    Event<Args...>* event_ = nullptr;
    std::weak_ptr<const char> eventLifetime_;
    typename Event<Args...>::Token token_ = 0;
};

}  // namespace hv
