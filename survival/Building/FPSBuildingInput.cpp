#include "survival/Building/FPSBuildingInput.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"

CAMPER_REGISTER_TYPE(FPSBuildingInput)

void FPSBuildingInput::OnBehaviourStart(ICharacter& character) {
    _buildController = character.GetCC<IBuildControllerCC>();
}

void FPSBuildingInput::OnEnable() {
    PlayerInputBehaviour::OnEnable();
    // One routine per object, idle while this input is disabled: a press places once, however often
    // the contexts switched it.
    StartInputRoutine();
}

void FPSBuildingInput::UpdateInput() {
    IBuildControllerCC* controller = _buildController.Get();
    if (controller && engine::Input::GetKeyDown(engine::Key::E)) controller->TryPlaceBuildingPiece();
}
