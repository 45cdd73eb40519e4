/*
 * Translates keys and mouse buttons to and from the names binding paths use. Each name table is
 * indexed by enum value, so one array serves both directions: a cast and a bounds check give the
 * name, a linear search gives the value. The tables must therefore keep the exact order of the
 * enums in Key.h.
 */
#include "engine/Input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> KEY_NAMES = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash",
    "Backslash", "Backquote",
};
// clang-format on

constexpr std::array<std::string_view, static_cast<size_t>(MouseButton::Count)> BUTTON_NAMES = {
    "Left", "Right", "Middle"};

}  // namespace

// A value outside the table, Key::Count included, gives an empty view.
std::string_view KeyName(Key key) {
    const auto index = static_cast<size_t>(key);
    return index < KEY_NAMES.size() ? KEY_NAMES[index] : std::string_view();
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Letters skip the table and are matched in either case; longer names must match exactly, so
    // "space" finds nothing.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Needs A to Z to be contiguous in Key: "q" becomes 'Q', 16 past 'A', and so Key::Q.
        return static_cast<Key>(static_cast<size_t>(Key::A) + static_cast<size_t>(upper - 'A'));
    }
    // "None" names no key a binding could press.
    for (size_t i = 1; i < KEY_NAMES.size(); ++i)
        if (KEY_NAMES[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view MouseButtonName(MouseButton button) {
    const auto index = static_cast<size_t>(button);
    return index < BUTTON_NAMES.size() ? BUTTON_NAMES[index] : std::string_view();
}

std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
    for (size_t i = 0; i < BUTTON_NAMES.size(); ++i)
        if (BUTTON_NAMES[i] == name) return static_cast<MouseButton>(i);
    return std::nullopt;
}

}  // namespace engine
