#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Core/Object.h"

namespace engine {

// A handle to an object, component or asset. It tests false when empty and once its object has been
// destroyed, so a stale reference can never be followed. T may be an interface the object implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    Ref(const Ref& other) : _ptr(other._ptr), _control(other._control) { Acquire(); }
    Ref(Ref&& other) noexcept : _ptr(other._ptr), _control(other._control) {
        other._ptr = nullptr;
        other._control = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other.Get()), _control(other.Get() ? other.ControlBlock() : nullptr) {
        Acquire();
    }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            Release();
            _ptr = other._ptr;
            _control = other._control;
            Acquire();
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Release();
            _ptr = other._ptr;
            _control = other._control;
            other._ptr = nullptr;
            other._control = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* ptr) {
        Reset(ptr);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    T* Get() const { return (_control && _control->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // Handles compare by the object they were given, alive or not, as a destroyed object still
    // equals the handle that named it.
    friend bool operator==(const Ref& a, const Ref& b) { return a._control == b._control && a._ptr == b._ptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectControl* ControlBlock() const { return _control; }

    void Reset(T* ptr) {
        Release();
        _ptr = ptr;
        _control = nullptr;
        if (ptr) {
            const Object* object;
            if constexpr (std::is_base_of_v<Object, T>)
                object = static_cast<const Object*>(ptr);
            else
                object = dynamic_cast<const Object*>(ptr);
            if (!object) {
                _ptr = nullptr;
                return;
            }
            _control = object->Control();
            Acquire();
        }
    }

private:
    void Acquire() {
        if (_control) ++_control->handles;
    }
// GCC 12's optimiser follows a handle copied out of another handle being released and warns about a
// use after free that cannot happen: the block is deleted only by the last of its handles.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    void Release() {
        if (_control && --_control->handles == 0 && !_control->object) delete _control;
        _control = nullptr;
        _ptr = nullptr;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    T* _ptr = nullptr;
    ObjectControl* _control = nullptr;
};

// True when the handle names a live object; lets generic code treat handles and raw pointers alike.
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.ControlBlock());
    }
};
