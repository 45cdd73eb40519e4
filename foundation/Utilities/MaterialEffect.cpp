/*
 * Swaps materials and shadow modes on a list of renderers and restores them later. EnableEffect
 * picks a fallback and hands over to SetEffect, which calls CaptureBase before it changes
 * anything; DisableEffect writes the captured values back. The captured vectors match _renderers
 * by index, so the list and the capture must change together. The capture outlives the effect and
 * is reused until SetRenderers drops it.
 */
#include "foundation/Utilities/MaterialEffect.h"

#include <stdexcept>
#include <string>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(MaterialEffect)

using engine::Material;
using engine::Renderer;
using engine::ShadowCastingMode;

// Forgets the old capture, since its entries belong to the old list by index; the next effect put
// on captures afresh.
void MaterialEffect::SetRenderers(const std::vector<Renderer*>& renderers) {
    _renderers.assign(renderers.begin(), renderers.end());
    _baseCaptured = false;
    _baseMaterials.clear();
    _baseShadows.clear();
}

void MaterialEffect::EnableEffect(MaterialEffectSO* effect) {
    if (!effect) effect = _defaultEffect.Get();
    if (!effect) {
        DisableEffect();
        return;
    }
    SetEffect(effect);
}

std::vector<Material*> MaterialEffect::BaseOf(size_t renderer) const {
    std::vector<Material*> materials;
    materials.reserve(_baseMaterials[renderer].size());
    for (const auto& material : _baseMaterials[renderer]) materials.push_back(material.Get());
    return materials;
}

void MaterialEffect::CaptureBase() {
    if (_baseCaptured) return;
    _baseCaptured = true;
    _baseMaterials.resize(_renderers.size());
    // A dead renderer keeps an empty material list and On, so later entries still line up with
    // their index.
    _baseShadows.assign(_renderers.size(), ShadowCastingMode::On);
    for (size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* renderer = _renderers[i].Get();
        if (!renderer) continue;
        _baseMaterials[i] = renderer->SharedMaterials();
        _baseShadows[i] = renderer->ShadowCasting();
    }
}

void MaterialEffect::SetEffect(MaterialEffectSO* effect) {
    if (!effect) {
        DisableEffect();
        return;
    }
    // Because of this early return, edits to an effect that is already on show only after it is
    // taken off and put on again.
    if (effect == _activeEffect.Get()) return;
    const auto mode = effect->EffectMode();
    // Must stay ahead of CaptureBase and the assignment below, so that a throw leaves the object
    // as it was.
    if (mode != MaterialEffectSO::EffectType::StackWithBaseMaterials &&
        mode != MaterialEffectSO::EffectType::ReplaceBaseMaterials)
        throw std::out_of_range("EffectMode: " + std::to_string(static_cast<int>(mode)) +
                                " is not a material effect mode");
    CaptureBase();
    _activeEffect = effect;
    Material* material = effect->GetMaterial();
    const ShadowCastingMode shadows = effect->CastShadows() ? ShadowCastingMode::On : ShadowCastingMode::Off;
    for (size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* renderer = _renderers[i].Get();
        if (!renderer) continue;
        std::vector<Material*> materials;
        if (mode == MaterialEffectSO::EffectType::StackWithBaseMaterials) {
            // Starts from the captured list, not the current one: with base A, B and X stacked,
            // switching to Y gives A, B, Y.
            materials = BaseOf(i);
            materials.push_back(material);
        } else {
            materials.assign(renderer->MaterialCount(), material);
        }
        renderer->SetSharedMaterials(materials);
        renderer->SetShadowCasting(shadows);
    }
}

void MaterialEffect::DisableEffect() {
    // Before the first capture the base vectors are empty, and BaseOf would index past their end.
    if (!_activeEffect) return;
    for (size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* renderer = _renderers[i].Get();
        if (!renderer) continue;
        renderer->SetSharedMaterials(BaseOf(i));
        // Each renderer's own setting: a decal that never cast shadows must not start to.
        renderer->SetShadowCasting(_baseShadows[i]);
    }
    _activeEffect = nullptr;
}

CAMPER_DEFINE_FIELDS(MaterialEffect)
