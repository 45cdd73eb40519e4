/*
 * Registers the five transform tweens; one field definition serves them all, as they share the
 * TransformTween base.
 */
#include "character/Tweens/TransformTweens.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_DEFINE_FIELDS(TransformTween)

CAMPER_REGISTER_TYPE(LocalPositionTween)
CAMPER_REGISTER_TYPE(LocalRotationTween)
CAMPER_REGISTER_TYPE(LocalScaleTween)
CAMPER_REGISTER_TYPE(PositionTween)
CAMPER_REGISTER_TYPE(RotationTween)
