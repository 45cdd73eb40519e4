/*
 * Feeds a fixed set of named keys and axes into Input on behalf of on-screen controls and scripts.
 * A key has two independent kinds of hold, a flag written by SetKey and a count kept by HoldKey,
 * and Input is told it is down while either stands. Both live in a Holds service, which only a
 * press asks for with Service; a release looks it up and copes with finding none. Axes keep no
 * state here and go straight to Input.
 */
#include "engine/Input/TouchControls.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"

namespace engine {
namespace {

// The position in this table is also the index into both arrays of Holds, and KeyNames lists the
// names in this order.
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

// Who holds each key, in the order of KEYS; one run's.
struct Holds {
    // SetKey's hold: a flag, so repeated presses need just one release.
    std::array<bool, KEYS.size()> set{};
    // How many HoldKey holds are outstanding on each key.
    std::array<int, KEYS.size()> controls{};
};

std::optional<size_t> IndexOf(std::string_view name) {
    for (size_t i = 0; i < KEYS.size(); ++i)
        if (KEYS[i].first == name) return i;
    return std::nullopt;
}

// A null `holds` means no key is held.
bool HeldBy(const Holds* holds, size_t i) {
    return holds && (holds->set[i] || holds->controls[i] > 0);
}

}  // namespace

std::optional<Key> TouchControls::KeyFor(std::string_view name) {
    const std::optional<size_t> i = IndexOf(name);
    return i ? std::optional<Key>(KEYS[*i].second) : std::nullopt;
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
    const std::optional<size_t> i = IndexOf(name);
    if (!i) return false;
    // Fed every time, held or not, as the input layer may have been reset since.
    Holds* holds = down ? &Service<Holds>() : FindService<Holds>();
    if (holds) holds->set[*i] = down;
    // Passes on the combined state, not `down`: releasing here leaves the key down while an
    // on-screen control still holds it.
    Input::InjectTouchKey(KEYS[*i].second, HeldBy(holds, *i));
    return true;
}

bool TouchControls::HoldKey(std::string_view name, bool down) {
    const std::optional<size_t> i = IndexOf(name);
    if (!i) return false;
    Holds* holds = down ? &Service<Holds>() : FindService<Holds>();
    if (!holds) return true;  // nothing was held in this run
    const bool before = HeldBy(holds, *i);
    // Two controls on "E" count 2; the first release leaves 1 and the key stays down. The floor at
    // 0 keeps a stray release from cancelling a later press.
    holds->controls[*i] = std::max(0, holds->controls[*i] + (down ? 1 : -1));
    // Input hears only of a change in the combined state, and after a change the new state is the
    // opposite of `before`.
    if (HeldBy(holds, *i) != before) Input::InjectTouchKey(KEYS[*i].second, !before);
    return true;
}

bool TouchControls::SetAxis(std::string_view name, float value) {
    if (!IsEmulatedAxis(name)) return false;
    Input::SetAxis(name, value);
    return true;
}

void TouchControls::ReleaseAll() {
    Holds* holds = FindService<Holds>();
    if (holds) holds->set.fill(false);
    // The counts were left alone, so a key some control still holds is fed as down again here.
    for (size_t i = 0; i < KEYS.size(); ++i) Input::InjectTouchKey(KEYS[i].second, HeldBy(holds, i));
    for (std::string_view axis : AXES) Input::SetAxis(axis, 0.0f);
}

}  // namespace engine
