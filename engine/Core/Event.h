#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Core/Ref.h"

namespace engine {

// Identifies one subscription of an event; 0 is never handed out.
using EventToken = uint64_t;

// A typed multicast callback, raised synchronously in subscription order. Subscribers may add or
// remove themselves or others while it is raised: one removed during a raise is not called later in
// that raise, one added during a raise is first called on the next raise.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Callback callback) {
        if (!callback) return 0;
        NewEntry(std::move(callback));
        return _lastToken;
    }

    // Subscribes a member function; the same (object, function) pair can later be removed by value.
    template <class C, class R, class... P>
    EventToken Add(C* target, R (C::*method)(P...)) {
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large");
        Callback callback;
        if constexpr (std::is_base_of_v<Object, C>) {
            // An engine object that was destroyed without unsubscribing is skipped, never called.
            callback = [ref = Ref<C>(target), method](Args... args) {
                if (C* alive = ref.Get()) (alive->*method)(args...);
            };
        } else {
            callback = [target, method](Args... args) { (target->*method)(args...); };
        }
        Entry& entry = NewEntry(std::move(callback));
        entry.target = target;
        std::memcpy(entry.method.data(), &method, sizeof(method));
        entry.methodSize = sizeof(method);
        return entry.token;
    }

    // Returns false when the token names no live subscription.
    bool Remove(EventToken token) {
        return DropFirst([token](const Entry& entry) { return entry.token == token; });
    }

    // Removes the first subscription of this (object, function) pair.
    template <class C, class R, class... P>
    bool Remove(C* target, R (C::*method)(P...)) {
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(method));
        return DropFirst([&](const Entry& entry) {
            return entry.target == target && entry.methodSize == sizeof(method) &&
                   std::memcmp(entry.method.data(), key.data(), sizeof(method)) == 0;
        });
    }

    template <class... A>
    void Raise(A&&... args) {
        // Counted even when a subscriber throws, so removed entries are still compacted later.
        struct Depth {
            Event& e;
            explicit Depth(Event& ev) : e(ev) { ++e._raising; }
            ~Depth() {
                if (--e._raising == 0 && e._removedCount > 0) e.Compact();
            }
        } depth(*this);
        // Entries added during the raise sit past `count` (never in the inline slot); removed ones are
        // skipped but stay in place until no raise is running, so nothing moves under a running loop.
        const size_t count = _rest.size();
        if (_hasFirst && !_first.removed) _first.callback(args...);
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = _rest[i].get();
            if (!entry->removed) entry->callback(args...);
        }
    }

    template <class... A>
    void operator()(A&&... args) {
        Raise(std::forward<A>(args)...);
    }

    void Clear() {
        if (_raising > 0) {
            DropAll();
            return;
        }
        _first = Entry{};
        _hasFirst = false;
        _rest.clear();
        _removedCount = 0;
    }

    size_t Count() const { return (_hasFirst ? 1 : 0) + _rest.size() - _removedCount; }
    bool Empty() const { return Count() == 0; }

private:
    using MethodKey = std::array<unsigned char, 16>;
    struct Entry {
        EventToken token = 0;
        Callback callback;
        const void* target = nullptr;
        MethodKey method{};
        size_t methodSize = 0;
        bool removed = false;
    };

    Entry& NewEntry(Callback callback) {
        // Most events have a single subscriber: the oldest one lives inline, so it costs no allocation.
        // It is only used while nothing else is subscribed and nothing is raising, which keeps the
        // subscription order and keeps it from being written while a raise may be calling it.
        Entry* entry = nullptr;
        if (!_hasFirst && _rest.empty() && _raising == 0) {
            _hasFirst = true;
            entry = &_first;
        } else {
            _rest.push_back(std::make_unique<Entry>());
            entry = _rest.back().get();
        }
        entry->token = ++_lastToken;
        entry->callback = std::move(callback);
        return *entry;
    }

    template <class Match>
    bool DropFirst(Match&& match) {
        Entry* found = nullptr;
        if (_hasFirst && !_first.removed && match(_first)) found = &_first;
        for (size_t i = 0; !found && i < _rest.size(); ++i)
            if (!_rest[i]->removed && match(*_rest[i])) found = _rest[i].get();
        if (!found) return false;
        found->removed = true;
        ++_removedCount;
        if (_raising == 0) Compact();
        return true;
    }

    void DropAll() {
        auto drop = [this](Entry& entry) {
            if (entry.removed) return;
            entry.removed = true;
            ++_removedCount;
        };
        if (_hasFirst) drop(_first);
        for (auto& entry : _rest) drop(*entry);
    }

    void Compact() {
        if (_hasFirst && _first.removed) {
            _first = Entry{};
            _hasFirst = false;
        }
        std::erase_if(_rest, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        _removedCount = 0;
    }

    Entry _first;
    bool _hasFirst = false;
    std::vector<std::unique_ptr<Entry>> _rest;
    EventToken _lastToken = 0;
    size_t _removedCount = 0;
    int _raising = 0;
};

}  // namespace engine
