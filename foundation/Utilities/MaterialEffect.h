#pragma once

#include <vector>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Renderer.h"
#include "foundation/Utilities/MaterialEffectSO.h"

// Puts a material effect on a set of renderers and takes it off again: the highlight of a hovered
// object, the ghost of a building piece being placed. What the renderers had of their own (their shared
// materials and how they cast shadows) is captured the first time an effect goes on and put back
// when it comes off.
class MaterialEffect final : public engine::Behaviour {
    CAMPER_FIELDS(MaterialEffect, engine::Behaviour, _defaultEffect, _renderers)

public:
    // Null means the default effect; with no default either, the active effect comes off.
    void EnableEffect(MaterialEffectSO* effect = nullptr);
    // Nothing when it is already on. Throws std::out_of_range for an unknown effect mode, changing
    // nothing. A null effect takes the active one off.
    void SetEffect(MaterialEffectSO* effect);
    // Nothing when no effect is on; otherwise every renderer gets back its own materials and shadows.
    void DisableEffect();

    MaterialEffectSO* ActiveEffect() const { return _activeEffect.Get(); }
    MaterialEffectSO* DefaultEffect() const { return _defaultEffect.Get(); }
    void SetDefaultEffect(MaterialEffectSO* effect) { _defaultEffect = effect; }
    const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return _renderers; }
    void SetRenderers(const std::vector<engine::Renderer*>& renderers);

private:
    void CaptureBase();
    std::vector<engine::Material*> BaseOf(size_t renderer) const;

    // The effect EnableEffect puts on when given none, by resource path.
    engine::Ref<MaterialEffectSO> _defaultEffect;
    // The renderers to change, inside the object's tree.
    std::vector<engine::Ref<engine::Renderer>> _renderers;

    engine::Ref<MaterialEffectSO> _activeEffect;
    // Per renderer, as first found.
    std::vector<std::vector<engine::Ref<engine::Material>>> _baseMaterials;
    std::vector<engine::ShadowCastingMode> _baseShadows;
    bool _baseCaptured = false;
};
