#pragma once

#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/SceneObject.h"
#include "engine/Routines/Routine.h"

// The settings of a ring of spawned objects around this one, and the list of those that stand. It
// makes nothing itself: the quest code that fills `slot` places objects with
// TransformExtension::GetCircleSpawnPosition. Each frame it forgets the ones that were destroyed.
class CircleSpawner final : public engine::Behaviour {
    CAMPER_FIELDS(CircleSpawner, engine::Behaviour, reference, inRadius, outRadius, initialAmount, frequence, limit,
                  stopAfterInitial)

public:
    // A content key naming the template.
    std::string reference;
    // Metres from this object: the ring's inner and outer edge.
    float inRadius = 3.0f;
    float outRadius = 100.0f;
    int initialAmount = 100;
    // Objects per second after the first ones; 0 adds none.
    float frequence = 0.0f;
    int limit = 10;
    // Keeps the list as it is once the first ones stand.
    bool stopAfterInitial = false;
    std::vector<engine::Ref<engine::SceneObject>> slot;

protected:
    void OnStart() override;

private:
    engine::Routine ForgetDestroyed();
};
