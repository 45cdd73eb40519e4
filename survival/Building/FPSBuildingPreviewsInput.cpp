/*
 * Ties the builder's detection to this input's enabled state and turns a press of E into one
 * request for material. Switching on waits a frame while switching off acts at once, and the
 * pending routine's handle links the two.
 */
#include "survival/Building/FPSBuildingPreviewsInput.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Input/Input.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "foundation/Utilities/DravonUtils.h"

CAMPER_REGISTER_TYPE(FPSBuildingPreviewsInput)

void FPSBuildingPreviewsInput::OnBehaviourStart(ICharacter& character) {
    _constructableBuilder = character.GetCC<IConstructableBuilderCC>();
    _character = &character;
}

void FPSBuildingPreviewsInput::OnEnable() {
    PlayerInputBehaviour::OnEnable();
    // Drops an earlier request still waiting, so at most one is outstanding.
    CoroutineUtils::StopCoroutine(this, _pendingEnable);
    _pendingEnable = CoroutineUtils::InvokeNextFrame(this, [this] {
        // The builder is looked up when the routine runs, which leaves OnBehaviourStart until then
        // to fill the reference.
        if (IConstructableBuilderCC* builder = _constructableBuilder.Get())
            builder->SetDetectionEnabled(true);
    });
    StartInputRoutine();
}

void FPSBuildingPreviewsInput::OnDisable() {
    PlayerInputBehaviour::OnDisable();
    CoroutineUtils::StopCoroutine(this, _pendingEnable);
    // The waiting request is stopped in either case; outside play mode the builder itself is not
    // touched.
    if (!DravonUtils::IsPlayMode()) return;
    if (IConstructableBuilderCC* builder = _constructableBuilder.Get()) builder->SetDetectionEnabled(false);
}

void FPSBuildingPreviewsInput::UpdateInput() {
    IConstructableBuilderCC* builder = _constructableBuilder.Get();
    const ICharacter* character = _character.Get();
    // Key down is true only in the frame of the press, so holding the key adds one unit, not a
    // stream.
    if (!builder || !character || !engine::Input::GetKeyDown(engine::Key::E)) return;
    // Asked each time: a carry controller may join the character later.
    const ICarriableControllerCC& carrying = ICarriableControllerCC::Of(*character);
    if (carrying.IsCarrying() || carrying.CarryCount() != 0) return;
    builder->TryAddMaterialFromPlayer();
}
