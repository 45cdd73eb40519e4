#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Core/Object.h"
#include "engine/Core/Ref.h"

// One entry of the Escape stack: what closes when Escape is pressed. Two callbacks are equal when they
// name the same target and the same operation, so pushing one again moves it instead of adding a copy.
// A callback on an engine object stops counting once that object is destroyed.
class EscapeCallback {
public:
    // No callback; the input manager ignores it.
    EscapeCallback() = default;

    template <class C>
    EscapeCallback(C* target, void (C::*method)()) : _target(target) {
        static_assert(sizeof(method) <= sizeof(Key), "member function pointer too large");
        if (!target || !method) return;
        std::memcpy(_key.data(), &method, sizeof(method));
        _keySize = sizeof(method);
        _call = [target, method] { (target->*method)(); };
        Watch(target);
    }

    explicit EscapeCallback(void (*function)()) {
        if (!function) return;
        std::memcpy(_key.data(), &function, sizeof(function));
        _keySize = sizeof(function);
        _call = function;
    }

    // A callback that is no member function (a lambda): equal to another with the same target and name.
    EscapeCallback(const void* target, std::string operation, std::function<void()> call)
        : _target(target), _operation(std::move(operation)), _call(std::move(call)) {}

    template <class C>
    static EscapeCallback Named(C* target, std::string operation, std::function<void()> call) {
        EscapeCallback callback(static_cast<const void*>(target), std::move(operation), std::move(call));
        callback.Watch(target);
        return callback;
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    // False once the engine object it was made on is destroyed.
    bool IsAlive() const { return _call && (!_watched || _life); }
    void operator()() const {
        if (IsAlive()) _call();
    }

    friend bool operator==(const EscapeCallback& a, const EscapeCallback& b) {
        return a._target == b._target && a._keySize == b._keySize &&
               std::memcmp(a._key.data(), b._key.data(), a._keySize) == 0 && a._operation == b._operation;
    }

private:
    using Key = std::array<unsigned char, 16>;

    template <class C>
    void Watch(C* target) {
        engine::Object* object = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, C>)
            object = const_cast<std::remove_const_t<C>*>(target);
        else if constexpr (std::is_polymorphic_v<C>)
            object = dynamic_cast<engine::Object*>(const_cast<std::remove_const_t<C>*>(target));
        if (!object) return;
        _life = object;
        _watched = true;
    }

    const void* _target = nullptr;
    Key _key{};
    size_t _keySize = 0;
    std::string _operation;
    std::function<void()> _call;
    engine::Ref<engine::Object> _life;
    bool _watched = false;
};
