/*
 * Registers the concrete interface tweens with the type registry and defines the fields of the
 * component tween bases they derive from.
 */
#include "character/Tweens/InterfaceTweens.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

// The anchored position and size tweens share this one instantiation, so seven field definitions
// serve the eight registered types.
CAMPER_DEFINE_FIELDS(ComponentTween<engine::Vector2, engine::RectTransform>)
CAMPER_DEFINE_FIELDS(ComponentTween<float, engine::CanvasGroup>)
CAMPER_DEFINE_FIELDS(ComponentTween<float, engine::CanvasRenderer>)
CAMPER_DEFINE_FIELDS(ComponentTween<float, engine::Graphic>)
CAMPER_DEFINE_FIELDS(ComponentTween<engine::Color, engine::Graphic>)
CAMPER_DEFINE_FIELDS(ComponentTween<float, engine::SpriteRenderer>)
CAMPER_DEFINE_FIELDS(ComponentTween<engine::Color, engine::SpriteRenderer>)

CAMPER_REGISTER_TYPE(AnchoredPositionTween)
CAMPER_REGISTER_TYPE(AnchoredScaleTween)
CAMPER_REGISTER_TYPE(CanvasGroupAlphaTween)
CAMPER_REGISTER_TYPE(CanvasRendererAlphaTween)
CAMPER_REGISTER_TYPE(GraphicAlphaTween)
CAMPER_REGISTER_TYPE(GraphicColorTween)
CAMPER_REGISTER_TYPE(SpriteRendererAlphaTween)
CAMPER_REGISTER_TYPE(SpriteRendererColorTween)
