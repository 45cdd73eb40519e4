#include "engine/Content/Variable.h"

namespace engine {
namespace {

// Each value type is its own asset type in content.
[[maybe_unused]] const bool s_variableTypes = [] {
    TypeRegistry::Register<FloatVariable>("FloatVariable");
    TypeRegistry::Register<IntVariable>("IntVariable");
    TypeRegistry::Register<BoolVariable>("BoolVariable");
    TypeRegistry::Register<StringVariable>("StringVariable");
    return true;
}();

}  // namespace
}  // namespace engine
