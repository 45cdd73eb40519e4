#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Input/Key.h"

namespace engine {

// The on-screen controls of a touch device: buttons that press named keys and sticks and drag areas that
// hold the named axes. They feed the same state as the keyboard, so game code reads a key or an axis
// without knowing where it came from; a key is held while the keyboard or a touch button holds it.
class TouchControls {
public:
    // "E", "G", "H", "R", "B", "C", "Left Shift", "Space".
    static bool IsEmulatedKey(std::string_view name);
    // "Horizontal", "Vertical", "Mouse X", "Mouse Y".
    static bool IsEmulatedAxis(std::string_view name);
    // The key a touch button name stands for; nullopt for a name the layer does not emulate.
    static std::optional<Key> KeyFor(std::string_view name);
    // Every key and axis name it emulates, in the order above.
    static const std::vector<std::string_view>& KeyNames();
    static const std::vector<std::string_view>& AxisNames();

    // False for a name the layer does not emulate; the state is left alone then. Like every input, it takes
    // effect at the start of the next frame.
    static bool SetKey(std::string_view name, bool down);
    // An on-screen control's hold of a key, counted apart from SetKey's (a script's, a test's): the key is
    // held while SetKey or any control holds it, so one letting go leaves the others' hold. Every hold must
    // be let go of by its control.
    static bool HoldKey(std::string_view name, bool down);
    static bool SetAxis(std::string_view name, float value);
    // Lets go of every key SetKey holds and centres every axis (the controls were hidden); a key an
    // on-screen control holds stays held until the control lets go.
    static void ReleaseAll();
};

}  // namespace engine
