#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "character/Movement/MovementStateType.h"

// A callback with an identity, for lists that must tell "already listed" and "remove this one": a
// plain std::function cannot be compared. Each callback made from a function is its own entry;
// copies of it name the same entry, so a feature keeps the callback it added and removes it with
// that copy. An empty callback is "none".
template <class Signature>
class MovementCallback;

template <class R, class... Args>
class MovementCallback<R(Args...)> {
public:
    MovementCallback() = default;
    MovementCallback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                                !std::is_same_v<std::decay_t<F>, MovementCallback>>>
    MovementCallback(F function)
        : _function(std::make_shared<const std::function<R(Args...)>>(std::move(function))) {
        if (!*_function) _function.reset();
    }

    R operator()(Args... args) const { return (*_function)(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(_function); }

    friend bool operator==(const MovementCallback& a, const MovementCallback& b) { return a._function == b._function; }

private:
    std::shared_ptr<const std::function<R(Args...)>> _function;
};

// A factor of a movement modifier group, asked every time the group is evaluated.
using ModifierDelegate = MovementCallback<float()>;
// Hears a state type being entered or left.
using MovementStateCallback = MovementCallback<void(MovementStateType)>;
