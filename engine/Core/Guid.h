#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// A random 16-byte identity; all zero is Empty.
struct Guid {
    std::array<uint8_t, 16> bytes{};

    // Random version-4 identity, from a generator of its own so gameplay draws stay repeatable.
    static Guid NewGuid();
    static constexpr Guid Empty() { return Guid{}; }
    bool IsEmpty() const;
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
    std::string ToString() const;
    // The form ToString writes (either case); false for anything else.
    static bool TryParse(std::string_view text, Guid& out);

    friend bool operator==(const Guid& a, const Guid& b) { return a.bytes == b.bytes; }
    friend bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& g) const noexcept {
        uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) a = (a << 8) | g.bytes[i];
        for (int i = 8; i < 16; ++i) b = (b << 8) | g.bytes[i];
        return std::hash<uint64_t>()(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
