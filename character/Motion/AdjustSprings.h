#pragma once

#include "character/Motion/MotionBehaviour.h"

// What most data motions do when their data changes: take the data's spring settings. No data
// leaves the springs as they are.
template <class Data>
void AdjustSprings(MotionBehaviour& motion, const Data* data) {
    if (!data) return;
    motion.PositionSpring.Adjust(data->PositionSettings());
    motion.RotationSpring.Adjust(data->RotationSettings());
}
