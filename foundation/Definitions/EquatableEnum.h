/*
 * Wraps one enumeration value with implicit conversions both ways. Hashing and serialization both
 * go through the underlying integer, so equal values hash alike and content holds a plain number.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Content/FieldMacros.h"

// An enumeration value that compares and hashes as itself, so option values and map keys need no
// casts. Converts to and from the enumeration.
template <class T>
class EquatableEnum {
    static_assert(std::is_enum_v<T>, "EquatableEnum wraps an enumeration");

public:
    constexpr EquatableEnum() = default;
    constexpr EquatableEnum(T value) : _value(value) {}

    constexpr T Value() const { return _value; }
    constexpr operator T() const { return _value; }

    constexpr bool Equals(const EquatableEnum& other) const { return _value == other._value; }
    friend constexpr bool operator==(const EquatableEnum& a, const EquatableEnum& b) {
        return a._value == b._value;
    }
    // An exact match for a bare enumerator; without it, converting either side would fit equally
    // well and the comparison would be ambiguous.
    friend constexpr bool operator==(const EquatableEnum& a, T b) { return a._value == b; }

private:
    // Starts as the value 0, even if no enumerator has it.
    T _value{};
};

template <class T>
struct std::hash<EquatableEnum<T>> {
    size_t operator()(const EquatableEnum<T>& e) const noexcept {
        return std::hash<std::underlying_type_t<T>>()(static_cast<std::underlying_type_t<T>>(e.Value()));
    }
};

// In content the value is its underlying integer.
template <class T>
struct engine::Serializer<EquatableEnum<T>> {
    template <class Json>
    static void Read(const Json& j, EquatableEnum<T>& e, ReadContext&) {
        // A number written as 2.0 is floating point to the parser and is refused, as is an
        // enumerator's name.
        if (!j.is_number_integer()) throw std::invalid_argument("an enumeration value is an integer");
        // The number need not match a named enumerator, so a switch over a loaded value must
        // handle others.
        e = static_cast<T>(engine::detail::ReadWhole<std::underlying_type_t<T>>(j));
    }
    template <class Json = nlohmann::json>
    static Json Write(const EquatableEnum<T>& e, WriteContext&) {
        return static_cast<std::underlying_type_t<T>>(e.Value());
    }
    static void Copy(EquatableEnum<T>& to, const EquatableEnum<T>& from, CopyContext&) { to = from; }
};
