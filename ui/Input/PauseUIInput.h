#pragma once

#include "engine/Core/Ref.h"
#include "ui/Input/PlayerUIInputBehaviour.h"
#include "ui/Menus/PauseMenuUI.h"

// The pause menu's input: what it contributes is its enabled state, which the contexts set.
class PauseUIInput final : public PlayerUIInputBehaviour {
    CAMPER_FIELDS(PauseUIInput, PlayerUIInputBehaviour, _pauseMenu)

public:
    PauseMenuUI* PauseMenu() const { return _pauseMenu.Get(); }

private:
    // The pause menu screen of the same interface, set in the scene.
    engine::Ref<PauseMenuUI> _pauseMenu;
};
