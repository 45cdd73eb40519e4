/*
 * Registers TerrainLayer as a type and defines its serialised fields.
 */
#include "engine/Physics/TerrainLayer.h"

#include "engine/Content/Serialization.h"

namespace engine {

CAMPER_REGISTER_TYPE(TerrainLayer)

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::TerrainLayer)
