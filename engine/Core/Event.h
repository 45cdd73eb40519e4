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
        auto entry = std::make_unique<Entry>();
        entry->token = ++_lastToken;
        entry->callback = std::move(callback);
        _entries.push_back(std::move(entry));
        return _lastToken;
    }

    // Subscribes a member function; the same (object, function) pair can later be removed by value.
    template <class C, class R, class... P>
    EventToken Add(C* target, R (C::*method)(P...)) {
        static_assert(sizeof(method) <= sizeof(MethodKey), "member function pointer too large");
        EventToken token;
        if constexpr (std::is_base_of_v<Object, C>) {
            // An engine object that was destroyed without unsubscribing is skipped, never called.
            token = Add([ref = Ref<C>(target), method](Args... args) {
                if (C* alive = ref.Get()) (alive->*method)(args...);
            });
        } else {
            token = Add([target, method](Args... args) { (target->*method)(args...); });
        }
        if (token) {
            Entry& entry = *_entries.back();
            entry.target = target;
            std::memcpy(entry.method.data(), &method, sizeof(method));
            entry.methodSize = sizeof(method);
        }
        return token;
    }

    // Returns false when the token names no live subscription.
    bool Remove(EventToken token) {
        for (auto& entry : _entries) {
            if (entry->token == token && !entry->removed) {
                Drop(*entry);
                return true;
            }
        }
        return false;
    }

    // Removes the first subscription of this (object, function) pair.
    template <class C, class R, class... P>
    bool Remove(C* target, R (C::*method)(P...)) {
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(method));
        for (auto& entry : _entries) {
            if (!entry->removed && entry->target == target && entry->methodSize == sizeof(method) &&
                std::memcmp(entry->method.data(), key.data(), sizeof(method)) == 0) {
                Drop(*entry);
                return true;
            }
        }
        return false;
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
        // Entries added during the raise sit past `count`; removed ones are skipped but stay in place
        // until no raise is running, so positions never move under a running loop.
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* entry = _entries[i].get();
            if (!entry->removed) entry->callback(args...);
        }
    }

    template <class... A>
    void operator()(A&&... args) {
        Raise(std::forward<A>(args)...);
    }

    void Clear() {
        if (_raising > 0) {
            for (auto& entry : _entries)
                if (!entry->removed) {
                    entry->removed = true;
                    ++_removedCount;
                }
            return;
        }
        _entries.clear();
        _removedCount = 0;
    }

    size_t Count() const { return _entries.size() - _removedCount; }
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

    void Drop(Entry& entry) {
        entry.removed = true;
        ++_removedCount;
        if (_raising == 0) Compact();
    }

    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        _removedCount = 0;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    EventToken _lastToken = 0;
    size_t _removedCount = 0;
    int _raising = 0;
};

}  // namespace engine
