#pragma once

#include "character/Input/PlayerInputBehaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "survival/Interaction/IInteractionHandlerCC.h"

// The player's use key (E, also pressed by the touch controls): switches the interaction handler on
// while this input is enabled and turns presses and releases into starts and stops of the interaction.
class FPSInteractionInput final : public PlayerInputBehaviour {
protected:
    // Switches the handler on in the next frame, unless this input is disabled before then.
    void OnEnable() override;
    // Stops the interaction and switches the handler off.
    void OnDisable() override;
    void OnBehaviourStart(ICharacter& character) override;
    void UpdateInput() override;

private:
    engine::Ref<IInteractionHandlerCC> _interaction;
    // A use press is being held.
    bool inInteraction = false;
    engine::RoutineHandle _pendingEnable;
};
