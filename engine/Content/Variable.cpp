/*
 * Registers the concrete Variable types during static initialization, so content can create them
 * by name, and defines their field handling.
 */
#include "engine/Content/Variable.h"

#include "engine/Content/Serialization.h"

namespace engine {
namespace {

// Each value type is its own asset type in content.
[[maybe_unused]] const bool s_variableTypes = [] {
    // The names are the "$type" values content files use, so changing one breaks the files that
    // mention it.
    TypeRegistry::Register<FloatVariable>("FloatVariable");
    TypeRegistry::Register<IntVariable>("IntVariable");
    TypeRegistry::Register<BoolVariable>("BoolVariable");
    TypeRegistry::Register<StringVariable>("StringVariable");
    TypeRegistry::Register<ObjectVariable>("ObjectVariable");
    return true;
}();

}  // namespace
}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::FloatVariable)
CAMPER_DEFINE_FIELDS(engine::IntVariable)
CAMPER_DEFINE_FIELDS(engine::BoolVariable)
CAMPER_DEFINE_FIELDS(engine::StringVariable)
CAMPER_DEFINE_FIELDS(engine::ObjectVariable)
