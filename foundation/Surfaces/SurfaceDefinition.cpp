/*
 * Reads, writes and looks up the effects of a surface, and derives its name from its asset. Each
 * kind of contact has a pair holding audio, a visual effect and a decal; the two effects are
 * references to components on template roots, resolved while the pair is read.
 */
#include "foundation/Surfaces/SurfaceDefinition.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"

CAMPER_REGISTER_TYPE(SurfaceDefinition)

namespace {

// Effects are templates in content; the pools copy the template's SurfaceEffect.
void ReadEffect(const nlohmann::json& json, const char* name, engine::Ref<SurfaceEffect>& effect,
                engine::ReadContext& context) {
    // A missing or non-string value takes the ordinary field path; only a string is treated as a
    // template path.
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) {
        engine::ReadField(json, name, effect, context);
        return;
    }
    // Cleared first, so a path that fails to resolve leaves no effect and reports a problem
    // instead of keeping an earlier one.
    effect = nullptr;
    const std::string path = it->get<std::string>();
    engine::Object* asset = engine::Resources::LoadObject(path);
    const auto* made = dynamic_cast<engine::Template*>(asset);
    engine::SceneObject* root = made ? made->Root() : nullptr;
    if (SurfaceEffect* found = root ? root->GetComponent<SurfaceEffect>() : nullptr)
        effect = found;
    else
        context.Problem(fmt::format("{}: '{}' is not a template with a SurfaceEffect on its root", name, path));
}

}  // namespace

void SurfaceDefinition::EffectPair::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    engine::ReadField(json, "AudioData", AudioData, context);
    ReadEffect(json, "VisualEffect", VisualEffect, context);
    ReadEffect(json, "DecalEffect", DecalEffect, context);
}

void SurfaceDefinition::EffectPair::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    engine::WriteField(json, "AudioData", AudioData, context);
    engine::WriteField(json, "VisualEffect", VisualEffect, context);
    engine::WriteField(json, "DecalEffect", DecalEffect, context);
}

// The copy refers to the same template effects as the original; nothing is remapped through the
// copy context.
void SurfaceDefinition::EffectPair::CopyFieldsFrom(const EffectPair& other, engine::CopyContext&) { *this = other; }

const std::string& SurfaceDefinition::Name() const {
    // The loader names an asset through SetName, which a surface ignores, so the name comes from the
    // asset's own path; one made in code keeps whatever the object was called.
    std::string name = ResourcePath().empty() ? Object::Name()
                                              : std::filesystem::path(ResourcePath()).filename().string();
    constexpr std::string_view prefix = "Surface_";
    // Removes the prefix wherever it occurs, not just at the front: a path ending in "Surface_Mud"
    // gives "Mud", and so does "Surface_Surface_Mud". Each pass shortens the text, so the loop
    // ends.
    for (size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
    // Stored in a member because a reference is returned; the next call rewrites the text behind
    // it, so copy the name to keep it.
    _surfaceName = std::move(name);
    return _surfaceName;
}

const SurfaceDefinition::EffectPair& SurfaceDefinition::GetEffectPairOfType(SurfaceEffectType effectType) const {
    // There is no default case, so compilers that check enum switches can point out a new kind
    // left out here. The throw is reached only by a value cast from outside the enum.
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
