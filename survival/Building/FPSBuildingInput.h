#pragma once

#include "character/Input/PlayerInputBehaviour.h"
#include "engine/Core/Ref.h"
#include "survival/Building/IBuildControllerCC.h"

// In building mode, the use key (E, also pressed by the touch controls) places the preview.
class FPSBuildingInput final : public PlayerInputBehaviour {
protected:
    void OnEnable() override;
    void OnBehaviourStart(ICharacter& character) override;
    void UpdateInput() override;

private:
    engine::Ref<IBuildControllerCC> _buildController;
};
