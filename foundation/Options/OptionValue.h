#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/Files/JsonText.h"
#include "engine/Math/Color.h"
#include "foundation/Definitions/EquatableEnum.h"

// How an option's value compares and how option files write it: floats and integers as numbers, booleans
// as true and false, a colour as {"r", "g", "b", "a"}, an integer vector as {"x", "y"}, an enumeration as
// {"_value": its integer}.
template <class T>
struct OptionValue;

namespace option_detail {

// Exact, except that a not-a-number equals a not-a-number, so writing one twice is no change.
inline bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The shortest decimal that reads back as the same float, so 0.35f is written 0.35 and not
// 0.3499999940395355.
inline double FileFloat(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::strtod(std::string(text, result.ptr).c_str(), nullptr);
}

// A whole number of T's range, or a finite number of a float's; anything else leaves `out` alone.
template <class T>
bool ReadNumber(const nlohmann::json& json, T& out) {
    std::optional<T> read;
    if constexpr (std::is_floating_point_v<T>)
        read = engine::JsonFloat(json);
    else
        read = engine::JsonWhole<T>(json);
    if (read) out = *read;
    return read.has_value();
}

// Members the object lacks keep their values; one of the wrong kind refuses the whole value.
template <class V, class Read, size_t N>
bool ReadMembers(const nlohmann::json& json, V& value, const char* const (&names)[N], Read read) {
    if (!json.is_object()) return false;
    V read_ = value;
    for (size_t i = 0; i < N; ++i) {
        const auto it = json.find(names[i]);
        if (it != json.end() && !read(*it, read_, i)) return false;
    }
    value = read_;
    return true;
}

}  // namespace option_detail

template <>
struct OptionValue<float> {
    static bool Equal(float a, float b) { return option_detail::SameFloat(a, b); }
    static nlohmann::ordered_json ToJson(float v) { return option_detail::FileFloat(v); }
    static bool FromJson(const nlohmann::json& j, float& v) { return option_detail::ReadNumber(j, v); }
};

template <>
struct OptionValue<int32_t> {
    static bool Equal(int32_t a, int32_t b) { return a == b; }
    static nlohmann::ordered_json ToJson(int32_t v) { return v; }
    static bool FromJson(const nlohmann::json& j, int32_t& v) { return option_detail::ReadNumber(j, v); }
};

template <>
struct OptionValue<bool> {
    static bool Equal(bool a, bool b) { return a == b; }
    static nlohmann::ordered_json ToJson(bool v) { return v; }
    static bool FromJson(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
};

template <>
struct OptionValue<engine::Color> {
    static bool Equal(const engine::Color& a, const engine::Color& b) {
        using option_detail::SameFloat;
        return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
    }
    static nlohmann::ordered_json ToJson(const engine::Color& c) {
        using option_detail::FileFloat;
        nlohmann::ordered_json j;
        j["r"] = FileFloat(c.r);
        j["g"] = FileFloat(c.g);
        j["b"] = FileFloat(c.b);
        j["a"] = FileFloat(c.a);
        return j;
    }
    static bool FromJson(const nlohmann::json& j, engine::Color& c) {
        static const char* const names[] = {"r", "g", "b", "a"};
        return option_detail::ReadMembers(j, c, names,
                                          [](const nlohmann::json& m, engine::Color& v, size_t i) {
                                              float* channels[] = {&v.r, &v.g, &v.b, &v.a};
                                              return option_detail::ReadNumber(m, *channels[i]);
                                          });
    }
};

template <>
struct OptionValue<glm::ivec2> {
    static bool Equal(const glm::ivec2& a, const glm::ivec2& b) { return a == b; }
    static nlohmann::ordered_json ToJson(const glm::ivec2& v) {
        nlohmann::ordered_json j;
        j["x"] = v.x;
        j["y"] = v.y;
        return j;
    }
    static bool FromJson(const nlohmann::json& j, glm::ivec2& v) {
        static const char* const names[] = {"x", "y"};
        return option_detail::ReadMembers(j, v, names,
                                          [](const nlohmann::json& m, glm::ivec2& out, size_t i) {
                                              int32_t component = 0;
                                              if (!option_detail::ReadNumber(m, component)) return false;
                                              out[static_cast<glm::length_t>(i)] = component;
                                              return true;
                                          });
    }
};

template <class E>
struct OptionValue<EquatableEnum<E>> {
    using Underlying = std::underlying_type_t<E>;
    static bool Equal(const EquatableEnum<E>& a, const EquatableEnum<E>& b) { return a == b; }
    static nlohmann::ordered_json ToJson(const EquatableEnum<E>& e) {
        nlohmann::ordered_json j;
        j["_value"] = static_cast<Underlying>(e.Value());
        return j;
    }
    static bool FromJson(const nlohmann::json& j, EquatableEnum<E>& e) {
        if (!j.is_object()) return false;
        const auto it = j.find("_value");
        if (it == j.end()) return true;
        Underlying raw{};
        if (!option_detail::ReadNumber(*it, raw)) return false;
        e = static_cast<E>(raw);
        return true;
    }
};
