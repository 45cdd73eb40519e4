#pragma once

#include <cmath>
#include <type_traits>

#include <glm/glm.hpp>

namespace engine {

// What a control or an action reads: a button or axis is one float, a pointer or a stick two.
struct InputValue {
    // A button counts as pressed from this actuation on.
    static constexpr float PRESS_POINT = 0.5f;

    glm::vec2 value{0.0f};
    bool twoAxes = false;

    static InputValue Float(float v) { return {glm::vec2(v, 0.0f), false}; }
    static InputValue Vector2(glm::vec2 v) { return {v, true}; }

    float Magnitude() const { return twoAxes ? glm::length(value) : std::abs(value.x); }
    bool IsActuated() const { return Magnitude() > 0.0f; }
    bool IsPressed() const { return Magnitude() >= PRESS_POINT; }

    // A two-axis value read as one float gives its length; one float read as two gives (v, 0).
    template <class T>
    T As() const {
        if constexpr (std::is_same_v<T, bool>)
            return IsPressed();
        else if constexpr (std::is_same_v<T, float>)
            return twoAxes ? glm::length(value) : value.x;
        else if constexpr (std::is_same_v<T, glm::vec2>)
            return value;
        else
            static_assert(sizeof(T) == 0, "input values read as bool, float or glm::vec2");
    }

    friend bool operator==(const InputValue& a, const InputValue& b) {
        return a.value == b.value && a.twoAxes == b.twoAxes;
    }
};

}  // namespace engine
