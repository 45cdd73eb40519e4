#include "engine/Input/TouchControls.h"

#include <array>
#include <utility>

#include "engine/Input/Input.h"

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 9> KEYS = {{
    {"E", Key::E},
    {"G", Key::G},
    {"H", Key::H},
    {"R", Key::R},
    {"B", Key::B},
    {"C", Key::C},
    {"Left Shift", Key::LeftShift},
    {"Space", Key::Space},
    // The pause button a touch screen shows: it closes screens and stops timed actions.
    {"Escape", Key::Escape},
}};

constexpr std::array<std::string_view, 4> AXES = {Input::HORIZONTAL, Input::VERTICAL, Input::MOUSE_X,
                                                  Input::MOUSE_Y};

}  // namespace

std::optional<Key> TouchControls::KeyFor(std::string_view name) {
    for (const auto& [keyName, key] : KEYS)
        if (keyName == name) return key;
    return std::nullopt;
}

const std::vector<std::string_view>& TouchControls::KeyNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& entry : KEYS) out.push_back(entry.first);
        return out;
    }();
    return names;
}

const std::vector<std::string_view>& TouchControls::AxisNames() {
    static const std::vector<std::string_view> names(AXES.begin(), AXES.end());
    return names;
}

bool TouchControls::IsEmulatedKey(std::string_view name) {
    return KeyFor(name).has_value();
}

bool TouchControls::IsEmulatedAxis(std::string_view name) {
    for (std::string_view axis : AXES)
        if (axis == name) return true;
    return false;
}

bool TouchControls::SetKey(std::string_view name, bool down) {
    const std::optional<Key> key = KeyFor(name);
    if (!key) return false;
    Input::InjectTouchKey(*key, down);
    return true;
}

bool TouchControls::SetAxis(std::string_view name, float value) {
    if (!IsEmulatedAxis(name)) return false;
    Input::SetAxis(name, value);
    return true;
}

void TouchControls::ReleaseAll() {
    for (const auto& entry : KEYS) Input::InjectTouchKey(entry.second, false);
    for (std::string_view axis : AXES) Input::SetAxis(axis, 0.0f);
}

}  // namespace engine
