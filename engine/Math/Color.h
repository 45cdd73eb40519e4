/*
 * Defines a plain four-float colour with arithmetic, conversions to and from glm::vec4 and a few
 * named constants. The operators treat alpha like any other channel and clamp nothing, so results
 * can leave the nominal range.
 */
#pragma once

#include "engine/Math/Types.h"

namespace engine {

// Linear RGBA colour, each channel nominally in [0, 1]. A default Color is Clear (all zero).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Alpha defaults to opaque here, unlike the default constructor's zero.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Explicit, as is the conversion back, so a vector is not taken for a colour unnoticed.
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    constexpr explicit operator glm::vec4() const { return glm::vec4(r, g, b, a); }
    constexpr glm::vec4 ToVector4() const { return glm::vec4(r, g, b, a); }
    static constexpr Color FromVector4(const glm::vec4& v) { return Color(v); }

    // t is clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    // Exact, channel by channel.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // Alpha adds up too: White + White has 2 in each channel.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Channel-wise product, i.e. tinting.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scales alpha as well: White * 0.5f is half transparent, whereas Gray has the same rgb but
    // stays opaque.
    friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }

    // Only declared here, since Color is still incomplete inside its own body; the definitions
    // follow the class.
    static const Color White;
    static const Color Black;
    static const Color Clear;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Gray;
};

// Inline lets each file that includes this header share one definition, and constexpr makes the
// values usable in constant expressions.
inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace engine
