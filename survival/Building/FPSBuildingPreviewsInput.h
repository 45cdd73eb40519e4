#pragma once

#include "character/Input/PlayerInputBehaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "survival/Building/IConstructableBuilderCC.h"
#include "survival/Wieldables/ICarriableControllerCC.h"

// Outside building mode, the use key adds a unit of material to the unfinished construction in view
// while the hands carry nothing. It switches the constructable builder's detection with its own
// enabled state.
class FPSBuildingPreviewsInput final : public PlayerInputBehaviour {
protected:
    // Detection goes on in the next frame, unless this input is disabled before then.
    void OnEnable() override;
    void OnDisable() override;
    void OnBehaviourStart(ICharacter& character) override;
    void UpdateInput() override;

private:
    engine::Ref<IConstructableBuilderCC> _constructableBuilder;
    engine::Ref<ICharacter> _character;
    engine::RoutineHandle _pendingEnable;
};
