#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Gradient.h"
#include "engine/Rendering/Renderer.h"

class GatherableDefinition;
class IGatherable;

// A gauge in the world over the nearest gatherable in view, showing its health while the player
// holds a gathering tool; it fades out with distance.
class TreeHealthIndicatorUI final : public engine::Behaviour {
    CAMPER_FIELDS(TreeHealthIndicatorUI, engine::Behaviour, _renderer, _animator, _minShowDistance, _maxShowDistance,
                  _showAngle, _opacityLerpSpeed, _rotateWithPlayer, _healthColorGradient)

public:
    // Seconds between searches for the gatherable to show.
    static constexpr float DETECTION_COOLDOWN = 0.5f;
    // Gatherables are on layer 15.
    static constexpr uint32_t GATHERABLE_LAYER_MASK = 0x8000;
    static inline const int32_t s_ShowAnimHash = engine::Animator::StringToHash("Show");
    static inline const int32_t s_DamageAnimHash = engine::Animator::StringToHash("Damage");
    static constexpr std::string_view s_AlphaShaderId = "_Alpha";
    static constexpr std::string_view s_HealthAmountShaderId = "_Health_Amount";
    static constexpr std::string_view s_HealthColorShaderId = "_Health_Color";

    // The first gauge made in this runtime while none is; null when there is none.
    static TreeHealthIndicatorUI* Instance();

    // Watches gatherables of these definitions and starts the gauge's updates.
    void ShowIndicator(const std::vector<GatherableDefinition*>& definitions);
    // Forgets the shown gatherable, fades to nothing at once and stops the updates.
    void HideIndicator();

    // The nearest living gatherable of a watched definition within reach and in front of `target`;
    // null when there is none.
    IGatherable* FindTree(const engine::Transform& target) const;
    void SetTree(IGatherable* tree);

    IGatherable* ActiveTree() const { return _activeTree.Get(); }
    float Opacity() const { return _opacity; }
    float LastHealth() const { return _lastHealth; }
    void SetShowDistances(float minDistance, float maxDistance) {
        _minShowDistance = minDistance;
        _maxShowDistance = maxDistance;
    }
    void SetParts(engine::Renderer* renderer, engine::Animator* animator) {
        _renderer = renderer;
        _animator = animator;
    }
    void SetRotateWithPlayer(bool rotate) { _rotateWithPlayer = rotate; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFixedUpdate() override;

private:
    void UpdateOpacity(const engine::Transform& player);
    void UpdateHealth();
    void SetMaterialFloat(std::string_view property, float value);
    void Trigger(int32_t hash);

    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::Animator> _animator;
    // Metres: fully shown this close, and (more than) fully shown closer still.
    float _minShowDistance = 1.5f;
    // Metres: gone at this distance, about two swings' reach beyond the tool.
    float _maxShowDistance = 5.5f;
    // Degrees off the player's forward direction a gatherable may lie and still be shown.
    float _showAngle = 60.0f;
    // Per second: how fast the gauge fades once nothing is shown.
    float _opacityLerpSpeed = 6.0f;
    // Turn the gauge to face away from the player about the vertical.
    bool _rotateWithPlayer = false;
    // Colour of the health bar over 0 (felled) to 1 (untouched).
    engine::Gradient _healthColorGradient;

    std::vector<engine::Ref<GatherableDefinition>> _definitions;
    engine::Ref<IGatherable> _activeTree;
    float _detectionTimer = 0.0f;
    float _lastHealth = 0.0f;
    float _opacity = 0.0f;
};
