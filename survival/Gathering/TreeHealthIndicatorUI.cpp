/*
 * Drives a gauge in the world that shows the health of the nearest watched gatherable in front of
 * the local player. ShowIndicator sets the watched definitions and enables the fixed updates;
 * these repeat the search once its cooldown has passed and derive opacity and health from the tree
 * it chose. That tree is shared through _activeTree, while _opacity and _lastHealth mirror what
 * was last written to the material. HideIndicator drops the tree and stops the updates.
 */
#include "survival/Gathering/TreeHealthIndicatorUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "character/Character/Player.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/Collider.h"
#include "engine/Rendering/Material.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Gathering/Gatherable.h"
#include "survival/Gathering/GatherableDefinition.h"
#include "survival/Gathering/IGatherable.h"

CAMPER_REGISTER_TYPE(TreeHealthIndicatorUI)

namespace {

struct IndicatorInstance {
    engine::Ref<TreeHealthIndicatorUI> instance;
};

}  // namespace

TreeHealthIndicatorUI* TreeHealthIndicatorUI::Instance() {
    IndicatorInstance* holder = engine::FindService<IndicatorInstance>();
    return holder ? holder->instance.Get() : nullptr;
}

void TreeHealthIndicatorUI::OnCreate() {
    // Starts switched off, so no search runs until ShowIndicator supplies definitions to watch.
    SetEnabled(false);
    _opacity = 0.0f;
    _lastHealth = 0.0f;
    SetMaterialFloat(s_AlphaShaderId, 0.0f);
    SetMaterialFloat(s_HealthAmountShaderId, 0.0f);
    if (engine::Renderer* renderer = _renderer.Get())
        if (engine::Material* material = renderer->GetMaterial())
            material->SetColor(std::string(s_HealthColorShaderId), _healthColorGradient.Evaluate(0.0f));
    IndicatorInstance& holder = engine::Service<IndicatorInstance>();
    // The first gauge keeps the slot; a later one works but is not returned by Instance.
    if (!holder.instance) holder.instance = this;
}

void TreeHealthIndicatorUI::OnDestroy() {
    // Only the registered gauge empties the slot, so destroying a second one leaves the first
    // reachable.
    if (IndicatorInstance* holder = engine::FindService<IndicatorInstance>(); holder && holder->instance.Get() == this)
        holder->instance = nullptr;
}

void TreeHealthIndicatorUI::ShowIndicator(const std::vector<GatherableDefinition*>& definitions) {
    _definitions.assign(definitions.begin(), definitions.end());
    SetEnabled(true);
}

void TreeHealthIndicatorUI::HideIndicator() {
    _activeTree = nullptr;
    _opacity = 0.0f;
    // Written directly because the gradual fade runs in the fixed updates, which stop on the next
    // line.
    SetMaterialFloat(s_AlphaShaderId, 0.0f);
    SetEnabled(false);
}

void TreeHealthIndicatorUI::SetMaterialFloat(std::string_view property, float value) {
    if (engine::Renderer* renderer = _renderer.Get())
        if (engine::Material* material = renderer->GetMaterial()) material->SetFloat(std::string(property), value);
}

void TreeHealthIndicatorUI::Trigger(int32_t hash) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(hash);
}

void TreeHealthIndicatorUI::OnFixedUpdate() {
    const Player* player = Player::LocalPlayer();
    if (engine::Time::FixedTime() > _detectionTimer) {
        _detectionTimer = engine::Time::FixedTime() + DETECTION_COOLDOWN;
        // Runs before the opacity and health updates, so a newly found tree is shown in the same
        // step.
        SetTree(player ? FindTree(player->GetTransform()) : nullptr);
    }
    if (!player) {
        _activeTree = nullptr;
        return;
    }
    const engine::Transform& target = player->GetTransform();
    UpdateOpacity(target);
    UpdateHealth();
    if (_rotateWithPlayer) {
        const glm::vec3 away = GetTransform().Position() - target.Position();
        // With no horizontal offset there is no direction to turn to, and the last rotation stays.
        // An offset of (1, 0, 0) gives a yaw of 90 degrees.
        if (away.x != 0.0f || away.z != 0.0f)
            GetTransform().SetRotation(engine::Quat::Euler(0.0f, glm::degrees(std::atan2(away.x, away.z)), 0.0f));
    }
}

void TreeHealthIndicatorUI::UpdateOpacity(const engine::Transform& player) {
    const IGatherable* tree = _activeTree.Get();
    if (tree && tree->IsAlive()) {
        const float distance = glm::distance(player.Position(), tree->GetGatherPosition());
        const float span = _maxShowDistance - _minShowDistance;
        // Linear in distance: with 1.5 and 5.5 the span is 4, so 3.5 m gives 0.5, 0.5 m gives 1.25
        // and 6 m a negative value. A span of zero or less would break the division, so it becomes
        // a plain on or off at the maximum distance.
        _opacity = span > 0.0f ? (_maxShowDistance - distance) / span : (distance < _maxShowDistance ? 1.0f : 0.0f);
    } else {
        // Each step removes a share of what is left: 0.02 s at speed 6 takes 12 percent, so 1
        // becomes 0.88. The clamp keeps a long step from overshooting below zero.
        const float step = std::clamp(engine::Time::DeltaTime() * _opacityLerpSpeed, 0.0f, 1.0f);
        _opacity = std::clamp(_opacity * (1.0f - step), 0.0f, 1.0f);
    }
    SetMaterialFloat(s_AlphaShaderId, _opacity);
}

void TreeHealthIndicatorUI::UpdateHealth() {
    const IGatherable* tree = _activeTree.Get();
    if (!tree || !tree->IsAlive()) return;
    const float fraction = tree->Health() / Gatherable::MAX_HEALTH;
    // Unchanged health ends here, so the damage animation plays on a change and not on every step.
    if (engine::Mathf::Approximately(fraction, _lastHealth)) return;
    SetMaterialFloat(s_HealthAmountShaderId, fraction);
    if (engine::Renderer* renderer = _renderer.Get())
        if (engine::Material* material = renderer->GetMaterial())
            material->SetColor(std::string(s_HealthColorShaderId), _healthColorGradient.Evaluate(fraction));
    Trigger(s_DamageAnimHash);
    _lastHealth = fraction;
}

IGatherable* TreeHealthIndicatorUI::FindTree(const engine::Transform& target) const {
    // A reach read from a file that is no distance finds nothing rather than asking physics.
    if (!std::isfinite(_maxShowDistance) || _maxShowDistance <= 0.0f) return nullptr;
    std::span<engine::Collider*> found;
    const glm::vec3 origin = target.Position();
    const int count = PhysicsUtils::OverlapSphereOptimized(origin, _maxShowDistance, found, GATHERABLE_LAYER_MASK,
                                                           PhysicsUtils::Triggers::Ignore);
    IGatherable* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        IGatherable* gatherable = found[static_cast<size_t>(i)]->GetSceneObject().GetComponent<IGatherable>();
        if (!gatherable || !gatherable->IsAlive() || gatherable->Health() <= std::numeric_limits<float>::denorm_min())
            continue;
        const GatherableDefinition* definition = gatherable->Definition();
        const bool watched = std::any_of(_definitions.begin(), _definitions.end(),
                                         [&](const auto& d) { return definition && d.Get() == definition; });
        if (!watched) continue;
        const glm::vec3 position = gatherable->GetGatherPosition();
        const float distance = glm::distance(origin, position);
        // The overlap tests colliders, whose gather position may lie farther off than the reach,
        // so the distance is checked again. On a tie the earlier result stays.
        if (distance >= _maxShowDistance || distance >= nearestDistance) continue;
        // The limit applies to either side of forward, so 60 degrees gives a cone 120 degrees
        // wide.
        if (engine::Mathf::Angle(target.Forward(), position - origin) >= _showAngle) continue;
        nearest = gatherable;
        nearestDistance = distance;
    }
    return nearest;
}

void TreeHealthIndicatorUI::SetTree(IGatherable* tree) {
    if (!tree) {
        // The gauge is not moved, so it fades out where the last tree was shown.
        _activeTree = nullptr;
        return;
    }
    // Compared before _activeTree is overwritten; finding the same tree again does not replay the
    // show animation.
    if (tree != _activeTree.Get()) Trigger(s_ShowAnimHash);
    GetTransform().SetPosition(tree->GetGatherPosition());
    _activeTree = tree;
}

CAMPER_DEFINE_FIELDS(TreeHealthIndicatorUI)
