/*
 * Starts a routine that raises one event, waits and raises the other, either on enable or on
 * request.
 */
#include "foundation/Utility/ReactivateInTime.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ReactivateInTime)

void ReactivateInTime::OnEnable() {
    if (activateOnEnable) Reactivate();
}

// Does not stop an earlier run: calls closer together than delayTime overlap, each raising both
// events.
void ReactivateInTime::Reactivate() { StartRoutine(Run()); }

engine::Routine ReactivateInTime::Run() {
    before.Invoke();
    co_await engine::Seconds(delayTime);
    after.Invoke();
}

CAMPER_DEFINE_FIELDS(ReactivateInTime)
