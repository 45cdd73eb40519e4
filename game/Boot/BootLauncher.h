#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

class Initializer;

// Stands in the boot scene for the start screen, which is not there yet, and goes when it comes: on
// the boot's onAuthenticated it loads the first scene as the start screen would. A player who has
// not chosen a language yet is marked as having chosen and starts in the tutorial map; a returning
// player goes to the menu once the tutorial is completed, else to the tutorial map.
class BootLauncher final : public engine::Behaviour {
public:
    // What the last onAuthenticated loaded: the menu, or the tutorial map; None before.
    enum class Launch { None, Menu, Tutorial };
    Launch LastLaunch() const { return _lastLaunch; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnAuthenticated();

    engine::Ref<Initializer> _initializer;
    engine::EventToken _token = 0;
    Launch _lastLaunch = Launch::None;
};
