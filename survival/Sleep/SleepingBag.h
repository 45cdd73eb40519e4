#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "survival/Sleep/ISleepingPlace.h"

class ICharacter;
class IInteractable;
class ISleepControllerCC;

// A sleeping bag on an interactable: using it asks the character to sleep here, and the bag's own
// callbacks hear that sleep start and end.
class SleepingBag final : public SceneBehaviour, public ISleepingPlace {
    CAMPER_FIELDS(SleepingBag, SceneBehaviour, _sleepPositionOffset, _sleepRotationOffset, OnSleepStart,
                  OnSleepEnd)

public:
    engine::Vector3 SleepPosition() const override;
    engine::Vector3 SleepRotation() const override;

    engine::DesignerEvent OnSleepStart;
    engine::DesignerEvent OnSleepEnd;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void TrySleep(IInteractable& interactable, ICharacter& character);
    void Follow(ISleepControllerCC& controller);
    void Unfollow();

    engine::Vector3 _sleepPositionOffset{0.6f, 0.6f, 0.0f};
    engine::Vector3 _sleepRotationOffset{45.0f, 0.0f, 0.0f};

    engine::Ref<IInteractable> _interactable;
    engine::EventToken _interacted = 0;
    // The controller whose sleep the bag follows: only the sleep it started, once.
    engine::Ref<ISleepControllerCC> _controller;
    engine::EventToken _startToken = 0;
    engine::EventToken _endToken = 0;
};
