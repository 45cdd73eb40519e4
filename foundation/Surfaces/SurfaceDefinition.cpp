#include "foundation/Surfaces/SurfaceDefinition.h"

#include <filesystem>
#include <stdexcept>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(SurfaceDefinition)

const std::string& SurfaceDefinition::Name() const {
    // The loader names an asset through SetName, which a surface ignores, so the name comes from the
    // asset's own path; one made in code keeps whatever the object was called.
    std::string name = ResourcePath().empty() ? Object::Name()
                                              : std::filesystem::path(ResourcePath()).filename().string();
    constexpr std::string_view prefix = "Surface_";
    for (size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
    _surfaceName = std::move(name);
    return _surfaceName;
}

const SurfaceDefinition::EffectPair& SurfaceDefinition::GetEffectPairOfType(SurfaceEffectType effectType) const {
    switch (effectType) {
        case SurfaceEffectType::Impact: return ImpactEffect;
        case SurfaceEffectType::SoftFootstep: return SoftFootstepEffect;
        case SurfaceEffectType::HardFootstep: return HardFootstepEffect;
        case SurfaceEffectType::FallImpact: return FallImpactEffect;
        case SurfaceEffectType::Bullet: return BulletEffect;
        case SurfaceEffectType::Hit: return HitEffect;
        case SurfaceEffectType::Cut: return CutEffect;
        case SurfaceEffectType::Stab: return StabEffect;
    }
    throw std::out_of_range("effectType");
}

CAMPER_DEFINE_FIELDS(SurfaceDefinition)
