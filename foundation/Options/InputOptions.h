#pragma once

#include "foundation/Options/UserOptions.h"

namespace Quintarel {

// How looking and walking respond; the look handler and the walk and run states follow these. Applying
// does nothing itself.
class InputOptions final : public UserOptions<InputOptions> {
    CAMPER_OPTIONS(InputOptions, _invertMouse, _mouseSensitivity, _autoRun)

public:
    Option<bool>& InvertMouse() { return _invertMouse; }
    Option<float>& MouseSensitivity() { return _mouseSensitivity; }
    Option<bool>& AutoRun() { return _autoRun; }

private:
    // Pushing up looks down; off, as most players expect.
    Option<bool> _invertMouse{false};
    // Factor on the look input, 0 to 1; the middle leaves room both ways.
    Option<float> _mouseSensitivity{0.5f};
    // Walking runs without holding the run key; off, so stamina lasts.
    Option<bool> _autoRun{false};
};

}  // namespace Quintarel

// Callers name the set as the game does; its namespace is part of its file's name.
using Quintarel::InputOptions;
